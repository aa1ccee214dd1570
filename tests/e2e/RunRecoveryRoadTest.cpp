// Installations and upgrades that do not end well, from outside: a second installer started
// beside a first one, an installer killed in the middle of its run and then started again, and
// unattended upgrades that fail (a client that runs all the while, damaged programs, a folder
// where the client belongs). Whatever happens, the computer is afterwards as it was before, or
// the run is complete; and an uninstall afterwards leaves nothing.
#include <windows.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/GB_PelmoraP2P_exe.h"
#include "engine/GB_Uninstall_exe.h"
#include "core/FolderName.h"
#include "tests/common/DamagedInstaller.h"
#include "tests/common/PlantedLinks.h"
#include "tests/common/SystemState.h"
#include "tests/driver/ClientWindow.h"
#include "tests/e2e/PatchedInstaller.h"
#include "tests/e2e/RoadTest.h"
#include "tests/e2e/UnattendedLog.h"

namespace {

using namespace road;
using namespace system_state;
namespace fs = std::filesystem;

constexpr long kExitInstallerBusy = 8;
constexpr long kExitDamagedInstaller = 9;
constexpr long kExitInstalledElsewhere = 10;
constexpr long kExitNotAnInstallation = 13;
constexpr long kUninstallerInstallerBusy = 6;

// Kills the process as a power cut or the task manager would, and waits until it has gone.
void Kill(StartedProcess& process) {
  TerminateProcess(process.Process, 1);
  WaitForSingleObject(process.Process, 10000);
  EndProcess(process);
}

// The files of a folder whose names match a mask such as "~Pelmora.Exe.*".
std::vector<std::string> FilesMatching(const std::string& folder, const std::string& mask) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA((folder + mask).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do names.push_back(found.cFileName);
  while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

// The step the record of a run in progress names; empty while none is recorded.
std::string RecordedStep() {
  const auto values = KeyValues(kRunRecordKey);
  const auto run = values.find(std::string(kRunRecordKey) + "\\Run");
  if (run == values.end()) return "";
  const std::size_t at = run->second.find("\r\n<S");
  return at == std::string::npos ? "" : run->second.substr(at + 4, run->second.find('>', at) - at - 4);
}

class RecoveryRoadTest : public testing::Test {
 protected:
  void SetUp() override {
    CleanUp();
    fs::create_directories(FBase);
  }
  void TearDown() override {
    for (StartedProcess* process : {&FFirst, &FSecond}) EndProcess(*process);
    DWORD id = 0;
    for (int i = 0; i < 20 && (id = FindClientWindow(FBase + "\\").ProcessId) != 0; ++i) {
      const HANDLE client = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
      if (client) {
        TerminateProcess(client, 0);
        WaitForSingleObject(client, 5000);
        CloseHandle(client);
      }
    }
    CleanUp();
  }
  void CleanUp() { RemoveProductPlaces({FBase}); }

  std::vector<std::string> Places() const {
    std::vector<std::string> places = ProductPlaces();
    places.push_back(FBase);
    return places;
  }

  long InstallSilently(const std::string& installDir, const std::string& more = "") {
    return RunToEnd(Installer(), "/quiet \"/dir=" + installDir + "\" \"/downloaddir=" + FBase +
                                     "\\Downloads\" \"/log=" + FBase + "\\install.log\"" + more);
  }

  // Starts the installer as a person would, and leaves it at once: all that happens is what
  // every start does before the welcome page.
  void StartAndLeaveTheInstaller() {
    StartedProcess wizard = StartProgram(Installer(), "");
    ASSERT_NE(wizard.Process, nullptr);
    UiDriver driver(wizard.Id);
    ASSERT_TRUE(driver.WaitForWindow(kPatientMs)) << "no wizard; a message box says: " << FindMessageBox(wizard.Id).Text;
    ASSERT_TRUE(driver.WaitForPage("Welcome", kPatientMs)) << driver.Header();
    ASSERT_TRUE(driver.Click("&Exit"));
    EXPECT_EQ(WaitForExit(wizard, kPatientMs), 0);
    EndProcess(wizard);
  }

  // Removes the installation with its uninstaller, quietly, and waits until its own file is gone.
  void Uninstall(const std::string& installDir, const std::string& more = "") {
    ASSERT_EQ(RunToEnd(installDir + "Uninstall.Exe", "/quiet" + more), 0);
    EXPECT_TRUE(WaitUntil([&] { return !fs::exists(installDir); }, kPatientMs)) << installDir << " stays";
  }

  const std::string FBase = "C:\\pelmora-recovery-" + std::to_string(GetCurrentProcessId());
  StartedProcess FFirst, FSecond;
};

// ---- One installer at a time -------------------------------------------------------------

TEST_F(RecoveryRoadTest, ASecondInstallerOfAnyKindSaysSoAndChangesNothing) {
  FFirst = StartProgram(Installer(), "");
  UiDriver first(FFirst.Id);
  ASSERT_TRUE(first.WaitForWindow(kPatientMs));
  ASSERT_TRUE(first.WaitForPage("Welcome", kPatientMs));
  const Snapshot before = TakeSnapshot(Places());

  // Silent: its own exit code, no window, no log.
  const std::string log = FBase + "\\second.log";
  EXPECT_EQ(RunToEnd(Installer(), "/quiet \"/dir=" + FBase + "\\Second\" \"/log=" + log + "\""), kExitInstallerBusy);
  EXPECT_FALSE(fs::exists(log));

  // Interactive: a message box, then the same exit code. (The unattended upgrade waits for its
  // turn: UnattendedRoadTest.)
  FSecond = StartProgram(Installer(), "");
  EXPECT_EQ(ReadAndAnswerMessageBox(FSecond.Id, kPatientMs),
            "Pelmora P2P is being installed, upgraded or removed by another program.\r"
            "Start this program again when that has ended; nothing was changed.");
  EXPECT_EQ(WaitForExit(FSecond, kPatientMs), kExitInstallerBusy);
  EndProcess(FSecond);
  EXPECT_EQ(TakeSnapshot(Places()), before);
  EXPECT_EQ(first.Header(), "Welcome") << "the first installer was disturbed";

  // Once the first has ended, the next one installs.
  ASSERT_TRUE(first.Click("&Exit"));
  EXPECT_EQ(WaitForExit(FFirst, kPatientMs), 0);
  EXPECT_EQ(InstallSilently(FBase + "\\Pelmora P2P"), 0);
}

// ---- A damaged download -----------------------------------------------------------------

// One byte of either program changed, as a broken download leaves it: the installer says so at
// start, in a message box or, quiet, in its exit code, and writes nothing at all: no folder, no
// log, no record, no entry.
TEST_F(RecoveryRoadTest, ADamagedInstallerIsRefusedAtStartBeforeAnythingIsWritten) {
  const struct {
    const char* Program;
    TPayload (*Payload)();
  } programs[] = {{"client", GB_PelmoraP2P_exe::Payload}, {"uninstaller", GB_Uninstall_exe::Payload}};
  const std::string scratch = FBase + "\\Download\\";
  fs::create_directories(scratch);
  const std::string installDir = FBase + "\\Pelmora P2P\\";
  const std::string log = FBase + "\\install.log";
  // The silent installation's own logs, which it writes into the temporary folder.
  const auto silentLogs = [] {
    return FilesMatching(WithBackslash(fs::temp_directory_path().string()), "Install_Pelmora-*.log");
  };
  for (const auto& program : programs) {
    SCOPED_TRACE(program.Program);
    const std::string installer = InstallerWithDamaged(scratch, program.Payload(), damaged_installer::TSum::AsBuilt);
    ASSERT_FALSE(installer.empty()) << "the stored stream is not in the installer once";
    const std::vector<std::string> places = Places();
    const Snapshot before = TakeSnapshot(places);
    const std::vector<std::string> logsBefore = silentLogs();

    // Quiet, with and without a log of its own: the exit code alone says it.
    EXPECT_EQ(RunToEnd(installer, "/quiet \"/dir=" + installDir + "\" \"/log=" + log + "\""), kExitDamagedInstaller);
    EXPECT_EQ(RunToEnd(installer, "/quiet"), kExitDamagedInstaller);
    // The wizard and the unattended upgrade: a message box before the first page.
    for (const std::string& parameters : {std::string(), "/autoupdate " + installDir}) {
      SCOPED_TRACE(parameters.empty() ? "wizard" : parameters);
      FSecond = StartProgram(installer, parameters);
      EXPECT_EQ(ReadAndAnswerMessageBox(FSecond.Id, kPatientMs), "The installer is damaged. Download it again.");
      EXPECT_EQ(WaitForExit(FSecond, kPatientMs), kExitDamagedInstaller);
      EndProcess(FSecond);
    }
    EXPECT_EQ(TakeSnapshot(places), before) << "the damaged installer wrote something";
    EXPECT_FALSE(fs::exists(log));
    EXPECT_EQ(silentLogs(), logsBefore);
  }
  // The same installer whole installs.
  EXPECT_EQ(InstallSilently(installDir), 0);
}

TEST_F(RecoveryRoadTest, TheUninstallerWaitsItsTurnToo) {
  ASSERT_EQ(InstallSilently(FBase + "\\Pelmora P2P"), 0);
  FFirst = StartProgram(Installer(), "");
  UiDriver first(FFirst.Id);
  ASSERT_TRUE(first.WaitForWindow(kPatientMs));
  const Snapshot before = TakeSnapshot(Places());
  EXPECT_EQ(RunToEnd(FBase + "\\Pelmora P2P\\Uninstall.Exe", "/quiet"), kUninstallerInstallerBusy);
  EXPECT_EQ(TakeSnapshot(Places()), before);
}

// Objects of the lock's names that a program which is no installer of the product made first
// and keeps: an event, and a mutex it holds for good. Closed when the case ends.
class SquattedLock {
 public:
  SquattedLock(const char* eventName, const char* mutexName)
      : FEvent(CreateEventA(nullptr, TRUE, FALSE, eventName)), FMutex(CreateMutexA(nullptr, TRUE, mutexName)) {}
  ~SquattedLock() {
    if (FMutex) {
      ReleaseMutex(FMutex);
      CloseHandle(FMutex);
    }
    if (FEvent) CloseHandle(FEvent);
  }
  SquattedLock(const SquattedLock&) = delete;
  SquattedLock& operator=(const SquattedLock&) = delete;
  bool Made() const { return FEvent && FMutex; }

 private:
  HANDLE FEvent, FMutex;
};

// The installers and uninstallers of the product that run in the prefix, by program and process
// id; empty once those of earlier roads (an uninstaller's self-removal, say) have ended, which
// they are given a while to do.
std::string ProductProgramsStillRunning() {
  const auto running = [] {
    std::string programs;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
      if (lstrcmpiA(entry.szExeFile, "Install_Pelmora.exe") == 0 || lstrcmpiA(entry.szExeFile, "Uninstall.exe") == 0)
        programs += std::string(" ") + entry.szExeFile + " (process " + std::to_string(entry.th32ProcessID) + ")";
    CloseHandle(snapshot);
    return programs;
  };
  std::string programs;
  WaitUntil([&] { return (programs = running()).empty(); }, kPatientMs);
  return programs;
}

// This test's own process squats the lock's names. Every installer and the uninstaller passes
// them over, names them in its log and runs; a second installer still finds the first.
TEST_F(RecoveryRoadTest, NamesOfTheLockThatAnotherProgramKeepsArePassedOver) {
  const struct {
    const char* EventName;
    const char* MutexName;
  } squats[] = {{"Global\\PelmoraP2PSetup", "Local\\PelmoraP2PSetup"},
                {"Local\\PelmoraP2PSetup", "Global\\PelmoraP2PSetup"}};
  for (const auto& squat : squats) {
    SCOPED_TRACE(std::string("event ") + squat.EventName + ", mutex " + squat.MutexName);
    CleanUp();
    fs::create_directories(FBase);
    // A squatted name counts as the lock while a program of the product runs: none may.
    const std::string running = ProductProgramsStillRunning();
    ASSERT_EQ(running, "") << "programs of the product run beside this road";
    const SquattedLock squatted(squat.EventName, squat.MutexName);
    ASSERT_TRUE(squatted.Made());

    FFirst = StartProgram(Installer(), "");
    UiDriver first(FFirst.Id);
    ASSERT_TRUE(first.WaitForWindow(kPatientMs)) << "no wizard; a message box says: " << FindMessageBox(FFirst.Id).Text;
    ASSERT_TRUE(first.WaitForPage("Welcome", kPatientMs));
    EXPECT_EQ(RunToEnd(Installer(), "/quiet \"/dir=" + FBase + "\\Second\""), kExitInstallerBusy)
        << "the second installer ran beside the first";
    ASSERT_TRUE(first.Click("&Exit"));
    EXPECT_EQ(WaitForExit(FFirst, kPatientMs), 0);
    EndProcess(FFirst);

    const std::string installDir = FBase + "\\Pelmora P2P\\";
    ASSERT_EQ(InstallSilently(installDir), 0);
    const std::string log = ReadFile(FBase + "\\install.log");
    EXPECT_NE(log.find(std::string("Installer lock passed over: ") + squat.EventName +
                       ": an object of another kind has its name"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(std::string("Installer lock passed over: ") + squat.MutexName +
                       ": a program that is not an installer or uninstaller of Pelmora P2P holds it"),
              std::string::npos)
        << log;
    Uninstall(installDir);
  }
}

// Two programs started together: both are made first and held, then let go at once, so that
// neither has run before the other exists. Their exit codes.
std::vector<long> RunTogether(const std::string& program, const std::vector<std::string>& parameters) {
  std::vector<PROCESS_INFORMATION> processes;
  for (const std::string& parameter : parameters) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string commandLine = "\"" + program + "\" " + parameter;
    if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                       &startup, &process))
      processes.push_back(process);
  }
  for (const PROCESS_INFORMATION& process : processes) ResumeThread(process.hThread);
  std::vector<long> codes;
  for (const PROCESS_INFORMATION& process : processes) {
    DWORD code = 0;
    const bool ended = WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(process.hProcess, 1);
    GetExitCodeProcess(process.hProcess, &code);
    codes.push_back(ended ? static_cast<long>(code) : -1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  return codes;
}

// Two silent installations started together, into one folder or into two: one installs, the
// other changes nothing, and the entry and shortcuts name the one that installed. A loaded
// machine may still let the first end before the second looks for the lock; the second then
// meets an installation (an upgrade in place, or one elsewhere that it refuses), and the pair is
// started again, a few times at most.
TEST_F(RecoveryRoadTest, TwoSilentInstallationsAtOnceInstallOnce) {
  for (bool sameFolder : {true, false}) {
    SCOPED_TRACE(sameFolder ? "one folder" : "two folders");
    const std::string folders[] = {FBase + "\\A\\", FBase + (sameFolder ? "\\A\\" : "\\B\\")};
    std::vector<long> codes;
    for (int pair = 1; pair <= 3; ++pair) {
      CleanUp();
      fs::create_directories(FBase);
      std::vector<std::string> parameters;
      for (const std::string& folder : folders)
        parameters.push_back("/quiet \"/dir=" + folder + "\" \"/downloaddir=" + FBase + "\\Downloads\"");
      codes = RunTogether(Installer(), parameters);
      ASSERT_EQ(codes.size(), 2u) << "the installers were not both started";
      const bool oneAfterTheOther = std::count(codes.begin(), codes.end(), 0) == (sameFolder ? 2 : 1) &&
                                    (sameFolder || std::count(codes.begin(), codes.end(), kExitInstalledElsewhere) == 1);
      if (!oneAfterTheOther) break;
    }
    ASSERT_TRUE((codes[0] == 0 && codes[1] == kExitInstallerBusy) || (codes[0] == kExitInstallerBusy && codes[1] == 0))
        << codes[0] << " and " << codes[1];
    const std::string winner = folders[codes[0] == 0 ? 0 : 1];
    EXPECT_EQ(UninstallEntryValue("UninstallString"), "\"" + winner + "Uninstall.Exe\"");
    EXPECT_TRUE(fs::exists(winner + "UnInstall.dat"));
    if (!sameFolder) {
      EXPECT_FALSE(fs::exists(folders[codes[0] == 0 ? 1 : 0])) << "the refused one made its folder";
    }
    EXPECT_TRUE(fs::exists(ShellFolder(CSIDL_PROGRAMS) + "\\Pelmora P2P\\Pelmora P2P.Lnk"));
  }
}

// ---- A cut-off run whose undo cannot finish -----------------------------------------------

// A change that stays for a lasting reason: the installation folder was a link from the start,
// and nothing is removed through it; a file of the run is held open by another program.
struct LastingUndoFailure {
  const char* Name;
  bool FolderIsLink;
};

const LastingUndoFailure kLastingUndoFailures[] = {{"AFolderThatIsALink", true}, {"AFileHeldOpen", false}};

void PrintTo(const LastingUndoFailure& failure, std::ostream* out) { *out << failure.Name; }

class StuckUndoRoadTest : public RecoveryRoadTest, public testing::WithParamInterface<LastingUndoFailure> {
 protected:
  void TearDown() override {
    if (FHeld != INVALID_HANDLE_VALUE) CloseHandle(FHeld);
    planted::RemoveLink(FBase + "\\Stuck");
    RecoveryRoadTest::TearDown();
  }

  // The record of an installation cut off after it had written its client program into
  // FBase\Stuck\, whose undo cannot remove that program; returns the program's path.
  std::string PlantStuckRun() {
    const std::string folder = FBase + "\\Stuck\\", program = folder + "Pelmora.Exe";
    if (GetParam().FolderIsLink) {
      const std::string target = FBase + "\\Elsewhere\\";
      fs::create_directories(target);
      std::ofstream(target + "Pelmora.Exe") << "behind the link";
      EXPECT_TRUE(planted::PlantLink(folder, target));
    } else {
      fs::create_directories(folder);
      std::ofstream(program) << "held open";
      FHeld = CreateFileA(program.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
      EXPECT_NE(FHeld, INVALID_HANDLE_VALUE);
    }
    const std::string record = "Pelmora P2P run\r\n<Ainstallation>\r\n<I" + folder + ">\r\n<SClient program>\r\n<N" +
                               program + ">\r\n";
    EXPECT_EQ(RegSetKeyValueA(HKEY_LOCAL_MACHINE, kRunRecordKey, "Run", REG_SZ, record.c_str(),
                              static_cast<DWORD>(record.size() + 1)),
              ERROR_SUCCESS);
    return program;
  }

  HANDLE FHeld = INVALID_HANDLE_VALUE;
};

// Every start before the last attempt says that the run is not undone yet and changes nothing;
// the last attempt gives the record up, names what stayed in the log and installs.
TEST_P(StuckUndoRoadTest, TheSilentInstallationInstallsOnceTheAttemptsAreSpent) {
  const std::string program = PlantStuckRun();
  const std::string installDir = FBase + "\\Pelmora P2P\\";
  const std::string log = FBase + "\\install.log";
  int starts = 0;
  long exitCode = -1;
  while (exitCode != 0 && starts < 10) {
    ++starts;
    fs::remove(log);
    exitCode = InstallSilently(installDir);
    if (exitCode != 0) {
      EXPECT_EQ(exitCode, 1) << "start " << starts;
      EXPECT_FALSE(fs::exists(installDir)) << "start " << starts << " installed beside a run not undone";
    }
  }
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(starts, 3) << "the starts it took";
  const std::string text = ReadFile(log);
  EXPECT_NE(text.find("given up after 3 attempts, these stay as they are: " + program), std::string::npos) << text;
  EXPECT_TRUE(fs::exists(installDir + "Pelmora.Exe"));
  EXPECT_EQ(RecordedStep(), "");
  if (GetParam().FolderIsLink) {
    EXPECT_EQ(ReadFile(FBase + "\\Elsewhere\\Pelmora.Exe"), "behind the link") << "removed through the link";
  }
  // Later starts find nothing left to undo.
  ASSERT_NO_FATAL_FAILURE(StartAndLeaveTheInstaller());
  Uninstall(installDir);
}

// The wizard tells it once, by the start that gives the record up, and then shows its welcome page.
TEST_P(StuckUndoRoadTest, TheWizardTellsWhatStayedOnceAndStarts) {
  const std::string program = PlantStuckRun();
  for (int start = 1; start < 3; ++start) {
    StartedProcess wizard = StartProgram(Installer(), "");
    const std::string text = ReadAndAnswerMessageBox(wizard.Id, kPatientMs);
    EXPECT_NE(text.find("not all of it can be undone yet:\r" + program), std::string::npos) << text;
    EXPECT_EQ(WaitForExit(wizard, kPatientMs), 1);
    EndProcess(wizard);
  }
  StartedProcess wizard = StartProgram(Installer(), "");
  const std::string text = ReadAndAnswerMessageBox(wizard.Id, kPatientMs);
  EXPECT_NE(text.find("not all of it could be undone in 3 attempts. These stay as they are:\r" + program), std::string::npos)
      << text;
  UiDriver driver(wizard.Id);
  ASSERT_TRUE(driver.WaitForWindow(kPatientMs)) << "no wizard; a message box says: " << FindMessageBox(wizard.Id).Text;
  EXPECT_TRUE(driver.WaitForPage("Welcome", kPatientMs)) << driver.Header();
  EXPECT_TRUE(driver.Click("&Exit"));
  EXPECT_EQ(WaitForExit(wizard, kPatientMs), 0);
  EndProcess(wizard);
  EXPECT_EQ(RecordedStep(), "");
  ASSERT_NO_FATAL_FAILURE(StartAndLeaveTheInstaller());
}

INSTANTIATE_TEST_SUITE_P(EachCause, StuckUndoRoadTest, testing::ValuesIn(kLastingUndoFailures),
                         [](const testing::TestParamInfo<LastingUndoFailure>& info) { return std::string(info.param.Name); });

// ---- Killed in the middle, started again --------------------------------------------------

// A point of the installation run at which the installer is killed: when a temporary file of the
// program being written appears, or when the log has the line. A program is written in some
// milliseconds, which a look every 20 ms on a loaded machine can miss: the step's end in the log
// is the latest point at which the test kills then.
struct InstallKillPoint {
  const char* Name;
  const char* LogLine;    // empty: wait for the file only
  const char* Temporary;  // a mask in the installation folder; empty: wait for the line only
};

const InstallKillPoint kInstallKillPoints[] = {
    {"WhileTheClientIsWritten", "Step \"Client program\" done", "~Pelmora.Exe.*.tmp"},
    {"AtTheUninstaller", "Step \"Uninstaller\" started", ""},
    {"AtTheUninstallEntry", "Step \"Uninstall entry\" started", ""},
    {"AtTheShortcuts", "Step \"Shortcuts\" started", ""},
    {"AtTheRemovalList", "Step \"Removal list\" started", ""},
};

void PrintTo(const InstallKillPoint& point, std::ostream* out) { *out << point.Name; }

class KilledInstallationRoadTest : public RecoveryRoadTest, public testing::WithParamInterface<InstallKillPoint> {};

TEST_P(KilledInstallationRoadTest, TheNextStartLeavesTheComputerAsBeforeOrTheInstallationWhole) {
  const InstallKillPoint& point = GetParam();
  const std::string installDir = FBase + "\\Pelmora P2P\\";
  const std::string log = FBase + "\\install.log";
  const Snapshot before = TakeSnapshot(Places());

  FFirst = StartProgram(Installer(), "/quiet \"/dir=" + installDir + "\" \"/downloaddir=" + FBase +
                                         "\\Downloads\" \"/log=" + log + "\"");
  ASSERT_NE(FFirst.Process, nullptr);
  const bool reached = WaitUntil(
      [&] {
        return (*point.Temporary && !FilesMatching(installDir, point.Temporary).empty()) ||
               (*point.LogLine && ReadFile(log).find(point.LogLine) != std::string::npos);
      },
      60000);
  Kill(FFirst);
  ASSERT_TRUE(reached) << "the run never came to the point; its log:\n" << ReadFile(log);
  const bool finished = ReadFile(log).find("Installation finished (exit code 0)") != std::string::npos;
  if (!finished) {
    EXPECT_NE(RecordedStep(), "") << "the killed run left no record";
  }

  ASSERT_NO_FATAL_FAILURE(StartAndLeaveTheInstaller());

  EXPECT_EQ(RecordedStep(), "");
  if (!finished) {
    std::vector<std::string> places = Places();
    Snapshot after = TakeSnapshot(places);
    after.Entries.erase(log);
    EXPECT_EQ(after, before) << "the cut-off run is not undone";
    return;
  }
  // It had ended before it was killed: it is whole, and its uninstaller removes it.
  EXPECT_TRUE(fs::exists(installDir + "UnInstall.dat"));
  Uninstall(installDir);
  Snapshot after = TakeSnapshot(Places());
  after.Entries.erase(log);
  EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(FivePoints, KilledInstallationRoadTest, testing::ValuesIn(kInstallKillPoints),
                         [](const testing::TestParamInfo<InstallKillPoint>& info) { return std::string(info.param.Name); });

// ---- Killed while making its folders, a link planted in their place --------------------------

// A folder that the killed run made, replaced before the next start by a link to a folder of
// someone else's (C:\...\Victim) that holds files of the product's names and of its own: the
// installation folder itself, or a folder above it that the run made too. The link is a symbolic
// link of the host (a link on this platform as a user plants it) or a junction.
struct PlantedFolderLink {
  const char* Name;
  bool Parent;    // the link stands in place of the folder above the installation folder
  bool Junction;  // a junction, not a symbolic link
  bool Uninstaller;  // the uninstaller starts next, not the installer
  bool EmptyVictim = false;  // the folder the link points at is empty
};

const PlantedFolderLink kPlantedFolderLinks[] = {
    {"TheFolderItselfBySymbolicLinkThenTheInstaller", false, false, false},
    {"AParentBySymbolicLinkThenTheInstaller", true, false, false},
    {"TheFolderItselfByJunctionThenTheInstaller", false, true, false},
    {"AParentByJunctionThenTheInstaller", true, true, false},
    {"TheFolderItselfBySymbolicLinkThenTheUninstaller", false, false, true},
    {"AParentBySymbolicLinkThenTheUninstaller", true, false, true},
    {"TheFolderItselfBySymbolicLinkToAnEmptyFolderThenTheInstaller", false, false, false, true},
};

void PrintTo(const PlantedFolderLink& link, std::ostream* out) { *out << link.Name; }

class LinkedCutOffFolderRoadTest : public RecoveryRoadTest, public testing::WithParamInterface<PlantedFolderLink> {
 protected:
  void TearDown() override {
    planted::RemoveLink(FMadeParent);
    planted::RemoveLink(FInstallDir);
    RecoveryRoadTest::TearDown();
  }

  // Every file and folder of the victim's folder, with its bytes' fingerprint.
  Snapshot VictimState() const {
    Snapshot state = TakeSnapshot({FVictim});
    for (auto entry = state.Entries.begin(); entry != state.Entries.end();)
      entry = entry->first.rfind(FVictim, 0) == 0 ? std::next(entry) : state.Entries.erase(entry);
    return state;
  }

  // The installation into a folder whose parent does not exist either, killed once it has made
  // both and writes into them. A run that ends first is taken away and tried again.
  bool KillTheRunOnceItWritesIntoItsFolders() {
    for (int attempt = 0; attempt < 5; ++attempt) {
      FFirst = StartProgram(Installer(), "/quiet \"/dir=" + FInstallDir + "\" \"/downloaddir=" + FBase +
                                             "\\Downloads\" \"/log=" + FBase + "\\killed.log\"");
      const bool reached = WaitUntil(
          [&] {
            return !FilesMatching(FInstallDir, "~*.tmp").empty() ||
                   ReadFile(FBase + "\\killed.log").find("Step \"Client program\" done") != std::string::npos;
          },
          60000);
      Kill(FFirst);
      if (reached && RecordedStep() != "") return true;
      CleanUp();
      fs::create_directories(FBase);
    }
    return false;
  }

  const std::string FMadeParent = FBase + "\\New";
  const std::string FInstallDir = FMadeParent + "\\Pelmora P2P\\";
  const std::string FVictim = FBase + "\\Victim";
};

// Nothing is removed through the link, neither the victim's files nor its folder: the start
// names the link in its log as the reason the change stays, and the link stays too.
TEST_P(LinkedCutOffFolderRoadTest, TheNextStartRemovesNothingThroughTheLink) {
  const PlantedFolderLink& planted = GetParam();
  if (planted.Junction) {
    const std::string probe = FBase + "\\Junction";
    const bool made = planted::PlantJunction(probe, FVictim);
    RemoveDirectoryA(probe.c_str());
    if (!made) GTEST_SKIP() << "this system makes no junctions";
  }
  ASSERT_TRUE(KillTheRunOnceItWritesIntoItsFolders()) << "the run was never cut off in its folders";

  // The victim's folder holds what a path through the link would reach: the product's names at
  // its top and in a folder of the installation folder's name, and files of its own; or nothing,
  // as an empty folder of the run's would.
  fs::create_directories(FVictim);
  if (!planted.EmptyVictim) {
    for (const std::string& folder : {FVictim + "\\", FVictim + "\\Pelmora P2P\\"}) {
      fs::create_directories(folder);
      for (const char* name : {"Pelmora.Exe", "Uninstall.Exe", "~Pelmora.Exe.1.tmp", "~Uninstall.Exe.2.tmp", "notes.txt"})
        std::ofstream(folder + name) << "the victim's own " << name;
    }
  }
  const std::string link = planted.Parent ? FMadeParent : FInstallDir;
  if (planted.Junction) {
    ASSERT_TRUE(planted::PlantJunction(link, FVictim));
  } else {
    ASSERT_TRUE(planted::PlantLink(link, FVictim));
  }
  const Snapshot victim = VictimState();
  ASSERT_EQ(victim.Entries.size(), planted.EmptyVictim ? 1u : 12u) << victim;

  const std::string log = FBase + "\\next.log";
  if (planted.Uninstaller) {
    // An uninstaller of no installation of its own: it finishes the cut-off run off, then finds
    // no removal list beside it.
    const std::string uninstaller = FBase + "\\Elsewhere\\Uninstall.Exe";
    fs::create_directories(FBase + "\\Elsewhere");
    ASSERT_TRUE(CopyFileA((BuildFolder() + "programs\\Uninstall.exe").c_str(), uninstaller.c_str(), FALSE));
    EXPECT_EQ(RunToEnd(uninstaller, "/quiet \"/log=" + log + "\""), 2);
    EXPECT_EQ(VictimState(), victim) << "removed through the link";
  } else {
    // The change stays recorded, and the starts before the last attempt end without installing;
    // it never locks the installer out: the last attempt gives it up and installs.
    long exitCode = -1;
    for (int start = 1; start <= 3 && exitCode != 0; ++start) {
      exitCode = RunToEnd(Installer(), "/quiet \"/dir=" + FBase + "\\Other\" \"/log=" + log + "\"");
      EXPECT_EQ(exitCode, start < 3 ? 1 : 0) << "start " << start;
      EXPECT_EQ(VictimState(), victim) << "removed through the link at start " << start;
    }
  }
  const std::string text = ReadFile(log);
  EXPECT_NE(text.find("not undone, as a link stands at " + planted::WithoutFinalSeparator(link) +
                      "; nothing is removed or put back through it"),
            std::string::npos)
      << text;
  EXPECT_NE(GetFileAttributesA(link.c_str()), INVALID_FILE_ATTRIBUTES) << "the link is gone";
}

INSTANTIATE_TEST_SUITE_P(EachLink, LinkedCutOffFolderRoadTest, testing::ValuesIn(kPlantedFolderLinks),
                         [](const testing::TestParamInfo<PlantedFolderLink>& info) { return std::string(info.param.Name); });

// An installation in a folder of its own, made by the real installer, then made older: the
// client program and the uninstaller get bytes the new ones do not have, and the start menu
// loses a shortcut, so that an upgrade that went through cannot pass for one put back.
class OlderInstallationTest : public RecoveryRoadTest {
 protected:
  void SetUp() override {
    RecoveryRoadTest::SetUp();
    ASSERT_EQ(InstallSilently(FInstallDir), 0);
    std::ofstream(FInstallDir + "Pelmora.Exe", std::ios::binary | std::ios::app) << "an older version";
    std::ofstream(FInstallDir + "Uninstall.Exe", std::ios::binary | std::ios::app) << "an older version";
    DeleteFileA((ShellFolder(CSIDL_PROGRAMS) + "\\Pelmora P2P\\Pelmora P2P Help.url").c_str());
    DeleteFileA((FBase + "\\install.log").c_str());
    FBefore = TakeSnapshot(Places());
  }

  // After the installation is removed, nothing of it is left: as before it was installed.
  void ExpectTheUninstallLeavesNothing(const std::string& more = "") {
    ASSERT_NO_FATAL_FAILURE(Uninstall(FInstallDir, more));
    Snapshot after = TakeSnapshot(Places());
    for (auto entry = after.Entries.begin(); entry != after.Entries.end();)
      entry = entry->first == FBase || entry->first.rfind(FBase + "\\Patched", 0) == 0 ? after.Entries.erase(entry) : std::next(entry);
    EXPECT_EQ(after, Snapshot{}) << "left after the uninstall";
  }

  // Starts the unattended upgrade and kills it as soon as reached says so. A step of some
  // milliseconds can pass between two looks on a loaded machine: an upgrade that ends first is
  // made undone by a fresh older installation, and the road is tried again.
  bool StartUpgradeAndKillWhen(const std::function<bool()>& reached) {
    for (int attempt = 0; attempt < 10; ++attempt) {
      FFirst = StartProgram(Installer(), "/autoupdate " + FInstallDir);
      bool hit = false;
      for (ULONGLONG start = GetTickCount64(); GetTickCount64() - start < 60000; Sleep(1)) {
        if ((hit = reached())) break;
        if (WaitForSingleObject(FFirst.Process, 0) == WAIT_OBJECT_0) break;
      }
      Kill(FFirst);
      if (hit) return true;
      DWORD id = 0;
      for (int i = 0; i < 20 && (id = FindClientWindow(FInstallDir).ProcessId) != 0; ++i) {
        StartedProcess client{OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id), id};
        Kill(client);
      }
      SetUp();
    }
    return false;
  }

  const std::string FInstallDir = FBase + "\\Pelmora P2P\\";
  Snapshot FBefore;
};

// A point of the upgrade at which the installer is killed: when a file of the run appears in the
// installation folder, or when the record names the step. The uninstaller's temporary file lives
// some milliseconds only: when a look misses it, the test kills at the next step.
struct UpgradeKillPoint {
  const char* Name;
  const char* Step;  // the record names this step; empty: wait for the file only
  const char* File;  // a mask in the installation folder; empty: wait for the step only
  bool ClientRuns;   // the earlier client runs meanwhile, and the run waits for its end
};

const UpgradeKillPoint kUpgradeKillPoints[] = {
    {"WhileWaitingForTheClient", "Waiting for the client to end", "", true},
    {"WithTheOldClientKeptAside", "", "~Pelmora.Exe.*.old", false},
    {"WhileTheUninstallerIsWritten", "Shortcuts", "~Uninstall.Exe.*.tmp", false},
    {"WithTheOldUninstallerKeptAside", "", "~Uninstall.Exe.*.old", false},
    {"AtTheShortcuts", "Shortcuts", "", false},
};

void PrintTo(const UpgradeKillPoint& point, std::ostream* out) { *out << point.Name; }

class KilledUpgradeRoadTest : public OlderInstallationTest, public testing::WithParamInterface<UpgradeKillPoint> {};

TEST_P(KilledUpgradeRoadTest, TheNextStartPutsTheEarlierVersionBack) {
  const UpgradeKillPoint& point = GetParam();
  StartedProcess client;
  if (point.ClientRuns) {
    client = StartProgram(FInstallDir + "Pelmora.Exe", "");
    ASSERT_TRUE(WaitUntil([&] { return FindClientWindow(FInstallDir).Window != nullptr; }, kPatientMs));
  }
  const bool reached = StartUpgradeAndKillWhen([&] {
    return (*point.File && !FilesMatching(FInstallDir, point.File).empty()) ||
           (*point.Step && RecordedStep() == point.Step);
  });
  if (client.Process) Kill(client);
  ASSERT_TRUE(reached) << "the upgrade never came to the point";

  ASSERT_NO_FATAL_FAILURE(StartAndLeaveTheInstaller());

  EXPECT_EQ(TakeSnapshot(Places()), FBefore) << "the earlier version is not back as it was";
  ExpectTheUninstallLeavesNothing();
}

INSTANTIATE_TEST_SUITE_P(FivePoints, KilledUpgradeRoadTest, testing::ValuesIn(kUpgradeKillPoints),
                         [](const testing::TestParamInfo<UpgradeKillPoint>& info) { return std::string(info.param.Name); });

// The uninstaller, started next, finishes a cut-off upgrade off before it removes everything.
TEST_F(OlderInstallationTest, TheUninstallerFinishesACutOffUpgradeOffFirst) {
  // By then the new uninstaller is in place, and the earlier one kept aside.
  ASSERT_TRUE(StartUpgradeAndKillWhen([] { return RecordedStep() == "Shortcuts"; }));
  char temp[MAX_PATH] = "";
  GetTempPathA(MAX_PATH, temp);
  const std::string log = std::string(temp) + "pelmora-recovery-uninstall-" + std::to_string(GetCurrentProcessId()) + ".log";
  DeleteFileA(log.c_str());
  ExpectTheUninstallLeavesNothing(" \"/log=" + log + "\"");
  EXPECT_EQ(RecordedStep(), "");
  const std::string text = ReadFile(log);
  EXPECT_NE(text.find("An earlier upgrade was cut off in the step \"Shortcuts\" in " + FInstallDir + ": "),
            std::string::npos)
      << "the uninstaller's log does not tell the undo\n" << text;
  // Each change it undid, as the installer's log names them.
  for (const std::string& undone : {"the earlier " + FInstallDir + "Pelmora.Exe put back",
                                    FInstallDir + "Uninstall.Exe left as it is, as the program that runs"})
    EXPECT_NE(text.find(undone), std::string::npos) << undone << "\n" << text;
  DeleteFileA(log.c_str());
}

// The client of a cut-off upgrade updates itself: the unattended start waits for that client to
// end before it puts the earlier version back (the client holds the program it would put back),
// then upgrades, and the new client runs.
TEST_F(OlderInstallationTest, TheUnattendedStartWaitsForTheClientBeforeItUndoesACutOffUpgrade) {
  // By then the new client is in place, and the earlier one kept aside.
  ASSERT_TRUE(StartUpgradeAndKillWhen([] { return RecordedStep() == "Shortcuts"; }));

  StartedProcess client = StartProgram(FInstallDir + "Pelmora.Exe", "/endafter 5 /selfupdate \"" + Installer() + "\"");
  ASSERT_NE(client.Process, nullptr);
  EXPECT_EQ(WaitForExit(client, kPatientMs), 0) << "the client did not end";
  ClientWindow upgraded;
  EXPECT_TRUE(WaitUntil([&] { return static_cast<bool>(upgraded = FindClientWindow(FInstallDir, client.Id)); }, 60000))
      << "no new client came; the log:\n" << UnattendedLog(FInstallDir);
  EndProcess(client);
  // The installer ends once the new client has shown its window.
  std::string log;
  EXPECT_TRUE(WaitUntil([&] { return (log = UnattendedLog(FInstallDir)).find("Upgrade finished (exit code 0)") != std::string::npos; },
                        kPatientMs))
      << log;
  EXPECT_NE(log.find("A cut-off run is to be undone: waiting for the client to end"), std::string::npos) << log;
  EXPECT_NE(log.find("An earlier upgrade was cut off in the step \"Shortcuts\""), std::string::npos) << log;
  EXPECT_EQ(RecordedStep(), "");
  EXPECT_TRUE(ReadFile(FInstallDir + "Pelmora.Exe") == ReadFile(BuildFolder() + "programs\\Pelmora.exe"))
      << "the client is not the new program";
  if (upgraded) {
    StartedProcess running{OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, upgraded.ProcessId), upgraded.ProcessId};
    Kill(running);
  }
}

// ---- Unattended upgrades that fail --------------------------------------------------------

// Watches the unattended installer until it ends: the headers it showed and whether a retry
// notice ever came up. An error page, which nobody would read, ends the watch too.
struct Watched {
  std::vector<std::string> Headers;
  bool RetryNotice = false;
};

Watched WatchUntilTheEnd(const StartedProcess& installer, DWORD timeoutMs) {
  Watched watched;
  UiDriver driver(installer.Id);
  WaitUntil(
      [&] {
        if (WaitForSingleObject(installer.Process, 0) == WAIT_OBJECT_0) return true;
        if (!driver.Found() && !driver.WaitForWindow(0)) return false;
        const std::string header = driver.Header();
        if (!header.empty() && (watched.Headers.empty() || watched.Headers.back() != header)) watched.Headers.push_back(header);
        EnumChildWindows(
            driver.Window(),
            [](HWND child, LPARAM data) -> BOOL {
              char text[512] = "";
              GetWindowTextA(child, text, sizeof text);
              if (std::string(text).find("(Attempt ") != std::string::npos) *reinterpret_cast<bool*>(data) = true;
              return TRUE;
            },
            reinterpret_cast<LPARAM>(&watched.RetryNotice));
        return header == "Error";
      },
      timeoutMs);
  return watched;
}

struct UpgradeFault {
  const char* Name;
  // Plants the fault; returns the installer to start (empty: this build's).
  std::function<std::string(const std::string& installDir, const std::string& scratch)> Plant;
  const char* Error;  // how the failure's message in the log begins
  bool Retries;       // a retry notice comes up first
};

const UpgradeFault kUpgradeFaults[] = {
    {"DamagedClient",
     [](const std::string&, const std::string& scratch) { return InstallerWithDamaged(scratch, GB_PelmoraP2P_exe::Payload()); },
     "Error", false},
    {"DamagedUninstaller",
     [](const std::string&, const std::string& scratch) { return InstallerWithDamaged(scratch, GB_Uninstall_exe::Payload()); },
     "Error", false},
    {"AClientRunningAllTheWhile", [](const std::string&, const std::string& scratch) { return InstallerWithShortWaits(scratch); },
     "Cannot create file \"", true},
};

void PrintTo(const UpgradeFault& fault, std::ostream* out) { *out << fault.Name; }

class FailedUpgradeRoadTest : public OlderInstallationTest, public testing::WithParamInterface<UpgradeFault> {};

// Nobody reads an error page of the unattended upgrade: it ends with the earlier version in
// place and its client running again, the client that ran all the while, or the earlier one
// started anew by the desktop shell, as the user. The log says why.
TEST_P(FailedUpgradeRoadTest, EndsWithTheEarlierVersionInPlaceAndItsClientRunningAgain) {
  const UpgradeFault& fault = GetParam();
  const std::string scratch = FBase + "\\Patched\\";
  fs::create_directories(scratch);
  std::string installer = fault.Plant(FInstallDir, scratch);
  if (installer.empty()) installer = Installer();
  const Snapshot before = TakeSnapshot(Places());
  StartedProcess client;
  if (fault.Retries) {
    client = StartProgram(FInstallDir + "Pelmora.Exe", "");
    ASSERT_TRUE(WaitUntil([&] { return FindClientWindow(FInstallDir).Window != nullptr; }, kPatientMs));
  }

  FSecond = StartProgram(installer, "/autoupdate " + FInstallDir);
  const Watched watched = WatchUntilTheEnd(FSecond, 120000);

  EXPECT_EQ(WaitForExit(FSecond, 0), 7) << "the installer did not end as a failed run";
  EXPECT_EQ(std::find(watched.Headers.begin(), watched.Headers.end(), "Error"), watched.Headers.end())
      << "an error page came up";
  EXPECT_EQ(watched.RetryNotice, fault.Retries);
  const std::string log = UnattendedLog(FInstallDir);
  EXPECT_NE(log.find("Upgrade failed, the earlier version is in place: " + std::string(fault.Error)), std::string::npos)
      << log;
  if (fault.Retries) {
    EXPECT_EQ(WaitForExit(client, 0), -1) << "the client that ran all the while has gone";
    EXPECT_EQ(FindClientWindow(FInstallDir, client.Id).Window, nullptr) << "a second client was started";
    EXPECT_NE(log.find("Client not started again: it still runs"), std::string::npos) << log;
  } else {
    ClientWindow again;
    EXPECT_TRUE(WaitUntil([&] { return static_cast<bool>(again = FindClientWindow(FInstallDir)); }, kPatientMs))
        << "the earlier client was not started again";
    EXPECT_EQ(ParentProgramOf(again.ProcessId), "explorer.exe");
  }
  EndProcess(client);
  DWORD id = 0;
  for (int i = 0; i < 20 && (id = FindClientWindow(FInstallDir).ProcessId) != 0; ++i) {
    StartedProcess again{OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id), id};
    Kill(again);
  }
  Snapshot after = TakeSnapshot(Places());
  for (auto entry = after.Entries.begin(); entry != after.Entries.end();)
    entry = entry->first.rfind(scratch.substr(0, scratch.size() - 1), 0) == 0 ? after.Entries.erase(entry) : std::next(entry);
  Snapshot expected = before;
  for (auto entry = expected.Entries.begin(); entry != expected.Entries.end();)
    entry = entry->first.rfind(scratch.substr(0, scratch.size() - 1), 0) == 0 ? expected.Entries.erase(entry) : std::next(entry);
  EXPECT_EQ(after, expected) << "the earlier version is not as it was";
}

// A folder where the client program belongs holds no installation: the unattended upgrade is
// not for it; the start ends with its exit code, without a window, and nothing is changed.
TEST_F(OlderInstallationTest, AFolderWhereTheClientBelongsIsNoInstallationToUpgrade) {
  DeleteFileA((FInstallDir + "Pelmora.Exe").c_str());
  fs::create_directories(FInstallDir + "Pelmora.Exe");
  const Snapshot before = TakeSnapshot(Places());

  FSecond = StartProgram(Installer(), "/autoupdate " + FInstallDir);
  EXPECT_EQ(WaitForExit(FSecond, kPatientMs), kExitNotAnInstallation);
  EXPECT_FALSE(UiDriver(FSecond.Id).WaitForWindow(0)) << "a window came up";
  EXPECT_TRUE(fs::is_directory(FInstallDir + "Pelmora.Exe"));
  EXPECT_EQ(TakeSnapshot(Places()), before) << "the unattended upgrade changed the folder";
}

INSTANTIATE_TEST_SUITE_P(EachFault, FailedUpgradeRoadTest, testing::ValuesIn(kUpgradeFaults),
                         [](const testing::TestParamInfo<UpgradeFault>& info) { return std::string(info.param.Name); });

}  // namespace
