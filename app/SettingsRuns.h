#pragma once
// The runs of the installer's settings, for the wizard's pages and the silent installation alike:
// each notes in the log what it starts with and is handed the log as its journal.

#include "engine/RunProgress.h"
#include "engine/UpgradePlan.h"

// The installation of the settings' choices. InstallDir, AppDataDir, ClientDataDir and
// DownloadDir then hold what the run settled, also when a failure ends it: the failure report
// names those folders.
void InstallTheSettings(TRunProgress& progress);

// The upgrade of the installation in InstallDir, unattended when autoUpdate, its seconds of
// UpgradeWaitSecondMs; showNotice shows the retry notice.
void UpgradeTheInstallation(bool autoUpdate, TRunProgress& progress, const TNoticeEvent& showNotice);
