#pragma once
// The removal list "UnInstall.dat" as an installation writes it, made here line by line from the
// table of its lines, independently of the installer's own writer: old installations out there
// wrote it so, and the uninstaller must take every one of them. Folders end with "\".

#include <string>

namespace installed_list {

// The installation folder, and the data folder: the per-user one, or the installation folder
// when the data fell back to it (the client's data folder and the per-user data folder are one).
inline std::string Text(const std::string& install, const std::string& data, bool desktop) {
  std::string text = "Pelmora P2P\r\n";
  for (const char* mask : {"*.PCF", "*.PCV", "*.PTH", "*.DAT", "*.GET"}) text += "<P" + data + mask + ">\r\n";
  text += "<E" + data + ">\r\n";
  text += "<F" + install + "Pelmora.Exe>\r\n";
  text += "<F" + data + "Pelmora.dat>\r\n";
  text += "<F" + data + "Pelmora.bak>\r\n";
  text += "<F" + install + "PMInst.dat>\r\n";
  text += "<F" + install + "Uninstall.Exe>\r\n";
  text += "<F" + install + "Uninstall.Dat>\r\n";
  text += "<E" + install + ">\r\n";
  text += "<E" + data + ">\r\n";
  text += "<RSoftware\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pelmora P2P>\r\n";
  text += "<SPelmora P2P>\r\n";
  if (desktop) text += "<TPelmora P2P.Lnk>\r\n";
  return text;
}

}  // namespace installed_list
