#include "engine/UpgradePlan.h"

#include <memory>

#include "core/ProductNames.h"
#include "engine/RunStepParts.h"
#include "engine/UninstallEntry.h"

std::string RetryNotice(int attempt) {
  return "Pelmora P2P is still running or in use by another program. Upgrade will retry in a "
         "few seconds. (Attempt " + std::to_string(attempt) + ")";
}

namespace {

// An attempt that found the program held by a running client shows its notice and waits for
// what holds it to end, within its bound, so the next one comes as soon as the client has gone;
// the last one too, and then its failure ends the run.
TRetryPolicy ClientAttempts(const std::string& installDir, TRunSystem& system, const TNoticeEvent& showNotice,
                            unsigned secondMs) {
  return {kUpgradeAttempts, [&installDir, &system, showNotice, secondMs](const std::exception& failure, int attempt) {
            const auto* held = dynamic_cast<const EFCreateError*>(&failure);
            const std::string path = installDir + kClientProgramFile;
            if (!held || !system.IsHeldByRunningProgram(*held, path)) return false;
            showNotice(RetryNotice(attempt));
            system.WaitUntilFree(path, kRetryWaitSeconds * secondMs);
            showNotice("");
            return true;
          }};
}

// The entry of the upgraded installation tells its new version. An entry that names another
// folder belongs to the installation there, and is left alone. Its size is measured from the
// installation's files as the upgrade leaves them.
std::string RenewUninstallEntry(const std::string& installDir, TRunSystem& system, TRunContext& context) {
  const std::string registered = system.RegisteredInstallDir();
  if (!registered.empty() && !system.SameFolder(registered, installDir))
    return "left alone: it names the installation in " + registered;
  RegisterRecordedEntry(installDir, system, context);
  std::vector<std::string> files = context.WrittenFiles();
  const std::string localAppData = system.ShellFolder(TShellPlace::LocalAppData);
  const std::string desktop = system.ShellFolder(TShellPlace::Desktop);
  for (const std::string& file :
       {installDir + kDataFileCopyFile, installDir + kRemovalListFile, installDir + kDataFile,
        localAppData.empty() ? std::string() : localAppData + "\\" + kProductFolder + "\\" + kDataFile,
        desktop.empty() ? std::string() : DesktopLink(installDir, desktop).File})
    if (!file.empty()) files.push_back(file);
  long long bytes = 0;
  for (const std::string& file : files) bytes += system.FileSize(file);
  const TEntryValue size = EstimatedSizeValue(bytes);
  system.SetUninstallValue(size);
  return std::string(kUninstallKey) + ", " + std::to_string(size.Number) + " KB";
}

// An installation that a cut left half made, whose record could not be read, has no removal
// list, and its uninstaller would remove nothing: the upgrade that repairs it writes one for what
// it finds (the per-user data folder when there is one, the desktop shortcut when it is there).
// A list that is there stays as the installation wrote it.
std::string WriteMissingRemovalList(const std::string& installDir, TRunSystem& system, TRunContext& context) {
  const std::string path = installDir + kRemovalListFile;
  if (context.FileExists(path)) return "";
  const std::string step = "Removal list";
  context.Journal.StepStarted(step);
  try {
    const std::string localAppData = system.ShellFolder(TShellPlace::LocalAppData);
    const std::string userData = localAppData.empty() ? std::string() : localAppData + "\\" + kProductFolder + "\\";
    const std::string dataDir = !userData.empty() && context.FolderExists(userData) ? userData : installDir;
    const std::string desktop = system.ShellFolder(TShellPlace::Desktop);
    const bool desktopShortcut = !desktop.empty() && context.FileExists(DesktopLink(installDir, desktop).File);
    WriteRecordedFile(path, context, [&] {
      system.WriteWholeFile(path, RemovalListText(RemovalListLines(dataDir, installDir, dataDir, desktopShortcut)));
    });
  } catch (const Exception& failure) {
    context.Journal.StepEnded(step, TStepResult::Abandoned, failure.what());
    throw;
  }
  context.Journal.StepEnded(step, TStepResult::Done, path);
  return path;
}

}  // namespace

TRunPlan UpgradePlan(const std::string& installDir, bool autoUpdate, TRunSystem& system,
                     const TNoticeEvent& showNotice, unsigned secondMs, long long payloadTotal) {
  const auto shared = std::make_shared<const std::string>(installDir);
  const std::string& dir = *shared;
  TRunSystem& a = system;
  TRunPlan plan;
  plan.Kind = "upgrade";
  plan.BarMaximum = payloadTotal;
  // A folder that cannot be made is left to the client program's step, which tells why nothing
  // can be written.
  plan.Steps.push_back({.Name = "Installation folder", .Work = [shared, &dir, &a](TRunContext& context) {
                          context.SetInstallDir(dir);
                          MakeRecordedFolder(dir, TFolderLevels::WithParents, a, context);
                          return dir;
                        }});
  if (autoUpdate)
    plan.Steps.push_back({.Name = "Waiting for the client to end", .Journalled = false,
                          .Work = [shared, &dir, &a, secondMs](TRunContext&) {
                            a.WaitUntilFree(dir + kClientProgramFile, kUnattendedWaitSeconds * secondMs);
                            return std::string();
                          }});
  plan.Steps.push_back({.Name = "Client program",
                        .Work = [shared, &dir, &a](TRunContext& context) { return ReplaceClientProgram(dir, a, context); },
                        .Retry = ClientAttempts(dir, a, showNotice, secondMs)});
  plan.Steps.push_back(UninstallerStep(dir, a));
  plan.Steps.push_back({.Name = "Shortcuts", .End = TBarMark::AtMaximum(), .Work = [shared, &dir, &a](TRunContext& context) {
                          return "start menu" +
                                 NotSavedDetail(CreateStartMenuLinks(dir, TShortcutRun::Upgrade, a, context));
                        }});
  // The upgraded installation works without a list it never had; the entry's size counts one
  // that is written.
  plan.Steps.push_back({.Name = "Removal list", .Journalled = false, .OnFailure = TOnFailure::GoOn,
                        .Work = [shared, &dir, &a](TRunContext& context) {
                          return WriteMissingRemovalList(dir, a, context);
                        }});
  // The upgraded installation works without its entry, as a fresh one does.
  plan.Steps.push_back({.Name = "Uninstall entry", .OnFailure = TOnFailure::GoOn,
                        .Work = [shared, &dir, &a](TRunContext& context) { return RenewUninstallEntry(dir, a, context); }});
  return plan;
}
