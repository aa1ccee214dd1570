/*
 * Builds the values of the uninstall entry and reads back what an existing entry says.
 * UninstallEntryValues gives every value except the size, which EstimatedSizeValue adds once the
 * files have been measured. UninstallEntryNames derives the full list of names from these two
 * functions, so a value added to either appears there without a second list to keep.
 * CompareVersions and EntryInstallDir read an entry that is already there: its version, and its
 * folder from InstallLocation or else from the UninstallString.
 */
#include "engine/UninstallEntry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/FolderName.h"
#include "core/ProductNames.h"
#include "core/Text.h"

std::vector<TEntryValue> UninstallEntryValues(const std::string& installDir, const std::string& installDate) {
  // Quoted: unquoted, a folder with blanks ("C:\Program Files\...") lets Windows run
  // "C:\Program.exe" in the uninstaller's place.
  const std::string uninstaller = "\"" + installDir + "Uninstall.Exe\"";
  return {
      {.Name = "DisplayName", .Text = "Pelmora P2P"},
      {.Name = "DisplayVersion", .Text = kDisplayVersion},
      {.Name = "Publisher", .Text = kPublisher},
      {.Name = "DisplayIcon", .Text = installDir + "Pelmora.Exe,0"},
      {.Name = "InstallLocation", .Text = installDir},
      {.Name = "InstallDate", .Text = installDate},
      {.Name = "UninstallString", .Text = uninstaller},
      {.Name = "QuietUninstallString", .Text = uninstaller + " " + kQuietUninstallSwitch},
      // The installer neither changes nor repairs an installation from the list of programs.
      {.Name = "NoModify", .IsNumber = true, .Number = 1},
      {.Name = "NoRepair", .IsNumber = true, .Number = 1},
  };
}

TEntryValue EstimatedSizeValue(long long bytes) {
  // Rounds up to whole KB: 1 byte gives 1, 1024 gives 1, and 1025 gives (1025 + 1023) / 1024 = 2.
  // A size of zero or below gives 0.
  const long long kb = bytes <= 0 ? 0 : (bytes + 1023) / 1024;
  return {.Name = "EstimatedSize", .IsNumber = true, .Number = static_cast<std::uint32_t>(kb)};
}

std::vector<std::string> UninstallEntryNames() {
  std::vector<std::string> names;
  // The folder and date are empty because only the names are wanted, and the names do not depend
  // on them.
  for (const TEntryValue& value : UninstallEntryValues("", "")) names.push_back(value.Name);
  names.push_back(EstimatedSizeValue(0).Name);
  return names;
}

std::string InstallDateText(int year, int month, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
  return text;
}

int CompareVersions(const std::string& a, const std::string& b) {
  // An empty version sorts first: ("", "4.44") gives -1, and two empty versions give 0.
  if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? -1 : 1);
  std::size_t i = 0, j = 0;
  // A side that has run out of parts reads as 0, so "1" and "1.0" compare equal. "4.44" against
  // "4.5" compares 4 with 4, then 44 with 5, and gives 1.
  while (i < a.size() || j < b.size()) {
    const auto part = [](const std::string& text, std::size_t& at) {
      const std::size_t dot = std::min(text.find('.', at), text.size());
      const unsigned long value = std::strtoul(text.substr(at, dot - at).c_str(), nullptr, 10);
      at = dot < text.size() ? dot + 1 : dot;
      return value;
    };
    const unsigned long x = part(a, i), y = part(b, j);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

std::string EntryInstallDir(const std::string& installLocation, const std::string& uninstallString) {
  if (!installLocation.empty()) return WithBackslash(installLocation);
  std::string program = uninstallString;
  if (!program.empty() && program.front() == '"') {
    const std::size_t end = program.find('"', 1);
    program = program.substr(1, end == std::string::npos ? std::string::npos : end - 1);
  }
  const std::size_t slash = program.find_last_of('\\');
  if (slash == std::string::npos || LowerCase(program.substr(slash + 1)) != LowerCase(kUninstallerFile)) return "";
  return program.substr(0, slash + 1);
}
