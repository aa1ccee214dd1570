#pragma once
// The values of the uninstall entry, as the system's list of programs and deployment tools read
// them: name, version, publisher, icon, folder, date, size, the uninstall commands and the
// flags that there is nothing to modify or repair. Portable: the Windows writer is in
// engine/Shortcuts.h, and the package manager's manifest is made from the same values.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr char kDisplayVersion[] = "4.44";
inline constexpr char kPublisher[] = "The Pelmora team";
// The uninstaller's switch for removing without a question or a message.
inline constexpr char kQuietUninstallSwitch[] = "/quiet";

// One value: a text (REG_SZ) or a number (REG_DWORD).
struct TEntryValue {
  std::string Name;
  bool IsNumber = false;
  std::string Text{};
  std::uint32_t Number = 0;
  bool operator==(const TEntryValue&) const = default;
};

// The entry of the installation in installDir (ending in "\"), installed on installDate
// ("yyyymmdd"), without its size, which is known only once the run has written everything.
std::vector<TEntryValue> UninstallEntryValues(const std::string& installDir, const std::string& installDate);

// "EstimatedSize": what the installation takes on the disk, in KB (1024 bytes), rounded up.
TEntryValue EstimatedSizeValue(long long bytes);

// The names of every value the installation writes into the entry, the size included.
std::vector<std::string> UninstallEntryNames();

// "yyyymmdd" of a day.
std::string InstallDateText(int year, int month, int day);

// Compares two versions such as "4.44" part by part, each part as a number: below 0 when a is
// older than b, 0 when they are the same, above 0 when a is newer. A missing version (an entry of
// an installer before this one wrote it) is older than any other.
int CompareVersions(const std::string& a, const std::string& b);

// The installation folder (ending in "\") that an entry names: its InstallLocation, or, in an
// entry without one, the folder of the uninstaller that its UninstallString starts (quoted or
// not); empty when neither names one.
std::string EntryInstallDir(const std::string& installLocation, const std::string& uninstallString);
