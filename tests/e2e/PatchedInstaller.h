#pragma once
// Copies of installers for the roads: this build's with stored bytes changed, found by what they
// begin with (faults planted in the programs it carries), and the tests' own build whose
// upgrade waits moments for seconds.

#include <fstream>
#include <functional>
#include <string>

#include "tests/common/SystemState.h"
#include "tests/driver/BuildFolder.h"

namespace road {

inline std::string Installer() { return BuildFolder() + "Install_Pelmora.exe"; }

// A copy of the installer in folder in which the stored bytes starting with tag are changed by
// patch; empty when the tag is not found once and only once.
inline std::string PatchedInstaller(const std::string& folder, const std::string& tag,
                                    const std::function<void(std::string&, std::size_t)>& patch) {
  std::string bytes = system_state::ReadFile(Installer());
  const std::size_t at = bytes.find(tag);
  if (at == std::string::npos || bytes.find(tag, at + 1) != std::string::npos) return "";
  patch(bytes, at);
  const std::string path = folder + "Install_Pelmora.exe";
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// A copy in folder, under the installer's name, of the tests' own build of the installer, whose
// upgrade counts its waits' seconds in milliseconds; empty when it cannot be copied.
inline std::string InstallerWithShortWaits(const std::string& folder) {
  const std::string path = folder + "Install_Pelmora.exe";
  return CopyFileA((BuildFolder() + "Install_Pelmora_ShortWaits.exe").c_str(), path.c_str(), FALSE) ? path : "";
}

}  // namespace road
