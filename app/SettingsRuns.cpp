/*
 * Runs the installation and the upgrade with the settings as their inputs and the process's run
 * log as their journal. For the installation, a guard holding the run's settled record copies the
 * folders the run settled back into the settings when InstallTheSettings leaves, whether it
 * returns or throws.
 */
#include "app/SettingsRuns.h"

#include "app/Appl_Globals.h"
#include "app/RunLog.h"
#include "engine/InstallationRun.h"
#include "engine/UpgradeRun.h"

namespace {

// Puts what the run settled into the settings when it ends, however it ends.
class TKeepSettled {
 public:
  explicit TKeepSettled(const TInstallationSettled& settled) : FSettled(settled) {}
  ~TKeepSettled() {
    InstallDir = FSettled.InstallDir;
    DownloadDir = FSettled.DownloadDir;
    // An empty settled data folder keeps the setting as it was, while the install and download
    // folders are always taken.
    if (!FSettled.AppDataDir.empty()) AppDataDir = FSettled.AppDataDir;
    if (!FSettled.ClientDataDir.empty()) ClientDataDir = FSettled.ClientDataDir;
  }
  TKeepSettled(const TKeepSettled&) = delete;
  TKeepSettled& operator=(const TKeepSettled&) = delete;

 private:
  const TInstallationSettled& FSettled;
};

}  // namespace

void InstallTheSettings(TRunProgress& progress) {
  RunLog().Choices({InstallDir, DownloadDir, ConnectionKind, CreateDesktopShortcut});
  const TInstallationInputs inputs{InstallDir, CreateDesktopShortcut, DownloadDir, ReleaseCode, ConnectionKind};
  TInstallationSettled settled = TInstallationSettled::Before(inputs);
  const TKeepSettled keep(settled);
  InstallationRun(inputs, settled, progress, RunLog());
}

void UpgradeTheInstallation(bool autoUpdate, TRunProgress& progress, const TNoticeEvent& showNotice) {
  RunLog().Note("Upgrade of the installation in: " + InstallDir);
  UpgradeRun(InstallDir, autoUpdate, progress, RunLog(), showNotice, UpgradeWaitSecondMs);
}
