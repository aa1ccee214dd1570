#include "platform/ShellFolders.h"

#include <windows.h>
#include <shlobj.h>

std::string ShellFolder(int csidl) {
  char path[MAX_PATH] = "";
  if (SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) return "";
  return path;
}

std::string UserProgramsFolder() {
  // FOLDERID_UserProgramFiles, given here: the system library's definitions come in one piece.
  static const GUID kUserProgramFiles = {0x5cd7aee2, 0x2219, 0x4a67, {0xb8, 0x5d, 0x6c, 0x9c, 0xe1, 0x56, 0x60, 0xcb}};
  PWSTR wide = nullptr;
  std::string path;
  if (SHGetKnownFolderPath(kUserProgramFiles, KF_FLAG_DONT_VERIFY, nullptr, &wide) == S_OK) {
    char buffer[MAX_PATH] = "";
    if (WideCharToMultiByte(CP_ACP, 0, wide, -1, buffer, MAX_PATH, nullptr, nullptr) > 0) path = buffer;
  }
  CoTaskMemFree(wide);
  if (!path.empty()) return path;
  // Systems that do not know the folder by its identifier keep it at its default place.
  const std::string local = ShellFolder(CSIDL_LOCAL_APPDATA);
  return local.empty() ? "" : local + "\\Programs";
}
