/*
 * Parses, checks and writes the removal list. ParseRemovalList checks the shape of each line as it
 * reads it and raises ERemovalListError with the line number at the first fault.
 * CheckProductPlaces or CheckCleanupList then check that every entry names one of the product's
 * own places. The listed functions give the lines that each installation step puts in place;
 * RemovalListLines orders them by TListPlace behind the product name, and RemovalListText joins
 * them with CR LF. Names are compared without regard to case throughout.
 */
#include "core/RemovalList.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

#include "core/FolderName.h"
#include "core/Text.h"

namespace {

// Every line-specific refusal goes through here, so its message names the list file and the
// 1-based line; being noreturn, it can end any branch.
[[noreturn]] void Fail(int line, const std::string& problem) {
  throw ERemovalListError("UnInstall.dat, line " + std::to_string(line) + ": " + problem);
}

// std::tolower gets each byte cast to unsigned char, as it requires for bytes above 0x7F; texts of
// different lengths never match.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool HasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

// Characters that no file or key name may hold; "/" is refused too, since Windows would take
// it as a separator and so open a way around the "." and ".." check.
bool HasForbiddenCharacter(std::string_view text) {
  // Control bytes below 0x20 count as forbidden too, so a tab or a line break inside a name is
  // refused.
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || std::string_view("<>\"|/").find(c) != std::string_view::npos)
      return true;
  return false;
}

// The steps between backslashes: none empty, none "." or "..", no ":" (drive or stream).
void CheckSteps(int line, std::string_view steps, bool trailingSeparatorAllowed) {
  std::size_t start = 0;
  // start moves one past each backslash, so a trailing "\" yields a final empty step. "Apps\"
  // gives the steps "Apps" and "".
  while (start <= steps.size()) {
    const std::size_t end = std::min(steps.find('\\', start), steps.size());
    const std::string_view step = steps.substr(start, end - start);
    const bool last = end == steps.size();
    if (step.empty()) {
      // An empty step passes only when it is the last one and not the first. So "" and "a\\b"
      // fail, while "Apps\" passes when a trailing separator is allowed.
      if (!(last && trailingSeparatorAllowed && start > 0)) Fail(line, "empty folder name in the path");
    } else if (step == "." || step == ".." ) {
      Fail(line, "the path must not step through \".\" or \"..\"");
    } else if (step.find(':') != std::string_view::npos) {
      Fail(line, "\":\" inside the path");
    }
    start = end + 1;
  }
}

void CheckAbsolutePath(int line, std::string_view path, bool trailingSeparatorAllowed) {
  // Requiring a size of at least 4 demands at least one character after "X:\", so a bare drive
  // root such as "C:\" is refused; the rest after "X:\" goes to CheckSteps.
  if (HasForbiddenCharacter(path)) Fail(line, "the path holds a character that no file name may hold");
  if (path.size() < 4 || !std::isalpha(static_cast<unsigned char>(path[0])) || path[1] != ':' ||
      path[2] != '\\')
    Fail(line, "the path must be a full path such as C:\\Folder\\File");
  CheckSteps(line, path.substr(3), trailingSeparatorAllowed);
}

// For S and T lines: a single name, with no backslash, colon or wildcard, and neither "." nor
// "..".
void CheckPlainName(int line, std::string_view name) {
  if (HasForbiddenCharacter(name) || name.find_first_of("\\:*?") != std::string_view::npos ||
      name == "." || name == "..")
    Fail(line, "a name without folder, drive or wildcard is required");
}

// Checks only the shape of one entry, by its kind, and not which places it names;
// CheckProductPlaces judges that over the whole list.
void CheckEntry(const TRemovalEntry& entry) {
  const std::string_view argument = entry.Argument;
  switch (entry.Kind) {
    // For "C:\Data\*.PCF" the folder part "C:\Data\" is checked as a full path ending with "\",
    // and the mask "*.PCF" on its own.
    case TRemovalKind::MatchingFiles: {
      const std::size_t slash = argument.find_last_of('\\');
      // No backslash at all, or one at the very end, leaves no mask.
      if (slash == std::string_view::npos || slash + 1 == argument.size())
        Fail(entry.Line, "a folder followed by a file mask is required");
      CheckAbsolutePath(entry.Line, argument.substr(0, slash + 1), true);
      // The folder is tested without its final backslash, which holds no wildcard anyway.
      if (HasWildcard(argument.substr(0, slash))) Fail(entry.Line, "wildcards are allowed in the file mask only");
      const std::string_view mask = argument.substr(slash + 1);
      if (mask == "." || mask == "..") Fail(entry.Line, "the path must not step through \".\" or \"..\"");
      if (HasForbiddenCharacter(mask) || mask.find(':') != std::string_view::npos)
        Fail(entry.Line, "the file mask holds a character that no file name may hold");
      break;
    }
    // A trailing separator is refused here, so a file path cannot end with "\".
    case TRemovalKind::File:
      CheckAbsolutePath(entry.Line, argument, false);
      if (HasWildcard(argument)) Fail(entry.Line, "a single file cannot have wildcards");
      break;
    // The three folder kinds share the same path rules, and a final "\" is allowed.
    case TRemovalKind::EmptyFolder:
    case TRemovalKind::KeptFolder:
    case TRemovalKind::MadeFolder:
      CheckAbsolutePath(entry.Line, argument, true);
      if (HasWildcard(argument)) Fail(entry.Line, "a folder cannot have wildcards");
      break;
    case TRemovalKind::RegistryKey:
      // The key must begin with kUninstallKeyPrefix, in any case, and be longer than it, so the
      // bare Uninstall key itself is refused; CheckSteps then refuses empty, "." and ".." steps
      // and colons.
      if (HasForbiddenCharacter(argument) || HasWildcard(argument) ||
          argument.size() <= std::string_view(kUninstallKeyPrefix).size() ||
          !EqualsIgnoringCase(argument.substr(0, std::string_view(kUninstallKeyPrefix).size()), kUninstallKeyPrefix))
        Fail(entry.Line, "only an uninstall entry (" + std::string(kUninstallKeyPrefix) +
                             "...) can be removed from the registry");
      CheckSteps(entry.Line, argument, true);
      break;
    case TRemovalKind::StartMenuFolder:
    case TRemovalKind::DesktopShortcut:
      CheckPlainName(entry.Line, argument);
      break;
  }
}

// The folder of a path, with its final "\\", and the name after it.
std::pair<std::string_view, std::string_view> SplitPath(std::string_view path) {
  // With no backslash the folder part is empty and the whole text is the name.
  // "C:\Apps\Pelmora.Exe" splits into "C:\Apps\" and "Pelmora.Exe".
  const std::size_t slash = path.find_last_of('\\');
  if (slash == std::string_view::npos) return {{}, path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

template <std::size_t N>
bool IsOneOf(std::string_view name, const std::string_view (&names)[N]) {
  return std::any_of(std::begin(names), std::end(names),
                     [&](std::string_view candidate) { return EqualsIgnoringCase(name, candidate); });
}

// The files that the installation puts into the installation folder.
constexpr std::string_view kProgramFiles[] = {kClientProgramFile, kDataFileCopyFile, kUninstallerFile, kRemovalListFile};
// The client data file and its backup, in the client's data folder.
constexpr std::string_view kDataFiles[] = {kDataFile, kDataFileBackup};
// The uninstaller's own file and its list.
constexpr std::string_view kUninstallerFiles[] = {kUninstallerFile, kRemovalListFile};

// Whether the folder lies above the other one on its path, a drive's root excepted.
bool IsAbove(std::string_view folder, std::string_view below) {
  // above.size() > 3 excludes "X:\", as well as an empty text, which becomes "\". below must also
  // be strictly longer, so no folder is above itself. "C:\Apps" is above "C:\Apps\Pelmora P2P\",
  // and "C:\" is above nothing.
  const std::string above = WithBackslash(folder);
  return above.size() > 3 && below.size() > above.size() && EqualsIgnoringCase(below.substr(0, above.size()), above);
}

void CheckProductName(const TRemovalList& list) {
  if (!EqualsIgnoringCase(list.Product, kProductName))
    Fail(1, "the list belongs to \"" + list.Product + "\", not to " + std::string(kProductName));
}

}  // namespace

// Walks the entries once. Each entry that names no product place is refused, and flags are set for
// the six things a full list must name. The flags are checked only after the walk, so the order in
// which the list names these things does not matter.
std::string CheckProductPlaces(const TRemovalList& list, const TProductPlaces& places) {
  CheckProductName(list);
  // places.InstallDir ends with "\", while list arguments may not, so the argument gets its final
  // backslash before the comparison.
  const auto isInstallDir = [&](std::string_view folder) {
    return EqualsIgnoringCase(WithBackslash(folder), places.InstallDir);
  };
  const auto isUserDataDir = [&](std::string_view folder) {
    return !places.UserDataDir.empty() && EqualsIgnoringCase(WithBackslash(folder), places.UserDataDir);
  };
  // Another account's per-user data folder: one folder named after the product, which only a
  // user who knows their own can tell from it.
  std::string otherDataDir;
  // The first folder that is neither the installation folder nor this user's data folder, and
  // whose last step is the product name, becomes otherDataDir. Every later match must be that same
  // folder, so a list can name at most one other account's folder.
  const auto isOtherDataDir = [&](std::string_view folder) {
    const std::string own = WithBackslash(folder);
    // While this user's own data folder is unknown, no other account's folder can be told apart
    // from it, so none is accepted.
    if (places.UserDataDir.empty() || isInstallDir(own) || isUserDataDir(own)) return false;
    if (!otherDataDir.empty()) return EqualsIgnoringCase(own, otherDataDir);
    // own without its final "\": for "C:\Users\B\AppData\Local\Pelmora P2P\" the last step that
    // SplitPath returns is "Pelmora P2P".
    const std::string_view steps = std::string_view(own).substr(0, own.size() - 1);
    if (!EqualsIgnoringCase(SplitPath(steps).second, kProductName)) return false;
    otherDataDir = own;
    return true;
  };
  const auto isClientMask = [](std::string_view mask) { return IsOneOf(mask, kClientDataMasks); };
  const std::string product(kProductName);
  std::string maskFolder;  // the list's masks all name one folder, the one the data went to
  bool program = false, uninstaller = false, ownList = false, installDir = false, key = false, startMenu = false;
  for (const TRemovalEntry& entry : list.Entries) {
    const std::string_view argument = entry.Argument;
    switch (entry.Kind) {
      case TRemovalKind::MatchingFiles: {
        const auto [folder, mask] = SplitPath(argument);
        // The first P line fixes maskFolder, and every later P line must name the same folder.
        if (maskFolder.empty()) maskFolder = folder;
        // A mask passes in this user's data folder with any mask, in the installation folder only
        // as one of kClientDataMasks, and in the other account's data folder.
        if (!EqualsIgnoringCase(folder, maskFolder) ||
            (!isUserDataDir(folder) && !(isInstallDir(folder) && isClientMask(mask)) && !isOtherDataDir(folder)))
          Fail(entry.Line, "files matching a mask are removed from the per-user data folder " +
                               (places.UserDataDir.empty() ? std::string("(which cannot be found)")
                                                           : places.UserDataDir) +
                               " only (or, the client's own, from the folder that took the data in its stead)");
        break;
      }
      case TRemovalKind::File: {
        const auto [folder, name] = SplitPath(argument);
        // Program files pass only in the installation folder; the data file and its backup pass
        // there or in either data folder.
        if (!(isInstallDir(folder) && IsOneOf(name, kProgramFiles)) &&
            !((isInstallDir(folder) || isUserDataDir(folder) || isOtherDataDir(folder)) && IsOneOf(name, kDataFiles)))
          Fail(entry.Line, entry.Argument + " is not a file of " + product);
        // Only the three required installation files set flags; a data file sets none.
        program = program || (isInstallDir(folder) && EqualsIgnoringCase(name, kClientProgramFile));
        uninstaller = uninstaller || (isInstallDir(folder) && EqualsIgnoringCase(name, kUninstallerFile));
        ownList = ownList || (isInstallDir(folder) && EqualsIgnoringCase(name, kRemovalListFile));
        break;
      }
      case TRemovalKind::EmptyFolder:
        if (!isInstallDir(argument) && !isUserDataDir(argument) && !isOtherDataDir(argument))
          Fail(entry.Line, entry.Argument + " is not a folder of " + product);
        // Only the installation folder's E line meets the requirement; E lines for data folders
        // are allowed but not required.
        installDir = installDir || isInstallDir(argument);
        break;
      case TRemovalKind::KeptFolder:
        if (!isInstallDir(argument) && !isUserDataDir(argument) && !isOtherDataDir(argument))
          Fail(entry.Line, entry.Argument + " is not a folder of " + product);
        break;
      case TRemovalKind::MadeFolder:
        // IsAbove with an empty folder is always false. An M line above another account's folder
        // therefore passes only after an earlier line has set otherDataDir; lists built by
        // RemovalListLines put M lines last.
        if (!IsAbove(argument, places.InstallDir) && !IsAbove(argument, places.UserDataDir) &&
            !IsAbove(argument, otherDataDir))
          Fail(entry.Line, entry.Argument + " is no folder above the folders of " + product);
        break;
      case TRemovalKind::RegistryKey:
        // Only the product's own uninstall key passes here, while the parser accepts any key under
        // the prefix.
        if (!EqualsIgnoringCase(argument, kUninstallKey))
          Fail(entry.Line, entry.Argument + " is not the uninstall entry of " + product);
        key = true;
        break;
      case TRemovalKind::StartMenuFolder:
        if (!EqualsIgnoringCase(argument, kProductFolder))
          Fail(entry.Line, entry.Argument + " is not the start-menu folder of " + product);
        startMenu = true;
        break;
      case TRemovalKind::DesktopShortcut:
        if (!EqualsIgnoringCase(argument, kProductDesktopShortcut))
          Fail(entry.Line, entry.Argument + " is not the desktop shortcut of " + product);
        break;
    }
  }
  // Raised without a line number, since the fault is a line that is absent.
  const auto require = [](bool present, const std::string& what) {
    if (!present) throw ERemovalListError("UnInstall.dat does not name " + what);
  };
  require(program, "the program " + places.InstallDir + kClientProgramFile);
  require(uninstaller, "the uninstaller " + places.InstallDir + kUninstallerFile);
  require(ownList, "itself (" + places.InstallDir + "UnInstall.dat)");
  require(installDir, "the installation folder " + places.InstallDir);
  require(key, "the uninstall entry of " + product);
  require(startMenu, "the start-menu folder of " + product);
  // Empty when no line named another account's folder.
  return otherDataDir;
}

// installDir is taken from the first F line, and every later F line must lie in that same folder.
// An E folder must be that folder, userDataDir, or a folder above either.
void CheckCleanupList(const TRemovalList& list, const std::string& userDataDir) {
  CheckProductName(list);
  std::string installDir;
  for (const TRemovalEntry& entry : list.Entries) {
    const std::string_view argument = entry.Argument;
    if (entry.Kind == TRemovalKind::File) {
      const auto [folder, name] = SplitPath(argument);
      // Only the uninstaller's file or its list may be named, in any case.
      if (!IsOneOf(name, kUninstallerFiles) || (!installDir.empty() && !EqualsIgnoringCase(folder, installDir)))
        Fail(entry.Line, entry.Argument + " is not the uninstaller or its list");
      installDir = folder;
    } else if (entry.Kind == TRemovalKind::EmptyFolder) {
      const std::string folder = WithBackslash(argument);
      // An E line that comes before any F line finds installDir empty. It then passes only as
      // userDataDir or as a folder above it.
      if ((installDir.empty() || !EqualsIgnoringCase(folder, installDir)) &&
          (userDataDir.empty() || !EqualsIgnoringCase(folder, userDataDir)) && !IsAbove(folder, installDir) &&
          !IsAbove(folder, userDataDir))
        Fail(entry.Line, entry.Argument + " is not a folder of " + std::string(kProductName));
    } else {
      Fail(entry.Line, "the clean-up removes files and folders only");
    }
  }
}

TRemovalList ParseRemovalList(std::string_view text) {
  TRemovalList list;
  bool haveProduct = false;
  // Empty lines are skipped wherever they stand; the first non-empty line is the product name.
  ForEachLine(text, [&list, &haveProduct](std::string_view line, int lineNumber) {
    if (line.empty()) return;

    // A first line that begins with "<" is an entry, not a name, so the list has no product line.
    if (!haveProduct) {
      if (line.front() == '<') Fail(lineNumber, "the first line must be the product name");
      list.Product = line;
      haveProduct = true;
      return;
    }
    if (line.front() != '<') Fail(lineNumber, "a line must start with \"<\"");
    if (line.back() != '>') Fail(lineNumber, "the line lacks its closing \">\"");
    // Four characters make the shortest entry, "<F" + one character + ">".
    if (line.size() < 4) Fail(lineNumber, "a kind letter and its argument are required");
    const char kind = line[1];
    // Each letter of "PFEKMRST" is one value of TRemovalKind, so the cast below always yields a
    // named kind.
    if (std::string_view("PFEKMRST").find(kind) == std::string_view::npos)
      Fail(lineNumber, std::string("unknown kind \"") + kind + "\"");
    // The argument lies between the kind letter and ">". For "<FC:\a>" (size 7), substr(2, 4)
    // gives "C:\a".
    TRemovalEntry entry{static_cast<TRemovalKind>(kind), std::string(line.substr(2, line.size() - 3)),
                        lineNumber};
    // Each entry is checked as it is read, so the first bad line ends the parse and no list is
    // returned.
    CheckEntry(entry);
    list.Entries.push_back(std::move(entry));
  });
  // A text without any non-empty line has no product name.
  if (!haveProduct) throw ERemovalListError(std::string(kRemovalListFile) + " is empty");
  return list;
}

// The list spells some of the product's file names its own way ("Pelmora.dat", "PMInst.dat",
// "Uninstall.Dat"), as the lists on users' disks do; the uninstaller reads them without regard to
// case.
namespace listed {

std::vector<TListedItem> InstallFolder(const std::string& installDir) {
  return {{TListPlace::InstallFolder, "<E" + installDir + ">"}};
}

std::vector<TListedItem> DataFolder(const std::string& clientDataDir, const std::string& appDataDir) {
  std::vector<TListedItem> items;
  // Where the data went to the installation folder, the uninstaller spares the user's own files
  // of these kinds that were there before the installation.
  for (const std::string_view mask : kClientDataMasks)
    items.push_back({TListPlace::DataMasks, "<P" + clientDataDir + std::string(mask) + ">"});
  // When clientDataDir and appDataDir are the same folder, two E lines name it.
  items.push_back({TListPlace::ClientDataFolder, "<E" + clientDataDir + ">"});
  items.push_back({TListPlace::DataFolder, "<E" + appDataDir + ">"});
  return items;
}

std::vector<TListedItem> ClientProgram(const std::string& installDir) {
  return {{TListPlace::Client, "<F" + installDir + kClientProgramFile + ">"}};
}

std::vector<TListedItem> Uninstaller(const std::string& installDir) {
  return {{TListPlace::Uninstaller, "<F" + installDir + kUninstallerFile + ">"}};
}

std::vector<TListedItem> UninstallEntry() {
  return {{TListPlace::UninstallEntry, "<R" + std::string(kUninstallKey) + ">"}};
}

std::vector<TListedItem> Shortcuts(bool desktopShortcut) {
  std::vector<TListedItem> items{{TListPlace::StartMenu, "<S" + std::string(kProductFolder) + ">"}};
  if (desktopShortcut) items.push_back({TListPlace::Desktop, "<T" + std::string(kProductDesktopShortcut) + ">"});
  return items;
}

std::vector<TListedItem> DataFile(const std::string& appDataDir) {
  return {{TListPlace::DataFile, "<F" + appDataDir + "Pelmora.dat>"},
          {TListPlace::DataBackup, "<F" + appDataDir + kDataFileBackup + ">"}};
}

std::vector<TListedItem> DataFileCopy(const std::string& installDir) {
  return {{TListPlace::DataFileCopy, "<F" + installDir + "PMInst.dat>"}};
}

std::vector<TListedItem> RemovalList(const std::string& installDir) {
  return {{TListPlace::OwnList, "<F" + installDir + "Uninstall.Dat>"}};
}

std::vector<TListedItem> FolderOrigins(const std::string& installDir, const std::string& appDataDir,
                                       const std::vector<std::string>& madeFolders) {
  const auto made = [&](std::string_view folder) {
    return std::any_of(madeFolders.begin(), madeFolders.end(),
                       [&](const std::string& one) { return EqualsIgnoringCase(one, folder); });
  };
  std::vector<TListedItem> items;
  // A folder the run did not make gets a K line. appDataDir gets none when it is the installation
  // folder, which has been handled already.
  if (!made(installDir)) items.push_back({TListPlace::KeptFolders, "<K" + installDir + ">"});
  if (!EqualsIgnoringCase(appDataDir, installDir) && !made(appDataDir))
    items.push_back({TListPlace::KeptFolders, "<K" + appDataDir + ">"});
  // Only made folders strictly above installDir or appDataDir become M lines; IsAbove leaves out
  // the two folders themselves.
  std::vector<std::string> above;
  for (const std::string& folder : madeFolders)
    if (IsAbove(folder, installDir) || IsAbove(folder, appDataDir)) above.push_back(folder);
  // The deepest first: a folder goes before the one that holds it.
  std::stable_sort(above.begin(), above.end(), [](const std::string& a, const std::string& b) {
    // More backslashes mean a deeper folder, so "C:\A\B\" (three) goes before "C:\A\" (two); the
    // stable sort keeps the given order among folders of equal depth.
    return std::count(a.begin(), a.end(), '\\') > std::count(b.begin(), b.end(), '\\');
  });
  for (const std::string& folder : above) items.push_back({TListPlace::MadeFolders, "<M" + folder + ">"});
  return items;
}

}  // namespace listed

std::vector<std::string> RemovalListLines(std::vector<TListedItem> items) {
  // The stable sort keeps, for example, the five P lines in the order of kClientDataMasks.
  std::stable_sort(items.begin(), items.end(),
                   [](const TListedItem& a, const TListedItem& b) { return a.Place < b.Place; });
  std::vector<std::string> lines = {std::string(kProductName)};
  for (const TListedItem& item : items) lines.push_back(item.Line);
  return lines;
}

std::vector<std::string> RemovalListLines(const std::string& clientDataDir,
                                          const std::string& installDir,
                                          const std::string& appDataDir, bool desktopShortcut) {
  std::vector<TListedItem> items;
  // The steps are gathered in installation order. RemovalListLines then reorders them by
  // TListPlace, so the order here does not decide the order of the file.
  for (std::vector<TListedItem> step :
       {listed::InstallFolder(installDir), listed::DataFolder(clientDataDir, appDataDir),
        listed::ClientProgram(installDir), listed::Uninstaller(installDir), listed::UninstallEntry(),
        listed::Shortcuts(desktopShortcut), listed::DataFile(appDataDir), listed::DataFileCopy(installDir),
        listed::RemovalList(installDir)})
    items.insert(items.end(), step.begin(), step.end());
  return RemovalListLines(std::move(items));
}

// A text that fails to parse gives no folders rather than an error. Only the shape of the lines is
// checked here, not the places they name.
std::vector<std::string> FoldersMadeBy(std::string_view listText) {
  TRemovalList list;
  try {
    list = ParseRemovalList(listText);
  } catch (const ERemovalListError&) {
    return {};
  }
  const auto kept = [&](std::string_view folder) {
    return std::any_of(list.Entries.begin(), list.Entries.end(), [&](const TRemovalEntry& entry) {
      // K and E arguments are compared with their final backslash, so a K line "C:\Apps" keeps the
      // E folder "C:\Apps\".
      return entry.Kind == TRemovalKind::KeptFolder && EqualsIgnoringCase(WithBackslash(entry.Argument), folder);
    });
  };
  std::vector<std::string> made;
  for (const TRemovalEntry& entry : list.Entries) {
    const std::string folder = WithBackslash(entry.Argument);
    // Every E folder without a matching K line counts as made, so a list of the earlier kind,
    // which has no K lines, reports all its E folders.
    if ((entry.Kind == TRemovalKind::EmptyFolder && !kept(folder)) || entry.Kind == TRemovalKind::MadeFolder)
      made.push_back(folder);
  }
  return made;
}

std::string RemovalListText(const std::vector<std::string>& lines) {
  std::string text;
  // The last line ends with CR LF too; no lines give an empty text.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}
