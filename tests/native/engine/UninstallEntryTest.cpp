/*
 * Tests the values an installer writes into its uninstall entry and the helpers around them.
 * UninstallEntryValues builds the fixed list from a folder and a date, and EstimatedSizeValue adds
 * the size separately. UninstallEntryNames lists every name, the size included. InstallDateText
 * formats the date, CompareVersions orders dotted versions, and EntryInstallDir recovers the
 * folder from an existing entry. The last test ties the entry to the run record: a record naming
 * each of the entry's values as replaced and as added passes RefuseForeignEntries unchanged.
 */
#include "engine/UninstallEntry.h"

#include "core/RemovalList.h"
#include "core/RunRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(UninstallEntryTest, TheEntryHoldsWhatTheListOfProgramsAndDeploymentToolsRead) {
  const std::string dir = "C:\\Program Files\\Pelmora P2P\\";
  // Order matters, since EXPECT_EQ compares the vectors element by element; EstimatedSize is
  // absent because it comes from EstimatedSizeValue, not from UninstallEntryValues.
  const std::vector<TEntryValue> expected = {
      {.Name = "DisplayName", .Text = "Pelmora P2P"},
      {.Name = "DisplayVersion", .Text = "4.44"},
      {.Name = "Publisher", .Text = "The Pelmora team"},
      {.Name = "DisplayIcon", .Text = dir + "Pelmora.Exe,0"},
      {.Name = "InstallLocation", .Text = dir},
      {.Name = "InstallDate", .Text = "20261231"},
      {.Name = "UninstallString", .Text = "\"" + dir + "Uninstall.Exe\""},
      {.Name = "QuietUninstallString", .Text = "\"" + dir + "Uninstall.Exe\" /quiet"},
      {.Name = "NoModify", .IsNumber = true, .Number = 1},
      {.Name = "NoRepair", .IsNumber = true, .Number = 1},
  };
  EXPECT_EQ(UninstallEntryValues(dir, "20261231"), expected);
}

// EstimatedSize ends the list although UninstallEntryValues leaves it out; the last test records
// each of these names as an added value, so the size must be among them.
TEST(UninstallEntryTest, TheNamesAreEveryValueTheSizeIncluded) {
  EXPECT_EQ(UninstallEntryNames(),
            (std::vector<std::string>{"DisplayName", "DisplayVersion", "Publisher", "DisplayIcon", "InstallLocation",
                                      "InstallDate", "UninstallString", "QuietUninstallString", "NoModify",
                                      "NoRepair", "EstimatedSize"}));
}

TEST(UninstallEntryTest, TheSizeIsInKilobytesRoundedUp) {
  const struct {
    long long Bytes;
    std::uint32_t Kb;
  } cases[] = {{0, 0}, {1, 1}, {1023, 1}, {1024, 1}, {1025, 2}, {4733440, 4623}, {-5, 0}};
  for (const auto& c : cases) {
    const TEntryValue size = EstimatedSizeValue(c.Bytes);
    EXPECT_EQ(size.Name, "EstimatedSize");
    EXPECT_TRUE(size.IsNumber);
    EXPECT_EQ(size.Number, c.Kb) << c.Bytes << " bytes";
  }
}

TEST(UninstallEntryTest, TheInstallDateIsYearMonthDayInEightDigits) {
  // Month and day are padded to two digits, so January 2 gives 0102.
  EXPECT_EQ(InstallDateText(2026, 1, 2), "20260102");
  EXPECT_EQ(InstallDateText(2026, 12, 31), "20261231");
}

TEST(UninstallEntryTest, VersionsCompareByTheNumbersOfTheirParts) {
  // Parts are compared as numbers, not as text: 4.9 is below 4.44 because 9 < 44, and 10.1 is
  // above 9.99. 4.44 equals 4.44.0, and an empty version is below any non-empty one.
  const struct {
    const char* A;
    const char* B;
    int Order;
  } cases[] = {
      {"4.44", "4.44", 0},  {"4.43", "4.44", -1}, {"4.44", "4.43", 1},   {"4.9", "4.44", -1},
      {"5.0", "4.44", 1},   {"4.44.1", "4.44", 1}, {"4.44", "4.44.0", 0}, {"", "4.44", -1},
      {"4.44", "", 1},      {"", "", 0},           {"10.1", "9.99", 1},
  };
  for (const auto& c : cases) {
    const int order = CompareVersions(c.A, c.B);
    // Only the sign is checked, folded to -1, 0 or 1, so any magnitude CompareVersions returns
    // passes.
    EXPECT_EQ((order > 0) - (order < 0), c.Order) << "\"" << c.A << "\" against \"" << c.B << "\"";
  }
}

TEST(UninstallEntryTest, TheInstallationFolderIsTheLocationOrTheUninstallersFolder) {
  // A given location is used with a trailing backslash added. Without one, the uninstaller's
  // folder is taken, quoted or bare and with or without arguments, but only when the file is
  // Uninstall.exe in any letter case; another file name gives an empty folder.
  const struct {
    const char* Location;
    const char* Uninstall;
    const char* Dir;
  } cases[] = {
      {"C:\\Apps\\Pelmora\\", "\"D:\\Other\\Uninstall.Exe\"", "C:\\Apps\\Pelmora\\"},
      {"C:\\Apps\\Pelmora", "", "C:\\Apps\\Pelmora\\"},
      {"", "\"C:\\Program Files\\Pelmora P2P\\Uninstall.Exe\" /quiet", "C:\\Program Files\\Pelmora P2P\\"},
      {"", "C:\\Program Files\\Pelmora P2P\\Uninstall.Exe", "C:\\Program Files\\Pelmora P2P\\"},
      {"", "C:\\Program Files\\Pelmora P2P\\uninstall.exe", "C:\\Program Files\\Pelmora P2P\\"},
      {"", "C:\\Program Files\\Other\\Remove.exe", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EntryInstallDir(c.Location, c.Uninstall), c.Dir) << c.Location << c.Uninstall;
}

// The record of a run names the entry's values that the run replaced; the start that undoes a
// cut-off run puts back what the entry's own values were, and refuses any other value.
TEST(UninstallEntryTest, EveryValueTheEntryHoldsIsOneACutOffRunPutsBack) {
  const std::string dir = "C:\\Apps\\Pelmora P2P\\";
  std::vector<TEntryValue> values = UninstallEntryValues(dir, "20260101");
  values.push_back(EstimatedSizeValue(4096));
  TRunRecord record;
  record.Set(TRunEntryKind::InstallDir, dir);
  // Each value is recorded as replaced with the content it held, numbers as decimal text.
  for (const TEntryValue& value : values)
    record.Add(value.IsNumber ? TRunEntry{TRunEntryKind::ReplacedNumber, std::string(kUninstallKey), value.Name,
                                          std::to_string(value.Number)}
                              : TRunEntry{TRunEntryKind::ReplacedValue, std::string(kUninstallKey), value.Name,
                                          value.Text});
  // Every name, EstimatedSize included, is also recorded as added.
  for (const std::string& name : UninstallEntryNames())
    record.Add({TRunEntryKind::AddedValue, std::string(kUninstallKey), name, {}});
  // The copy shows that RefuseForeignEntries, given an empty second argument, refuses nothing and
  // leaves every entry in place.
  const TRunRecord all = record;
  EXPECT_EQ(RefuseForeignEntries(record, {}), std::vector<std::string>{});
  EXPECT_EQ(record.Entries, all.Entries);
}

}  // namespace
