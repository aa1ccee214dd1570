#include "engine/RunStepParts.h"

#include "core/ProductNames.h"

bool MakeRecordedFolder(const std::string& folder, TFolderLevels levels, TRunActions& actions, TRunContext& context) {
  if (context.FolderExists(folder)) return true;
  const std::size_t mark = context.Mark();
  context.WillMakeFolder(folder);
  try {
    if (levels == TFolderLevels::LastOnly)
      actions.MakeFolderLevel(folder);
    else
      actions.MakeFolder(folder);
  } catch (const EInOutError&) {
    // Told by the check below.
  }
  if (context.FolderExists(folder)) return true;
  context.UndoSince(mark);
  return false;
}

TPlanStep UninstallerStep(const std::string& installDir, TRunActions& actions) {
  return {.Name = "Uninstaller",
          .Work =
              [&installDir, &actions](TRunContext& context) {
                const std::string path = installDir + kUninstallerFile;
                context.WillWrite(path);
                actions.ExtractUninstaller(path);
                return path;
              },
          .Listed = [&installDir] { return listed::Uninstaller(installDir); }};
}

std::string CreateLinkOrPassOver(const TLinkSpec& link, TRunActions& actions, TRunContext& context) {
  const std::size_t mark = context.Mark();
  context.WillWrite(link.File);
  try {
    actions.CreateLink(link);
    return "";
  } catch (const EFCreateError& failure) {
    context.UndoSince(mark);
    return " " + link.File + " (" + failure.what() + ")";
  }
}

namespace {

// Removes a web shortcut of an earlier installation, kept aside until the run commits; one that
// cannot be moved stays where it is and is named, as a shortcut that cannot be saved is.
std::string RemoveFormerLinkOrPassOver(const std::string& path, TRunContext& context) {
  const std::size_t mark = context.Mark();
  try {
    context.WillRemove(path);
    return "";
  } catch (const EFCreateError& failure) {
    context.UndoSince(mark);
    return " " + path + " (an earlier shortcut, left in place: " + failure.what() + ")";
  }
}

}  // namespace

std::string CreateStartMenuLinks(const std::string& installDir, TShortcutRun run, TRunActions& actions,
                                 TRunContext& context) {
  const std::string programs = actions.ShellFolder(TShellPlace::Programs);
  if (programs.empty()) return "";
  const std::string menu = StartMenuFolder(programs);
  MakeRecordedFolder(menu, TFolderLevels::LastOnly, actions, context);
  std::string notSaved;
  for (const std::string& former : FormerWebLinks(programs)) notSaved += RemoveFormerLinkOrPassOver(former, context);
  for (const TLinkSpec& link : StartMenuLinks(installDir, run, programs))
    notSaved += CreateLinkOrPassOver(link, actions, context);
  return notSaved;
}

std::string NotSavedDetail(const std::string& notSaved) {
  return notSaved.empty() ? "" : "; not saved, passed over:" + notSaved;
}
