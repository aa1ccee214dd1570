#pragma once
// The program's entry: reads the command line and runs a silent installation ("/quiet") or
// the wizard (no switch, "/autoupdate <folder>", anything else), with a log when asked for.

#include <string>

#include "core/SilentOptions.h"

// Exit codes of Install_Pelmora.exe; README lists them.
enum TSilentExitCode : int {
  kExitSuccess = 0,
  kExitStartupFailed = 1,     // the program could not get ready (also the wizard's)
  kExitBadSwitch = 2,         // unknown or repeated switch, missing value, stray text
  kExitInvalidInstallDir = 3,
  kExitAlreadyInstalled = 4,  // the installation folder holds a client already
  kExitInvalidDownloadDir = 5,
  kExitUnknownConnection = 6,
  kExitRunFailed = 7,         // the installation run failed (a full disk, for instance)
  kExitInstallerBusy = 8,     // another installer or the uninstaller runs; nothing was changed
  kExitDamagedInstaller = 9,  // a payload is not as the build packed it; nothing was written
  kExitInstalledElsewhere = 10,  // "/dir=" names another folder than the installed copy's
  kExitNewerInstalled = 11,   // the installed copy is newer than this installer
  kExitRunNotRecorded = 12,   // the run's record cannot be written; nothing was changed
  kExitNotAnInstallation = 13,  // "/autoupdate" names a folder of no registered installation
};

inline constexpr char kDamagedInstallerMessage[] = "The installer is damaged. Download it again.";

// Installs without any window with the options' choices (the pages' proposals for what they
// leave open) through the wizard's installation run, logs it, and returns the exit code. A
// failure of the run sends the failure report that the error page's wizard sends.
int RunSilentInstallation(const TSilentOptions& options, const std::string& commandLine);

// Reads the program's command line once and runs what it asks for: the silent installation,
// or the wizard with the unattended upgrade's request; returns the exit code. Every wait of the
// upgrade counts its seconds in upgradeWaitSecondMs.
int RunInstaller(unsigned upgradeWaitSecondMs);
