#include "platform/RunRecordStore.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdlib>

#include "core/Exceptions.h"
#include "core/RemovalList.h"
#include "platform/InstallScope.h"
#include "platform/Links.h"
#include "platform/ShellFolders.h"
#include "platform/SystemError.h"

namespace {

bool IsGone(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

[[noreturn]] void Fail(const std::string& what, DWORD code) { throw Exception(what + ": " + SystemErrorText(code)); }
// The change's own target is named with its failure already.
[[noreturn]] void FailOwn(DWORD code) { throw Exception(SystemErrorText(code)); }

std::string FolderOf(const std::string& path) {
  std::string folder = path;
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  const std::size_t slash = folder.find_last_of('\\');
  return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

// Nothing is removed, moved or put back through a link. Someone may have put one in place of a
// folder of the run (or of a folder above it) since the run was cut off, and whatever lies
// where it points is not the run's: the change stays as it is, and says why.
[[noreturn]] void FailLink(const std::string& path) {
  const std::string link = FirstLinkOnPath(path);
  throw Exception("not undone, as a link stands at " + (link.empty() ? path : link) +
                  "; nothing is removed or put back through it");
}

// Opens the file or folder for the access, as the change names it: raises when a link stands
// on its path (the folder itself, or any folder above it) or it cannot be opened (own: the
// change's own target, which its failure names already). INVALID_HANDLE_VALUE when nothing of
// that name is there.
HANDLE OpenAsNamed(const std::string& path, DWORD access, bool own) {
  const HANDLE handle = OpenAsItself(path, access);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (!IsGone(code)) {
      if (own) FailOwn(code);
      Fail(path, code);
    }
    // A link above it may point where nothing of that name is: the link is told all the same.
    if (!FirstLinkOnPath(path).empty()) FailLink(path);
    return INVALID_HANDLE_VALUE;
  }
  if (IsReparsePoint(handle) || !ReachesAsNamed(handle, path)) {
    CloseHandle(handle);
    FailLink(path);
  }
  return handle;
}

bool IsFolder(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  return GetFileInformationByHandle(handle, &information) &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Removes what the handle reaches, the very file or folder that was checked; a folder that
// holds something gives ERROR_DIR_NOT_EMPTY. Closes the handle.
DWORD RemoveReached(HANDLE handle) {
  FILE_DISPOSITION_INFO disposition{TRUE};
  const DWORD code =
      SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) ? ERROR_SUCCESS
                                                                                                : GetLastError();
  CloseHandle(handle);
  return code;
}

// The folder of a file of the run, reached as the change names it.
void CheckFolderOf(const std::string& path) {
  const std::string folder = FolderOf(path);
  // A drive's root may itself be a mount point; it is not a link that anyone planted.
  if (folder.size() <= 3) return;
  const HANDLE handle = OpenAsNamed(folder, 0, false);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
}

// Removes the file as the change names it: nothing when it is not there, or when a folder of
// its name stands there (that is not the run's).
void RemoveFileAsNamed(const std::string& path, bool own) {
  const HANDLE handle = OpenAsNamed(path, DELETE, own);
  if (handle == INVALID_HANDLE_VALUE) return;
  if (IsFolder(handle)) {
    CloseHandle(handle);
    return;
  }
  const DWORD code = RemoveReached(handle);
  if (code == ERROR_SUCCESS || IsGone(code)) return;
  if (own) FailOwn(code);
  Fail(path, code);
}

// The temporaries that writing the file left when the run was cut off.
void RemoveTemporaries(const std::string& path) {
  const std::string folder = FolderOf(path);
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA(TemporaryMask(path).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  std::vector<std::string> names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  for (const std::string& name : names) RemoveFileAsNamed(folder + name, false);
}

}  // namespace

bool LoadRunRecord(std::string& text) {
  DWORD size = 0;
  LSTATUS result = RegGetValueA(InstallRegistryRoot(), kRunRecordKey, kRunRecordValue, RRF_RT_REG_SZ, nullptr,
                                nullptr, &size);
  if (result != ERROR_SUCCESS) return false;
  std::string buffer(size, '\0');
  result = RegGetValueA(InstallRegistryRoot(), kRunRecordKey, kRunRecordValue, RRF_RT_REG_SZ, nullptr, buffer.data(),
                        &size);
  if (result != ERROR_SUCCESS) return false;
  buffer.resize(size > 0 ? size - 1 : 0);
  text = buffer;
  return true;
}

void SaveRunRecord(const std::string& text) {
  const std::string where = InstallRegistryRootName() + "\\" + kRunRecordKey + "\\" + kRunRecordValue;
  HKEY key = nullptr;
  LSTATUS result = RegCreateKeyExA(InstallRegistryRoot(), kRunRecordKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                   KEY_SET_VALUE, nullptr, &key, nullptr);
  if (result != ERROR_SUCCESS) Fail(where, static_cast<DWORD>(result));
  result = RegSetValueExA(key, kRunRecordValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
  // Written through at once: a record that a power cut loses could not undo the run.
  if (result == ERROR_SUCCESS) result = RegFlushKey(key);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) Fail(where, static_cast<DWORD>(result));
}

void RemoveRunRecord() {
  const LSTATUS result = RegDeleteKeyA(InstallRegistryRoot(), kRunRecordKey);
  if (result != ERROR_SUCCESS && !IsGone(static_cast<DWORD>(result))) throw EInOutError(static_cast<int>(result));
}

void SetDamagedRunRecordAside(const std::string& text) {
  HKEY key = nullptr;
  LSTATUS result = RegOpenKeyExA(InstallRegistryRoot(), kRunRecordKey, 0, KEY_SET_VALUE, &key);
  if (result != ERROR_SUCCESS) throw EInOutError(static_cast<int>(result));
  result = RegSetValueExA(key, kDamagedRunRecordValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
  if (result == ERROR_SUCCESS) result = RegDeleteValueA(key, kRunRecordValue);
  if (result == ERROR_SUCCESS) result = RegFlushKey(key);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) throw EInOutError(static_cast<int>(result));
}

void UndoRunChange(const TRunEntry& change) {
  const std::string& target = change.Target;
  switch (change.Kind) {
    case TRunEntryKind::MadeFolder: {
      const HANDLE handle = OpenAsNamed(target, DELETE, true);
      if (handle == INVALID_HANDLE_VALUE) break;
      // A file of the folder's name kept the run from making it, and is not the run's.
      if (!IsFolder(handle)) {
        CloseHandle(handle);
        break;
      }
      // A folder that holds something the run did not put there stays, with what it holds.
      const DWORD code = RemoveReached(handle);
      if (code != ERROR_SUCCESS && !IsGone(code) && code != ERROR_DIR_NOT_EMPTY) FailOwn(code);
      break;
    }
    case TRunEntryKind::NewFile:
      CheckFolderOf(target);
      RemoveTemporaries(target);
      RemoveFileAsNamed(target, true);
      break;
    case TRunEntryKind::MovedAside: {
      CheckFolderOf(target);
      RemoveTemporaries(target);
      const HANDLE kept = OpenAsNamed(change.Other, 0, false);
      if (kept == INVALID_HANDLE_VALUE) break;
      CloseHandle(kept);
      if (!MoveFileExA(change.Other.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        FailOwn(GetLastError());
      break;
    }
    case TRunEntryKind::MadeKey: {
      const LSTATUS result = RegDeleteTreeA(InstallRegistryRoot(), target.c_str());
      if (result == ERROR_SUCCESS || IsGone(static_cast<DWORD>(result))) {
        const LSTATUS removed = RegDeleteKeyA(InstallRegistryRoot(), target.c_str());
        if (removed != ERROR_SUCCESS && !IsGone(static_cast<DWORD>(removed))) FailOwn(static_cast<DWORD>(removed));
      } else {
        FailOwn(static_cast<DWORD>(result));
      }
      break;
    }
    case TRunEntryKind::ReplacedValue: {
      const LSTATUS result = RegSetKeyValueA(InstallRegistryRoot(), target.c_str(), change.Other.c_str(), REG_SZ,
                                             change.Old.c_str(), static_cast<DWORD>(change.Old.size() + 1));
      if (result != ERROR_SUCCESS) Fail(target + "\\" + change.Other, static_cast<DWORD>(result));
      break;
    }
    case TRunEntryKind::ReplacedNumber: {
      const DWORD number = static_cast<DWORD>(std::strtoul(change.Old.c_str(), nullptr, 10));
      const LSTATUS result =
          RegSetKeyValueA(InstallRegistryRoot(), target.c_str(), change.Other.c_str(), REG_DWORD, &number, sizeof number);
      if (result != ERROR_SUCCESS) Fail(target + "\\" + change.Other, static_cast<DWORD>(result));
      break;
    }
    case TRunEntryKind::AddedValue: {
      const LSTATUS result = RegDeleteKeyValueA(InstallRegistryRoot(), target.c_str(), change.Other.c_str());
      if (result != ERROR_SUCCESS && !IsGone(static_cast<DWORD>(result)))
        Fail(target + "\\" + change.Other, static_cast<DWORD>(result));
      break;
    }
    case TRunEntryKind::Kind:
    case TRunEntryKind::InstallDir:
    case TRunEntryKind::Step:
    case TRunEntryKind::UndoAttempts:
      break;
  }
}

void CommitRunChange(const TRunEntry& change) {
  if (change.Kind != TRunEntryKind::MovedAside) return;
  RemoveFileAsNamed(change.Other, false);
}

TRunPlaces ProductRunPlaces() {
  const auto folder = [](int csidl, const std::string& below) {
    const std::string path = ShellFolder(csidl);
    return path.empty() ? std::string() : path + "\\" + below;
  };
  return {folder(CSIDL_LOCAL_APPDATA, std::string(kProductFolder) + "\\"),
          folder(CSIDL_PROGRAMS, std::string(kProductFolder) + "\\"),
          folder(CSIDL_DESKTOPDIRECTORY, std::string(kProductDesktopShortcut))};
}

namespace {

std::string Joined(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += (joined.empty() ? "" : "; ") + text;
  return joined;
}

// What undoing the change did, for the log.
std::string UndoneText(const TRunEntry& change) {
  switch (change.Kind) {
    case TRunEntryKind::MadeFolder: return "the folder " + change.Target + " made";
    case TRunEntryKind::NewFile: return "the file " + change.Target + " written";
    case TRunEntryKind::MovedAside: return "the earlier " + change.Target + " put back";
    case TRunEntryKind::MadeKey: return "the key " + change.Target + " made";
    case TRunEntryKind::ReplacedValue:
    case TRunEntryKind::ReplacedNumber: return "the value " + change.Target + "\\" + change.Other + " set back";
    case TRunEntryKind::AddedValue: return "the value " + change.Target + "\\" + change.Other + " added";
    default: return change.Target;
  }
}

}  // namespace

std::string CutOffRunText(const TCutOffRun& cutOff) {
  if (cutOff.Damaged)
    return "The record of an earlier run cannot be read, and nothing of that run was undone" +
           (cutOff.InstallDir.empty() ? std::string() : "; it names the installation folder " + cutOff.InstallDir) +
           ": " + Joined(cutOff.Failures);
  const std::string failures = Joined(cutOff.Failures);
  return "An earlier " + (cutOff.Kind.empty() ? std::string("run") : cutOff.Kind) + " was cut off in the step \"" +
         cutOff.Step + "\"" + (cutOff.InstallDir.empty() ? "" : " in " + cutOff.InstallDir) + ": " +
         std::to_string(cutOff.Undone) + " changes undone" +
         (cutOff.UndoneChanges.empty() ? "" : " (" + Joined(cutOff.UndoneChanges) + ")") +
         (cutOff.Refused.empty() ? ""
                                 : "; refused, as not the product's own, and not acted on: " + Joined(cutOff.Refused)) +
         (failures.empty() ? ""
          : cutOff.Retired
              ? "; given up after " + std::to_string(cutOff.Attempt) + " attempts, these stay as they are: " + failures
              : "; " + failures);
}

TCutOffRun FinishCutOffRun(const std::string& runningProgram) {
  TCutOffRun cutOff;
  std::string text;
  if (!LoadRunRecord(text)) return cutOff;
  cutOff.Found = true;
  TRunRecord record;
  try {
    record = ParseRunRecord(text);
  } catch (const ERunRecordError& failure) {
    cutOff.Damaged = true;
    cutOff.InstallDir = DamagedRecordInstallDir(text);
    cutOff.Failures.push_back(failure.what());
    try {
      SetDamagedRunRecordAside(text);
      cutOff.Failures.push_back(std::string("its text is kept as the value \"") + kDamagedRunRecordValue + "\"");
    } catch (const Exception& notSetAside) {
      cutOff.Failures.push_back(std::string("it cannot be set aside: ") + notSetAside.what());
    }
    return cutOff;
  }
  cutOff.Kind = record.Kind();
  cutOff.Step = record.Step();
  cutOff.InstallDir = record.InstallDir();
  cutOff.Refused = RefuseForeignEntries(record, ProductRunPlaces());
  const std::size_t changes = record.ChangesNewestFirst().size();
  const auto isRunning = [&](const std::string& path) {
    return !runningProgram.empty() && lstrcmpiA(path.c_str(), runningProgram.c_str()) == 0;
  };
  cutOff.Failures = UndoChanges(record, [&](const TRunEntry& change) {
    if (!isRunning(change.Target)) {
      UndoRunChange(change);
      cutOff.UndoneChanges.push_back(UndoneText(change));
      return;
    }
    if (change.Kind == TRunEntryKind::MovedAside) CommitRunChange(change);
    cutOff.UndoneChanges.push_back(change.Target + " left as it is, as the program that runs");
  });
  cutOff.Undone = changes - cutOff.Failures.size();
  cutOff.Attempt = record.UndoAttempts() + 1;
  try {
    cutOff.Retired = !cutOff.Failures.empty() && cutOff.Attempt >= kUndoAttemptsBound;
    cutOff.Kept = !cutOff.Failures.empty() && !cutOff.Retired;
    record.Set(TRunEntryKind::UndoAttempts, std::to_string(cutOff.Attempt));
    if (cutOff.Kept)
      SaveRunRecord(RunRecordText(record));
    else
      RemoveRunRecord();
  } catch (const Exception& failure) {
    cutOff.Failures.push_back(std::string("the record of the run: ") + failure.what());
  }
  return cutOff;
}
