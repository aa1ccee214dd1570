/*
 * Keeps the process's install scope in one static that starts as Machine, and maps it to a
 * registry root and its name. CanWriteMachinePlaces decides by trying: it makes and removes a
 * folder in the machine's program folder and opens or makes a key under HKEY_LOCAL_MACHINE. The
 * uninstaller readers take UninstallString under a root and strip its quotes. ScopeOfUninstaller
 * compares a path with the current user's entry.
 */
#include "platform/InstallScope.h"

#include <shlobj.h>

#include <exception>

#include "core/RemovalList.h"
#include "platform/ShellFolders.h"
#include "platform/UnguessableName.h"

namespace {

TInstallScope& Scope() {
  // A function-local static is made on first use, so every caller sees one value whatever the
  // order of static initialisation.
  static TInstallScope scope = TInstallScope::Machine;
  return scope;
}

bool CanMakeFolderIn(const std::string& parent) {
  if (parent.empty()) return false;
  // The probe is a new folder beside nothing else: "~" plus a fresh name under the parent. If it
  // cannot be made, the folder counts as not writable.
  const std::string probe = parent + "\\~" + UnguessableName();
  if (!CreateDirectoryA(probe.c_str(), nullptr)) return false;
  RemoveDirectoryA(probe.c_str());
  return true;
}

bool CanWriteMachineEntry() {
  const std::string key(kUninstallKey);
  HKEY handle = nullptr;
  const REGSAM access = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
  const LSTATUS opened = RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, access, &handle);
  if (opened == ERROR_SUCCESS) {
    RegCloseKey(handle);
    return true;
  }
  // Any failure other than a missing key, such as access denied, means no write.
  if (opened != ERROR_FILE_NOT_FOUND) return false;
  // A probe of a name of its own: making and removing the product's key itself could remove
  // one that an installer at work has just made.
  const std::string probe = key + " ~" + UnguessableName();
  // A volatile key is not kept across a restart, so a probe that is not deleted does not outlive
  // the session.
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, probe.c_str(), 0, nullptr, REG_OPTION_VOLATILE, access, nullptr, &handle,
                      nullptr) != ERROR_SUCCESS)
    return false;
  RegCloseKey(handle);
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, probe.c_str());
  return true;
}

std::string WithoutQuotes(std::string text) {
  // For example, "\"C:\x\Uninstall.exe\"" becomes C:\x\Uninstall.exe, while a lone quote character
  // is returned unchanged.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  return text;
}

std::string UninstallerAt(HKEY root) {
  // The three extra chars leave room for two quotes and the terminator around a MAX_PATH path; a
  // longer value makes RegGetValueA fail, and "" is returned.
  char buffer[MAX_PATH + 3] = "";
  DWORD size = sizeof buffer;
  const std::string key(kUninstallKey);
  if (RegGetValueA(root, key.c_str(), "UninstallString", RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
    return "";
  return WithoutQuotes(buffer);
}

}  // namespace

bool CanWriteMachinePlaces() {
  try {
    return CanMakeFolderIn(ShellFolder(CSIDL_PROGRAM_FILES)) && CanWriteMachineEntry();
  } catch (const std::exception&) {
    // No random name to probe with: nothing can be told, and the user's own places are safe.
    return false;
  }
}

void SetInstallScope(TInstallScope scope) { Scope() = scope; }

TInstallScope InstallScope() { return Scope(); }

HKEY InstallRegistryRoot() { return Scope() == TInstallScope::User ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

std::string InstallRegistryRootName() {
  return Scope() == TInstallScope::User ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

std::string EntryUninstaller() { return UninstallerAt(InstallRegistryRoot()); }

TInstallScope ScopeOfUninstaller(const std::string& uninstallerPath) {
  const std::string named = UninstallerAt(HKEY_CURRENT_USER);
  // With no entry under the current user, the installation can only be the machine's.
  if (named.empty()) return TInstallScope::Machine;
  char a[MAX_PATH] = "", b[MAX_PATH] = "";
  // Short and long forms of one path are one uninstaller.
  if (!GetLongPathNameA(named.c_str(), a, MAX_PATH)) lstrcpynA(a, named.c_str(), MAX_PATH);
  if (!GetLongPathNameA(uninstallerPath.c_str(), b, MAX_PATH)) lstrcpynA(b, uninstallerPath.c_str(), MAX_PATH);
  // The comparison ignores case.
  return lstrcmpiA(a, b) == 0 ? TInstallScope::User : TInstallScope::Machine;
}
