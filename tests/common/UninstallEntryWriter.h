#pragma once
// The uninstall entry as an installation writes it, written by a test (or a benchmark) that
// sets an installation up by hand.

#include <windows.h>

#include <string>

#include "engine/UninstallEntry.h"
#include "tests/common/SystemState.h"

namespace system_state {

inline std::string TodayText() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return InstallDateText(now.wYear, now.wMonth, now.wDay);
}

// Writes the product's uninstall entry under root as an installation in installDir (ending in
// "\") made today writes it, all but its size; false when the key cannot be written.
inline bool WriteUninstallEntry(const std::string& installDir, HKEY root = HKEY_LOCAL_MACHINE) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(root, kUninstallKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  bool written = true;
  for (const TEntryValue& value : UninstallEntryValues(installDir, TodayText()))
    written = written && (value.IsNumber ? RegSetValueExA(key, value.Name.c_str(), 0, REG_DWORD,
                                                          reinterpret_cast<const BYTE*>(&value.Number),
                                                          sizeof value.Number)
                                         : RegSetValueExA(key, value.Name.c_str(), 0, REG_SZ,
                                                          reinterpret_cast<const BYTE*>(value.Text.c_str()),
                                                          static_cast<DWORD>(value.Text.size() + 1))) == ERROR_SUCCESS;
  RegCloseKey(key);
  return written;
}

}  // namespace system_state
