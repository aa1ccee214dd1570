#pragma once
// The removal list "UnInstall.dat" that the installation run writes and the uninstaller reads:
// a product name, then one line per thing to remove, "<" kind letter, argument ">", removed in
// list order. The parser checks the whole list before anything is removed, so that a damaged or
// forged list touches nothing.

#include <string>
#include <string_view>
#include <vector>

#include "core/Exceptions.h"
#include "core/ProductNames.h"
#include "core/Text.h"

enum class TRemovalKind : char {
  MatchingFiles = 'P',    // files of a folder matching a wildcard mask: folder + mask
  File = 'F',             // one file
  EmptyFolder = 'E',      // a folder, only when it is empty by then
  KeptFolder = 'K',       // a folder of an "E" line that was there before the installation: it stays
  MadeFolder = 'M',       // a folder above the installation or data folder that the installation
                          // made: removed when it holds nothing but the product's, deepest first
  RegistryKey = 'R',      // a key below the installation's registry root, with its values
  StartMenuFolder = 'S',  // a subfolder of the start menu's programs folder, with its shortcuts
  DesktopShortcut = 'T',  // a shortcut file on the desktop
};

struct TRemovalEntry {
  TRemovalKind Kind;
  std::string Argument;
  int Line;  // 1-based, for messages
  bool operator==(const TRemovalEntry&) const = default;
};

struct TRemovalList {
  std::string Product;
  std::vector<TRemovalEntry> Entries;
};

// The list cannot be used; the message says which line and why.
class ERemovalListError : public Exception {
 public:
  using Exception::Exception;
};

// The product's desktop shortcut, as the list names it; its start-menu folder is kProductFolder
// and its uninstall entry kUninstallKey, the only key the list may name besides those of other
// uninstall entries.
inline constexpr std::string_view kProductDesktopShortcut = "Pelmora P2P.Lnk";

// Where this installation of the product lives; both folders end with "\".
struct TProductPlaces {
  std::string InstallDir;   // the folder the uninstaller runs from
  std::string UserDataDir;  // the local application data folder + "Pelmora P2P\"; empty when unknown
};

// Lines end with CR LF or LF; empty lines are skipped. Paths must be absolute ("X:\..."), free
// of "." and ".." steps and of wildcards except in the mask of a P line.
TRemovalList ParseRemovalList(std::string_view text);

// The list may be forged: anyone who may write to the installation folder may write it. Raises
// ERemovalListError unless the list is the product's and every entry names one of the product's
// own places: its program files in the installation folder, the client's data files and masks
// in the list's data folder, these two folders, and the product's uninstall entry, start-menu
// folder and desktop shortcut. The data folder is the per-user one of the user who runs the
// uninstaller; the installation folder when the data went there (masks only the client's own
// there, which also hold the user's other files); or, for a machine-wide installation removed
// by another account, the installing account's per-user folder (a folder named after the
// product, told apart only when this user's own is known), which is passed over. The list must
// also name the product's own program, uninstaller, list, installation folder, uninstall entry
// and start-menu folder, so that a cut-down list cannot pass for a removal. Returns another
// account's data folder that the list names, ending with "\"; empty when it names none.
std::string CheckProductPlaces(const TRemovalList& list, const TProductPlaces& places);

// The masks of the client's data files, as the list names them in its data folder.
inline constexpr std::string_view kClientDataMasks[] = {"*.PCF", "*.PCV", "*.PTH", "*.DAT", "*.GET"};

// The list of the clean-up that runs once the uninstaller has ended: only the uninstaller's own
// file and list in one folder ("F" lines) and the product's folders that they kept from being
// removed ("E" lines: that folder, the per-user data folder, or a folder above either that the
// installation made). Raises ERemovalListError otherwise.
void CheckCleanupList(const TRemovalList& list, const std::string& userDataDir);

// Where a line stands in the list: the uninstaller removes in this order, whatever the order in
// which the installation put the things in place.
enum class TListPlace {
  KeptFolders,
  DataMasks,
  ClientDataFolder,
  Client,
  DataFile,
  DataBackup,
  DataFileCopy,
  Uninstaller,
  OwnList,
  InstallFolder,
  DataFolder,
  UninstallEntry,
  StartMenu,
  Desktop,
  MadeFolders,
};

// One line of the list, named by the step of the installation that puts its thing in place.
struct TListedItem {
  TListPlace Place;
  std::string Line;
  bool operator==(const TListedItem&) const = default;
};

// What each step of an installation puts in place, as the list names it. Every folder ends
// with "\".
namespace listed {
std::vector<TListedItem> InstallFolder(const std::string& installDir);
// The client's data masks ("<P" folder mask ">") and the data folder, wherever the data went.
std::vector<TListedItem> DataFolder(const std::string& clientDataDir, const std::string& appDataDir);
std::vector<TListedItem> ClientProgram(const std::string& installDir);
std::vector<TListedItem> Uninstaller(const std::string& installDir);
std::vector<TListedItem> UninstallEntry();
// The desktop shortcut's line only when one is made.
std::vector<TListedItem> Shortcuts(bool desktopShortcut);
// The data file and the backup that the client makes of it.
std::vector<TListedItem> DataFile(const std::string& appDataDir);
std::vector<TListedItem> DataFileCopy(const std::string& installDir);
std::vector<TListedItem> RemovalList(const std::string& installDir);
// Which of the installation's folders were there before it ("K" lines: the installation folder,
// the data folder) and the folders above them that it made ("M" lines, deepest first), from the
// folders that the run made (madeFolders, each ending with "\"). A list without "K" and "M"
// lines, as earlier installations wrote them, removes its "E" folders when they are empty.
std::vector<TListedItem> FolderOrigins(const std::string& installDir, const std::string& appDataDir,
                                       const std::vector<std::string>& madeFolders);
}  // namespace listed

// The list's lines: the product name, then the items in the order of their places (items of
// one place in the order given).
std::vector<std::string> RemovalListLines(std::vector<TListedItem> items);

// The folders that the installation which wrote the list made, as it names them: its "E" folders
// that no "K" line keeps (all of them in a list of an earlier kind) and its "M" folders, each
// ending with "\". None for a text that is no removal list.
std::vector<std::string> FoldersMadeBy(std::string_view listText);

// The lines of the list that an installation with these folders writes; the desktop shortcut's
// line comes last, only when one was made.
std::vector<std::string> RemovalListLines(const std::string& clientDataDir,
                                          const std::string& installDir,
                                          const std::string& appDataDir, bool desktopShortcut);

// The file's text: each line ends with CR LF.
std::string RemovalListText(const std::vector<std::string>& lines);
