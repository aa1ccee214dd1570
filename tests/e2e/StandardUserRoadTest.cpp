// The installation by a user without machine-wide rights, in a prefix of its own where the
// machine's places cannot be written: its program-files folder is read-only (the fixture
// pelmora_standard_user mounts it so) and the product's uninstall key under HKEY_LOCAL_MACHINE
// denies writing (each test denies it). The wizard, clicked through as a person does, and the
// silent installation both install for the current user: the user's own program folder, the
// uninstall entry under HKEY_CURRENT_USER, which the system's software list lists, and nothing new
// under HKEY_LOCAL_MACHINE. The client starts, and an uninstall from the software list leaves
// nothing. "/allusers" is refused there.

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/common/SystemState.h"
#include "tests/driver/ClientWindow.h"
#include "tests/e2e/RoadTest.h"

namespace {

namespace fs = std::filesystem;
using namespace road;
using namespace system_state;

constexpr char kSoftwareList[] = "C:\\windows\\system32\\uninstaller.exe";

// The current user's own program folder's product folder, where the system keeps it by default.
std::string UserInstallDir() { return ShellFolder(CSIDL_LOCAL_APPDATA) + "\\Programs\\Pelmora P2P\\"; }
std::string DataDir() { return ShellFolder(CSIDL_LOCAL_APPDATA) + "\\Pelmora P2P\\"; }
std::string StartMenuDir() { return ShellFolder(CSIDL_PROGRAMS) + "\\Pelmora P2P"; }
std::string DesktopLink() { return ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\Pelmora P2P.Lnk"; }
std::string MachineInstallDir() { return ShellFolder(CSIDL_PROGRAM_FILES) + "\\Pelmora P2P"; }

// The names of the subkeys of a key below HKEY_LOCAL_MACHINE.
std::set<std::string> MachineSubkeys(const char* key) {
  std::set<std::string> names;
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return names;
  char name[256];
  for (DWORD index = 0; RegEnumKeyA(handle, index, name, sizeof name) == ERROR_SUCCESS; ++index) names.insert(name);
  RegCloseKey(handle);
  return names;
}

// The text of a visible child window of the wizard that holds part; empty when none does.
std::string VisibleTextContaining(HWND window, const std::string& part) {
  struct Search {
    std::string Part, Found;
  } search{part, ""};
  EnumChildWindows(
      window,
      [](HWND child, LPARAM data) -> BOOL {
        auto& search = *reinterpret_cast<Search*>(data);
        char text[512] = "";
        GetWindowTextA(child, text, sizeof text);
        if (IsWindowVisible(child) && std::string(text).find(search.Part) != std::string::npos) search.Found = text;
        return search.Found.empty();
      },
      reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

// Runs a program to its end and returns what it wrote to its output.
std::string OutputOf(const std::string& commandLine) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  if (!CreatePipe(&read, &write, &inherit, 0)) return "<no pipe>";
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write;
  startup.hStdError = write;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process{};
  std::string line = commandLine;
  const BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
  CloseHandle(write);
  std::string output;
  if (started) {
    // Read while the program runs, and what is left once it has ended: a program it started in
    // turn (the desktop, when the prefix has none at that moment) inherits the pipe and would
    // keep a read that waits for its end open for good.
    const auto readAvailable = [&] {
      DWORD available = 0;
      char buffer[4096];
      DWORD got = 0;
      while (PeekNamedPipe(read, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
             ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0)
        output.append(buffer, got);
    };
    for (ULONGLONG start = GetTickCount64();
         WaitForSingleObject(process.hProcess, 20) == WAIT_TIMEOUT && GetTickCount64() - start < kPatientMs;)
      readAvailable();
    readAvailable();
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(read);
  return started ? output : "<not started>";
}

// What a user without machine-wide rights meets: checked, not assumed, and the places that the
// installation may change, which the tests clean before and after.
class StandardUser {
 public:
  // Empty when the prefix is as the tests need it; else why the tests cannot run.
  std::string Prepare() {
    CleanUp();
    const std::string probe = ShellFolder(CSIDL_PROGRAM_FILES) + "\\pelmora-standard-user-probe";
    if (CreateDirectoryA(probe.c_str(), nullptr)) {
      RemoveDirectoryA(probe.c_str());
      return "the program-files folder of this prefix is writable (the fixture pelmora_standard_user mounts it "
             "read-only, which needs root)";
    }
    if (!DenyWritingKey(HKEY_LOCAL_MACHINE, kUninstallKey))
      return "this Wine does not keep a process from writing a key that denies it";
    FMachineEntries = MachineSubkeys("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
    FMachineSoftware = MachineSubkeys("Software");
    FBefore = TakeSnapshot(Places());
    return "";
  }
  void CleanUp() {
    std::error_code ignored;
    for (const std::string& folder : {UserInstallDir(), DataDir(), StartMenuDir()}) fs::remove_all(folder, ignored);
    DeleteFileA(DesktopLink().c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, kUninstallKey);
    RegDeleteKeyA(HKEY_CURRENT_USER, kRunRecordKey);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
  }

  static std::vector<std::string> Places() {
    return {UserInstallDir(), DataDir(), StartMenuDir(), DesktopLink(), MachineInstallDir()};
  }

  // The installation for the current user as the run leaves it.
  void ExpectInstalledForTheUser() const {
    const std::string dir = UserInstallDir();
    for (const char* file : {"Pelmora.Exe", "Uninstall.Exe", "PMInst.Dat", "UnInstall.dat"})
      EXPECT_TRUE(fs::exists(dir + file)) << dir + file;
    EXPECT_TRUE(fs::exists(DataDir() + "Pelmora.Dat"));
    for (const char* link : {"Pelmora P2P.Lnk", "Pelmora P2P Uninstall.Lnk"})
      EXPECT_TRUE(fs::exists(StartMenuDir() + "\\" + link)) << link;
    EXPECT_FALSE(fs::exists(MachineInstallDir()));
    EXPECT_EQ(UninstallEntryValue("DisplayName", HKEY_CURRENT_USER), "Pelmora P2P");
    EXPECT_EQ(UninstallEntryValue("UninstallString", HKEY_CURRENT_USER), "\"" + dir + "Uninstall.Exe\"");
    EXPECT_TRUE(KeyValues(kRunRecordKey, HKEY_CURRENT_USER).empty()) << "a finished run keeps no record";
    ExpectNothingNewForTheMachine();
    const std::string listed = OutputOf(std::string(kSoftwareList) + " --list");
    EXPECT_NE(listed.find("|||Pelmora P2P"), std::string::npos) << "the software list shows:\n" << listed;
  }

  // The machine's registry as it was: the denied key without values, no new key.
  void ExpectNothingNewForTheMachine() const {
    EXPECT_EQ(KeyValues(kUninstallKey), (std::map<std::string, std::string>{{"<key>", kUninstallKey}}));
    EXPECT_EQ(MachineSubkeys("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"), FMachineEntries);
    EXPECT_EQ(MachineSubkeys("Software"), FMachineSoftware);
  }

  // Starts the client through its start-menu shortcut as a person does, sees its window and
  // closes it again.
  void ExpectTheClientStarts() const {
    StartedProcess start = StartProgram("C:\\windows\\system32\\start.exe",
                                        "\"" + StartMenuDir() + "\\Pelmora P2P.Lnk\"");
    ASSERT_NE(start.Process, nullptr);
    ExpectClientWindowClosed();
    WaitForExit(start, kPatientMs);
    EndProcess(start);
  }

  static void ExpectClientWindowClosed() {
    ClientWindow client;
    ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(client = FindClientWindow(UserInstallDir())); }, kPatientMs))
        << "the client did not start";
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, client.ProcessId);
    PostMessageA(client.Window, WM_CLOSE, 0, 0);
    if (process) {
      EXPECT_EQ(WaitForSingleObject(process, kPatientMs), WAIT_OBJECT_0) << "the client did not end";
      CloseHandle(process);
    }
  }

  // The uninstall from the system's software list, its question answered yes and its last
  // message read: nothing is left of the installation, and the machine's registry is as before.
  void ExpectTheSoftwareListRemovesIt() const {
    StartedProcess list = StartProgram(kSoftwareList, "--remove \"Pelmora P2P\"");
    ASSERT_NE(list.Process, nullptr);
    DWORD uninstaller = 0;
    ASSERT_TRUE(WaitUntil([&] { return (uninstaller = ChildOf(list.Id, "Uninstall.Exe")) != 0; }, kPatientMs))
        << "the software list did not start the uninstaller";
    const ShownMessageBox question = WaitForMessageBox(uninstaller, kPatientMs);
    ASSERT_TRUE(question) << "the uninstaller asked nothing";
    EXPECT_EQ(question.Text, "Do you want to remove Pelmora P2P and all of its components?");
    ASSERT_TRUE(AnswerMessageBox(question, IDYES, kPatientMs));
    const std::string last = ReadAndAnswerMessageBox(uninstaller, kPatientMs);
    EXPECT_EQ(last.find("except"), std::string::npos) << last;
    EXPECT_EQ(WaitForExit(list, kPatientMs), 0);
    StartedProcess ended = list;
    EndProcess(ended);
    // The uninstaller's own file and folder go after its end; a snapshot reads every file, and is
    // taken once they are gone, so as not to hold them open while they are being removed.
    WaitUntil([&] { return !fs::exists(UserInstallDir()); }, kPatientMs);
    const Snapshot after = TakeSnapshot(Places());
    EXPECT_TRUE(after == FBefore) << "left behind:" << after << "\nbefore:" << FBefore;
    ExpectNothingNewForTheMachine();
    const std::string listed = OutputOf(std::string(kSoftwareList) + " --list");
    EXPECT_EQ(listed.find("|||Pelmora P2P"), std::string::npos) << "the software list shows:\n" << listed;
  }

 private:
  std::set<std::string> FMachineEntries, FMachineSoftware;
  Snapshot FBefore;
};

// The wizard, clicked through by a person without machine-wide rights.
class StandardUserWizardRoadTest : public RoadTest {
 protected:
  void SetUp() override {
    const std::string missing = FUser.Prepare();
    if (!missing.empty()) GTEST_SKIP() << missing;
    RoadTest::SetUp();
  }
  void TearDown() override {
    RoadTest::TearDown();
    FUser.CleanUp();
  }

  std::string EditText() {
    HWND edit = nullptr;
    WaitUntil([&] { return (edit = VisibleChildOfClass(FDriver.Window(), "Edit")) != nullptr; }, kPatientMs);
    char text[MAX_PATH] = "";
    if (edit) SendMessageTimeoutA(edit, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, nullptr);
    return text;
  }

  StandardUser FUser;
};

TEST_F(StandardUserWizardRoadTest, InstallsForTheUserAndTheSoftwareListRemovesIt) {
  ASSERT_TRUE(Reach("Welcome", "s01-welcome"));
  ASSERT_TRUE(FDriver.Click("&Next"));
  ASSERT_TRUE(Reach("License agreement and disclaimer", "s02-licence"));
  AgreeToTheLicence();
  ASSERT_TRUE(FDriver.Click("&Next"));
  ASSERT_TRUE(Reach("Install or upgrade?", "s03-install-or-upgrade"));
  ASSERT_TRUE(FDriver.Click("&Next"));
  ASSERT_TRUE(Reach("Choose installation folder", "s04-installation-folder"));
  const std::string proposed = UserInstallDir().substr(0, UserInstallDir().size() - 1);
  EXPECT_TRUE(WaitUntil([&] { return EditText() == proposed; }, kPatientMs)) << "proposed: " << EditText();

  // The machine's folder, typed: refused on the page, which stays.
  Type(MachineInstallDir());
  ASSERT_TRUE(FDriver.Click("&Next"));
  const std::string refusal = AnswerMessage();
  EXPECT_EQ(refusal.rfind("Invalid folder.\rThe folder " + MachineInstallDir() + "\\ cannot be made:\r", 0), 0u)
      << refusal;
  EXPECT_EQ(FDriver.Header(), "Choose installation folder");

  Type(proposed);
  ASSERT_TRUE(FDriver.Click("&Next"));
  ASSERT_TRUE(Reach("Choose download folder", "s05-download-folder"));
  ASSERT_TRUE(FDriver.Click("&Next"));
  ASSERT_TRUE(Reach("Select your internet-connection", "s06-connection"));
  ASSERT_TRUE(FDriver.Click("&Next"));
  ASSERT_TRUE(Reach("Ready to install", "s07-summary"));
  EXPECT_NE(WaitForChildCaptioned("Installation folder = " + UserInstallDir()), nullptr)
      << "the summary shows another folder";
  ASSERT_TRUE(FDriver.Click("&Install Now"));
  ASSERT_TRUE(Reach("Installation of Pelmora P2P ready", "s08-ready", 60000));

  FUser.ExpectInstalledForTheUser();
  EXPECT_EQ(VisibleTextContaining(FDriver.Window(), "could not be made"), "") << "the finish page names a fallback";
  ASSERT_TRUE(FDriver.Click("&Start Pelmora P2P"));
  StandardUser::ExpectClientWindowClosed();
  EXPECT_EQ(WaitForExit(FProcess, kPatientMs), 0);
  FUser.ExpectTheSoftwareListRemovesIt();
}

// A folder that the page could make and the run cannot (a file took its parent's name
// meanwhile): the run falls back to the first folder it can make, which the user may write, and
// the finish page says where it installed and why.
TEST_F(StandardUserWizardRoadTest, TheFinishPageNamesTheFolderTakenInTheChosenOnesStead) {
  const std::string base = "C:\\pelmora-standard-user-" + std::to_string(GetCurrentProcessId());
  const std::string chosen = base + "\\Pelmora P2P\\";
  ASSERT_NO_FATAL_FAILURE(WalkToSummary(base + "\\Pelmora P2P", "C:\\Downloads", 20));
  const HANDLE file = CreateFileA(base.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  ASSERT_TRUE(FDriver.Click("&Install Now"));
  const bool ready = Reach("Installation of Pelmora P2P ready", "s28-ready-elsewhere", 60000);
  DeleteFileA(base.c_str());
  ASSERT_TRUE(ready);

  const HWND named = WaitForChildCaptioned("Pelmora P2P was installed in " + DataDir() + ", because " + chosen +
                                           " could not be made.");
  ASSERT_NE(named, nullptr) << "the finish page does not name the folder taken";
  EXPECT_TRUE(IsWindowVisible(named));
  EXPECT_TRUE(fs::exists(DataDir() + "Pelmora.Exe"));
  EXPECT_EQ(UninstallEntryValue("UninstallString", HKEY_CURRENT_USER), "\"" + DataDir() + "Uninstall.Exe\"");
  FUser.ExpectNothingNewForTheMachine();
}

// The silent installation of such a user.
class StandardUserSilentRoadTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = FUser.Prepare();
    if (!missing.empty()) GTEST_SKIP() << missing;
    DeleteFileA(FLog.c_str());
  }
  void TearDown() override {
    FUser.CleanUp();
    DeleteFileA(FLog.c_str());
  }

  long Install(const std::string& parameters) {
    StartedProcess installer = StartProgram(BuildFolder() + "Install_Pelmora.exe", parameters + " \"/log=" + FLog + "\"");
    const long exitCode = WaitForExit(installer, 120000);
    EndProcess(installer);
    return exitCode;
  }

  StandardUser FUser;
  const std::string FLog = ShellFolder(CSIDL_PERSONAL) + "\\pelmora-standard-user.log";
};

TEST_F(StandardUserSilentRoadTest, QuietInstallsForTheUserAndTheSoftwareListRemovesIt) {
  ASSERT_EQ(Install("/quiet"), 0) << ReadFile(FLog);
  const std::string log = ReadFile(FLog);
  EXPECT_NE(log.find("Installation for the current user (uninstall entry under HKEY_CURRENT_USER)\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Installation folder: " + UserInstallDir() + "\r\n"), std::string::npos) << log;
  FUser.ExpectInstalledForTheUser();
  FUser.ExpectTheClientStarts();
  FUser.ExpectTheSoftwareListRemovesIt();
}

// The client's own update of such an installation: the upgrade stays in the user's places and
// records its run under the user's root, and the installation stays removable from the list.
TEST_F(StandardUserSilentRoadTest, TheUnattendedUpgradeKeepsTheInstallationTheUsers) {
  ASSERT_EQ(Install("/quiet"), 0) << ReadFile(FLog);
  const auto entry = KeyValues(kUninstallKey, HKEY_CURRENT_USER);
  const std::string program = UserInstallDir() + "Pelmora.Exe";
  const std::string built = ReadFile(program);
  // An earlier client in its place, which the upgrade replaces.
  { std::ofstream(program, std::ios::binary | std::ios::trunc) << "an earlier client"; }

  StartedProcess upgrade = StartProgram(BuildFolder() + "Install_Pelmora.exe", "/autoupdate \"" + UserInstallDir() + "\"");
  ASSERT_NE(upgrade.Process, nullptr);
  EXPECT_EQ(WaitForExit(upgrade, 120000), 0);
  EndProcess(upgrade);
  StandardUser::ExpectClientWindowClosed();
  EXPECT_TRUE(ReadFile(program) == built) << "the client was not replaced";
  EXPECT_EQ(KeyValues(kUninstallKey, HKEY_CURRENT_USER), entry);
  EXPECT_TRUE(KeyValues(kRunRecordKey, HKEY_CURRENT_USER).empty()) << "a finished run keeps no record";
  FUser.ExpectNothingNewForTheMachine();
  FUser.ExpectTheSoftwareListRemovesIt();
}

TEST_F(StandardUserSilentRoadTest, AllUsersIsRefusedAsABadSwitchAndChangesNothing) {
  EXPECT_EQ(Install("/quiet /allusers"), 2);
  const std::string log = ReadFile(FLog);
  EXPECT_NE(log.find("Installation refused: \"/allusers\": the machine's program folder or its uninstall entries may "
                     "not be written"),
            std::string::npos)
      << log;
  EXPECT_FALSE(fs::exists(UserInstallDir()));
  EXPECT_EQ(UninstallEntryValue("DisplayName", HKEY_CURRENT_USER), "<missing>");
  FUser.ExpectNothingNewForTheMachine();
}

}  // namespace
