/*
 * Defines the installer's process-wide settings with their starting values, and ResetSettings,
 * which returns each of them except UpgradeWaitSecondMs to those values.
 */
#include "app/Appl_Globals.h"

#include "engine/UpgradeRun.h"

std::string InstallDir;
std::string DownloadDir;
std::string ClientDataDir;
std::string AppDataDir;
bool AutoUpdate = false;
std::int32_t ConnectionKind = 8;
std::string ReleaseCode = "XX";
bool UpgradeChosen = false;
bool CreateDesktopShortcut = false;
std::vector<std::string> FoundInstallations;
std::string UnmadeInstallDir;
// ResetSettings leaves this one alone, so a value set at program start outlives every reset.
unsigned UpgradeWaitSecondMs = kUpgradeSecondMs;

void ResetSettings() {
  InstallDir.clear();
  DownloadDir.clear();
  ClientDataDir.clear();
  AppDataDir.clear();
  AutoUpdate = false;
  ConnectionKind = 8;
  ReleaseCode = "XX";
  UpgradeChosen = false;
  CreateDesktopShortcut = false;
  FoundInstallations.clear();
  UnmadeInstallDir.clear();
}
