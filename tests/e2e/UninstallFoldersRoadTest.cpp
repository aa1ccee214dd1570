// Which folders an uninstall takes: the installation run lists the folders it made (the
// installation and data folders and each folder above them that was missing) and those that
// were there before. The uninstaller removes the ones the run made, deepest first, once nothing
// but the product's is left in them, and never a folder that was there before the installation,
// however empty. A removal list of an earlier installation, which an upgrade keeps, names no
// such folders and still uninstalls as it always did.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/common/InstalledRemovalList.h"
#include "tests/driver/ClientWindow.h"
#include "tests/e2e/UninstallRoad.h"

namespace {

using namespace system_state;
using namespace uninstall_road;
namespace fs = std::filesystem;

constexpr char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

struct FolderCase {
  const char* Name = "";
  std::string Dir{};                  // the installation folder, below the test's folder
  std::vector<std::string> Before{};  // folders there before the installation, below the test's folder
  std::string LocalAppData{};         // the user's local application data folder there; empty: as it is
  std::vector<std::string> Stay{};    // what is still there after the uninstall ("" is the data folder)
  std::vector<std::string> Gone{};    // what the uninstall takes ("" is the data folder)
  bool OldList = false;               // the list as an earlier installation wrote it
  std::string UsersFile{};            // a file the user puts there after the installation
};

const FolderCase kFolderCases[] = {
    {.Name = "AnEmptyInstallationFolderThatWasThereStays", .Dir = "Existing\\", .Before = {"Existing\\"},
     .Stay = {"Existing\\"}, .Gone = {""}},
    {.Name = "AnEmptyDataFolderThatWasThereStays", .Dir = "Pelmora P2P\\", .Stay = {""}, .Gone = {"Pelmora P2P\\"}},
    {.Name = "TheDataFoldersEmptyParentThatWasThereStays", .Dir = "Pelmora P2P\\", .Before = {"Documents\\"},
     .LocalAppData = "Documents", .Stay = {"Documents\\"}, .Gone = {"Documents\\Pelmora P2P\\", "Pelmora P2P\\"}},
    {.Name = "TheParentsTheRunMadeGo", .Dir = "New\\Deeper\\Pelmora\\", .Gone = {"New\\", ""}},
    {.Name = "OnlyTheParentsTheRunMadeGo", .Dir = "Had\\New\\Pelmora\\", .Before = {"Had\\"}, .Stay = {"Had\\"},
     .Gone = {"Had\\New\\", ""}},
    {.Name = "AParentTheRunMadeStaysWithTheUsersFile", .Dir = "New\\Pelmora\\", .Stay = {"New\\notes.txt"},
     .Gone = {"New\\Pelmora\\", ""}, .UsersFile = "New\\notes.txt"},
    {.Name = "AnOldListKeptByAnUpgradeStillUninstalls", .Dir = "New\\Deeper\\Pelmora\\", .Gone = {"New\\Deeper\\Pelmora\\", ""},
     .OldList = true},
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.Name; }

class UninstallFoldersRoadTest : public UninstallRoad, public testing::WithParamInterface<FolderCase> {
 protected:
  void TearDown() override {
    if (FRedirected) {
      if (FSavedType == 0)
        RegDeleteKeyValueA(HKEY_CURRENT_USER, kShellFolders, "Local AppData");
      else
        RegSetKeyValueA(HKEY_CURRENT_USER, kShellFolders, "Local AppData", FSavedType, FSaved.c_str(),
                        static_cast<DWORD>(FSaved.size() + 1));
    }
    UninstallRoad::TearDown();
  }

  // From now on the shell names this folder as the user's local application data folder.
  void RedirectLocalAppData(const std::string& folder) {
    char data[2048];
    DWORD size = sizeof data;
    if (RegGetValueA(HKEY_CURRENT_USER, kShellFolders, "Local AppData",
                     RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, &FSavedType, data, &size) == ERROR_SUCCESS)
      FSaved.assign(data, size > 0 ? size - 1 : 0);
    else
      FSavedType = 0;
    FRedirected = true;
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, kShellFolders, "Local AppData", REG_EXPAND_SZ, folder.c_str(),
                              static_cast<DWORD>(folder.size() + 1)),
              ERROR_SUCCESS);
    ASSERT_EQ(ShellFolder(CSIDL_LOCAL_APPDATA), folder);
  }

  static void EndClient(DWORD id) {
    const HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
    if (!process) return;
    TerminateProcess(process, 0);
    WaitForSingleObject(process, kPatientMs);
    CloseHandle(process);
  }

  long RunToItsEnd(const std::string& program, const std::string& parameters) {
    StartedProcess started = StartProgram(program, parameters);
    const long exitCode = WaitForExit(started, 120000);
    EndProcess(started);
    return exitCode;
  }

  std::string Place(const std::string& relative) const { return relative.empty() ? FDataDir : FBase + relative; }

  std::string FDataDir;  // the data folder of the installation
  bool FRedirected = false;
  DWORD FSavedType = 0;
  std::string FSaved;
};

TEST_P(UninstallFoldersRoadTest, TakesTheFoldersTheInstallationMadeAndNoOther) {
  const FolderCase& c = GetParam();
  for (const std::string& folder : c.Before) fs::create_directories(FBase + folder);
  if (!c.LocalAppData.empty()) {
    ASSERT_NO_FATAL_FAILURE(RedirectLocalAppData(FBase + c.LocalAppData));
  }
  FDataDir = ShellFolder(CSIDL_LOCAL_APPDATA) + "\\Pelmora P2P\\";
  // An empty data folder that was there before, as an earlier uninstall may leave it.
  if (std::find(c.Stay.begin(), c.Stay.end(), "") != c.Stay.end()) fs::create_directories(FDataDir);
  const std::string install = FBase + c.Dir;

  ASSERT_EQ(RunToItsEnd(BuildFolder() + "Install_Pelmora.exe", "/quiet \"/dir=" + install + "\""), 0);
  ASSERT_TRUE(Exists(install + "Uninstall.Exe") && Exists(FDataDir + "Pelmora.Dat"));
  if (c.OldList) {
    // An earlier installation's list, which the unattended upgrade keeps as it is; the upgrade
    // ends by starting the client, which must end before the uninstaller may run.
    const std::string earlier = installed_list::Text(install, FDataDir, true);
    std::ofstream(install + "UnInstall.dat", std::ios::binary | std::ios::trunc) << earlier;
    ASSERT_EQ(RunToItsEnd(BuildFolder() + "Install_Pelmora.exe", "/autoupdate " + install), 0);
    EXPECT_EQ(ReadFile(install + "UnInstall.dat"), earlier);
    ClientWindow client;
    EXPECT_TRUE(WaitUntil([&] { return static_cast<bool>(client = FindClientWindow(install)); }, kPatientMs));
    if (client) EndClient(client.ProcessId);
  }
  if (!c.UsersFile.empty()) std::ofstream(FBase + c.UsersFile) << "the user's own";

  const std::string log = FBase + "uninstall.log";
  EXPECT_EQ(RunToItsEnd(install + "Uninstall.Exe", "/quiet \"/log=" + log + "\""), 0);
  const std::string text = LogOnceItHolds(log, "Self-removal ended (exit code 0)");

  for (const std::string& gone : c.Gone)
    EXPECT_TRUE(WaitUntil([&] { return !Exists(Place(gone)); }, kPatientMs)) << Place(gone) << " stays\n" << text;
  for (const std::string& stays : c.Stay) EXPECT_TRUE(Exists(Place(stays))) << Place(stays) << " was taken\n" << text;
  EXPECT_FALSE(Exists(install + "Pelmora.Exe"));
  EXPECT_FALSE(Exists(FDataDir + "Pelmora.Dat"));
  EXPECT_EQ(UninstallEntryValue("DisplayName"), "<missing>");
}

INSTANTIATE_TEST_SUITE_P(EachFolder, UninstallFoldersRoadTest, testing::ValuesIn(kFolderCases),
                         [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.Name); });

}  // namespace
