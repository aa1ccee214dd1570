#pragma once
// The log of an unattended upgrade, which it writes to a new file of its own in the user's
// temporary folder: found among the installer's logs there by the folder on its command line.

#include <windows.h>

#include <string>

#include "tests/common/SystemState.h"

namespace road {

// The text of the newest log of an unattended upgrade of installDir, which ends with "\" ("" when
// there is none). The command line names the folder with or without its final backslash.
inline std::string UnattendedLog(const std::string& installDir) {
  char temporary[MAX_PATH + 1] = "";
  GetTempPathA(sizeof temporary, temporary);
  const std::string folder = temporary;
  std::string newest;
  FILETIME newestTime{};
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA((folder + "Install_Pelmora-*.log").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return "";
  do {
    const std::string text = system_state::ReadFile(folder + found.cFileName);
    if (text.find("(unattended upgrade)") == std::string::npos ||
        text.find(installDir.substr(0, installDir.size() - 1)) == std::string::npos)
      continue;
    if (newest.empty() || CompareFileTime(&found.ftLastWriteTime, &newestTime) > 0) {
      newest = text;
      newestTime = found.ftLastWriteTime;
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return newest;
}

}  // namespace road
