// A machine-wide installation made by one account and removed by another administrator, as
// this platform allows it to be simulated in one prefix: the second account is the shell's
// folders of the user pointed elsewhere (the "User Shell Folders" key and the environment that
// the "Volatile Environment" key sets for programs started afterwards), the machine's places and
// the uninstall entry are shared. The second account starts the uninstaller as the software list
// does, from the entry's UninstallString: the product's files, its shortcuts (the first
// account's, where it put them) and its entry go; the first account's data folder stays, and
// the uninstaller's log and last message name it.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/driver/MessageBoxes.h"
#include "tests/e2e/UninstallRoad.h"

namespace {

using namespace system_state;
using namespace uninstall_road;
namespace fs = std::filesystem;

constexpr char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr char kVolatileEnvironment[] = "Volatile Environment";

// A registry value of the current user as it was, to be put back: absent when Type is 0.
struct SavedValue {
  DWORD Type = 0;
  std::string Data;
};

SavedValue ReadUserValue(const char* key, const char* name) {
  SavedValue saved;
  char data[2048];
  DWORD size = sizeof data;
  if (RegGetValueA(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, &saved.Type,
                   data, &size) != ERROR_SUCCESS)
    return {};
  saved.Data.assign(data, size > 0 ? size - 1 : 0);
  return saved;
}

bool WriteUserValue(const char* key, const char* name, DWORD type, const std::string& data) {
  return RegSetKeyValueA(HKEY_CURRENT_USER, key, name, type, data.c_str(), static_cast<DWORD>(data.size() + 1)) ==
         ERROR_SUCCESS;
}

class SecondAccountRoadTest : public UninstallRoad {
 protected:
  void TearDown() override {
    // The first account's folders back before anything else, whatever the test came to.
    for (const auto& [place, saved] : FSaved) {
      if (saved.Type == 0)
        RegDeleteKeyValueA(HKEY_CURRENT_USER, place.first.c_str(), place.second.c_str());
      else
        WriteUserValue(place.first.c_str(), place.second.c_str(), saved.Type, saved.Data);
    }
    std::error_code ignored;
    fs::remove_all(FSecond, ignored);
    fs::remove_all(FSystemInstall, ignored);
    UninstallRoad::TearDown();
  }

  // From now on the shell names the second account's folders to every program started.
  void BecomeTheSecondAccount() {
    const std::map<std::string, std::string> folders = {{"Local AppData", FSecond + "AppData\\Local"},
                                                        {"AppData", FSecond + "AppData\\Roaming"},
                                                        {"Programs", FSecond + "Start Menu\\Programs"},
                                                        {"Desktop", FSecond + "Desktop"},
                                                        {"Personal", FSecond + "Documents"}};
    for (const auto& [name, folder] : folders) {
      fs::create_directories(folder);
      FSaved[{kShellFolders, name}] = ReadUserValue(kShellFolders, name.c_str());
      ASSERT_TRUE(WriteUserValue(kShellFolders, name.c_str(), REG_EXPAND_SZ, folder)) << name;
    }
    for (const auto& [name, folder] : std::map<std::string, std::string>{{"LOCALAPPDATA", FSecond + "AppData\\Local"},
                                                                          {"APPDATA", FSecond + "AppData\\Roaming"}}) {
      FSaved[{kVolatileEnvironment, name}] = ReadUserValue(kVolatileEnvironment, name.c_str());
      ASSERT_TRUE(WriteUserValue(kVolatileEnvironment, name.c_str(), REG_SZ, folder)) << name;
    }
    ASSERT_EQ(ShellFolder(CSIDL_LOCAL_APPDATA), FSecond + "AppData\\Local") << "the shell does not follow its folders";
  }

  const std::string FSecond = "C:\\users\\second-" + std::to_string(GetCurrentProcessId()) + "\\";
  const std::string FSystemInstall = ShellFolder(CSIDL_PROGRAM_FILES) + "\\Pelmora P2P\\";
  std::map<std::pair<std::string, std::string>, SavedValue> FSaved;
};

TEST_F(SecondAccountRoadTest, AnotherAdministratorRemovesTheProductAndLeavesTheFirstAccountsData) {
  // The first account installs for the whole computer, in the folder the installation proposes.
  StartedProcess installer = StartProgram(BuildFolder() + "Install_Pelmora.exe", "/quiet");
  ASSERT_NE(installer.Process, nullptr);
  ASSERT_EQ(WaitForExit(installer, 120000), 0) << "the installation failed";
  EndProcess(installer);
  ASSERT_TRUE(Exists(FSystemInstall + "Uninstall.Exe") && Exists(FData + "\\Pelmora.Dat") &&
              Exists(FMenu + "\\Pelmora P2P.Lnk") && Exists(FDesktopLink));
  const std::string uninstallString = UninstallEntryValue("UninstallString");
  ASSERT_EQ(uninstallString, "\"" + FSystemInstall + "Uninstall.Exe\"");

  ASSERT_NO_FATAL_FAILURE(BecomeTheSecondAccount());
  // The second account's own shortcuts of other programs stay.
  const std::string ownLink = FSecond + "Desktop\\Other.Lnk";
  std::ofstream(ownLink) << "the second account's";

  const std::string logPath = FBase + "uninstall.log";
  StartedProcess uninstaller =
      StartProgram(uninstallString.substr(1, uninstallString.size() - 2), "\"/log=" + logPath + "\"");
  ASSERT_NE(uninstaller.Process, nullptr);
  const ShownMessageBox question = WaitForMessageBox(uninstaller.Id, kPatientMs);
  ASSERT_TRUE(question) << "no question";
  EXPECT_EQ(question.Text, "Do you want to remove Pelmora P2P and all of its components?");
  ASSERT_TRUE(AnswerMessageBox(question, IDYES, kPatientMs));
  const std::string last = ReadAndAnswerMessageBox(uninstaller.Id, kPatientMs);
  EXPECT_EQ(last, "Pelmora P2P was removed from your computer.\rThe data of the account that installed it stays in " +
                      FData + "\\.");
  EXPECT_EQ(WaitForExit(uninstaller, kPatientMs), 0);
  EndProcess(uninstaller);

  const std::string log = LogOnceItHolds(logPath, "Self-removal ended (exit code 0)");
  EXPECT_TRUE(WaitUntil([&] { return !Exists(FSystemInstall); }, kPatientMs)) << "the program folder stays\n" << log;
  EXPECT_EQ(UninstallEntryValue("DisplayName"), "<missing>");
  EXPECT_FALSE(Exists(FMenu)) << "the first account's start-menu folder stays\n" << log;
  EXPECT_FALSE(Exists(FDesktopLink)) << "the first account's desktop shortcut stays\n" << log;
  EXPECT_TRUE(Exists(FData + "\\Pelmora.Dat")) << "the first account's data went";
  EXPECT_TRUE(Exists(ownLink));
  EXPECT_NE(log.find("Passed over the data folder of the account that installed Pelmora P2P: " + FData +
                     "\\ stays, with that account's files"),
            std::string::npos)
      << log;
  for (const char* masks : {"*.PCF", "*.DAT"})
    EXPECT_NE(Lower(log).find(Lower(FData + "\\" + masks + "> passed over: it lies in another account's data folder")),
              std::string::npos)
        << masks << "\n"
        << log;
}

}  // namespace
