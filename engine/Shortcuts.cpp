/*
 * Writes the product's shortcuts and uninstall entry through the Windows shell, COM and the
 * registry, and reads the entry back. A shell link is built by a COM object, saved into memory
 * through IPersistStream and then written whole; an internet shortcut is written whole as text. In
 * both cases a write failure becomes EFCreateError. Entry values are written under the root of the
 * install scope. The readers take the folder and version from that root, or, for
 * RegisteredInstallDirs, from both the machine and the user root. The one-go helpers at the end
 * make the same files without any run record.
 */
#include "engine/Shortcuts.h"

#include <windows.h>
#include <shlobj.h>
#include <objbase.h>

#include "core/Exceptions.h"
#include "datafile/WholeFile.h"
#include "engine/ClientProcess.h"
#include "engine/Files.h"
#include "platform/ComPointer.h"
#include "platform/InstallScope.h"
#include "platform/ShellFolders.h"
#include "platform/SystemError.h"

namespace {

std::string OleErrorText(HRESULT result) {
  std::string message = SystemMessage(static_cast<unsigned long>(result));
  // When the system has no message for the code, its hex form is used instead, e.g. 0x1234ABCD
  // gives "OLE error 1234ABCD".
  if (message.empty()) {
    char code[32];
    wsprintfA(code, "OLE error %08X", static_cast<unsigned>(result));
    message = code;
  }
  return message;
}

// The bytes of the link as the object keeps them: what its own file save would write.
std::string LinkBytes(IShellLinkA& link) {
  TComPointer<IPersistStream> persist;
  HRESULT result = link.QueryInterface(IID_IPersistStream, persist.OutVoid());
  if (FAILED(result)) throw Exception(OleErrorText(result));
  TComPointer<IStream> stream;
  // The stream owns its memory (TRUE) and frees it on release; Save with FALSE leaves the object's
  // dirty state unchanged.
  result = CreateStreamOnHGlobal(nullptr, TRUE, stream.Out());
  if (SUCCEEDED(result)) result = persist->Save(stream.Get(), FALSE);
  STATSTG stat{};
  // Stat gives the saved length; the HGLOBAL block may be larger, so only cbSize bytes are copied.
  if (SUCCEEDED(result)) result = stream->Stat(&stat, STATFLAG_NONAME);
  HGLOBAL memory = nullptr;
  if (SUCCEEDED(result)) result = GetHGlobalFromStream(stream.Get(), &memory);
  if (FAILED(result)) throw Exception(OleErrorText(result));
  const void* bytes = GlobalLock(memory);
  // The bytes are copied into the string while the memory is locked, so the result outlives the
  // stream.
  std::string content(static_cast<const char*>(bytes), static_cast<std::size_t>(stat.cbSize.QuadPart));
  GlobalUnlock(memory);
  return content;
}

}  // namespace

void CreateLink(const std::string& target, const std::string& linkFile,
                const std::string& description, const std::string& arguments, int iconIndex) {
  TComPointer<IShellLinkA> link;
  // CLSCTX_INPROC_SERVER needs COM to be set up on the calling thread; this failure raises a plain
  // Exception, which the runs do not pass over.
  HRESULT created = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IShellLinkA, link.OutVoid());
  if (FAILED(created)) throw Exception(OleErrorText(created));
  link->SetArguments(arguments.c_str());
  link->SetDescription(description.c_str());
  link->SetPath(target.c_str());
  if (iconIndex >= 0) link->SetIconLocation(target.c_str(), iconIndex);
  const std::string bytes = LinkBytes(*link.Get());
  // Written by us, not by the object's own file save, which writes the same bytes: that save
  // could leave half a file behind, and under Wine it takes tens of milliseconds a link to start
  // its menu builder. Reported apart from the failures above: a shortcut that cannot be saved
  // is passed over by the runs, which go on with the next one.
  try {
    WriteWholeFile(linkFile, bytes);
  } catch (const EInOutError& failure) {
    // The I/O error becomes EFCreateError with the same code, the kind that the runs catch to pass
    // a shortcut over.
    throw EFCreateError(linkFile, SystemErrorText(static_cast<unsigned long>(failure.ErrorCode)), failure.ErrorCode);
  }
  // The shell shows the new shortcut, as it is told of one that the object's save writes.
  SHChangeNotify(SHCNE_CREATE, SHCNF_PATHA, linkFile.c_str(), nullptr);
}

void CreateLink(const TLinkSpec& link) {
  if (!IsInternetShortcut(link)) return CreateLink(link.Target, link.File, link.Description, "", link.IconIndex);
  try {
    // Unlike the shell-link path, no SHChangeNotify follows this write.
    WriteWholeFile(link.File, InternetShortcutText(link.Target));
  } catch (const EInOutError& failure) {
    throw EFCreateError(link.File, SystemErrorText(static_cast<unsigned long>(failure.ErrorCode)), failure.ErrorCode);
  }
}

namespace {

// The root of the uninstall entry: every value of it is written below this one place.
HKEY UninstallEntryRoot() { return InstallRegistryRoot(); }

void WriteEntryValues(const std::vector<TEntryValue>& values, const std::string& key) {
  HKEY handle = nullptr;
  // Opens the key, or creates it with any missing parents, with write access only.
  const LSTATUS opened = RegCreateKeyExA(UninstallEntryRoot(), key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                         KEY_WRITE, nullptr, &handle, nullptr);
  if (opened != ERROR_SUCCESS) throw EInOutError(static_cast<int>(opened));
  LSTATUS failed = ERROR_SUCCESS;
  for (const TEntryValue& value : values) {
    const LSTATUS set =
        value.IsNumber
            ? RegSetValueExA(handle, value.Name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value.Number),
                             sizeof value.Number)
            : RegSetValueExA(handle, value.Name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.Text.c_str()),
                             static_cast<DWORD>(value.Text.size() + 1));
    // Only the first failing status is kept, but every remaining value is still tried, and the key
    // is closed before that status is raised.
    if (failed == ERROR_SUCCESS) failed = set;
  }
  RegCloseKey(handle);
  if (failed != ERROR_SUCCESS) throw EInOutError(static_cast<int>(failed));
}

std::string Today() {
  SYSTEMTIME now;
  // Local time, so the install date is the user's calendar day.
  GetLocalTime(&now);
  return InstallDateText(now.wYear, now.wMonth, now.wDay);
}

}  // namespace

void RegisterUninstall(const std::string& installDir, const std::string& key) {
  WriteEntryValues(UninstallEntryValues(installDir, Today()), key);
}

void SetUninstallValue(const TEntryValue& value, const std::string& key) { WriteEntryValues({value}, key); }

namespace {

TRegisteredInstallation RegisteredInstallationUnder(HKEY root, const std::string& key) {
  const auto text = [root, &key](const char* name) {
    // A value that is missing, of another type or too long for the 1024-byte buffer reads as
    // empty.
    char value[1024] = "";
    DWORD size = sizeof value;
    if (RegGetValueA(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
      return std::string();
    return std::string(value);
  };
  TRegisteredInstallation installation;
  installation.InstallDir = EntryInstallDir(text("InstallLocation"), text("UninstallString"));
  // Found depends only on a folder being named; the version may still be empty.
  installation.Found = !installation.InstallDir.empty();
  installation.Version = text("DisplayVersion");
  return installation;
}

}  // namespace

TRegisteredInstallation RegisteredInstallation(const std::string& key) {
  return RegisteredInstallationUnder(UninstallEntryRoot(), key);
}

TRegisteredInstallation InstalledCopy() {
  TRegisteredInstallation installed = RegisteredInstallation();
  // An entry whose folder no longer holds the installation counts as not found, but InstallDir and
  // Version keep what the entry said.
  installed.Found = installed.Found && HoldsInstallation(installed.InstallDir);
  return installed;
}

std::vector<std::string> RegisteredInstallDirs() {
  std::vector<std::string> folders;
  // Machine root first, then user; each root adds at most one folder, so the list has zero to two
  // entries, possibly the same folder twice.
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
    if (const TRegisteredInstallation installation = RegisteredInstallationUnder(root, kUninstallKey); installation.Found)
      folders.push_back(installation.InstallDir);
  return folders;
}

std::string ProgramsFolder() { return ShellFolder(CSIDL_PROGRAMS); }

std::string DesktopFolder() { return ShellFolder(CSIDL_DESKTOPDIRECTORY); }

void CreateStartMenuShortcuts(const std::string& installDir, TShortcutRun run, const std::string& programsFolder) {
  if (programsFolder.empty()) return;
  CreateDirectoryA(StartMenuFolder(programsFolder).c_str(), nullptr);
  // The first CreateLink that raises ends the loop, and the links made before it stay in place.
  for (const TLinkSpec& link : StartMenuLinks(installDir, run, programsFolder)) CreateLink(link);
}

void CreateDesktopLink(const std::string& installDir, const std::string& desktopFolder) {
  if (desktopFolder.empty()) return;
  CreateLink(DesktopLink(installDir, desktopFolder));
}
