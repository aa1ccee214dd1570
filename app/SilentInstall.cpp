#include "app/SilentInstall.h"

#include <windows.h>
#include <objbase.h>

#include "app/Appl_Globals.h"
#include "app/FailureReport.h"
#include "app/InstallerTurn.h"
#include "core/CommandLine.h"
#include "core/Exceptions.h"
#include "core/FolderName.h"
#include "app/ProgramStart.h"
#include "core/ProductNames.h"
#include "core/Random.h"
#include "app/RunLog.h"
#include "app/SettingsRuns.h"
#include "app/UnattendedUpgrade.h"
#include "ui/Application.h"
#include "engine/ClientProcess.h"
#include "engine/Files.h"
#include "engine/FolderProposals.h"
#include "engine/InstallationRun.h"
#include "engine/PayloadTotals.h"
#include "engine/RunPlan.h"
#include "engine/Shortcuts.h"
#include "engine/UninstallEntry.h"
#include "engine/UpgradeRun.h"
#include "platform/InstallScope.h"
#include "platform/MessageBoxes.h"
#include "platform/MessagePump.h"
#include "platform/SystemError.h"
#include "platform/SystemLibrary.h"

namespace {

// The installing page's title, the report's field A for a failure of the run.
constexpr char kInstallingTitle[] = "Installing Pelmora P2P";
constexpr char kUpgradingTitle[] = "Upgrading Pelmora P2P";

// Progress without a window: nothing to show and no window to keep answering.
class TSilentProgress final : public TRunProgress, public TProgressSink {
 public:
  void SetMax(long long maximum) override { FMax = maximum; }
  long long Max() const override { return FMax; }
  void SetProgress(long long) override {}
  void ProcessMessages() override {}
  void Wait(unsigned milliseconds) override { Sleep(milliseconds); }
  TProgressSink& PayloadProgress() override { return *this; }
  void ShowProgress(long long) override {}

 private:
  long long FMax = 0;
};

int ExitCodeOf(TSilentRefusal refusal) {
  switch (refusal) {
    case TSilentRefusal::BadSwitch:
    case TSilentRefusal::MachineDenied: return kExitBadSwitch;
    case TSilentRefusal::InvalidInstallDir: return kExitInvalidInstallDir;
    case TSilentRefusal::InvalidDownloadDir: return kExitInvalidDownloadDir;
    case TSilentRefusal::UnknownConnection: return kExitUnknownConnection;
    case TSilentRefusal::None: break;
  }
  return kExitSuccess;
}

std::string RefusalText(const TSilentOptions& options) {
  switch (options.Refusal) {
    case TSilentRefusal::BadSwitch: return "unknown, repeated or incomplete switch \"" + options.Refused + "\"";
    case TSilentRefusal::MachineDenied:
      return "\"" + options.Refused +
             "\": the machine's program folder or its uninstall entries may not be written; "
             "\"/currentuser\" installs for the current user";
    case TSilentRefusal::InvalidInstallDir: return "invalid installation folder \"" + options.Refused + "\"";
    case TSilentRefusal::InvalidDownloadDir: return "invalid download folder \"" + options.Refused + "\"";
    case TSilentRefusal::UnknownConnection: return "unknown connection kind \"" + options.Refused + "\"";
    case TSilentRefusal::None: break;
  }
  return "";
}

// Settled before the installer's turn: the record of a cut-off run is kept under the scope's
// root. False when "/allusers" asks for the machine's places and they may not be written.
bool SettleInstallScope(TScopeRequest request) {
  const bool machine = request != TScopeRequest::CurrentUser && CanWriteMachinePlaces();
  SetInstallScope(machine ? TInstallScope::Machine : TInstallScope::User);
  return machine || request != TScopeRequest::AllUsers;
}

void NoteInstallScope(TInstallLog& log) {
  log.Note(InstallScope() == TInstallScope::Machine
               ? "Installation for all users (uninstall entry under HKEY_LOCAL_MACHINE)"
               : "Installation for the current user (uninstall entry under HKEY_CURRENT_USER)");
}

// The silent installation has no window, so its thread joins the multithreaded apartment: the
// shell link object is made there directly, and COM makes no hidden window for the thread, a
// window that would connect the process to the display for nothing.
void StartComWithoutWindow() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }

int Refuse(const std::string& text, int exitCode) {
  RunLog().Failed("Installation refused", text, exitCode);
  return exitCode;
}

// "/quiet" over an installed copy upgrades it in its own folder, as the wizard's upgrade does:
// its programs and start-menu shortcuts are new, its entry tells the new version, its data file,
// list and desktop shortcut stay. The switches that choose an installation's folders, connection
// and desktop shortcut have nothing to choose then; a "/dir=" that names another folder would
// make a second installation beside it, and is refused, as is an installer older than the copy.
int UpgradeSilently(const TSilentOptions& options, const TRegisteredInstallation& installed) {
  if (!options.InstallDir.empty() && !SameFolder(options.InstallDir, installed.InstallDir))
    return Refuse("Pelmora P2P is installed in " + installed.InstallDir + "; the installation folder " +
                      options.InstallDir + " would hold a second one",
                  kExitInstalledElsewhere);
  if (CompareVersions(installed.Version, kDisplayVersion) > 0)
    return Refuse("Pelmora P2P " + installed.Version + " is installed in " + installed.InstallDir +
                      ", newer than this installer's " + kDisplayVersion,
                  kExitNewerInstalled);
  TInstallLog& log = RunLog();
  InstallDir = installed.InstallDir;
  TSilentProgress progress;
  try {
    StartComWithoutWindow();
    UpgradeTheInstallation(false, progress, [](const std::string&) {});
  } catch (const ERunNotRecorded& failure) {
    log.Failed("Upgrade not started", failure.what(), kExitRunNotRecorded);
    return kExitRunNotRecorded;
  } catch (const std::exception& failure) {
    const std::string message = ExceptionMessage(failure);
    log.Failed("Upgrade failed", message, kExitRunFailed);
    SendFailureReport(kUpgradingTitle, message);
    return kExitRunFailed;
  }
  log.Note("Upgrade finished (exit code 0)");
  return kExitSuccess;
}

}  // namespace

int RunSilentInstallation(const TSilentOptions& options, const std::string& commandLine) {
  // A file named by "/log=" that is no log of the product's stays as it was; the refusal goes
  // to a log of the run's own.
  const bool logRefused = !options.LogFile.empty() && OpenRunLog(options.LogFile) == TLogOpened::NotALog;
  if (options.LogFile.empty() || logRefused) OpenNewRunLog();
  TInstallLog& log = RunLog();
  log.Started("silent", commandLine);
  NotePassedOverLocks(log);
  NoteCutOffRun(log);
  NoteInstallScope(log);
  if (logRefused)
    return Refuse("the log file " + options.LogFile +
                      " is not a log of Pelmora P2P, or a link stands there; it was left as it was",
                  kExitBadSwitch);
  if (options.Refusal != TSilentRefusal::None)
    return Refuse(RefusalText(options), ExitCodeOf(options.Refusal));
  if (const TRegisteredInstallation installed = InstalledCopy(); installed.Found)
    return UpgradeSilently(options, installed);

  try {
    // Shell links need COM on this thread.
    StartComWithoutWindow();
    // Key texts, scrambling and the client's identity must differ between installations.
    Randomize();
    ReleaseCode = "01";

    // The folders the pages propose, as "&Next" accepts them.
    InstallDir = options.InstallDir.empty() ? WithBackslash(ProposedInstallDir()) : options.InstallDir;
    ClientDataDir = InstallDir;
    // A folder that was asked for is the one installed into, or none: never the Windows folder,
    // and never another one in its stead. Its making is tried now and undone: the run makes it,
    // and removes it again when the run fails.
    if (!options.InstallDir.empty()) {
      // Under the name the uninstaller will find it by: short names of existing folders made long.
      InstallDir = LongFolderName(InstallDir);
      ClientDataDir = InstallDir;
      if (!AcceptedFolder(InstallDir, kMaxInstallDirLength))
        return Refuse("invalid installation folder \"" + options.InstallDir + "\": its long name " + InstallDir +
                          " is too long",
                      kExitInvalidInstallDir);
      if (IsInWindowsFolder(InstallDir))
        return Refuse("the installation folder " + InstallDir + " is the Windows folder or lies in it",
                      kExitInvalidInstallDir);
      if (const unsigned long code = FolderCanBeMade(InstallDir))
        return Refuse("the installation folder " + InstallDir + " cannot be made: " + SystemErrorText(code),
                      kExitInvalidInstallDir);
    }
    if (FileExists(InstallDir + kClientProgramFile))
      return Refuse("Pelmora P2P is installed in " + InstallDir + " already", kExitAlreadyInstalled);
    DownloadDir = options.DownloadDir.empty() ? WithBackslash(ProposedDownloadDir(InstallDir))
                                              : LongFolderName(options.DownloadDir);
    if (!AcceptedFolder(DownloadDir, kMaxDownloadDirLength))
      return Refuse("invalid download folder \"" + options.DownloadDir + "\": its long name " + DownloadDir +
                        " is too long",
                    kExitInvalidDownloadDir);
    ConnectionKind = options.ConnectionKind;
    CreateDesktopShortcut = options.DesktopShortcut;
  } catch (const std::exception& failure) {
    log.Failed("Start-up failed", ExceptionMessage(failure), kExitStartupFailed);
    return kExitStartupFailed;
  }

  TSilentProgress progress;
  try {
    InstallTheSettings(progress);
  } catch (const ERunNotRecorded& failure) {
    log.Failed("Installation not started", failure.what(), kExitRunNotRecorded);
    return kExitRunNotRecorded;
  } catch (const std::exception& failure) {
    const std::string message = ExceptionMessage(failure);
    log.Failed("Installation failed", message, kExitRunFailed);
    SendFailureReport(kInstallingTitle, message);
    return kExitRunFailed;
  }
  log.Finished(kExitSuccess);
  return kExitSuccess;
}

int RunInstaller(unsigned upgradeWaitSecondMs) {
  UpgradeWaitSecondMs = upgradeWaitSecondMs;
  RestrictDllSearchToSystemFolder();
  const std::string commandLine = GetCommandLineA();
  const TProgramCommand command = ParseProgramCommand(commandLine);
  TSilentOptions options = command.Switches;
  // Before anything is written, the lock and the log included: a damaged download installs
  // nothing, and is not found only when the run unpacks its program.
  if (!PayloadsAreWhole()) {
    if (!options.Quiet) ShowMessageBox(nullptr, kDamagedInstallerMessage, "Install Pelmora P2P", MB_OK | MB_ICONERROR);
    return kExitDamagedInstaller;
  }
  if (!SettleInstallScope(options.Scope) && options.Refusal == TSilentRefusal::None) {
    options.Refusal = TSilentRefusal::MachineDenied;
    options.Refused = "/allusers";
  }
  if (command.AutoUpdate.AutoUpdate)
    return IsUnattendedUpgrade(command.AutoUpdate) ? RunUnattendedUpgrade(command.AutoUpdate, commandLine)
                                                    : RefuseUnattendedUpgrade(command.AutoUpdate, commandLine);
  // Before anything is written, the log included: another installer may be writing it.
  int refusal = kExitSuccess;
  if (!TakeInstallerTurn(options.Quiet, &refusal)) return refusal;
  if (options.Quiet) return RunSilentInstallation(options, commandLine);
  if (!options.LogFile.empty()) {
    OpenRunLog(options.LogFile);
    RunLog().Started("wizard", commandLine);
    NotePassedOverLocks(RunLog());
    NoteCutOffRun(RunLog());
    NoteInstallScope(RunLog());
  }
  const int exitCode = RunWizard(command.AutoUpdate);
  RunLog().Note("Wizard ended (exit code " + std::to_string(exitCode) + ")");
  return exitCode;
}
