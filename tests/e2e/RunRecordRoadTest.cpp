// The record of a run as the next start meets it when it is not what the installer wrote: written
// by hand to name files and values that are not the product's, damaged, or impossible to keep.
// The files and registry values outside the product are read before and after the start.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/RunRecord.h"
#include "tests/common/SystemState.h"
#include "tests/e2e/RoadTest.h"

namespace {

using namespace road;
using namespace system_state;
namespace fs = std::filesystem;

constexpr long kExitBadSwitch = 2;
constexpr long kExitRunNotRecorded = 12;
const char kWinIni[] = "C:\\windows\\win.ini";

std::string RunValue(const char* name) {
  const auto values = KeyValues(kRunRecordKey);
  const auto found = values.find(std::string(kRunRecordKey) + "\\" + name);
  return found == values.end() ? "<missing>" : found->second;
}

void PlantRecord(const std::string& text) {
  ASSERT_EQ(RegSetKeyValueA(HKEY_LOCAL_MACHINE, kRunRecordKey, "Run", REG_SZ, text.c_str(),
                            static_cast<DWORD>(text.size() + 1)),
            ERROR_SUCCESS);
}

class RunRecordRoadTest : public testing::Test {
 protected:
  void SetUp() override {
    CleanUp();
    fs::create_directories(FBase);
    FWinIni = ReadFile(kWinIni);
    ASSERT_FALSE(FWinIni.empty()) << kWinIni << " is missing";
  }
  void TearDown() override {
    EndProcess(FWizard);
    // The Windows folder's own file, should a start have taken it.
    if (ReadFile(kWinIni) != FWinIni) std::ofstream(kWinIni, std::ios::binary) << FWinIni;
    DeleteFileA("C:\\windows\\Pelmora.Exe");
    CleanUp();
  }
  void CleanUp() {
    std::error_code ignored;
    fs::remove_all(FBase, ignored);
    for (const std::string& place : ProductPlaces()) fs::remove_all(place, ignored);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kRunRecordKey);
  }

  std::string Installer() const { return BuildFolder() + "Install_Pelmora.exe"; }

  // A start that changes nothing of its own: the silent installation refuses an unknown switch
  // after the start has dealt with the record, and logs both.
  std::string StartRefused() {
    fs::remove(FLog);
    EXPECT_EQ(RunToEnd(Installer(), "/quiet \"/log=" + FLog + "\" /nosuchswitch"), kExitBadSwitch);
    return ReadFile(FLog);
  }

  // The record of an installation cut off after writing its client program into FInstallDir,
  // with one byte of its text changed, and the folder as that run left it.
  std::string PlantDamagedRecord() {
    fs::create_directories(FInstallDir);
    std::ofstream(FInstallDir + "Pelmora.Exe") << "half written";
    TRunRecord record;
    record.Set(TRunEntryKind::Kind, "installation");
    record.Set(TRunEntryKind::InstallDir, FInstallDir);
    record.Set(TRunEntryKind::Step, "Uninstaller");
    record.Add({TRunEntryKind::MadeFolder, FInstallDir, {}, {}});
    record.Add({TRunEntryKind::NewFile, FInstallDir + "Pelmora.Exe", {}, {}});
    std::string text = RunRecordText(record);
    text[text.find("<S") + 3] ^= 0x20;
    PlantRecord(text);
    return text;
  }

  const std::string FBase = "C:\\pelmora-run-record-" + std::to_string(GetCurrentProcessId());
  const std::string FInstallDir = FBase + "\\Pelmora P2P\\";
  const std::string FLog = FBase + "\\install.log";
  std::string FWinIni;
  StartedProcess FWizard;
};

// ---- Records written by hand ---------------------------------------------------------------

// A record that names its own installation folder, and in it files that are not the product's,
// and an uninstaller that is another program: each such line is refused, and the rest undone.
struct PlantedCase {
  const char* Name;
  bool WindowsFolder;  // the record's folder is the Windows folder; otherwise a user's folder
};

const PlantedCase kPlantedCases[] = {{"TheWindowsFolder", true}, {"AUsersFolder", false}};

void PrintTo(const PlantedCase& c, std::ostream* out) { *out << c.Name; }

class PlantedRecordRoadTest : public RunRecordRoadTest, public testing::WithParamInterface<PlantedCase> {};

TEST_P(PlantedRecordRoadTest, TheStartRefusesEveryLineThatIsNotTheProductsAndUndoesTheRest) {
  const std::string folder = GetParam().WindowsFolder ? "C:\\windows\\" : FBase + "\\Documents\\";
  fs::create_directories(FBase + "\\Documents");
  const std::string notes = FBase + "\\Documents\\notes.txt", kept = FBase + "\\Documents\\~notes.txt.1.old";
  std::ofstream(notes) << "the user's notes";
  std::ofstream(kept) << "planted text";
  // A file the product writes, which the record's run made: it goes.
  const std::string program = folder + "Pelmora.Exe";
  std::ofstream(program) << "written by the run";
  std::string record = "Pelmora P2P run\r\n<Ainstallation>\r\n<I" + folder + ">\r\n<SClient program>\r\n<N" + program +
                       ">\r\n<V" + kUninstallKey + "|UninstallString|C:\\windows\\notepad.exe>\r\n";
  record += GetParam().WindowsFolder ? "<N" + std::string(kWinIni) + ">\r\n" : "<O" + notes + "|" + kept + ">\r\n";
  PlantRecord(record);

  const std::string log = StartRefused();

  EXPECT_EQ(ReadFile(kWinIni), FWinIni);
  EXPECT_EQ(ReadFile(notes), "the user's notes");
  EXPECT_EQ(ReadFile(kept), "planted text");
  EXPECT_EQ(UninstallEntryValue("UninstallString"), "<missing>");
  EXPECT_FALSE(fs::exists(program)) << "the product's own file of the run stays";
  EXPECT_EQ(RunValue("Run"), "<missing>");
  EXPECT_NE(log.find("refused, as not the product's own, and not acted on: line 6 <V" + std::string(kUninstallKey) +
                     "|UninstallString|C:\\windows\\notepad.exe>"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(GetParam().WindowsFolder ? "line 7 <N" + std::string(kWinIni) + ">" : "line 7 <O" + notes),
            std::string::npos)
      << log;
}

INSTANTIATE_TEST_SUITE_P(EachFolder, PlantedRecordRoadTest, testing::ValuesIn(kPlantedCases),
                         [](const testing::TestParamInfo<PlantedCase>& info) { return std::string(info.param.Name); });

// ---- A damaged record ----------------------------------------------------------------------

// Nothing of a record that cannot be read is acted on; the start says so in its log once, and
// the text is kept aside for whoever looks into it.
TEST_F(RunRecordRoadTest, AQuietStartLogsADamagedRecordOnceAndSetsItAside) {
  const std::string text = PlantDamagedRecord();
  const std::string log = StartRefused();
  EXPECT_NE(log.find("The record of an earlier run cannot be read, and nothing of that run was undone; it names the "
                     "installation folder " + FInstallDir + ": the run record is damaged"),
            std::string::npos)
      << log;
  EXPECT_EQ(RunValue("Run"), "<missing>");
  EXPECT_EQ(RunValue("Damaged run"), text);
  EXPECT_EQ(ReadFile(FInstallDir + "Pelmora.Exe"), "half written");
  const std::string second = StartRefused();
  EXPECT_EQ(second.find("record of an earlier run"), std::string::npos) << "told twice:\n" << second;
}

// The wizard says so once and offers to repair the installation that the record still names: the
// upgrade road writes its programs anew.
TEST_F(RunRecordRoadTest, TheWizardOffersToRepairWhatADamagedRecordLeftHalfMade) {
  PlantDamagedRecord();
  FWizard = StartProgram(Installer(), "");
  const ShownMessageBox box = WaitForMessageBox(FWizard.Id, kPatientMs);
  EXPECT_NE(box.Text.find("The record of an earlier run of Pelmora P2P is damaged"), std::string::npos) << box.Text;
  EXPECT_NE(box.Text.find("It worked in " + FInstallDir + ", where it may have left the installation half made."),
            std::string::npos)
      << box.Text;
  ASSERT_TRUE(AnswerMessageBox(box, IDYES, kPatientMs)) << box.Text;
  UiDriver driver(FWizard.Id);
  ASSERT_TRUE(driver.WaitForWindow(kPatientMs));
  ASSERT_TRUE(driver.WaitForPage("Ready to upgrade", kPatientMs)) << driver.Header();
  ASSERT_TRUE(driver.Click("&Upgrade"));
  ASSERT_TRUE(driver.WaitForPage("Upgrade of Pelmora P2P ready", kPatientMs)) << driver.Header();
  EXPECT_TRUE(driver.Click("&Exit"));
  EXPECT_EQ(WaitForExit(FWizard, kPatientMs), 0);
  EndProcess(FWizard);
  EXPECT_NE(ReadFile(FInstallDir + "Pelmora.Exe"), "half written");
  EXPECT_TRUE(fs::exists(FInstallDir + "Uninstall.Exe"));
  EXPECT_EQ(UninstallEntryValue("UninstallString"), "\"" + FInstallDir + "Uninstall.Exe\"");
  // Told once: the next start shows its welcome page at once.
  FWizard = StartProgram(Installer(), "");
  UiDriver next(FWizard.Id);
  ASSERT_TRUE(next.WaitForWindow(kPatientMs)) << "a message box says: " << FindMessageBox(FWizard.Id).Text;
  EXPECT_TRUE(next.WaitForPage("Welcome", kPatientMs)) << next.Header();
  EXPECT_TRUE(next.Click("&Exit"));
  EXPECT_EQ(WaitForExit(FWizard, kPatientMs), 0);
  EndProcess(FWizard);
  // The repaired installation has its removal list, and its uninstaller removes it.
  EXPECT_EQ(RunToEnd(FInstallDir + "Uninstall.Exe", "/quiet"), 0);
  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(FInstallDir); }, kPatientMs)) << FInstallDir << " stays";
  EXPECT_EQ(UninstallEntryValue("DisplayName"), "<missing>");
}

// A damaged record that names no folder leaves nothing to repair: the wizard says so and starts.
TEST_F(RunRecordRoadTest, TheWizardTellsOfADamagedRecordWithoutAFolderAndStarts) {
  const std::string text = "Pelmora P2P run 00000000\r\n<Ainstallation>\r\n<SData folder>\r\n";
  PlantRecord(text);
  FWizard = StartProgram(Installer(), "");
  const std::string told = ReadAndAnswerMessageBox(FWizard.Id, kPatientMs);
  EXPECT_NE(told.find("The record of an earlier run of Pelmora P2P is damaged"), std::string::npos) << told;
  EXPECT_NE(told.find("\rThe setup starts now."), std::string::npos) << told;
  UiDriver driver(FWizard.Id);
  ASSERT_TRUE(driver.WaitForWindow(kPatientMs)) << "a message box says: " << FindMessageBox(FWizard.Id).Text;
  EXPECT_TRUE(driver.WaitForPage("Welcome", kPatientMs)) << driver.Header();
  EXPECT_TRUE(driver.Click("&Exit"));
  EXPECT_EQ(WaitForExit(FWizard, kPatientMs), 0);
  EXPECT_EQ(RunValue("Run"), "<missing>");
  EXPECT_EQ(RunValue("Damaged run"), text);
}

// The uninstaller logs the damaged record and removes what its removal list names.
TEST_F(RunRecordRoadTest, TheUninstallerLogsADamagedRecordAndRemovesTheInstallation) {
  ASSERT_EQ(RunToEnd(Installer(), "/quiet \"/dir=" + FInstallDir + "\""), 0);
  TRunRecord record;
  record.Set(TRunEntryKind::Kind, "upgrade");
  record.Set(TRunEntryKind::InstallDir, FInstallDir);
  std::string text = RunRecordText(record);
  text.back() = 'x';
  PlantRecord(text);
  const std::string log = FBase + "\\uninstall.log";
  EXPECT_EQ(RunToEnd(FInstallDir + "Uninstall.Exe", "/quiet \"/log=" + log + "\""), 0);
  EXPECT_NE(ReadFile(log).find("The record of an earlier run cannot be read"), std::string::npos) << ReadFile(log);
  // Told of once, it goes with the product: nothing of it stays in the registry.
  EXPECT_TRUE(KeyValues(kRunRecordKey).empty()) << "the damaged record stays";
  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(FInstallDir); }, kPatientMs)) << FInstallDir << " stays";
  EXPECT_EQ(UninstallEntryValue("DisplayName"), "<missing>");
}

// ---- A record that cannot be kept ------------------------------------------------------------

// A run that a cut would leave without its record could never be undone: it does not start.
TEST_F(RunRecordRoadTest, AnInstallationWhoseRecordCannotBeKeptChangesNothing) {
  if (!DenyWritingKey(HKEY_LOCAL_MACHINE, kRunRecordKey)) GTEST_SKIP() << "this Wine lets every process write the key";
  const Snapshot before = TakeSnapshot({FBase});
  EXPECT_EQ(RunToEnd(Installer(), "/quiet \"/dir=" + FInstallDir + "\" \"/log=" + FLog + "\""), kExitRunNotRecorded);
  EXPECT_FALSE(fs::exists(FInstallDir));
  EXPECT_EQ(UninstallEntryValue("DisplayName"), "<missing>");
  const std::string log = ReadFile(FLog);
  EXPECT_NE(log.find("The installation cannot keep the record that would undo it if it were cut off (HKEY_LOCAL_MACHINE\\"
                     "Software\\Pelmora P2P Setup\\Run: "),
            std::string::npos)
      << log;
  Snapshot after = TakeSnapshot({FBase});
  after.Entries.erase(FLog);
  EXPECT_EQ(after, before);
}

// The wizard's run ends the same way, on the error page, before it makes the installation folder.
class UnkeptRecordWizardTest : public RoadTest {
 protected:
  void SetUp() override {
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kRunRecordKey);
    FDenied = DenyWritingKey(HKEY_LOCAL_MACHINE, kRunRecordKey);
    if (!FDenied) GTEST_SKIP() << "this Wine lets every process write the key";
    RoadTest::SetUp();
  }
  void TearDown() override {
    RoadTest::TearDown();
    std::error_code ignored;
    fs::remove_all(FBase, ignored);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kRunRecordKey);
  }

  const std::string FBase = "C:\\pelmora-unkept-record-" + std::to_string(GetCurrentProcessId());
  bool FDenied = false;
};

TEST_F(UnkeptRecordWizardTest, TheRunEndsOnTheErrorPageBeforeItsFirstChange) {
  const std::string installDir = FBase + "\\Pelmora P2P\\";
  const bool hadDataFolder = fs::exists(ShellFolder(CSIDL_LOCAL_APPDATA) + "\\Pelmora P2P");
  ASSERT_NO_FATAL_FAILURE(WalkToSummary(installDir, FBase + "\\Downloads\\", 100));
  ASSERT_TRUE(FDriver.Click("&Install Now"));
  ASSERT_NO_FATAL_FAILURE(ExpectErrorPage(
      "The installation cannot keep the record that would undo it if it were cut off (HKEY_LOCAL_MACHINE\\Software\\"
      "Pelmora P2P Setup\\Run: ",
      "108-error-page-unkept-record"));
  EXPECT_FALSE(fs::exists(installDir));
  EXPECT_EQ(fs::exists(ShellFolder(CSIDL_LOCAL_APPDATA) + "\\Pelmora P2P"), hadDataFolder);
  EXPECT_EQ(UninstallEntryValue("DisplayName"), "<missing>");
  EXPECT_TRUE(FDriver.Click("&Exit"));
  EXPECT_EQ(WaitForExit(FProcess, kPatientMs), 0);
}

}  // namespace
