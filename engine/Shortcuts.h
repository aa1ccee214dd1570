#pragma once
// What makes the installed client visible to Windows: shell shortcuts and the uninstall entry.

#include <string>
#include <vector>

#include "core/ProductNames.h"
#include "engine/UninstallEntry.h"

// One shortcut: the link file and what it starts. A negative IconIndex gives no icon location;
// otherwise the icon is that one of the target. Arguments are empty, no working folder is set.
struct TLinkSpec {
  std::string Target;
  std::string File;
  std::string Description;
  int IconIndex = -1;
  bool operator==(const TLinkSpec&) const = default;
};

// The start menu's programs folder and the desktop folder of the user, without a final "\\";
// empty when the system cannot tell.
std::string ProgramsFolder();
std::string DesktopFolder();

// Which run makes the start-menu shortcuts: the upgrade's help shortcut ends in "/".
enum class TShortcutRun { Installation, Upgrade };

// The start menu's folder of the product in the programs folder (without a final "\").
std::string StartMenuFolder(const std::string& programsFolder);
// The shortcuts in it to the client, the product page, the help page and the uninstaller of
// installDir (ending in "\"), in that order. The two to web pages are internet shortcuts
// (".url"): a shell link's target is a file, and the system makes a web address a path below
// the current folder.
std::vector<TLinkSpec> StartMenuLinks(const std::string& installDir, TShortcutRun run,
                                      const std::string& programsFolder);
// The shortcut to the client on the desktop.
TLinkSpec DesktopLink(const std::string& installDir, const std::string& desktopFolder);
// The shell links to the web pages that earlier installations made in the start menu's folder,
// where the internet shortcuts stand now.
std::vector<std::string> FormerWebLinks(const std::string& programsFolder);

// Whether the shortcut is an internet shortcut (its file ends with ".url"), whose target is a
// web address; the others are shell links.
bool IsInternetShortcut(const TLinkSpec& link);
// An internet shortcut file's text: its section and the address, each line ended by CR LF.
std::string InternetShortcutText(const std::string& url);

// Writes one shortcut file of the shell link object's making, with empty arguments, whole or
// not at all, and tells the shell of it. Needs COM on the calling thread; raises an Exception
// when the shell link object cannot be created, and EFCreateError when the link file cannot be
// written.
void CreateLink(const std::string& target, const std::string& linkFile,
                const std::string& description, const std::string& arguments, int iconIndex);
// Writes the shortcut: an internet shortcut whole (EFCreateError when it cannot be), any other
// through the shell link object as above.
void CreateLink(const TLinkSpec& link);

// Writes the uninstall entry of the installation in installDir (ending in "\"), installed
// today: the values of UninstallEntryValues, all but its size. Raises EInOutError with the
// system's code when the key cannot be opened or a value cannot be written. key: below the
// registry root of the installation's scope.
void RegisterUninstall(const std::string& installDir, const std::string& key = kUninstallKey);
// The installation that the uninstall entry names, as the entry tells it: its folder (ending in
// "\") and its version, empty for an entry of an installer that wrote none. Found is false
// without an entry that names a folder.
struct TRegisteredInstallation {
  bool Found = false;
  std::string InstallDir;
  std::string Version;
};
TRegisteredInstallation RegisteredInstallation(const std::string& key = kUninstallKey);
// The installation that the product's uninstall entry (under the root of this process's scope)
// names, when its folder holds it (HoldsInstallation); Found is false otherwise.
TRegisteredInstallation InstalledCopy();

// The folders that the product's uninstall entries under HKEY_LOCAL_MACHINE and under
// HKEY_CURRENT_USER name, whatever the scope of this process (each ending in "\").
std::vector<std::string> RegisteredInstallDirs();

// Writes one value into the entry (its size, once the run has written everything); raises as
// RegisterUninstall does.
void SetUninstallValue(const TEntryValue& value, const std::string& key = kUninstallKey);

// The shortcuts of StartMenuLinks in the start menu's folder of the product, which is made
// when missing (a failure, such as an existing folder, is ignored), and the desktop shortcut,
// each in one go as the benchmarks time them; the runs make them one by one, recorded for their
// undo. Nothing is made for an empty folder; the first failure of CreateLink is raised.
void CreateStartMenuShortcuts(const std::string& installDir, TShortcutRun run,
                              const std::string& programsFolder = ProgramsFolder());
void CreateDesktopLink(const std::string& installDir, const std::string& desktopFolder = DesktopFolder());
