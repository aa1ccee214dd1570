#pragma once
// The installation run as a plan: settle the installation and data folders, the client program,
// its uninstaller, the old data files of the folder removed, the uninstall entry, the shortcuts,
// the data file and its copy, the removal list, and the entry's size measured from what it wrote.

#include <cstdint>
#include <string>

#include "engine/RunSystem.h"
#include "engine/RunPlan.h"

// What the installation run is given: the choices of the pages or of the command line.
struct TInstallationInputs {
  std::string InstallDir;  // the chosen installation folder
  bool CreateDesktopShortcut = false;
  std::string DownloadDir;
  std::string ReleaseCode;
  std::int32_t ConnectionKind = 0;
};

// What the run settles, each as soon as it is settled, so that a failure that ends the run still
// tells how far it got.
struct TInstallationSettled {
  std::string InstallDir;     // the chosen folder, then the one that exists, ending in "\"
  std::string AppDataDir;     // the per-user folder of the data file, once settled
  std::string ClientDataDir;  // AppDataDir, once settled
  // The chosen download folder, without its trailing "\" once the first data file has it in
  // its header.
  std::string DownloadDir;

  static TInstallationSettled Before(const TInstallationInputs& inputs) {
    return {inputs.InstallDir, {}, {}, inputs.DownloadDir};
  }
};

// The bar runs to payloadTotal and a tenth more, for the steps after the payloads. The plan
// keeps its own copy of the inputs and settles into settled as its steps run; settled and the
// system must outlive it.
TRunPlan InstallationPlan(const TInstallationInputs& inputs, TInstallationSettled& settled, TRunSystem& system,
                          long long payloadTotal);

// Writes one client data file of the run, moving the bar to the writer's progress points.
void WriteInstallationDataFile(const std::string& path, const TInstallationInputs& inputs,
                               TInstallationSettled& settled, TRunSystem& system, TRunProgress& progress);
