// The silent installation as a script or a system administrator runs it: Install_Pelmora.exe
// with "/quiet" and its switches, started from outside; the test checks its exit code, that no
// window came up, and what it left on disk, in the registry and in its log.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <sddl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/FolderName.h"
#include "core/Text.h"
#include "datafile/DataFileReader.h"
#include "tests/common/PlantedLinks.h"
#include "tests/common/SystemState.h"
#include "tests/common/UninstallEntryCheck.h"
#include "tests/driver/UiDriver.h"
#include "tests/e2e/RoadTest.h"

namespace {

using namespace road;
using namespace system_state;
namespace fs = std::filesystem;

// A drive of 1 MiB (tests/driver/small-drive.sh), too small for the client program.
constexpr char kSmallDrive[] = "Q:\\";
// A drive of 1 MiB mounted read-only.
constexpr char kReadOnlyDrive[] = "J:\\";
// A drive letter that the test prefix does not map.
constexpr char kNoDrive[] = "L:\\";

bool HaveSmallDrive() {
  ULARGE_INTEGER total{};
  return GetDiskFreeSpaceExA(kSmallDrive, nullptr, &total, nullptr) && total.QuadPart <= 2 * 1024 * 1024;
}

struct SilentRun {
  long ExitCode = -1;
  std::vector<std::string> Windows;  // captions of the visible windows it showed
};

// Whether a visible top-level window of the process is on the screen, and its caption.
std::vector<std::string> VisibleWindowsOf(DWORD processId) {
  struct Search {
    DWORD Id;
    std::vector<std::string> Found;
  } search{processId, {}};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& search = *reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == search.Id && IsWindowVisible(window)) {
          char caption[256] = "";
          GetWindowTextA(window, caption, sizeof caption);
          search.Found.push_back(caption);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

int LineCount(const std::string& text) {
  int lines = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  return lines;
}

// The removal list's lines of what the installation put in place: all but those that tell which
// folders above its own it made ("<M") and which of its folders were there before ("<K").
int PutInPlaceLineCount(const std::string& list) {
  int lines = LineCount(list);
  for (const char* kind : {"\r\n<M", "\r\n<K"})
    for (std::size_t at = list.find(kind); at != std::string::npos; at = list.find(kind, at + 2)) --lines;
  return lines;
}

std::string TemporaryFolder() {
  char temp[MAX_PATH] = "";
  GetTempPathA(MAX_PATH, temp);
  return temp;
}

// The logs that silent installations without "/log=" left in the temporary folder.
std::set<std::string> OwnLogs() {
  std::set<std::string> logs;
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA((TemporaryFolder() + "Install_Pelmora-*.log").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return logs;
  do logs.insert(TemporaryFolder() + found.cFileName);
  while (FindNextFileA(search, &found));
  FindClose(search);
  return logs;
}

class SilentInstallRoadTest : public testing::Test {
 protected:
  void SetUp() override {
    CleanUp();
    CreateDirectoryA(FBase.c_str(), nullptr);
    FLogsBefore = OwnLogs();
  }
  void TearDown() override {
    CleanUp();
    for (const std::string& log : NewLogs()) DeleteFileA(log.c_str());
  }
  void CleanUp() {
    RemoveProductPlaces({FBase, ProposedInstallDir(), DataDir()});
    std::error_code ignored;
    if (HaveSmallDrive()) fs::remove_all(std::string(kSmallDrive) + "Pelmora P2P", ignored);
  }

  // Runs the installer with these parameters to its end, watching for windows all the while.
  SilentRun Run(const std::string& parameters) {
    StartedProcess process = StartProgram(BuildFolder() + "\\Install_Pelmora.exe", parameters);
    SilentRun run;
    if (!process.Process) {
      ADD_FAILURE() << "the installer did not start";
      return run;
    }
    WaitUntil([&] {
      for (const std::string& caption : VisibleWindowsOf(process.Id)) run.Windows.push_back(caption);
      return WaitForSingleObject(process.Process, 0) == WAIT_OBJECT_0;
    }, 120000);
    run.ExitCode = WaitForExit(process, 0);
    EndProcess(process);
    return run;
  }

  static std::string ProposedInstallDir() { return ShellFolder(CSIDL_PROGRAM_FILES) + "\\Pelmora P2P\\"; }
  static std::string DataDir() { return ShellFolder(CSIDL_LOCAL_APPDATA) + "\\Pelmora P2P\\"; }
  static std::string DesktopLink() { return ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\Pelmora P2P.Lnk"; }
  // The logs that the test's runs made of their own, oldest name first.
  std::vector<std::string> NewLogs() const {
    std::vector<std::string> logs;
    for (const std::string& log : OwnLogs())
      if (!FLogsBefore.count(log)) logs.push_back(log);
    return logs;
  }
  // The one log that the test's run made of its own; empty (and a failure) unless there is one.
  std::string NewLog() const {
    const std::vector<std::string> logs = NewLogs();
    EXPECT_EQ(logs.size(), 1u) << "the run should have made one log of its own";
    return logs.size() == 1 ? logs.front() : std::string();
  }
  // The download folder page's proposal: an existing Downloads folder on C:, D: or E:, in that
  // order, else Downloads on the installation folder's drive C:.
  static std::string ProposedDownloadDir() {
    for (const char* folder : {"C:\\Downloads", "D:\\Downloads", "E:\\Downloads"})
      if (fs::is_directory(folder)) return std::string(folder) + "\\";
    return "C:\\Downloads\\";
  }

  // Everything an installation into installDir leaves, as the wizard's run leaves it.
  void ExpectInstalled(const std::string& installDir, const std::string& downloadDir,
                       int connectionNumber, bool desktop) {
    for (const char* file : {"Pelmora.Exe", "Uninstall.Exe", "PMInst.Dat", "UnInstall.dat"})
      EXPECT_TRUE(fs::exists(installDir + file)) << installDir + file;
    const TDataFileContent data = ReadDataFile(ReadFile(DataDir() + "Pelmora.Dat"));
    EXPECT_EQ(data.Header.ClientDataDir, DataDir());
    EXPECT_EQ(data.Header.DownloadDir, downloadDir);
    EXPECT_EQ(data.Header.ConnectionNumber, connectionNumber);
    EXPECT_EQ(data.Header.ReleaseCode, "01");
    const TDataFileContent copy = ReadDataFile(ReadFile(installDir + "PMInst.Dat"));
    EXPECT_EQ(copy.Header.DownloadDir, downloadDir.substr(0, downloadDir.size() - 1));
    EXPECT_EQ(copy.Header.ConnectionNumber, connectionNumber);

    const std::string list = ReadFile(installDir + "UnInstall.dat");
    EXPECT_EQ(list.rfind("Pelmora P2P\r\n<P" + DataDir() + "*.PCF>\r\n", 0), 0u) << list;
    EXPECT_NE(list.find("<F" + installDir + "Pelmora.Exe>\r\n"), std::string::npos) << list;
    EXPECT_EQ(PutInPlaceLineCount(list), desktop ? 18 : 17) << list;
    EXPECT_EQ(list.find("<TPelmora P2P.Lnk>") != std::string::npos, desktop) << list;

    const std::string menu = ShellFolder(CSIDL_PROGRAMS) + "\\Pelmora P2P\\";
    for (const char* link : {"Pelmora P2P.Lnk", "Pelmora P2P On the Web.url", "Pelmora P2P Help.url",
                             "Pelmora P2P Uninstall.Lnk"})
      EXPECT_TRUE(fs::exists(menu + link)) << link;
    EXPECT_EQ(fs::exists(DesktopLink()), desktop);
    EXPECT_EQ(UninstallEntryValue("DisplayName"), "Pelmora P2P");
    EXPECT_EQ(UninstallEntryValue("UninstallString"), "\"" + installDir + "Uninstall.Exe\"");
    ExpectWholeUninstallEntry(installDir, BytesBelow({installDir, DataDir(), menu, DesktopLink()}));
  }

  void ExpectNothingInstalled() {
    EXPECT_FALSE(fs::exists(ProposedInstallDir()));
    // Where a folder that could not be made once made the run install instead.
    EXPECT_FALSE(fs::exists(ShellFolder(CSIDL_PROGRAM_FILES) + "\\PelmoraP2P"));
    EXPECT_FALSE(fs::exists(DataDir()));
    EXPECT_FALSE(fs::exists(ShellFolder(CSIDL_PROGRAMS) + "\\Pelmora P2P"));
    EXPECT_EQ(UninstallEntryValue("DisplayName"), "<missing>");
  }

  // The log's text once it holds its last line, which names the exit code.
  static std::string LogOnceEnded(const std::string& path, long exitCode) {
    const std::string end = "(exit code " + std::to_string(exitCode) + ")\r\n";
    std::string log;
    WaitUntil([&] {
      log = ReadFile(path);
      return log.size() >= end.size() && log.compare(log.size() - end.size(), end.size(), end) == 0;
    }, kPatientMs);
    return log;
  }

  const std::string FBase = "C:\\pelmora-silent-" + std::to_string(GetCurrentProcessId());
  std::set<std::string> FLogsBefore;
};

const char* const kSteps[] = {"Installation folder", "Data folder", "Client program", "Uninstaller",
                              "Uninstall entry", "Shortcuts", "Data file", "Data file copy",
                              "Removal list", "Installed size"};

TEST_F(SilentInstallRoadTest, QuietAloneInstallsWithTheProposalsOfThePagesWithoutAWindow) {
  const std::string downloadDir = ProposedDownloadDir();
  const SilentRun run = Run("/quiet");

  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_TRUE(run.Windows.empty()) << "a window came up: " << run.Windows.front();
  ExpectInstalled(ProposedInstallDir(), downloadDir, 77, true);

  const std::string log = LogOnceEnded(NewLog(), 0);
  EXPECT_NE(log.find("started (silent)"), std::string::npos) << log;
  EXPECT_NE(log.find("Command line: "), std::string::npos) << log;
  EXPECT_NE(log.find("Installation folder: " + ProposedInstallDir() + "\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Download folder: " + downloadDir + "\r\n"), std::string::npos) << log;
  for (const char* step : kSteps)
    EXPECT_NE(log.find(std::string("Step \"") + step + "\" done in "), std::string::npos) << step << "\n" << log;
  EXPECT_NE(log.find("Installation finished (exit code 0)"), std::string::npos) << log;
}

TEST_F(SilentInstallRoadTest, EveryOptionChangesItsChoiceInAnyOrderAndCase) {
  const std::string installDir = FBase + "\\My Apps\\Pelmora\\";
  const std::string logFile = FBase + "\\install log.txt";
  const SilentRun run = Run("/CONNECTION=isdn /NoDesktop \"/Log=" + logFile + "\" /DOWNLOADDIR=" + FBase +
                            "\\Dl \"/dir=" + FBase + "\\My Apps\\Pelmora\" /Quiet");

  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_TRUE(run.Windows.empty()) << "a window came up: " << run.Windows.front();
  ExpectInstalled(installDir, FBase + "\\Dl\\", 45, false);
  EXPECT_FALSE(fs::exists(ProposedInstallDir()));
  EXPECT_EQ(NewLogs(), std::vector<std::string>{}) << "the log goes where /log= says";

  const std::string log = LogOnceEnded(logFile, 0);
  EXPECT_NE(log.find("Installation folder: " + installDir + "\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Connection kind: 2 (isdn)\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Desktop shortcut: no\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Step \"Shortcuts\" done in "), std::string::npos) << log;
  EXPECT_NE(log.find(" ms: start menu\r\n"), std::string::npos) << log;
}

TEST_F(SilentInstallRoadTest, ALogThatCannotBeWrittenIsLeftOutAndTheInstallationGoesOn) {
  const SilentRun run = Run("/quiet \"/log=" + FBase + "\\no such folder\\x.log\"");

  EXPECT_EQ(run.ExitCode, 0);
  ExpectInstalled(ProposedInstallDir(), ProposedDownloadDir(), 77, true);
  EXPECT_FALSE(fs::exists(FBase + "\\no such folder"));
}

// Another user's file, and a link planted at the name the silent installation's log had in
// the temporary folder, which an elevated installer shares with every program the user runs.
// Whatever the command line, the log is a new file under a name that nobody knows before.
TEST_F(SilentInstallRoadTest, TheOwnLogIsANewFileUnderANameNobodyCanKnowBefore) {
  const std::string victim = FBase + "\\win.ini", planted = TemporaryFolder() + "Install_Pelmora.log";
  { std::ofstream(victim, std::ios::binary) << "[another user's file]\r\n"; }
  ASSERT_TRUE(planted::PlantLink(planted, victim)) << planted;

  const std::regex ownName(std::regex_replace(TemporaryFolder(), std::regex(R"([\\.])"), R"(\$&)") +
                           R"(Install_Pelmora-\d{8}-\d{6}-[0-9A-F]{16}\.log)");
  std::set<std::string> names;
  for (const auto& [parameters, exitCode] : {std::pair<const char*, long>{"/quiet /bogus", 2},
                                             {"/quiet /connection=fibre", 6}, {"/quiet", 0}}) {
    const std::set<std::string> before = OwnLogs();
    EXPECT_EQ(Run(parameters).ExitCode, exitCode) << parameters;
    std::vector<std::string> made;
    for (const std::string& log : OwnLogs())
      if (!before.count(log)) made.push_back(log);
    ASSERT_EQ(made.size(), 1u) << parameters << ": one new log";
    EXPECT_TRUE(std::regex_match(made.front(), ownName)) << made.front();
    EXPECT_TRUE(names.insert(made.front()).second) << "a name used twice: " << made.front();
    EXPECT_NE(LogOnceEnded(made.front(), exitCode).find("started (silent)"), std::string::npos) << parameters;
    EXPECT_EQ(ReadFile(victim), "[another user's file]\r\n") << parameters << " wrote through the link";
  }
  ExpectInstalled(ProposedInstallDir(), ProposedDownloadDir(), 77, true);
  EXPECT_TRUE(planted::RemoveLink(planted));
}

// What may stand at the name of a log that the command line asks for: a log is written only into
// a new file or added to an earlier log of the product's that is a plain file of the user's own;
// anything else (a file of the user's that is no log, a link, a second name, another user's
// file) is left as it is, and the run is refused as for a bad switch, in a log of its own.
TEST_F(SilentInstallRoadTest, ALogNamedOnTheCommandLineIsANewFileOrAnEarlierLogOfTheProducts) {
  const std::string victim = FBase + "\\other.txt", kOther = "another user's text\r\n";
  const std::string kEarlierLog = "2026-12-10 17:30:01.123 Install Pelmora P2P 4.44 started (silent)\r\n"
                                  "2026-12-10 17:30:01.125 an earlier run's line\r\n";
  enum Outcome { New, Added, Refused };
  struct Case {
    const char* name;
    std::string log;
    std::function<bool(const std::string& log)> plant;
    Outcome outcome;
  };
  const auto writeVictim = [&] {
    std::ofstream(victim, std::ios::binary) << kOther;
    return true;
  };
  const auto write = [](const std::string& text) {
    return [text](const std::string& log) {
      std::ofstream(log, std::ios::binary) << text;
      return true;
    };
  };
  const Case cases[] = {
      {"no file yet", FBase + "\\new.log", [](const std::string&) { return true; }, New},
      {"an empty file", FBase + "\\empty.log", write(""), New},
      {"an earlier log of the product's", FBase + "\\earlier.log", write(kEarlierLog), Added},
      {"the user's file of other text", FBase + "\\notes.txt", write("my notes\r\nline two\r\n"), Refused},
      {"the user's file that starts like a log", FBase + "\\almost.log",
       write("2026-12-10 17:30:01.123 Another program started\r\n"), Refused},
      {"a link to another file", FBase + "\\link.log",
       [&](const std::string& log) { return writeVictim() && planted::PlantLink(log, victim); }, Refused},
      {"a link to an earlier log of the product's", FBase + "\\loglink.log",
       [&](const std::string& log) {
         std::ofstream(victim, std::ios::binary) << kEarlierLog;
         return planted::PlantLink(log, victim);
       },
       Refused},
      {"a link to no file", FBase + "\\dangling.log",
       [&](const std::string& log) { return planted::PlantLink(log, FBase + "\\made-through-a-link.txt"); },
       Refused},
      {"a second name of another file", FBase + "\\hard.log",
       [&](const std::string& log) { return writeVictim() && CreateHardLinkA(log.c_str(), victim.c_str(), nullptr); },
       Refused},
      {"another user's file", FBase + "\\foreign.log",
       [&](const std::string& log) {
         std::ofstream(log, std::ios::binary) << kEarlierLog;
         return planted::GiveToAnotherUser(log);
       },
       Refused},
  };
  for (const Case& c : cases) {
    if (!c.plant(c.log)) {
      // Only root may give a file to another user.
      if (std::string(c.name) == "another user's file") continue;
      ADD_FAILURE() << c.name << ": could not be planted";
      continue;
    }
    const std::string before = ReadFile(c.log), victimBefore = ReadFile(victim);
    const std::vector<std::string> ownLogsBefore = NewLogs();
    EXPECT_EQ(Run("/quiet /connection=fibre \"/log=" + c.log + "\"").ExitCode, c.outcome == Refused ? 2 : 6) << c.name;
    if (c.outcome != Refused) {
      const std::string log = LogOnceEnded(c.log, 6);
      EXPECT_EQ(log.rfind(before, 0), 0u) << c.name << ": the earlier lines stay as they were\n" << log;
      const std::string added = log.substr(before.size());
      EXPECT_EQ(added.rfind("20", 0), 0u) << c.name << ": the run's lines follow\n" << log;
      EXPECT_NE(added.find("Install Pelmora P2P 4.44 started (silent)"), std::string::npos) << c.name << log;
      EXPECT_NE(added.find("Installation refused: unknown connection kind"), std::string::npos) << c.name << log;
      EXPECT_EQ(NewLogs(), ownLogsBefore) << c.name << ": no log of its own where the command line names one";
    } else {
      EXPECT_EQ(ReadFile(c.log), before) << c.name;
      EXPECT_EQ(ReadFile(victim), victimBefore) << c.name;
      EXPECT_FALSE(fs::exists(FBase + "\\made-through-a-link.txt")) << c.name;
      std::vector<std::string> ownLogs;
      for (const std::string& own : NewLogs())
        if (std::find(ownLogsBefore.begin(), ownLogsBefore.end(), own) == ownLogsBefore.end()) ownLogs.push_back(own);
      EXPECT_EQ(ownLogs.size(), 1u) << c.name << ": the refusal is logged in a log of its own";
      if (ownLogs.size() != 1) continue;
      const std::string log = LogOnceEnded(ownLogs.front(), 2);
      EXPECT_NE(log.find("Installation refused: the log file " + c.log + " is not a log of Pelmora P2P"),
                std::string::npos)
          << c.name << log;
    }
  }
  for (const Case& c : cases) EXPECT_TRUE(planted::RemoveLink(c.log)) << c.name;
}

struct RefusedCase {
  const char* name;
  const char* parameters;
  long exitCode;
  const char* logged;
};

class SilentRefusalRoadTest : public SilentInstallRoadTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(SilentRefusalRoadTest, AValueThePagesWouldRefuseEndsTheRunWithItsCodeAndNothingInstalled) {
  const RefusedCase& c = GetParam();
  const SilentRun run = Run(c.parameters);

  EXPECT_EQ(run.ExitCode, c.exitCode);
  EXPECT_TRUE(run.Windows.empty()) << "a window came up: " << run.Windows.front();
  ExpectNothingInstalled();
  const std::string log = LogOnceEnded(NewLog(), c.exitCode);
  EXPECT_NE(log.find(std::string("Installation refused: ") + c.logged), std::string::npos) << log;
  EXPECT_EQ(log.find("Step "), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SilentRefusalRoadTest,
    testing::Values(RefusedCase{"InvalidFolder", "/quiet /dir=C:\\What?", 3, "invalid installation folder \"C:\\What?\""},
                    RefusedCase{"RootFolder", "/quiet /dir=D:\\", 3, "invalid installation folder \"D:\\\""},
                    RefusedCase{"InvalidDownloadFolder", "/quiet /downloaddir=C:", 5, "invalid download folder \"C:\""},
                    RefusedCase{"UnknownConnectionKind", "/quiet /connection=fibre", 6, "unknown connection kind \"fibre\""},
                    RefusedCase{"UnknownSwitch", "/quiet /nodesktops", 2, "unknown, repeated or incomplete switch \"/nodesktops\""}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// Folder names that the system rewrites: "/dir=" takes the folder under the one name the system
// gives it (".." and "." steps and short names of existing folders resolved) or refuses it as
// the installation folder page does (exit 3), never an installation that its uninstaller would
// not remove, nor one made somewhere else.
TEST_F(SilentInstallRoadTest, AFolderNameTheSystemRewritesIsTakenInItsOneFormOrRefused) {
  const std::string longName = FBase + "\\A folder with a long name";
  fs::create_directories(longName);
  char shortName[MAX_PATH] = "";
  ASSERT_GT(GetShortPathNameA(longName.c_str(), shortName, MAX_PATH), 0u);
  ASSERT_NE(std::string(shortName), longName) << "the system gives the folder no short name";
  struct Case {
    const char* name;
    std::string given;
    std::string installed;  // empty: refused
  };
  const Case cases[] = {
      {"a trailing dot", FBase + "\\Apps.\\Pelmora", ""},
      {"trailing dots and blanks", FBase + "\\Apps\\Pelmora. . .", ""},
      {"a trailing blank", FBase + "\\Apps \\Pelmora", ""},
      {"a detour above the drive's root", FBase.substr(0, 3) + "..\\" + FBase.substr(3) + "\\Apps", ""},
      {"a detour", FBase + "\\Program Files\\..\\Apps\\.\\Pelmora", FBase + "\\Apps\\Pelmora\\"},
      {"a short name", std::string(shortName) + "\\Pelmora", longName + "\\Pelmora\\"},
  };
  for (const Case& c : cases) {
    const SilentRun run = Run("/quiet \"/dir=" + c.given + "\"");
    if (c.installed.empty()) {
      EXPECT_EQ(run.ExitCode, 3) << c.name;
      ExpectNothingInstalled();
      EXPECT_FALSE(fs::exists(FBase + "\\Apps")) << c.name << ": a folder was made";
      continue;
    }
    EXPECT_EQ(run.ExitCode, 0) << c.name;
    EXPECT_TRUE(fs::exists(c.installed + "Pelmora.Exe")) << c.name;
    EXPECT_EQ(UninstallEntryValue("UninstallString"), "\"" + c.installed + "Uninstall.Exe\"") << c.name;
    EXPECT_NE(ReadFile(c.installed + "UnInstall.dat").find("<E" + c.installed + ">\r\n"), std::string::npos) << c.name;

    StartedProcess uninstaller = StartProgram(c.installed + "Uninstall.Exe", "/quiet");
    EXPECT_EQ(WaitForExit(uninstaller, 120000), 0) << c.name << ": the uninstaller does not remove the installation";
    EndProcess(uninstaller);
    EXPECT_TRUE(WaitUntil([&] { return !fs::exists(c.installed); }, kPatientMs)) << c.name;
    ExpectNothingInstalled();
  }
}

// A folder that "/dir=" asks for and that cannot be made, or that is the Windows folder or lies
// in it, however it is written: the run is refused before anything is written, and nothing is
// installed anywhere else instead.
TEST_F(SilentInstallRoadTest, AFolderThatCannotBeMadeOrLiesInTheWindowsFolderIsRefused) {
  char windows[MAX_PATH] = "";
  GetWindowsDirectoryA(windows, MAX_PATH);
  const std::string system = windows, file = FBase + "\\a file";
  { std::ofstream(file) << "not a folder"; }
  ASSERT_TRUE(planted::PlantLink(FBase + "\\windows link", system));
  struct Case {
    const char* name;
    std::string folder;
    const char* why;  // as the log tells it
  };
  const Case cases[] = {
      {"a name no folder may have", FBase + "\\inst\\a|b", "cannot be made"},
      {"a drive that does not exist", std::string(kNoDrive) + "Pelmora P2P", "cannot be made"},
      {"a path through a file", file + "\\Pelmora P2P", "cannot be made"},
      {"a read-only disk", std::string(kReadOnlyDrive) + "Pelmora P2P", "cannot be made"},
      {"the Windows folder", system, "is the Windows folder or lies in it"},
      {"the system folder", system + "\\system32", "is the Windows folder or lies in it"},
      {"a new folder in the Windows folder", system + "\\Pelmora P2P", "is the Windows folder or lies in it"},
      {"the Windows folder by a detour", FBase + "\\..\\" + system.substr(3) + "\\Pelmora",
       "is the Windows folder or lies in it"},
      {"the Windows folder through a link", FBase + "\\windows link\\Pelmora", "is the Windows folder or lies in it"},
  };
  for (const Case& c : cases) {
    if (c.folder.rfind(kReadOnlyDrive, 0) == 0 && GetDriveTypeA(kReadOnlyDrive) == DRIVE_NO_ROOT_DIR) continue;
    ASSERT_EQ(GetDriveTypeA(kNoDrive), static_cast<UINT>(DRIVE_NO_ROOT_DIR)) << kNoDrive << " is mapped";
    const std::set<std::string> before = OwnLogs();
    const SilentRun run = Run("/quiet \"/dir=" + c.folder + "\"");
    EXPECT_EQ(run.ExitCode, 3) << c.name;
    EXPECT_TRUE(run.Windows.empty()) << c.name << ": a window came up";
    ExpectNothingInstalled();
    EXPECT_FALSE(fs::exists(c.folder + "\\Pelmora.Exe")) << c.name;
    EXPECT_FALSE(fs::exists(FBase + "\\inst")) << c.name << ": the folders made on the way stay";
    EXPECT_FALSE(fs::exists(system + "\\Pelmora P2P")) << c.name;
    EXPECT_FALSE(fs::exists(system + "\\Pelmora.Exe")) << c.name;
    EXPECT_FALSE(fs::exists(system + "\\system32\\Pelmora.Exe")) << c.name;
    std::vector<std::string> logs;
    for (const std::string& log : OwnLogs())
      if (!before.count(log)) logs.push_back(log);
    ASSERT_EQ(logs.size(), 1u) << c.name;
    const std::string log = LogOnceEnded(logs.front(), 3);
    // The folder as it was taken: a detour is resolved first.
    EXPECT_NE(log.find("Installation refused: the installation folder " + CanonicalFolder(c.folder).value_or(c.folder) +
                       " " + c.why),
              std::string::npos)
        << c.name << "\n" << log;
  }
  EXPECT_EQ(ReadFile(file), "not a folder");
  EXPECT_TRUE(planted::RemoveLink(FBase + "\\windows link"));
}

// The folder with its final "\\" and the longest name a run writes there, the removal list's
// temporary name of 36 characters, fit within the system's 260 characters: a folder just that
// long is installed into with everything, one character more is refused before anything is
// written.
TEST_F(SilentInstallRoadTest, TheLongestFolderHoldsEveryFileTheRunWrites) {
  const auto folderOf = [&](std::size_t length) {
    std::string folder = FBase + "\\";
    while (folder.size() + 101 < length) folder += std::string(100, 'a') + "\\";
    return folder + std::string(length - folder.size() - 1, 'b') + "\\";
  };
  for (const std::size_t length : {224, 232, 245}) {
    EXPECT_EQ(Run("/quiet \"/dir=" + folderOf(length) + "\"").ExitCode, 3) << length;
    ExpectNothingInstalled();
  }
  const std::string longest = folderOf(223);
  ASSERT_EQ(longest.size(), 223u);
  const SilentRun run = Run("/quiet \"/dir=" + longest + "\"");
  EXPECT_EQ(run.ExitCode, 0);
  ExpectInstalled(longest, ProposedDownloadDir(), 77, true);
}

TEST_F(SilentInstallRoadTest, AFolderWithAnInstalledClientIsRefusedAndLeftAsItWas) {
  const std::string installDir = FBase + "\\Installed\\";
  fs::create_directories(installDir);
  { std::ofstream(installDir + "pelmora.exe") << "the installed client"; }

  const SilentRun run = Run("/quiet /dir=" + installDir);

  EXPECT_EQ(run.ExitCode, 4);
  EXPECT_EQ(ReadFile(installDir + "pelmora.exe"), "the installed client");
  EXPECT_EQ(UninstallEntryValue("DisplayName"), "<missing>");
  const std::string log = LogOnceEnded(NewLog(), 4);
  EXPECT_NE(log.find("Installation refused: Pelmora P2P is installed in " + installDir + " already"),
            std::string::npos) << log;
}

// "/quiet" where a copy is installed, as a fleet rolls out a version: the copy is upgraded in its
// own folder, entry and list, and the user's data file stays; another folder or an older
// installer is refused with its own exit code, and nothing changes.
struct QuietOverInstalledCase {
  const char* Name;
  const char* InstalledVersion;  // the entry's DisplayVersion; "" for an entry without one
  const char* Dir;               // "/dir=": "" none, "same" the installed folder in other case, else below the base
  long ExitCode;
};

const QuietOverInstalledCase kQuietOverInstalledCases[] = {
    {"OlderCopyUpgradedInPlace", "4.40", "", 0},
    {"CopyWithoutVersionUpgradedInPlace", "", "", 0},
    {"SameVersionNamedByItsFolderInOtherCase", "4.44", "same", 0},
    {"AnotherFolderRefused", "4.40", "Elsewhere", 10},
    {"NewerCopyRefused", "4.45", "", 11},
};

class QuietOverInstalledRoadTest : public SilentInstallRoadTest,
                                   public testing::WithParamInterface<QuietOverInstalledCase> {};

TEST_P(QuietOverInstalledRoadTest, UpgradesTheInstalledCopyInPlaceOrRefusesWithItsCode) {
  const QuietOverInstalledCase& c = GetParam();
  const std::string installDir = FBase + "\\Pelmora P2P\\";
  ASSERT_EQ(Run("/quiet \"/dir=" + installDir + "\"").ExitCode, 0);
  // The copy as an older version left it, with the user's own data file.
  { std::ofstream(installDir + "Pelmora.Exe", std::ios::binary) << "an older client"; }
  { std::ofstream(DataDir() + "Pelmora.Dat", std::ios::binary) << "the user's own data"; }
  if (*c.InstalledVersion)
    RegSetKeyValueA(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayVersion", REG_SZ, c.InstalledVersion,
                    static_cast<DWORD>(std::strlen(c.InstalledVersion) + 1));
  else
    RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayVersion");
  std::vector<std::string> places = ProductPlaces();
  places.push_back(FBase);
  places.push_back(ProposedInstallDir());
  const Snapshot before = TakeSnapshot(places);
  const std::string list = ReadFile(installDir + "UnInstall.dat");
  for (const std::string& log : NewLogs()) DeleteFileA(log.c_str());

  std::string dir;
  if (std::string(c.Dir) == "same")
    dir = " \"/dir=" + LowerCase(installDir) + "\"";
  else if (*c.Dir)
    dir = " \"/dir=" + FBase + "\\" + c.Dir + "\"";
  const SilentRun run = Run("/quiet" + dir);

  EXPECT_EQ(run.ExitCode, c.ExitCode);
  EXPECT_TRUE(run.Windows.empty()) << "a window came up: " << run.Windows.front();
  const std::string log = LogOnceEnded(NewLog(), c.ExitCode);
  if (c.ExitCode != 0) {
    EXPECT_EQ(TakeSnapshot(places), before) << "a refused installer changed something";
    EXPECT_NE(log.find("Installation refused: Pelmora P2P "), std::string::npos) << log;
    return;
  }
  EXPECT_EQ(ReadFile(installDir + "Pelmora.Exe"), ReadFile(BuildFolder() + "programs\\Pelmora.exe"));
  EXPECT_EQ(ReadFile(DataDir() + "Pelmora.Dat"), "the user's own data") << "the user's data file was replaced";
  EXPECT_EQ(ReadFile(installDir + "UnInstall.dat"), list) << "the removal list changed";
  EXPECT_FALSE(fs::exists(ProposedInstallDir())) << "a second installation was made";
  // One folder, one entry, one set of links: the entry names the same folder, with the new version.
  EXPECT_EQ(UninstallEntryValue("InstallLocation"), installDir);
  EXPECT_EQ(UninstallEntryValue("DisplayVersion"), "4.44");
  EXPECT_EQ(UninstallEntryValue("QuietUninstallString"), "\"" + installDir + "Uninstall.Exe\" /quiet");
  std::vector<std::string> links;
  for (const fs::directory_entry& entry : fs::directory_iterator(ShellFolder(CSIDL_PROGRAMS) + "\\Pelmora P2P"))
    links.push_back(entry.path().filename().string());
  std::sort(links.begin(), links.end());
  EXPECT_EQ(links, (std::vector<std::string>{"Pelmora P2P Help.url", "Pelmora P2P On the Web.url",
                                             "Pelmora P2P Uninstall.Lnk", "Pelmora P2P.Lnk"}));
  EXPECT_TRUE(fs::exists(DesktopLink()));
  EXPECT_NE(log.find("Upgrade of the installation in: " + installDir), std::string::npos) << log;
  EXPECT_NE(log.find("Upgrade finished (exit code 0)"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(EachCase, QuietOverInstalledRoadTest, testing::ValuesIn(kQuietOverInstalledCases),
                         [](const testing::TestParamInfo<QuietOverInstalledCase>& info) { return info.param.Name; });

TEST_F(SilentInstallRoadTest, AFullDiskEndsTheRunWithItsCodeAndTheLogNamesTheFailedStep) {
  if (!HaveSmallDrive()) GTEST_SKIP() << "no small disk at Q: (mounting a tmpfs needs root; see tests/driver/small-drive.sh)";
  const std::string installDir = std::string(kSmallDrive) + "Pelmora P2P\\";
  std::vector<std::string> places = ProductPlaces();
  places.push_back(kSmallDrive);
  const Snapshot before = TakeSnapshot(places);

  const SilentRun run = Run("/quiet \"/dir=" + installDir + "\"");

  EXPECT_EQ(run.ExitCode, 7);
  EXPECT_TRUE(run.Windows.empty()) << "a window came up: " << run.Windows.front();
  EXPECT_EQ(TakeSnapshot(places), before) << "the folders the run made are left";
  const std::string log = LogOnceEnded(NewLog(), 7);
  EXPECT_NE(log.find("Step \"Installation folder\" done in "), std::string::npos) << log;
  EXPECT_NE(log.find("Step \"Client program\" failed in "), std::string::npos) << log;
  EXPECT_NE(log.find(" ms: I/O error 112\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Installation failed: I/O error 112 (exit code 7)\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Step \"Uninstaller\""), std::string::npos) << "the run ends at its failure\n" << log;
  EXPECT_NE(log.find("Step \"Undo\" done in "), std::string::npos) << log;
}

// An uninstall entry that may not be written (its key lets nobody set a value, under either
// root: an installer that may not write the machine's entry installs for the current user): the
// installation works without it, so it goes on and the log says what was passed over.
TEST_F(SilentInstallRoadTest, AnUninstallEntryThatMayNotBeWrittenIsPassedOver) {
  if (!system_state::DenyWritingKey(HKEY_LOCAL_MACHINE, kUninstallKey) ||
      !system_state::DenyWritingKey(HKEY_CURRENT_USER, kUninstallKey))
    GTEST_SKIP() << "this Wine does not keep a process from writing a key that denies it";
  const std::string installDir = FBase + "\\Pelmora P2P\\";

  const SilentRun run = Run("/quiet \"/dir=" + installDir + "\"");

  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(UninstallEntryValue("DisplayName"), "<missing>");
  EXPECT_EQ(KeyValues(kUninstallKey).size(), 1u) << "a value was written or the key was made anew";
  EXPECT_EQ(KeyValues(kUninstallKey, HKEY_CURRENT_USER).size(), 1u) << "a value was written or the key was made anew";
  for (const char* file : {"Pelmora.Exe", "Uninstall.Exe", "PMInst.Dat", "UnInstall.dat"})
    EXPECT_TRUE(fs::exists(installDir + file)) << file;
  EXPECT_TRUE(fs::exists(ShellFolder(CSIDL_PROGRAMS) + "\\Pelmora P2P\\Pelmora P2P Uninstall.Lnk"))
      << "without the entry, the start menu's uninstaller is the way to remove it";
  const std::string log = LogOnceEnded(NewLog(), 0);
  EXPECT_NE(log.find("Step \"Uninstall entry\" failed in "), std::string::npos) << log;
  EXPECT_NE(log.find(" ms, the installation goes on without it: I/O error 5\r\n"), std::string::npos) << log;
}

// An administrator asking for an installation for the current user alone, beside a machine-wide
// installation elsewhere: the entry goes under HKEY_CURRENT_USER, and the installed uninstaller
// removes that one and leaves the machine's entry, which starts another uninstaller.
TEST_F(SilentInstallRoadTest, CurrentUserInstallsBesideAMachineInstallationAndRemovesOnlyItsOwnEntry) {
  const std::string other = "\"C:\\Program Files\\Pelmora P2P Other\\Uninstall.Exe\"";
  RegSetKeyValueA(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayName", REG_SZ, "Pelmora P2P", 12);
  RegSetKeyValueA(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString", REG_SZ, other.c_str(),
                  static_cast<DWORD>(other.size() + 1));
  const auto machineEntry = KeyValues(kUninstallKey);
  const std::string installDir = FBase + "\\Pelmora P2P\\";

  const SilentRun run = Run("/quiet /currentuser \"/dir=" + installDir + "\"");

  ASSERT_EQ(run.ExitCode, 0);
  EXPECT_EQ(UninstallEntryValue("UninstallString", HKEY_CURRENT_USER), "\"" + installDir + "Uninstall.Exe\"");
  EXPECT_EQ(KeyValues(kUninstallKey), machineEntry);
  EXPECT_TRUE(KeyValues(kRunRecordKey).empty() && KeyValues(kRunRecordKey, HKEY_CURRENT_USER).empty());
  const std::string log = LogOnceEnded(NewLog(), 0);
  EXPECT_NE(log.find("Installation for the current user (uninstall entry under HKEY_CURRENT_USER)\r\n"),
            std::string::npos)
      << log;

  StartedProcess uninstaller = StartProgram(installDir + "Uninstall.Exe", "/quiet");
  EXPECT_EQ(WaitForExit(uninstaller, kPatientMs), 0);
  EndProcess(uninstaller);
  EXPECT_EQ(UninstallEntryValue("DisplayName", HKEY_CURRENT_USER), "<missing>");
  EXPECT_EQ(KeyValues(kUninstallKey), machineEntry) << "the other installation's entry went";
  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(installDir); }, kPatientMs)) << installDir << " stays";
}

// The wizard started with "/log=": a person's installation, logged as the silent one is.
class WizardLogRoadTest : public InstallationRoadTest {
 protected:
  WizardLogRoadTest() : InstallationRoadTest("wizard-log") {}
  std::string Parameters() const override { return "\"/LOG=" + FLogFile + "\""; }

  const std::string FLogFile = FBase + "\\wizard log.txt";
};

TEST_F(WizardLogRoadTest, TheWizardLogsItsInstallationRunWhenAskedTo) {
  const std::string installDir = FBase + "\\Pelmora P2P\\";
  ASSERT_NO_FATAL_FAILURE(WalkToSummary(FBase + "\\Pelmora P2P", FBase + "\\Downloads", 80));
  ASSERT_TRUE(FDriver.Click("&Install Now"));
  ASSERT_TRUE(Reach("Installation of Pelmora P2P ready", "88-ready", 60000));
  ASSERT_TRUE(FDriver.Click("&Exit"));
  EXPECT_EQ(WaitForExit(FProcess, kPatientMs), 0);

  std::string log;
  WaitUntil([&] { return (log = ReadFile(FLogFile)).find("Wizard ended (exit code 0)") != std::string::npos; },
            kPatientMs);
  EXPECT_NE(log.find("started (wizard)\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Installation folder: " + installDir + "\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Download folder: " + FBase + "\\Downloads\\\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Connection kind: 8 (unknown)\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Desktop shortcut: yes\r\n"), std::string::npos) << log;
  for (const char* step : kSteps)
    EXPECT_NE(log.find(std::string("Step \"") + step + "\" done in "), std::string::npos) << step << "\n" << log;
}

}  // namespace
