// The package manager's manifest of the build (release/manifest), checked against what the real
// installer does when a package manager drives it as the manifest says: its silent switch
// installs, the uninstall entry is the one the manifest names and holds every value a deployment
// tool reads, each exit code that the manifest lists comes back where its cause is staged, and
// the entry's quiet uninstall command removes everything.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/GB_PelmoraP2P_exe.h"
#include "tests/e2e/PatchedInstaller.h"
#include "tests/common/SystemState.h"
#include "tests/common/UninstallEntryCheck.h"
#include "tests/e2e/RoadTest.h"

namespace {

using namespace road;
using namespace system_state;
namespace fs = std::filesystem;

// The manifest's facts that the package manager acts on. The build writes the manifest in the
// plain block form of its YAML writer: "Key: value" lines, lists as "- " items, two blanks a level.
struct InstallerManifest {
  std::map<std::string, std::string> Switches;       // InstallerSwitches
  std::map<long, std::string> ReturnCodes;           // ExpectedReturnCodes: code -> response
  std::map<std::string, std::string> EntryValues;    // the one AppsAndFeaturesEntries item
  std::string UpgradeBehavior;
};

std::string Unquoted(std::string value) {
  if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
    value = value.substr(1, value.size() - 2);
    for (std::size_t at = value.find("''"); at != std::string::npos; at = value.find("''", at + 1)) value.erase(at, 1);
  }
  return value;
}

InstallerManifest ReadInstallerManifest(const std::string& path) {
  InstallerManifest manifest;
  std::ifstream in(path);
  std::string line, section;
  long code = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const bool top = line[0] != ' ' && line[0] != '-';
    std::string item = line.substr(line.find_first_not_of(" -"));
    const std::size_t colon = item.find(": ");
    const std::string key = item.substr(0, colon == std::string::npos ? item.find(':') : colon);
    const std::string value = colon == std::string::npos ? "" : Unquoted(item.substr(colon + 2));
    if (top) {
      section = key;
      if (key == "UpgradeBehavior") manifest.UpgradeBehavior = value;
      continue;
    }
    if (section == "InstallerSwitches") manifest.Switches[key] = value;
    if (section == "ExpectedReturnCodes" && key == "InstallerReturnCode") code = std::stol(value);
    if (section == "ExpectedReturnCodes" && key == "ReturnResponse") manifest.ReturnCodes[code] = value;
    if (section == "AppsAndFeaturesEntries") manifest.EntryValues[key] = value;
  }
  return manifest;
}

std::string ManifestFolder() { return BuildFolder() + "release\\manifest\\"; }

// What a package manager passes for a custom folder: the switch with the token replaced.
std::string WithToken(std::string switchText, const std::string& token, const std::string& value) {
  const std::size_t at = switchText.find(token);
  if (at != std::string::npos) switchText.replace(at, token.size(), value);
  return switchText;
}

// The command line of an entry's command: the program (quoted or not) and its parameters.
std::pair<std::string, std::string> SplitCommand(const std::string& command) {
  if (!command.empty() && command[0] == '"') {
    const std::size_t end = command.find('"', 1);
    const std::string rest = command.substr(end + 1);
    return {command.substr(1, end - 1), rest.empty() ? rest : rest.substr(rest.find_first_not_of(' '))};
  }
  const std::size_t blank = command.find(' ');
  return {command.substr(0, blank), blank == std::string::npos ? "" : command.substr(blank + 1)};
}

class ManifestRoadTest : public testing::Test {
 protected:
  void SetUp() override {
    CleanUp();
    fs::create_directories(FBase);
    FManifest = ReadInstallerManifest(ManifestFolder() + "Pelmora.PelmoraP2P.installer.yaml");
    ASSERT_FALSE(FManifest.Switches.empty()) << "no manifest in " << ManifestFolder();
  }
  void TearDown() override {
    EndProcess(FWizard);
    CleanUp();
  }
  void CleanUp() {
    std::error_code ignored;
    fs::remove_all(FBase, ignored);
    for (const std::string& place : ProductPlaces()) fs::remove_all(place, ignored);
    fs::remove_all(ShellFolder(CSIDL_PROGRAM_FILES) + "\\Pelmora P2P", ignored);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kRunRecordKey);
  }
  // The silent switch, with the manifest's folder switch naming the folder when one is given.
  std::string Silent(const std::string& installDir = "") const {
    std::string parameters = FManifest.Switches.at("Silent");
    if (!installDir.empty()) parameters += " " + WithToken(FManifest.Switches.at("InstallLocation"), "<INSTALLPATH>", installDir);
    return parameters;
  }
  std::string InstallDir() const { return FBase + "\\Pelmora P2P\\"; }

  const std::string FBase = "C:\\pelmora-manifest-" + std::to_string(GetCurrentProcessId());
  InstallerManifest FManifest;
  StartedProcess FWizard;
};

TEST_F(ManifestRoadTest, TheSilentSwitchInstallsTheEntryIsTheManifestsAndItsQuietUninstallRemovesAll) {
  const std::string log = FBase + "\\install.log";
  ASSERT_EQ(RunToEnd(Installer(), Silent(InstallDir()) + " " + WithToken(FManifest.Switches.at("Log"), "<LOGPATH>", log)), 0);
  EXPECT_TRUE(fs::exists(log)) << "the manifest's log switch wrote no log";
  EXPECT_TRUE(fs::exists(InstallDir() + "Pelmora.Exe"));

  // The entry the manifest names (its key is the product code) with the manifest's values, and
  // every value a deployment tool reads.
  EXPECT_EQ(std::string(kUninstallKey).substr(std::string(kUninstallKey).rfind('\\') + 1), FManifest.EntryValues["ProductCode"]);
  for (const char* name : {"DisplayName", "Publisher", "DisplayVersion"})
    EXPECT_EQ(UninstallEntryValue(name), FManifest.EntryValues[name]) << name;
  ExpectWholeUninstallEntry(InstallDir(), BytesBelow({InstallDir(), ShellFolder(CSIDL_LOCAL_APPDATA) + "\\Pelmora P2P",
                                                      ShellFolder(CSIDL_PROGRAMS) + "\\Pelmora P2P",
                                                      ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\Pelmora P2P.Lnk"}));

  // The manifest's upgrade: the installer run again over the installed copy.
  ASSERT_EQ(FManifest.UpgradeBehavior, "install");
  EXPECT_EQ(RunToEnd(Installer(), Silent()), 0);
  EXPECT_EQ(UninstallEntryValue("InstallLocation"), InstallDir());
  EXPECT_FALSE(fs::exists(ShellFolder(CSIDL_PROGRAM_FILES) + "\\Pelmora P2P")) << "a second installation was made";

  const auto [program, parameters] = SplitCommand(UninstallEntryValue("QuietUninstallString"));
  EXPECT_EQ(RunToEnd(program, parameters), 0);
  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(InstallDir()); }, kPatientMs)) << "the installation folder stays";
  for (const std::string& place : ProductPlaces()) EXPECT_FALSE(fs::exists(place)) << place;
  EXPECT_TRUE(KeyValues(kUninstallKey).empty()) << "the entry stays";
  EXPECT_TRUE(fs::exists(FBase)) << "more than the installation was removed";
}

// How each exit code of the manifest is staged: the parameters of the silent switch's run, and
// what is set up before it; the response the code must have.
struct Provocation {
  long Code;
  const char* Response;
  // Stages the cause; returns the installer to run (empty: the build's) and its parameters.
  std::function<std::pair<std::string, std::string>()> Stage;
};

class ManifestReturnCodesRoadTest : public ManifestRoadTest {
 protected:
  std::vector<Provocation> Provocations() {
    using TRun = std::pair<std::string, std::string>;
    const std::string silent = Silent();
    const std::string other = FBase + "\\Other\\";
    return {
        {2, "invalidParameter", [=]() { return TRun{"", silent + " /nosuchswitch"}; }},
        {3, "invalidParameter", [=, this]() { return TRun{"", Silent("C:\\windows\\Pelmora")}; }},
        {4, "alreadyInstalled", [=, this]() {
           fs::create_directories(other);
           std::ofstream(other + "Pelmora.Exe") << "a client installed by hand";
           return TRun{"", Silent(other)};
         }},
        {5, "invalidParameter", [=]() { return TRun{"", silent + " /downloaddir=Downloads"}; }},
        {6, "invalidParameter", [=]() { return TRun{"", silent + " /connection=pigeon"}; }},
        {7, "contactSupport", [=, this]() {
           // A folder where the client program belongs: the run cannot write it.
           fs::create_directories(other + "Pelmora.Exe");
           return TRun{"", Silent(other)};
         }},
        {8, "installInProgress", [=, this]() {
           FWizard = StartProgram(Installer(), "");
           UiDriver wizard(FWizard.Id);
           EXPECT_TRUE(wizard.WaitForWindow(kPatientMs));
           EXPECT_TRUE(wizard.WaitForPage("Welcome", kPatientMs)) << wizard.Header();
           return TRun{"", silent};
         }},
        {9, "custom", [=, this]() {
           return TRun{InstallerWithDamaged(FBase + "\\", GB_PelmoraP2P_exe::Payload(), damaged_installer::TSum::AsBuilt),
                       silent};
         }},
        {10, "alreadyInstalled", [=, this]() {
           EXPECT_EQ(RunToEnd(Installer(), Silent(InstallDir())), 0);
           return TRun{"", Silent(other)};
         }},
        {11, "downgrade", [=, this]() {
           EXPECT_EQ(RunToEnd(Installer(), Silent(InstallDir())), 0);
           RegSetKeyValueA(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayVersion", REG_SZ, "9.0", 4);
           return TRun{"", silent};
         }},
        {12, "contactSupport", [=]() {
           // The run's record may not be written: the run does not start.
           EXPECT_TRUE(system_state::DenyWritingKey(HKEY_LOCAL_MACHINE, kRunRecordKey));
           return TRun{"", silent};
         }},
        {13, "invalidParameter", [=]() {
           fs::create_directories(other);
           std::ofstream(other + "Pelmora.Exe") << "a program that no installation put there";
           // Quoted without its final backslash, which would escape the closing quote.
           return TRun{"", "/autoupdate \"" + other.substr(0, other.size() - 1) + "\""};
         }},
    };
  }
};

TEST_F(ManifestReturnCodesRoadTest, EachListedCodeComesBackWhereItsCauseIsStaged) {
  ASSERT_FALSE(FManifest.ReturnCodes.empty());
  const std::vector<Provocation> provocations = Provocations();
  for (const auto& [code, response] : FManifest.ReturnCodes) {
    SCOPED_TRACE("exit code " + std::to_string(code) + " (" + response + ")");
    const auto provocation = std::find_if(provocations.begin(), provocations.end(),
                                          [code = code](const Provocation& p) { return p.Code == code; });
    if (provocation == provocations.end()) {
      ADD_FAILURE() << "the manifest lists an exit code that no case stages";
      continue;
    }
    EXPECT_EQ(response, provocation->Response);
    CleanUp();
    fs::create_directories(FBase);
    auto [installer, parameters] = provocation->Stage();
    EXPECT_EQ(RunToEnd(installer.empty() ? Installer() : installer, parameters), code) << parameters;
    if (FWizard.Process) {
      UiDriver wizard(FWizard.Id);
      EXPECT_TRUE(wizard.WaitForWindow(kPatientMs));
      EXPECT_TRUE(wizard.Click("&Exit"));
      EXPECT_EQ(WaitForExit(FWizard, kPatientMs), 0);
      EndProcess(FWizard);
    }
  }
}

}  // namespace
