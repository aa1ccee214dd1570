#pragma once
// Copies of this build's installer with stored bytes changed, found by what they begin with:
// the one setting of the length of the upgrade's second, which shortens every wait of the
// unattended upgrade, and faults planted in the programs it carries.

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

// The installer with the upgrade's second shortened to a millisecond: its one wait setting,
// found by its tag.
inline std::string InstallerWithShortWaits(const std::string& folder) {
  return PatchedInstaller(folder, std::string("PelmoraWaitSec\0\0", 16), [](std::string& bytes, std::size_t at) {
    const unsigned milliseconds = 1;
    bytes.replace(at + 16, sizeof milliseconds, reinterpret_cast<const char*>(&milliseconds), sizeof milliseconds);
  });
}

}  // namespace road
