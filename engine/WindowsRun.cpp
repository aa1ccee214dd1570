/*
 * Carries out the run system's requests with Windows calls and the platform helpers, mostly by
 * passing each one straight on. The methods with logic of their own do four things. They tell a
 * held program file from an absent one by opening it for exclusive access. They wait for whatever
 * holds a file to let go. They read registry values below the installation's root. They pick an
 * unused name for a file set aside. Failures that concern a file are raised as EFCreateError
 * carrying the system's error code, which IsHeldByRunningProgram later inspects.
 */
#include "engine/WindowsRun.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>

#include "datafile/WholeFile.h"
#include "engine/ClientProcess.h"
#include "engine/Files.h"
#include "engine/GB_PelmoraP2P_exe.h"
#include "engine/GB_Uninstall_exe.h"
#include "engine/InstallationRun.h"
#include "platform/FileBytes.h"
#include "platform/MessagePump.h"
#include "platform/RunRecordStore.h"
#include "platform/InstallScope.h"
#include "platform/ShellFolders.h"
#include "platform/SystemError.h"

std::string TWindowsRunSystem::ShellFolder(TShellPlace place) {
  switch (place) {
    case TShellPlace::ProgramFiles: return ::ShellFolder(CSIDL_PROGRAM_FILES);
    case TShellPlace::LocalAppData: return ::ShellFolder(CSIDL_LOCAL_APPDATA);
    case TShellPlace::Programs: return ::ShellFolder(CSIDL_PROGRAMS);
    case TShellPlace::Desktop: return ::ShellFolder(CSIDL_DESKTOPDIRECTORY);
  }
  // Reached only for a value outside the four places. The caller then gets an empty folder, which
  // the plans treat as no folder.
  return {};
}

long long TWindowsRunSystem::FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return 0;
  // Joins the two 32-bit halves: high 1 and low 0 give 4294967296 bytes. A missing path or a
  // folder counts as 0, so a total over a list of files simply skips those that are not there.
  return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

void TWindowsRunSystem::MakeFolder(const std::string& folder) { ::MakeFolder(folder); }

void TWindowsRunSystem::MakeFolderLevel(const std::string& folder) { CreateDirectoryA(folder.c_str(), nullptr); }

void TWindowsRunSystem::CheckReplaceable(const std::string& path) {
  // A running program holds its file: it cannot be opened for exclusive writing.
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return;
  }
  const DWORD code = GetLastError();
  // A file that is not there counts as replaceable, since nothing holds it. Any other failure
  // keeps its code for IsHeldByRunningProgram.
  if (code != ERROR_FILE_NOT_FOUND) throw EFCreateError(path, SystemErrorText(code), static_cast<int>(code));
}

// A running program's file gives a sharing violation, or, where the system keeps the image
// mapped, access denied; the latter only counts when a process really runs that program (a
// folder of the program's name, or a file without rights, gives it too).
bool TWindowsRunSystem::IsHeldByRunningProgram(const EFCreateError& failure, const std::string& path) {
  if (failure.ErrorCode == ERROR_SHARING_VIOLATION || failure.ErrorCode == ERROR_LOCK_VIOLATION) return true;
  return failure.ErrorCode == ERROR_ACCESS_DENIED && IsProgramRunning(path);
}

void TWindowsRunSystem::WaitUntilFree(const std::string& path, unsigned milliseconds) {
  const ULONGLONG start = GetTickCount64();
  // Time spent waiting for a known process to end counts against the same bound, because elapsed
  // below is measured from start.
  if (WaitForProgramEnd(path, milliseconds) != TProgramEnd::NoneRan) return;
  // Nothing known runs the program: another program holds its file. A look at it now and then.
  constexpr double kLookMs = 250;
  const auto free = [&path, this] {
    try {
      CheckReplaceable(path);
      return true;
    } catch (const EFCreateError&) {
      return false;
    }
  };
  // Each round pumps messages for 250 ms or for what remains of the bound; at 14900 of 15000 ms it
  // waits 100. The loop ends when the file opens for exclusive access or the bound has passed, and
  // it raises nothing either way.
  for (double elapsed = 0; elapsed <= milliseconds && !free(); elapsed = static_cast<double>(GetTickCount64() - start))
    TMessagePump::Instance().ProcessMessagesUntil(GetTickCount64(), std::min(kLookMs, milliseconds - elapsed));
}

void TWindowsRunSystem::ExtractClient(const std::string& path, TProgressSink& progress) {
  GB_PelmoraP2P_exe::ExtractPayload(path, &progress);
}

// The uninstaller is extracted without progress reports, unlike the client.
void TWindowsRunSystem::ExtractUninstaller(const std::string& path) { GB_Uninstall_exe::ExtractPayload(path); }

void TWindowsRunSystem::WriteDataFile(const std::string& path, const TDataFileSettings& header,
                                       const std::function<void(int percent)>& progress) {
  ::WriteDataFile(path, header, progress);
}

void TWindowsRunSystem::RegisterUninstall(const std::string& installDir) { ::RegisterUninstall(installDir); }

void TWindowsRunSystem::SetUninstallValue(const TEntryValue& value) { ::SetUninstallValue(value); }

std::string TWindowsRunSystem::RegisteredInstallDir() { return RegisteredInstallation().InstallDir; }

bool TWindowsRunSystem::SameFolder(const std::string& a, const std::string& b) { return ::SameFolder(a, b); }

void TWindowsRunSystem::CreateLink(const TLinkSpec& link) { ::CreateLink(link); }

void TWindowsRunSystem::WriteWholeFile(const std::string& path, const std::string& text) {
  ::WriteWholeFile(path, text);
}

std::string TWindowsRunSystem::ReadSmallFile(const std::string& path) {
  std::string text;
  // A file that cannot be read gives an empty text, the same as an empty file.
  return ::ReadSmallFile(path, text) ? text : std::string();
}

bool TWindowsRunSystem::FolderExists(const std::string& folder) { return ::FolderExists(folder); }

bool TWindowsRunSystem::FileExists(const std::string& path) { return ::FileExists(path); }

// A key that this process may not open is there all the same, and not the run's to remove.
bool TWindowsRunSystem::KeyExists(const std::string& key) {
  HKEY handle = nullptr;
  const LSTATUS opened = RegOpenKeyExA(InstallRegistryRoot(), key.c_str(), 0, KEY_READ, &handle);
  if (opened == ERROR_SUCCESS) RegCloseKey(handle);
  // Only the two "not found" answers count as absent, so ERROR_ACCESS_DENIED gives true.
  return opened != ERROR_FILE_NOT_FOUND && opened != ERROR_PATH_NOT_FOUND;
}

bool TWindowsRunSystem::ReadValue(const std::string& key, const std::string& name, std::string& text) {
  DWORD size = 0;
  // This first call only asks for the size in bytes, with the terminating null included.
  if (RegGetValueA(InstallRegistryRoot(), key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
      ERROR_SUCCESS)
    return false;
  std::string buffer(size, '\0');
  if (RegGetValueA(InstallRegistryRoot(), key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, buffer.data(), &size) !=
      ERROR_SUCCESS)
    return false;
  // Drops the terminating null: "abc" comes back with size 4 and ends as 3 characters. A value
  // that is not REG_SZ, or one that grew between the two calls, gives false.
  buffer.resize(size > 0 ? size - 1 : 0);
  text = buffer;
  return true;
}

bool TWindowsRunSystem::ReadNumber(const std::string& key, const std::string& name, std::uint32_t& number) {
  DWORD value = 0;
  DWORD size = sizeof value;
  // Only a REG_DWORD is accepted; on failure, number keeps the value it had.
  if (RegGetValueA(InstallRegistryRoot(), key.c_str(), name.c_str(), RRF_RT_REG_DWORD, nullptr, &value, &size) !=
      ERROR_SUCCESS)
    return false;
  number = value;
  return true;
}

std::string TWindowsRunSystem::AsideName(const std::string& path) {
  std::string aside;
  // Draws new unique parts until no file or folder stands at the name, so MoveAside never finds
  // anything in its way.
  do aside = KeptName(path, UniqueNamePart());
  while (GetFileAttributesA(aside.c_str()) != INVALID_FILE_ATTRIBUTES);
  return aside;
}

void TWindowsRunSystem::MoveAside(const std::string& path, const std::string& aside) {
  // Never over something that stands there: the name is new.
  if (!MoveFileExA(path.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) {
    // The error code is raised just as in CheckReplaceable, so IsHeldByRunningProgram can judge a
    // failed move the same way.
    const DWORD code = GetLastError();
    throw EFCreateError(path, SystemErrorText(code), static_cast<int>(code));
  }
}

void TWindowsRunSystem::SaveRecord(const TRunRecord& record) { SaveRunRecord(RunRecordText(record)); }

void TWindowsRunSystem::RemoveRecord() { RemoveRunRecord(); }

void TWindowsRunSystem::Undo(const TRunEntry& change) { UndoRunChange(change); }

void TWindowsRunSystem::Commit(const TRunEntry& change) { CommitRunChange(change); }
