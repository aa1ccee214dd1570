#include "engine/InstallationPlan.h"

#include <memory>
#include <vector>

#include "core/FolderName.h"
#include "core/ProductNames.h"
#include "core/RemovalList.h"
#include "core/Text.h"
#include "datafile/WriteDataFile.h"
#include "engine/RunStepParts.h"
#include "engine/UninstallEntry.h"

namespace {

// The bar's marks between the client program (77 %) and the data files (94 to 99 %).
constexpr int kOldDataFilesGonePercent = 90;
constexpr int kStartMenuShortcutsPercent = 92;
constexpr int kShortcutsDonePercent = 93;

// The chosen folder first, then the fallbacks in turn; a fallback's folders that could not be
// completed are undone before the next is tried. Only the last one's failure ends the run,
// before anything is written.
std::string SettleInstallDir(TInstallationSettled& settled, TRunSystem& system, TRunContext& context) {
  std::string& installDir = settled.InstallDir;
  installDir = WithBackslash(installDir);
  const std::string programFiles = system.ShellFolder(TShellPlace::ProgramFiles);
  const std::string localAppData = system.ShellFolder(TShellPlace::LocalAppData);
  const std::string candidates[] = {
      installDir,
      programFiles.empty() ? "" : programFiles + "\\" + kProgramFilesFallbackFolder + "\\",
      localAppData.empty() ? "" : localAppData + "\\" + kProductFolder + "\\",
  };
  const std::string chosen = installDir;
  // The log names the folder taken in the chosen one's stead.
  const auto journalled = [&chosen](const std::string& folder) {
    return folder == chosen ? folder : folder + " (" + chosen + " could not be made)";
  };
  for (const std::string& candidate : candidates) {
    if (candidate.empty()) continue;
    const std::size_t mark = context.Mark();
    // The record names the folder before any of it is made, so that the next start may undo it.
    context.SetInstallDir(candidate);
    if (MakeRecordedFolder(candidate, TFolderLevels::WithParents, system, context)) {
      installDir = candidate;
      return journalled(installDir);
    }
    context.UndoSince(mark);
  }
  installDir = "C:\\Pelmora\\";
  context.SetInstallDir(installDir);
  context.WillMakeFolder(installDir);
  system.MakeFolder(installDir);
  return journalled(installDir);
}

std::string SettleAppDataDir(TInstallationSettled& settled, TRunSystem& system, TRunContext& context) {
  const std::string localAppData = system.ShellFolder(TShellPlace::LocalAppData);
  const std::string perUser = localAppData.empty() ? settled.InstallDir : localAppData + "\\" + kProductFolder + "\\";
  settled.AppDataDir =
      perUser != settled.InstallDir && MakeRecordedFolder(perUser, TFolderLevels::WithParents, system, context)
          ? perUser
          : settled.InstallDir;
  settled.ClientDataDir = settled.AppDataDir;
  return settled.AppDataDir;
}

// The start-menu folder and its four shortcuts, then the desktop shortcut. A shortcut that
// cannot be saved is passed over; a shell link object that cannot be made leaves out the rest.
std::string CreateShortcuts(const std::string& installDir, bool desktopShortcut, TRunSystem& system,
                            TRunContext& context) {
  std::string notSaved = CreateStartMenuLinks(installDir, TShortcutRun::Installation, system, context);
  context.Progress.SetProgressPercent(kStartMenuShortcutsPercent);
  std::string made = "start menu";
  if (desktopShortcut) {
    const std::string desktop = system.ShellFolder(TShellPlace::Desktop);
    if (!desktop.empty()) notSaved += CreateLinkOrPassOver(DesktopLink(installDir, desktop), system, context);
    made += " and desktop";
  }
  return made + NotSavedDetail(notSaved);
}

// The folders that the installation registered in this folder made, as its removal list names
// them. Only the registered installation's list counts: a list that anyone put into a folder
// that was there could otherwise pass the folder off as the product's.
std::vector<std::string> FoldersMadeByEarlierInstallation(const std::string& installDir, TRunSystem& system) {
  const std::string registered = system.RegisteredInstallDir();
  if (registered.empty() || !system.SameFolder(registered, installDir)) return {};
  return FoldersMadeBy(system.ReadSmallFile(installDir + kRemovalListFile));
}

}  // namespace

void WriteInstallationDataFile(const std::string& path, const TInstallationInputs& inputs,
                               TInstallationSettled& settled, TRunSystem& system, TRunProgress& progress) {
  const TDataFileSettings header{settled.ClientDataDir, settled.DownloadDir, inputs.ReleaseCode,
                                 inputs.ConnectionKind};
  // The client wants the download folder without its trailing backslash; the settled folder
  // changes, so a second file written later has it without the backslash in the header too.
  settled.DownloadDir = ClientDownloadDir(settled.DownloadDir);
  system.WriteDataFile(path, header, [&progress](int percent) {
    progress.SetProgressPercent(percent);
    if (percent == kDataFileHeaderPercent) progress.ProcessMessages();
  });
}

TRunPlan InstallationPlan(const TInstallationInputs& inputs, TInstallationSettled& settled, TRunSystem& system,
                          long long payloadTotal) {
  // The steps share one copy of the inputs, and settle into the caller's settled.
  const auto shared = std::make_shared<const TInstallationInputs>(inputs);
  const TInstallationInputs& in = *shared;
  TInstallationSettled& s = settled;
  TRunSystem& a = system;
  const auto entryWritten = std::make_shared<bool>(false);
  // The folders that an earlier installation in the same folder made: this run finds them there,
  // yet they are the product's to remove.
  const auto earlierMade = std::make_shared<std::vector<std::string>>();
  TRunPlan plan;
  plan.Kind = "installation";
  plan.BarMaximum = payloadTotal + payloadTotal / 10;
  plan.Steps = {
      {.Name = "Installation folder",
       .Work =
           [&s, &a, earlierMade](TRunContext& context) {
             const std::string folder = SettleInstallDir(s, a, context);
             *earlierMade = FoldersMadeByEarlierInstallation(s.InstallDir, a);
             return folder;
           },
       .Listed = [&s] { return listed::InstallFolder(s.InstallDir); }},
      {.Name = "Data folder",
       .Work = [&s, &a](TRunContext& context) { return SettleAppDataDir(s, a, context); },
       .Listed = [&s] { return listed::DataFolder(s.ClientDataDir, s.AppDataDir); }},
      // An earlier client in the folder is replaced; one that runs holds its program and ends the run.
      {.Name = "Client program",
       .Work =
           [&s, &a](TRunContext& context) { return ReplaceClientProgram(s.InstallDir, a, context); },
       .Listed = [&s] { return listed::ClientProgram(s.InstallDir); }},
      UninstallerStep(s.InstallDir, a),
      // An earlier client's data files beside the program would be read in place of the new one.
      {.Name = "Old data files",
       .Journalled = false,
       .OnFailure = TOnFailure::GoOn,
       .End = TBarMark::AtPercent(kOldDataFilesGonePercent),
       .Work =
           [&s](TRunContext& context) {
             context.WillRemove(s.InstallDir + kDataFile);
             context.WillRemove(s.InstallDir + kDataFileBackup);
             return std::string();
           }},
      // The installation works without its entry in the system's list of programs: the start
      // menu has its uninstaller too.
      {.Name = "Uninstall entry",
       .OnFailure = TOnFailure::GoOn,
       .Work =
           [&s, &a, entryWritten](TRunContext& context) {
             RegisterRecordedEntry(s.InstallDir, a, context);
             *entryWritten = true;
             return std::string(kUninstallKey);
           },
       .Listed = [] { return listed::UninstallEntry(); }},
      // The installation works without its shortcuts.
      {.Name = "Shortcuts",
       .OnFailure = TOnFailure::GoOn,
       .End = TBarMark::AtPercent(kShortcutsDonePercent),
       .Work =
           [shared, &in, &s, &a](TRunContext& context) {
             return CreateShortcuts(s.InstallDir, in.CreateDesktopShortcut, a, context);
           },
       .Listed = [shared, &in] { return listed::Shortcuts(in.CreateDesktopShortcut); }},
      {.Name = "Data file",
       .Work =
           [shared, &in, &s, &a](TRunContext& context) {
             const std::string path = s.AppDataDir + kDataFile;
             return WriteRecordedFile(path, context,
                                      [&] { WriteInstallationDataFile(path, in, s, a, context.Progress); });
           },
       .Listed = [&s] { return listed::DataFile(s.AppDataDir); }},
      // The copy beside the program is a convenience; the client reads the per-user file.
      {.Name = "Data file copy",
       .OnFailure = TOnFailure::GoOn,
       .Work =
           [shared, &in, &s, &a](TRunContext& context) {
             const std::string path = s.InstallDir + kDataFileCopyFile;
             return WriteRecordedFile(path, context,
                                      [&] { WriteInstallationDataFile(path, in, s, a, context.Progress); });
           },
       .Listed = [&s] { return listed::DataFileCopy(s.InstallDir); }},
      // Without the list the uninstaller would remove nothing. It names the folders that were
      // there before, which stay, and those the run made above its folders, which go.
      {.Name = "Removal list",
       .Work =
           [&s, &a, earlierMade](TRunContext& context) {
             const std::string path = s.InstallDir + kRemovalListFile;
             return WriteRecordedFile(path, context, [&] {
               std::vector<TListedItem> items = context.Plan().ListedItems();
               std::vector<std::string> made = *earlierMade;
               for (const std::string& folder : context.MadeFolders()) made.push_back(folder);
               for (const TListedItem& item : listed::FolderOrigins(s.InstallDir, s.AppDataDir, made))
                 items.push_back(item);
               a.WriteWholeFile(path, RemovalListText(RemovalListLines(std::move(items))));
             });
           },
       .Listed = [&s] { return listed::RemovalList(s.InstallDir); }},
      // The entry's size is what the run wrote, measured once all of it is there; the
      // entry step recorded the size's earlier value for the undo.
      {.Name = "Installed size",
       .OnFailure = TOnFailure::GoOn,
       .Work =
           [&a, entryWritten](TRunContext& context) {
             if (!*entryWritten) return std::string("none: the uninstall entry was passed over");
             long long bytes = 0;
             for (const std::string& file : context.WrittenFiles()) bytes += a.FileSize(file);
             const TEntryValue size = EstimatedSizeValue(bytes);
             a.SetUninstallValue(size);
             return std::to_string(size.Number) + " KB";
           }},
  };
  return plan;
}
