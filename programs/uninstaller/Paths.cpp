/*
 * Small path helpers that the uninstaller's other parts call: trimming final backslashes, turning
 * short 8.3 names into long ones so that paths compare as one place, finding its own program, the
 * temp and per-user data folders, and the profile that holds a path. The folders they return end
 * with a backslash, so callers can append names directly.
 */
#include "programs/uninstaller/Paths.h"

#include <shlobj.h>

#include "core/FolderName.h"
#include "core/ProductNames.h"
#include "core/RemovalList.h"
#include "platform/ShellFolders.h"

std::string WithoutSeparator(std::string path) {
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  return path;
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('\\') + 1); }

std::string LongPath(const std::string& path) {
  char buffer[MAX_PATH];
  const DWORD length = GetLongPathNameA(path.c_str(), buffer, MAX_PATH);
  // A path that does not exist, or whose long form needs MAX_PATH or more, comes back unchanged.
  return length == 0 || length >= MAX_PATH ? path : std::string(buffer, length);
}

std::string LongFolder(const std::string& folder) { return WithBackslash(LongPath(folder)); }

std::string OwnPath() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A buffer that is too small gets a truncated name and a length equal to its size, so the
    // buffer doubles until the length falls short of it.
    if (length < path.size()) return path.substr(0, length);
    path.resize(path.size() * 2);
  }
}

std::string TempFolder() {
  char temp[MAX_PATH];
  const DWORD length = GetTempPathA(MAX_PATH, temp);
  return length == 0 || length >= MAX_PATH ? std::string() : LongFolder(temp);
}

std::string UserDataDir() {
  const std::string local = ShellFolder(CSIDL_LOCAL_APPDATA);
  return local.empty() ? std::string() : LongFolder(WithBackslash(local) + std::string(kProductFolder) + "\\");
}

std::string ProfileHolding(const std::string& path) {
  constexpr char kProfiles[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
  HKEY profiles;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProfiles, 0, KEY_READ, &profiles) != ERROR_SUCCESS) return {};
  std::string found;
  char account[256];
  // Stops at the first profile that holds the path, or when the list ends.
  for (DWORD i = 0; found.empty(); ++i) {
    DWORD length = sizeof account;
    if (RegEnumKeyExA(profiles, i, account, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    char folder[MAX_PATH];
    DWORD size = sizeof folder;
    if (RegGetValueA(profiles, account, "ProfileImagePath", RRF_RT_REG_SZ, nullptr, folder,
                     &size) != ERROR_SUCCESS)
      continue;
    const std::string profile = LongFolder(WithBackslash(folder));
    // The profile must not be a bare root, and the path must be longer than it, so the profile
    // folder itself is held by none.
    if (profile.size() > 3 && path.size() > profile.size() &&
        lstrcmpiA(path.substr(0, profile.size()).c_str(), profile.c_str()) == 0)
      found = profile;
  }
  RegCloseKey(profiles);
  return found;
}

bool IsGone(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }


bool WriteNewFile(const std::string& path, const std::string& text) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  // A short write counts as ERROR_DISK_FULL.
  const DWORD error = !ok ? GetLastError() : written != text.size() ? ERROR_DISK_FULL : ERROR_SUCCESS;
  CloseHandle(file);
  // Set after CloseHandle, so that closing cannot change the code the caller reads.
  SetLastError(error);
  return error == ERROR_SUCCESS;
}
