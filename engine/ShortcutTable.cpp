/*
 * Builds the paths and texts of the product's shortcuts as plain strings, without any system
 * calls, so the runs and the shortcut writer share one table. Every file path is joined onto the
 * given folder with a backslash.
 */
#include "engine/Shortcuts.h"

#include "core/ProductNames.h"
#include "core/Text.h"
#include "web/HostNames.h"

std::string StartMenuFolder(const std::string& programsFolder) { return programsFolder + "\\Pelmora P2P"; }

std::vector<TLinkSpec> StartMenuLinks(const std::string& installDir, TShortcutRun run,
                                      const std::string& programsFolder) {
  // The trailing backslash lets each link's file name be appended directly.
  const std::string menu = StartMenuFolder(programsFolder) + "\\";
  const std::string site = kMakerSite;
  return {
      {installDir + kClientProgramFile, menu + "Pelmora P2P.Lnk", "Pelmora P2P", 0},
      {site + "/p2p/", menu + "Pelmora P2P On the Web.url", "Pelmora P2P On the web", -1},
      {site + (run == TShortcutRun::Upgrade ? "/p2p/help/" : "/p2p/help"), menu + "Pelmora P2P Help.url",
       "Pelmora P2P Help", -1},
      {installDir + kUninstallerFile, menu + "Pelmora P2P Uninstall.Lnk", "Pelmora P2P Uninstall", 0},
  };
}

TLinkSpec DesktopLink(const std::string& installDir, const std::string& desktopFolder) {
  return {installDir + kClientProgramFile, desktopFolder + "\\Pelmora P2P.Lnk", "Pelmora P2P", 0};
}

std::vector<std::string> FormerWebLinks(const std::string& programsFolder) {
  const std::string menu = StartMenuFolder(programsFolder) + "\\";
  // These are the same folder and names as the two web entries of StartMenuLinks but ending in
  // ".Lnk", so the files removed are the shell-link forms of those entries.
  return {menu + "Pelmora P2P On the Web.Lnk", menu + "Pelmora P2P Help.Lnk"};
}

bool IsInternetShortcut(const TLinkSpec& link) {
  // Compares only the last four characters after lowering them, so "Help.URL" counts, and a name
  // shorter than four characters never does.
  return link.File.size() >= 4 && LowerCase(link.File.substr(link.File.size() - 4)) == ".url";
}

std::string InternetShortcutText(const std::string& url) { return "[InternetShortcut]\r\nURL=" + url + "\r\n"; }
