#include "app/UnattendedUpgrade.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "app/Appl_Globals.h"
#include "app/FailureReport.h"
#include "app/InstallerTurn.h"
#include "app/ProgramStart.h"
#include "app/RunLog.h"
#include "app/SilentInstall.h"
#include "core/ProductNames.h"
#include "engine/ClientProcess.h"
#include "engine/Files.h"
#include "engine/Shortcuts.h"
#include "engine/UpgradeRun.h"
#include "platform/InstallerLock.h"
#include "platform/RunRecordStore.h"

namespace {

// How long the start waits for another installer to end, in the run's seconds: long enough for
// another upgrade or a silent installation, not for a wizard that a person has left open.
constexpr unsigned kLockWaitSeconds = 5 * 60;

// How long the end waits for the client it started to show its window.
constexpr unsigned kClientReadyWaitMs = 15000;

std::string ClientProgram(const std::string& installDir) { return installDir + kClientProgramFile; }

// Starts the client as the finish page does, and stays until it has shown its window and waits
// for its user: the installer ends at once afterwards, and the client's start must not depend on
// what goes with it.
void StartClientShown(const std::string& installDir) {
  const TClientStart start = StartClient(installDir);
  NoteClientStart(start);
  if (start != TClientStart::Missing && !WaitForProgramReady(ClientProgram(installDir), kClientReadyWaitMs))
    RunLog().Note("The client has shown no window after " + std::to_string(kClientReadyWaitMs / 1000) + " s");
}

// The user is never left without a client: the one in the folder runs again, from whichever
// version is in place, unless it still runs.
void RestartClient(const std::string& installDir) {
  if (IsProgramRunning(ClientProgram(installDir))) {
    RunLog().Note("Client not started again: it still runs");
    return;
  }
  StartClientShown(installDir);
}

int EndWithoutUpgrade(const std::string& installDir, const std::string& why, int exitCode) {
  RunLog().Failed("Upgrade not made", why, exitCode);
  RestartClient(installDir);
  return exitCode;
}

// The lock, waited for within its bound while another installer holds it.
bool WaitForTurn() {
  if (AcquireInstallerLock()) return true;
  RunLog().Note("Another installer or the uninstaller runs: waiting for its end");
  if (!AcquireInstallerLock(kLockWaitSeconds * UpgradeWaitSecondMs)) return false;
  RunLog().Note("The other installer has ended");
  return true;
}

// A run that was cut off is undone before anything else, and its undo may have to put the
// earlier client program back: the client that started this upgrade must have ended first.
void WaitForClientBeforeUndo(const std::string& installDir) {
  std::string record;
  if (!LoadRunRecord(record)) return;
  RunLog().Note("A cut-off run is to be undone: waiting for the client to end");
  if (WaitForProgramEnd(ClientProgram(installDir), kRetryWaitSeconds * UpgradeWaitSecondMs) ==
      TProgramEnd::StillRuns)
    RunLog().Note("The client still runs");
}

}  // namespace

bool IsUnattendedUpgrade(const TAutoUpdateRequest& request) {
  if (!request.AutoUpdate || !HoldsInstallation(request.InstallDir)) return false;
  const std::vector<std::string> registered = RegisteredInstallDirs();
  return std::any_of(registered.begin(), registered.end(),
                     [&](const std::string& folder) { return SameFolder(folder, request.InstallDir); });
}

int RefuseUnattendedUpgrade(const TAutoUpdateRequest& request, const std::string& commandLine) {
  OpenNewRunLog();
  RunLog().Started("unattended upgrade", commandLine);
  RunLog().Failed("Upgrade refused",
                  request.InstallDir +
                      " holds no installation of Pelmora P2P that its uninstall entry names; nothing was changed",
                  kExitNotAnInstallation);
  return kExitNotAnInstallation;
}

int RunUnattendedUpgrade(const TAutoUpdateRequest& request, const std::string& commandLine) {
  OpenNewRunLog();
  RunLog().Started("unattended upgrade", commandLine);
  if (!WaitForTurn())
    return EndWithoutUpgrade(request.InstallDir,
                             "another installer or the uninstaller still runs after " +
                                 std::to_string(kLockWaitSeconds / 60) + " minutes",
                             kExitInstallerBusy);
  WaitForClientBeforeUndo(request.InstallDir);
  int exitCode = kExitSuccess;
  const bool turn = TakeInstallerTurn(true, &exitCode);
  NotePassedOverLocks(RunLog());
  NoteCutOffRun(RunLog());
  if (!turn) return EndWithoutUpgrade(request.InstallDir, "an earlier run that was cut off cannot be undone yet", exitCode);
  // The installer waited for may have been the uninstaller of this very installation.
  if (!IsUnattendedUpgrade(request))
    return EndWithoutUpgrade(request.InstallDir, "the folder holds no installation any more", kExitStartupFailed);
  exitCode = RunWizard(request);
  RunLog().Note("Wizard ended (exit code " + std::to_string(exitCode) + ")");
  return exitCode;
}

void EndUnattendedUpgrade() {
  // The client started this upgrade and has ended; its new program takes over at once.
  StartClientShown(InstallDir);
  RunLog().Note("Upgrade finished (exit code " + std::to_string(kExitSuccess) + ")");
  ExitProcess(kExitSuccess);
}

void EndFailedUnattendedUpgrade(const std::string& pageTitle, const std::string& message) {
  RunLog().Failed("Upgrade failed, the earlier version is in place", message, kExitRunFailed);
  SendFailureReport(pageTitle, message);
  RestartClient(InstallDir);
  ExitProcess(kExitRunFailed);
}
