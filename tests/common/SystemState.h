#pragma once
// What the tests read back from the system an installation changed: the shell's folders, whole
// files and the values of the uninstall entry.

#include <windows.h>
#include <sddl.h>
#include <shlobj.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/ProductNames.h"

namespace system_state {

// The product's uninstall entry, and the key where a run keeps its record while it runs: below
// HKEY_LOCAL_MACHINE for all users, below HKEY_CURRENT_USER for the current user alone.
using ::kRunRecordKey;
using ::kUninstallKey;

// A special folder of the shell, without a final backslash.
inline std::string ShellFolder(int csidl) {
  char path[MAX_PATH] = "";
  SHGetFolderPathA(nullptr, csidl, nullptr, 0, path);
  return path;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}


// A value of the uninstall entry below HKEY_LOCAL_MACHINE (or another root); "<missing>"
// without it.
inline std::string UninstallEntryValue(const char* name, HKEY root = HKEY_LOCAL_MACHINE) {
  char value[MAX_PATH] = "";
  DWORD size = sizeof value;
  if (RegGetValueA(root, kUninstallKey, name, RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS)
    return "<missing>";
  return value;
}

// A number value (REG_DWORD) of the uninstall entry; -1 without it or when it is no number.
inline long long UninstallEntryNumber(const char* name) {
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegGetValueA(HKEY_LOCAL_MACHINE, kUninstallKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
    return -1;
  return value;
}

// The values of a key below HKEY_LOCAL_MACHINE (or another root), name=text each (a number as
// "dword:" and its decimal text); empty without the key.
inline std::map<std::string, std::string> KeyValues(const char* key, HKEY root = HKEY_LOCAL_MACHINE) {
  std::map<std::string, std::string> values;
  HKEY handle = nullptr;
  if (RegOpenKeyExA(root, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return values;
  values["<key>"] = key;
  for (DWORD index = 0;; ++index) {
    char name[256];
    DWORD nameSize = sizeof name;
    std::string data(8192, '\0');
    DWORD dataSize = static_cast<DWORD>(data.size());
    DWORD type = 0;
    if (RegEnumValueA(handle, index, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                      &dataSize) != ERROR_SUCCESS)
      break;
    data.resize(dataSize);
    DWORD number = 0;
    if (type == REG_DWORD && dataSize == sizeof number) std::memcpy(&number, data.data(), sizeof number);
    values[std::string(key) + "\\" + name] = type == REG_DWORD ? "dword:" + std::to_string(number) : data.c_str();
  }
  RegCloseKey(handle);
  return values;
}

// Makes the key when it is missing and denies setting its values and making subkeys below it to
// everyone, as a user without the rights to write it meets it; reading it, its security and its
// removal stay allowed, for the test to undo it. False when this Wine lets a process write the
// key all the same.
inline bool DenyWritingKey(HKEY root, const char* key) {
  HKEY handle = nullptr;
  if (RegCreateKeyExA(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr) != ERROR_SUCCESS)
    return false;
  PSECURITY_DESCRIPTOR denied = nullptr;
  ConvertStringSecurityDescriptorToSecurityDescriptorA("D:(D;;0x6;;;WD)(A;;KA;;;WD)", SDDL_REVISION_1, &denied, nullptr);
  const LSTATUS secured = RegSetKeySecurity(handle, DACL_SECURITY_INFORMATION, denied);
  LocalFree(denied);
  RegCloseKey(handle);
  HKEY probe = nullptr;
  if (secured != ERROR_SUCCESS || RegOpenKeyExA(root, key, 0, KEY_SET_VALUE, &probe) == ERROR_SUCCESS) {
    if (probe) RegCloseKey(probe);
    return false;
  }
  return true;
}

// What a run may change, in a form that compares and prints briefly: each file below the places
// (or the place itself when it is a file) by size and a hash of its bytes, each folder, and the
// values of the uninstall entry and of the run's record, under both roots.
struct Snapshot {
  std::map<std::string, std::string> Entries;
  bool operator==(const Snapshot&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Snapshot& snapshot) {
  for (const auto& [path, state] : snapshot.Entries) out << "\n  " << path << " " << state;
  return out;
}

inline std::string Fingerprint(const std::string& bytes) {
  std::uint64_t hash = 1469598103934665603ull;
  for (unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
  std::ostringstream text;
  text << bytes.size() << " bytes, " << std::hex << hash;
  return text.str();
}

inline Snapshot TakeSnapshot(const std::vector<std::string>& places) {
  namespace fs = std::filesystem;
  Snapshot snapshot;
  for (const std::string& place : places) {
    std::error_code error;
    if (fs::is_regular_file(place, error)) {
      snapshot.Entries[place] = Fingerprint(ReadFile(place));
      continue;
    }
    if (!fs::is_directory(place, error)) continue;
    snapshot.Entries[place] = "folder";
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(place, error))
      snapshot.Entries[entry.path().string()] = entry.is_directory() ? "folder" : Fingerprint(ReadFile(entry.path().string()));
  }
  for (const char* key : {kUninstallKey, kRunRecordKey}) {
    for (const auto& [name, text] : KeyValues(key)) snapshot.Entries["HKLM\\" + name] = text;
    for (const auto& [name, text] : KeyValues(key, HKEY_CURRENT_USER)) snapshot.Entries["HKCU\\" + name] = text;
  }
  return snapshot;
}

// The product's places outside an installation folder: the per-user data folder, the start
// menu's folder and the desktop shortcut.
inline std::vector<std::string> ProductPlaces() {
  return {ShellFolder(CSIDL_LOCAL_APPDATA) + "\\Pelmora P2P", ShellFolder(CSIDL_PROGRAMS) + "\\Pelmora P2P",
          ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\Pelmora P2P.Lnk"};
}

// Removes what a test's installations left: the folders given, the product's places, and its
// uninstall entry and run record under both roots.
inline void RemoveProductPlaces(const std::vector<std::string>& folders = {}) {
  std::error_code ignored;
  for (const std::string& folder : folders) std::filesystem::remove_all(folder, ignored);
  for (const std::string& place : ProductPlaces()) std::filesystem::remove_all(place, ignored);
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    RegDeleteKeyA(root, kUninstallKey);
    RegDeleteKeyA(root, kRunRecordKey);
  }
}

}  // namespace system_state
