/*
 * Shares step work between the runs' plans. Each helper records a change in the run's context
 * (WillMakeFolder, WillWrite, WillRemove, WillSetValues) before the TRunSystem makes it, so the
 * runner can undo it. Where a failure is passed over instead of ending the run, the helper takes a
 * Mark first and calls UndoSince on failure, so the record keeps only changes that stand. The
 * start-menu helper builds on the folder and link helpers and gathers the notes of passed-over
 * shortcuts, which NotSavedDetail turns into the journal's text.
 */
#include "engine/RunStepParts.h"

#include "core/ProductNames.h"

bool MakeRecordedFolder(const std::string& folder, TFolderLevels levels, TRunSystem& system, TRunContext& context) {
  // A folder that is already there is neither recorded nor made, so the run's undo leaves it
  // alone.
  if (context.FolderExists(folder)) return true;
  const std::size_t mark = context.Mark();
  context.WillMakeFolder(folder);
  // A raised error is swallowed, because success is judged by whether the folder exists
  // afterwards; MakeFolderLevel reports no failure at all.
  try {
    if (levels == TFolderLevels::LastOnly)
      system.MakeFolderLevel(folder);
    else
      system.MakeFolder(folder);
  } catch (const EInOutError&) {
    // Told by the check below.
  }
  if (context.FolderExists(folder)) return true;
  // Undoes and forgets what WillMakeFolder recorded, including any parents that did get made, so a
  // false result leaves the record as it was.
  context.UndoSince(mark);
  return false;
}

std::string WriteRecordedFile(const std::string& path, TRunContext& context, const std::function<void()>& write) {
  // No mark is taken: if write raises, the entry stays for the run's undo, and undoing a change
  // that was never made does nothing.
  context.WillWrite(path);
  write();
  return path;
}

std::string ReplaceClientProgram(const std::string& installDir, TRunSystem& system, TRunContext& context) {
  const std::string path = installDir + kClientProgramFile;
  // Checked before WillWrite, so a client held by a running program raises with nothing recorded.
  system.CheckReplaceable(path);
  return WriteRecordedFile(path, context, [&] { system.ExtractClient(path, context.Progress.PayloadProgress()); });
}

void RegisterRecordedEntry(const std::string& installDir, TRunSystem& system, TRunContext& context) {
  // Records the earlier values of every name the entry writes before RegisterUninstall overwrites
  // them.
  context.WillSetValues(kUninstallKey, UninstallEntryNames());
  system.RegisterUninstall(installDir);
}

TPlanStep UninstallerStep(const std::string& installDir, TRunSystem& system) {
  // Both lambdas capture installDir and system by reference, so both must stay alive for as long
  // as the plan's steps may run or be listed.
  return {.Name = "Uninstaller",
          .Work =
              [&installDir, &system](TRunContext& context) {
                const std::string path = installDir + kUninstallerFile;
                return WriteRecordedFile(path, context, [&] { system.ExtractUninstaller(path); });
              },
          .Listed = [&installDir] { return listed::Uninstaller(installDir); }};
}

std::string CreateLinkOrPassOver(const TLinkSpec& link, TRunSystem& system, TRunContext& context) {
  // Only EFCreateError is caught here; any other Exception from CreateLink propagates, and its
  // WillWrite entry stays for the run's undo.
  const std::size_t mark = context.Mark();
  context.WillWrite(link.File);
  try {
    system.CreateLink(link);
    return "";
  } catch (const EFCreateError& failure) {
    context.UndoSince(mark);
    // The note starts with a space so that several notes join up, e.g. " a.url (denied) b.Lnk
    // (denied)".
    return " " + link.File + " (" + failure.what() + ")";
  }
}

namespace {

// Removes a web shortcut of an earlier installation, kept aside until the run commits; one that
// cannot be moved stays where it is and is named, as a shortcut that cannot be saved is.
std::string RemoveFormerLinkOrPassOver(const std::string& path, TRunContext& context) {
  const std::size_t mark = context.Mark();
  try {
    // WillRemove itself moves the file aside; if that raises EFCreateError, UndoSince drops
    // whatever it recorded and the shortcut stays where it is.
    context.WillRemove(path);
    return "";
  } catch (const EFCreateError& failure) {
    context.UndoSince(mark);
    return " " + path + " (an earlier shortcut, left in place: " + failure.what() + ")";
  }
}

}  // namespace

std::string CreateStartMenuLinks(const std::string& installDir, TShortcutRun run, TRunSystem& system,
                                 TRunContext& context) {
  const std::string programs = system.ShellFolder(TShellPlace::Programs);
  // An empty programs folder means the system cannot tell where it is: no folder is made, no
  // shortcuts, and nothing is reported as passed over.
  if (programs.empty()) return "";
  const std::string menu = StartMenuFolder(programs);
  MakeRecordedFolder(menu, TFolderLevels::LastOnly, system, context);
  std::string notSaved;
  // The former web shell links are removed before the new links are written, and each one that
  // cannot be removed adds its own note.
  for (const std::string& former : FormerWebLinks(programs)) notSaved += RemoveFormerLinkOrPassOver(former, context);
  for (const TLinkSpec& link : StartMenuLinks(installDir, run, programs))
    notSaved += CreateLinkOrPassOver(link, system, context);
  return notSaved;
}

std::string NotSavedDetail(const std::string& notSaved) {
  // E.g. " x.url (denied)" gives "; not saved, passed over: x.url (denied)".
  return notSaved.empty() ? "" : "; not saved, passed over:" + notSaved;
}
