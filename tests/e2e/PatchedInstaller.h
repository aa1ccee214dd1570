#pragma once
// Copies of installers for the roads, each under the installer's name in a folder of the road's
// own: this build's with a program's stored stream damaged, and the tests' own build, whose
// upgrade waits moments for seconds.

#include <windows.h>

#include <fstream>
#include <string>

#include "tests/common/DamagedInstaller.h"
#include "tests/common/SystemState.h"
#include "tests/driver/BuildFolder.h"

namespace road {

inline std::string Installer() { return BuildFolder() + "Install_Pelmora.exe"; }

// This build's installer with one byte of the payload's stored stream changed, in folder: with
// its checksum as built, a damaged download; with a matching one, a damage only the unpacking
// finds. Empty when the stream or its checksum is not in the installer once.
inline std::string InstallerWithDamaged(const std::string& folder, const TPayload& payload,
                                        damaged_installer::TSum sum = damaged_installer::TSum::Matching) {
  const std::string bytes = damaged_installer::WithPayloadDamaged(system_state::ReadFile(Installer()), payload, sum);
  if (bytes.empty()) return "";
  const std::string path = folder + "Install_Pelmora.exe";
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// The tests' own build of the installer, whose upgrade counts its waits' seconds in
// milliseconds, copied into folder; empty when it cannot be copied.
inline std::string InstallerWithShortWaits(const std::string& folder) {
  const std::string path = folder + "Install_Pelmora.exe";
  return CopyFileA((BuildFolder() + "Install_Pelmora_ShortWaits.exe").c_str(), path.c_str(), FALSE) ? path : "";
}

}  // namespace road
