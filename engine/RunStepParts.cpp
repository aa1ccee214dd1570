#include "engine/RunStepParts.h"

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
  if (!actions.FolderExists(menu)) {
    const std::size_t mark = context.Mark();
    context.WillMakeFolder(menu);
    actions.MakeFolderLevel(menu);
    if (!actions.FolderExists(menu)) context.UndoSince(mark);
  }
  std::string notSaved;
  for (const std::string& former : FormerWebLinks(programs)) notSaved += RemoveFormerLinkOrPassOver(former, context);
  for (const TLinkSpec& link : StartMenuLinks(installDir, run, programs))
    notSaved += CreateLinkOrPassOver(link, actions, context);
  return notSaved;
}

std::string NotSavedDetail(const std::string& notSaved) {
  return notSaved.empty() ? "" : "; not saved, passed over:" + notSaved;
}
