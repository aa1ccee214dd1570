#pragma once
// Parts of steps that both runs' plans share.

#include <functional>
#include <string>

#include "engine/RunPlan.h"
#include "engine/RunSystem.h"

// How much of a folder's path the run may make: all of its missing parents, or only its last level.
enum class TFolderLevels { WithParents, LastOnly };

// Makes the folder unless it is there, recorded for the run's undo before anything is made.
// False when it is still not there afterwards; what was made for it is undone then.
bool MakeRecordedFolder(const std::string& folder, TFolderLevels levels, TRunSystem& system, TRunContext& context);

// Writes the file with write, recorded for the run's undo first (one that is there already is
// kept aside until the run commits); returns its path.
std::string WriteRecordedFile(const std::string& path, TRunContext& context, const std::function<void()>& write);

// Puts the client program into the installation folder in place of an earlier one, which a
// running client may hold: CheckReplaceable raises then, before anything is recorded.
std::string ReplaceClientProgram(const std::string& installDir, TRunSystem& system, TRunContext& context);

// Writes the uninstall entry of the installation in installDir, all but its size, its earlier
// values recorded for the run's undo first.
void RegisterRecordedEntry(const std::string& installDir, TRunSystem& system, TRunContext& context);

// The step that writes the uninstaller into the installation folder (which must outlive the
// plan): without it the installation could never be removed.
TPlanStep UninstallerStep(const std::string& installDir, TRunSystem& system);

// Writes the shortcut, recorded for the run's undo. One that cannot be saved is passed over
// and what stood there before is put back: returns "<file> (<reason>)" for it, "" when it was
// saved. A shell link object that cannot be made is raised.
std::string CreateLinkOrPassOver(const TLinkSpec& link, TRunSystem& system, TRunContext& context);

// The start-menu folder of the product (made when missing, recorded for the undo) and its four
// shortcuts, when the system can tell where the programs folder is; the web shell links of an
// earlier installation there go (FormerWebLinks). Returns the shortcuts that were passed over,
// as CreateLinkOrPassOver does, and the earlier ones that could not be removed.
std::string CreateStartMenuLinks(const std::string& installDir, TShortcutRun run, TRunSystem& system,
                                 TRunContext& context);

// The journal's note of the shortcuts passed over: "" when none was.
std::string NotSavedDetail(const std::string& notSaved);
