// The upgrade roads from outside: a person who upgrades an installation through the wizard, and
// the client that updates itself by starting the installer unattended.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/RemovalList.h"
#include "tests/common/InternetShortcut.h"
#include "tests/common/SystemState.h"
#include "tests/common/UninstallEntryWriter.h"
#include "tests/driver/ClientWindow.h"
#include "tests/driver/UiDriver.h"
#include "tests/driver/XDisplay.h"
#include "tests/e2e/PatchedInstaller.h"
#include "tests/e2e/RoadTest.h"
#include "tests/e2e/UnattendedLog.h"

namespace {

using namespace road;
using namespace system_state;
namespace fs = std::filesystem;

const char kOlderTail[] = "an older version";

std::string BuiltClient() { return ReadFile(BuildFolder() + "programs\\Pelmora.exe"); }

// The installer that this process started; Wine may start helper processes beside it.
DWORD InstallerStartedBy(DWORD parent) {
  DWORD installer = 0;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more && !installer; more = Process32Next(snapshot, &entry))
    if (entry.th32ParentProcessID == parent && lstrcmpiA(entry.szExeFile, "Install_Pelmora.exe") == 0)
      installer = entry.th32ProcessID;
  CloseHandle(snapshot);
  return installer;
}

bool WaitUntilZoomed(HWND window) {
  for (ULONGLONG start = GetTickCount64(); GetTickCount64() - start < 5000; Sleep(20))
    if (IsZoomed(window)) return true;
  return false;
}

// What the display shows of the client's window, held in front of the windows of tests that run
// beside this one: "" once its title bar is drawn and the middle of its read-only report has the
// colour of such a box, else what it shows instead.
std::string NotShownOnTheDisplay(HWND client) {
  SetWindowPos(client, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  std::string shown;
  WaitUntil(
      [&] {
        RECT area;
        GetClientRect(client, &area);
        POINT middle{area.right / 2, area.bottom / 2};
        ClientToScreen(client, &middle);
        const std::vector<COLORREF> pixels = XDisplayPixels({middle.x - 20, middle.y - 20, middle.x + 20, middle.y + 20});
        const auto box = static_cast<std::size_t>(std::count(pixels.begin(), pixels.end(), GetSysColor(COLOR_BTNFACE)));
        // A maximised window's frame reaches beyond the screen: only the bar's part on it counts.
        RECT bar = TitleBarOf(client), screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        IntersectRect(&bar, &bar, &screen);
        const std::vector<COLORREF> barPixels = XDisplayPixels(bar);
        const bool titleBar = !barPixels.empty() &&
                              static_cast<std::size_t>(std::count(barPixels.begin(), barPixels.end(), RGB(0, 0, 0))) * 2 <
                                  barPixels.size();
        if (!pixels.empty() && box * 10 >= pixels.size() * 9 && titleBar) return shown.clear(), true;
        char text[160];
        std::snprintf(text, sizeof text, "title bar %s; middle at %ld,%ld: %zu of %zu pixels the box's colour, first %06lx",
                      titleBar ? "drawn" : "not drawn", middle.x, middle.y, box, pixels.size(),
                      pixels.empty() ? 0ul : static_cast<unsigned long>(pixels.front()));
        shown = text;
        return false;
      },
      kPatientMs);
  return shown;
}

void EndProcessById(DWORD id) {
  HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
  if (!process) return;
  TerminateProcess(process, 0);
  WaitForSingleObject(process, 5000);
  CloseHandle(process);
}

// A shell link to a web address, as earlier installations made their web shortcuts.
bool MakeEarlierWebLink(const std::string& file, const std::string& url) {
  IShellLinkA* link = nullptr;
  IPersistFile* persist = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&link))))
    return false;
  bool saved = false;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
    link->SetPath(url.c_str());
    const std::wstring wide(file.begin(), file.end());
    saved = SUCCEEDED(persist->Save(wide.c_str(), FALSE));
    persist->Release();
  }
  link->Release();
  return saved;
}

class UpgradeRoadTest : public InstallationRoadTest {
 protected:
  UpgradeRoadTest() : InstallationRoadTest("upgrade") {}

  // From the welcome page of a fresh wizard to the choice of the upgrade and its "&Next".
  void ChooseUpgrade(int first) {
    ASSERT_TRUE(Reach("Welcome", std::to_string(first) + "-welcome"));
    ASSERT_TRUE(FDriver.Click("&Next"));
    ASSERT_TRUE(Reach("License agreement and disclaimer", std::to_string(first + 1) + "-licence"));
    AgreeToTheLicence();
    ASSERT_TRUE(FDriver.Click("&Next"));
    ASSERT_TRUE(Reach("Install or upgrade?", std::to_string(first + 2) + "-install-or-upgrade"));
    Tick("&Upgrade an existing installation");
    ASSERT_TRUE(FDriver.Click("&Next"));
  }

};

TEST_F(UpgradeRoadTest, UpgradesTheInstallationThatTheSearchFound) {
  const std::string installDir = FBase + "\\Pelmora P2P\\";
  WalkToSummary(FBase + "\\Pelmora P2P", FBase + "\\Downloads", 50);
  ASSERT_TRUE(FDriver.Click("&Install Now"));
  ASSERT_TRUE(Reach("Installation of Pelmora P2P ready", "58-installed", 60000));
  ASSERT_TRUE(FDriver.Click("&Exit"));
  ASSERT_EQ(WaitForExit(FProcess, 10000), 0);
  EndProcess(FProcess);
  std::ofstream(installDir + "Pelmora.Exe", std::ios::binary | std::ios::app) << kOlderTail;

  FProcess = StartProgram(BuildFolder() + "Install_Pelmora.exe", "");
  FDriver = UiDriver(FProcess.Id);
  ASSERT_TRUE(FDriver.WaitForWindow(10000));
  ChooseUpgrade(61);
  ASSERT_TRUE(Reach("Ready to upgrade", "64-ready-to-upgrade", 120000));

  // Other tests may leave clients on the disks meanwhile: ours is listed, and picked.
  HWND list = VisibleChildOfClass(FDriver.Window(), "ComboBox");
  ASSERT_NE(list, nullptr);
  DWORD_PTR index = 0;
  SendMessageTimeoutA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>(installDir.c_str()), SMTO_ABORTIFHUNG, 2000, &index);
  ASSERT_NE(static_cast<LRESULT>(index), CB_ERR) << installDir << " is not listed";
  SendMessageTimeoutA(list, CB_SETCURSEL, index, 0, SMTO_ABORTIFHUNG, 2000, nullptr);
  ASSERT_TRUE(FDriver.Click("&Upgrade"));
  ASSERT_TRUE(Reach("Upgrade of Pelmora P2P ready", "65-upgraded", 60000));
  EXPECT_TRUE(ReadFile(installDir + "Pelmora.Exe") == BuiltClient()) << "the client is not the new program";
  EXPECT_TRUE(fs::exists(ShellFolder(CSIDL_PROGRAMS) + "\\Pelmora P2P\\Pelmora P2P Help.url"));
  const std::vector<std::string> finishButtons{"&Exit", "&Start Pelmora P2P"};
  EXPECT_EQ(FDriver.WaitForButtonCaptions(finishButtons, kPatientMs), finishButtons);
  ASSERT_TRUE(FDriver.Click("&Start Pelmora P2P"));
  EXPECT_EQ(WaitForExit(FProcess, kPatientMs), 0);

  // The desktop shell starts the new client, as the user, never the installer with its rights.
  ClientWindow client;
  WaitUntil([&] { return static_cast<bool>(client = FindClientWindow(installDir)); }, kPatientMs);
  ASSERT_TRUE(client) << "no client was started from " << installDir;
  EXPECT_EQ(ParentProgramOf(client.ProcessId), "explorer.exe");
}

// An installation on a disk of its own, as a copy of this build's programs, the client older.
class UnattendedRoadTest : public testing::Test {
 protected:
  void SetUp() override {
    RemoveProductPlaces({FBase});
    fs::create_directories(FInstallDir);
    std::ofstream(FInstallDir + "Pelmora.Exe", std::ios::binary) << BuiltClient() << kOlderTail;
    CopyFileA((BuildFolder() + "programs\\Uninstall.exe").c_str(), (FInstallDir + "Uninstall.Exe").c_str(), FALSE);
    std::ofstream(FInstallDir + "UnInstall.dat", std::ios::binary)
        << RemovalListText(RemovalListLines(FDataDir, FInstallDir, FDataDir, true));
    ASSERT_TRUE(WriteUninstallEntry(FInstallDir));
  }
  void TearDown() override {
    // An installer still at work would start a client after the clean-up.
    EndProcess(FInstaller);
    EndProcess(FWizard);
    EndClientsFrom(FBase + "\\");
    RemoveProductPlaces({FBase});
  }

  // The installer that the client started: waited for as long as a loaded machine may take to
  // start both programs, or until the client has ended without starting one.
  void FindInstallerStartedBy(const StartedProcess& client) {
    WaitUntil(
        [&] {
          const bool clientEnded = WaitForSingleObject(client.Process, 0) == WAIT_OBJECT_0;
          FInstaller.Id = InstallerStartedBy(client.Id);
          return FInstaller.Id != 0 || clientEnded;
        },
        kPatientMs);
    ASSERT_NE(FInstaller.Id, 0u) << "the client started no installer (client's exit code "
                                 << WaitForExit(client, 0) << ", -1 while it runs)";
  }

  // Watches the unattended installer until it ends: the headers it showed and its exit code.
  struct Watched {
    std::vector<std::string> Headers;
    long ExitCode;
  };
  Watched Watch(const StartedProcess& installer, DWORD timeoutMs) {
    Watched watched{{}, -1};
    UiDriver driver(installer.Id);
    const ULONGLONG start = GetTickCount64();
    while (GetTickCount64() - start < timeoutMs) {
      if (WaitForSingleObject(installer.Process, 20) == WAIT_OBJECT_0) break;
      if (!driver.Found()) driver.WaitForWindow(0);
      if (!driver.Found()) continue;
      const std::string header = driver.Header();
      if (!header.empty() && (watched.Headers.empty() || watched.Headers.back() != header))
        watched.Headers.push_back(header);
      if (header == "Error") driver.Click("&Exit");
    }
    watched.ExitCode = WaitForExit(installer, 0);
    return watched;
  }

  const std::string FBase = "C:\\pelmora-unattended-" + std::to_string(GetCurrentProcessId());
  const std::string FInstallDir = FBase + "\\Pelmora P2P\\";
  const std::string FDataDir = ShellFolder(CSIDL_LOCAL_APPDATA) + "\\Pelmora P2P\\";
  StartedProcess FInstaller;
  StartedProcess FWizard;  // another installer that runs meanwhile
};

// The client updates itself and takes its time to end: a second (as it does by default), or five.
struct SelfUpdate {
  const char* Name;
  const char* Switches;  // in front of "/selfupdate <installer>"
};

const SelfUpdate kSelfUpdates[] = {{"EndingAfterASecond", ""}, {"EndingAfterFiveSeconds", "/endafter 5 "}};

void PrintTo(const SelfUpdate& update, std::ostream* out) { *out << update.Name; }

class SelfUpdateRoadTest : public UnattendedRoadTest, public testing::WithParamInterface<SelfUpdate> {};

TEST_P(SelfUpdateRoadTest, TheNewClientStartsMaximisedFromTheDesktopShellWithItsWindowShown) {
  StartedProcess oldClient = StartProgram(FInstallDir + "Pelmora.Exe", std::string(GetParam().Switches) +
                                                                           "/selfupdate \"" + Installer() + "\"");
  ASSERT_NE(oldClient.Process, nullptr);
  ASSERT_NO_FATAL_FAILURE(FindInstallerStartedBy(oldClient));
  FInstaller.Process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, FInstaller.Id);
  ASSERT_NE(FInstaller.Process, nullptr);
  // The installer's pages while it runs, the old client's end, and the new client's window as
  // soon as it comes.
  std::vector<std::string> headers;
  UiDriver driver(FInstaller.Id);
  ULONGLONG ended = 0;
  HWND client = nullptr;
  WaitUntil(
      [&] {
        if (driver.Found() || driver.WaitForWindow(0)) {
          const std::string header = driver.Header();
          if (!header.empty() && (headers.empty() || headers.back() != header)) headers.push_back(header);
        }
        if (!ended && WaitForSingleObject(oldClient.Process, 0) == WAIT_OBJECT_0) ended = GetTickCount64();
        return ended && (client = FindClientWindow(FBase + "\\", oldClient.Id).Window) != nullptr;
      },
      60000);
  EXPECT_EQ(WaitForExit(oldClient, 0), 0) << "the old client did not end";
  EndProcess(oldClient);
  ASSERT_NE(client, nullptr) << "the new client was not started";
  RecordProperty("ms_from_the_old_clients_end_to_the_new_clients_window", std::to_string(GetTickCount64() - ended));

  EXPECT_EQ(WaitForExit(FInstaller, kPatientMs), 0);
  EXPECT_NE(std::find(headers.begin(), headers.end(), "Upgrading Pelmora P2P"), headers.end());
  EXPECT_EQ(std::find(headers.begin(), headers.end(), "Upgrade of Pelmora P2P ready"), headers.end())
      << "the finish page was shown";
  EXPECT_TRUE(ReadFile(FInstallDir + "Pelmora.Exe") == BuiltClient()) << "the client is not the new program";
  EXPECT_TRUE(WaitUntilZoomed(client)) << "the new client is not maximised";
  EXPECT_EQ(NotShownOnTheDisplay(client), "") << "the display does not show the new client's window";
  DWORD id = 0;
  GetWindowThreadProcessId(client, &id);
  EXPECT_EQ(ParentProgramOf(id), "explorer.exe") << "the new client was not started by the desktop shell";
  const std::string log = UnattendedLog(FInstallDir);
  EXPECT_NE(log.find("Client started through the desktop shell, as the user"), std::string::npos) << log;
  EXPECT_NE(log.find("Upgrade finished (exit code 0)"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Clients, SelfUpdateRoadTest, testing::ValuesIn(kSelfUpdates),
                         [](const testing::TestParamInfo<SelfUpdate>& info) { return std::string(info.param.Name); });

// A client that never ends holds its program through every attempt (waits shortened by the
// test setting): the upgrade ends with the earlier version in place and that client running,
// no second one beside it, no error page, and the failure in the log.
TEST_F(UnattendedRoadTest, AClientThatNeverEndsKeepsTheEarlierVersionRunning) {
  const std::string scratch = FBase + "\\Patched\\";
  fs::create_directories(scratch);
  const std::string installer = InstallerWithShortWaits(scratch);
  ASSERT_FALSE(installer.empty());
  const std::string older = ReadFile(FInstallDir + "Pelmora.Exe");
  StartedProcess oldClient = StartProgram(FInstallDir + "Pelmora.Exe", "/endafter never /selfupdate \"" + installer + "\"");
  ASSERT_NE(oldClient.Process, nullptr);
  ASSERT_NO_FATAL_FAILURE(FindInstallerStartedBy(oldClient));
  FInstaller.Process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, FInstaller.Id);

  Watched watched = Watch(FInstaller, 120000);
  EXPECT_EQ(watched.ExitCode, 7);
  EXPECT_EQ(std::find(watched.Headers.begin(), watched.Headers.end(), "Error"), watched.Headers.end())
      << "an error page came up";
  EXPECT_TRUE(ReadFile(FInstallDir + "Pelmora.Exe") == older) << "the earlier client is not in place";
  EXPECT_EQ(WaitForExit(oldClient, 0), -1) << "the client has gone";
  EXPECT_EQ(FindClientWindow(FBase + "\\", oldClient.Id).Window, nullptr) << "a second client was started";
  const std::string log = UnattendedLog(FInstallDir);
  EXPECT_NE(log.find("Step \"Client program (attempt 21)\" failed"), std::string::npos) << log;
  EXPECT_NE(log.find("Upgrade failed, the earlier version is in place: Cannot create file"), std::string::npos) << log;
  EXPECT_NE(log.find("Client not started again: it still runs"), std::string::npos) << log;
  EndProcess(oldClient);
}

// An unattended start that meets another installer waits for its end, with no message box, and
// then upgrades.
TEST_F(UnattendedRoadTest, AStartWhileAWizardRunsWaitsForItThenUpgrades) {
  FWizard = StartProgram(Installer(), "");
  UiDriver first(FWizard.Id);
  ASSERT_TRUE(first.WaitForWindow(kPatientMs));
  ASSERT_TRUE(first.WaitForPage("Welcome", kPatientMs));

  FInstaller = StartProgram(Installer(), "/autoupdate " + FInstallDir);
  ASSERT_NE(FInstaller.Process, nullptr);
  // It waits: no message box, no window, no end, and the installation as it was.
  ASSERT_TRUE(WaitUntil([&] { return UnattendedLog(FInstallDir).find("waiting for its end") != std::string::npos; },
                        kPatientMs))
      << UnattendedLog(FInstallDir);
  Sleep(2000);
  EXPECT_EQ(FindMessageBox(FInstaller.Id).Text, "");
  EXPECT_FALSE(UiDriver(FInstaller.Id).WaitForWindow(0)) << "it did not wait";
  EXPECT_EQ(WaitForExit(FInstaller, 0), -1);
  EXPECT_FALSE(ReadFile(FInstallDir + "Pelmora.Exe") == BuiltClient());

  ASSERT_TRUE(first.Click("&Exit"));
  EXPECT_EQ(WaitForExit(FWizard, kPatientMs), 0);
  EndProcess(FWizard);
  Watched watched = Watch(FInstaller, 60000);
  EXPECT_EQ(watched.ExitCode, 0);
  EXPECT_TRUE(ReadFile(FInstallDir + "Pelmora.Exe") == BuiltClient()) << "the client is not the new program";
  EXPECT_TRUE(WaitUntil([&] { return static_cast<bool>(FindClientWindow(FBase + "\\")); }, kPatientMs))
      << "the new client was not started";
  EXPECT_NE(UnattendedLog(FInstallDir).find("The other installer has ended"), std::string::npos);
}

// When the other installer runs past the bound of the wait (shortened by the test setting), the
// start ends with its exit code and a log line, no message box, nothing changed, and the client
// running again.
TEST_F(UnattendedRoadTest, AStartThatWaitsInVainEndsWithItsExitCodeAndTheClientRunningAgain) {
  const std::string scratch = FBase + "\\Patched\\";
  fs::create_directories(scratch);
  const std::string installer = InstallerWithShortWaits(scratch);
  ASSERT_FALSE(installer.empty());
  const std::string older = ReadFile(FInstallDir + "Pelmora.Exe");
  FWizard = StartProgram(Installer(), "");
  UiDriver first(FWizard.Id);
  ASSERT_TRUE(first.WaitForWindow(kPatientMs));

  FInstaller = StartProgram(installer, "/autoupdate " + FInstallDir);
  EXPECT_EQ(WaitForExit(FInstaller, kPatientMs), 8);
  EXPECT_EQ(FindMessageBox(FInstaller.Id).Text, "");
  EXPECT_TRUE(ReadFile(FInstallDir + "Pelmora.Exe") == older) << "the installation was changed";
  const std::string log = UnattendedLog(FInstallDir);
  EXPECT_NE(log.find("Upgrade not made: another installer or the uninstaller still runs after 5 minutes (exit code 8)"),
            std::string::npos)
      << log;
  ClientWindow client;
  EXPECT_TRUE(WaitUntil([&] { return static_cast<bool>(client = FindClientWindow(FBase + "\\")); }, kPatientMs))
      << "the client was not started again";
  EXPECT_EQ(ParentProgramOf(client.ProcessId), "explorer.exe");
  EXPECT_TRUE(first.Click("&Exit"));
  EXPECT_EQ(WaitForExit(FWizard, kPatientMs), 0);
  EndProcess(FWizard);
}

// The web shortcuts are internet shortcuts, whose target the system reads as the address itself.
// An earlier installation made them as shell links: the upgrade puts the new ones in their place,
// and nothing is left of the earlier ones; the uninstaller removes the start menu's folder whole.
TEST_F(UnattendedRoadTest, TheWebShortcutsBecomeInternetShortcutsInPlaceOfTheEarlierLinks) {
  const std::string menu = ShellFolder(CSIDL_PROGRAMS) + "\\Pelmora P2P\\";
  fs::create_directories(menu);
  ASSERT_HRESULT_SUCCEEDED(CoInitialize(nullptr));
  const char* const earlier[] = {"Pelmora P2P On the Web.Lnk", "Pelmora P2P Help.Lnk"};
  ASSERT_TRUE(MakeEarlierWebLink(menu + earlier[0], "http://www.pelmora.example.com/p2p/"));
  ASSERT_TRUE(MakeEarlierWebLink(menu + earlier[1], "http://www.pelmora.example.com/p2p/help/"));

  FInstaller = StartProgram(BuildFolder() + "Install_Pelmora.exe", "/autoupdate " + FInstallDir);
  ASSERT_NE(FInstaller.Process, nullptr);
  EXPECT_EQ(Watch(FInstaller, 60000).ExitCode, 0);
  for (const char* link : earlier) EXPECT_FALSE(fs::exists(menu + link)) << link << " stays";
  EXPECT_EQ(InternetShortcutURL(menu + "Pelmora P2P On the Web.url"), "http://www.pelmora.example.com/p2p/");
  EXPECT_EQ(InternetShortcutURL(menu + "Pelmora P2P Help.url"), "http://www.pelmora.example.com/p2p/help/");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(menu)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Pelmora P2P Help.url", "Pelmora P2P On the Web.url", "Pelmora P2P Uninstall.Lnk",
                                             "Pelmora P2P.Lnk"}))
      << "nothing is kept of the earlier links";

  // The upgrade ends by starting the client, which must end before the uninstaller may run.
  ClientWindow client;
  EXPECT_TRUE(WaitUntil([&] { return static_cast<bool>(client = FindClientWindow(FBase + "\\")); }, kPatientMs));
  if (client) EndProcessById(client.ProcessId);
  ASSERT_TRUE(MakeEarlierWebLink(menu + earlier[0], "http://www.pelmora.example.com/p2p/"));
  StartedProcess uninstaller = StartProgram(FInstallDir + "Uninstall.Exe", "/quiet");
  EXPECT_EQ(WaitForExit(uninstaller, kPatientMs), 0);
  EndProcess(uninstaller);
  EXPECT_FALSE(fs::exists(menu)) << "the start menu's folder stays";
  CoUninitialize();
}

TEST_F(UnattendedRoadTest, TheTitleBarIsDrawnWhileTheUpgradeRuns) {
  FInstaller = StartProgram(BuildFolder() + "Install_Pelmora.exe", "/autoupdate " + FInstallDir);
  ASSERT_NE(FInstaller.Process, nullptr);
  UiDriver driver(FInstaller.Id);
  ASSERT_TRUE(driver.WaitForWindow(kPatientMs));
  // The upgrade's page cuts the fade-in short; the run then waits for the client to end.
  ASSERT_TRUE(driver.WaitForPage("Upgrading Pelmora P2P", kPatientMs));
  bool drawn = false;
  WaitUntil([&] { return (drawn = TitleBarDrawn(driver.Window())) || WaitForExit(FInstaller, 0) != -1; }, kPatientMs);
  EXPECT_TRUE(drawn) << "the display showed no title bar over the wizard while it upgraded";
  EXPECT_EQ(Watch(FInstaller, 60000).ExitCode, 0);
  // The run ends by starting the client, which the tear-down ends before it cleans up.
  EXPECT_TRUE(WaitUntil([&] { return static_cast<bool>(FindClientWindow(FBase + "\\")); }, kPatientMs));
}

TEST_F(UnattendedRoadTest, AFailureEndsWithTheEarlierClientRunningAgain) {
  // A folder where the uninstaller belongs: the client is replaced, the uninstaller cannot be,
  // and the earlier client comes back, and runs again, as the user, without an error page.
  DeleteFileA((FInstallDir + "Uninstall.Exe").c_str());
  fs::create_directories(FInstallDir + "Uninstall.Exe");
  const std::string older = ReadFile(FInstallDir + "Pelmora.Exe");
  FInstaller = StartProgram(BuildFolder() + "Install_Pelmora.exe", "/autoupdate " + FInstallDir);
  ASSERT_NE(FInstaller.Process, nullptr);

  Watched watched = Watch(FInstaller, 60000);
  EXPECT_EQ(std::find(watched.Headers.begin(), watched.Headers.end(), "Error"), watched.Headers.end())
      << "an error page came up";
  EXPECT_EQ(watched.ExitCode, 7);
  EXPECT_TRUE(ReadFile(FInstallDir + "Pelmora.Exe") == older) << "the earlier client is not back";
  ClientWindow client;
  EXPECT_TRUE(WaitUntil([&] { return static_cast<bool>(client = FindClientWindow(FBase + "\\")); }, kPatientMs))
      << "the earlier client was not started again";
  EXPECT_EQ(ParentProgramOf(client.ProcessId), "explorer.exe");
  EXPECT_EQ(NotShownOnTheDisplay(client.Window), "") << "the display does not show the client's window";
  EXPECT_NE(UnattendedLog(FInstallDir).find("Upgrade failed, the earlier version is in place: Cannot create file"),
            std::string::npos);
}

// "/autoupdate" with a folder that holds no installation which the product's uninstall entry
// names: nothing is written into it, nor anywhere else, and nothing there is started (a program
// planted under the client's name would run with the installer's rights); the start ends with
// its exit code and a log line, without a window.
TEST_F(UnattendedRoadTest, AFolderOfNoRegisteredInstallationGetsNothingAndEndsWithItsExitCode) {
  char windows[MAX_PATH] = "";
  GetWindowsDirectoryA(windows, MAX_PATH);
  const std::string victim = FBase + "\\Victim\\", empty = FBase + "\\empty\\", noList = FBase + "\\no list\\";
  for (const std::string& folder : {victim, empty, noList}) fs::create_directories(folder);
  // A copy of an installation, with the client's program and a list of the product's that
  // names it, that no entry names.
  for (const char* file : {"Pelmora.Exe", "Uninstall.Exe"})
    ASSERT_TRUE(CopyFileA((FInstallDir + file).c_str(), (victim + file).c_str(), FALSE));
  std::ofstream(victim + "UnInstall.dat", std::ios::binary)
      << RemovalListText(RemovalListLines(FDataDir, victim, FDataDir, true));
  std::ofstream(noList + "Pelmora.Exe", std::ios::binary) << "a client without its removal list";
  struct Case {
    const char* name;
    std::string folder;
    bool entryRemoved;  // the installation that the entry named is gone, with its entry
  };
  const Case cases[] = {
      {"a copy of an installation that no entry names", victim, false},
      {"the same without any entry", victim, true},
      {"an empty folder", empty, false},
      {"the Windows folder", std::string(windows) + "\\", false},
      {"a client without its removal list", noList, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.entryRemoved) RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
    const std::vector<std::string> places{FBase, ShellFolder(CSIDL_PROGRAMS) + "\\Pelmora P2P",
                                          ShellFolder(CSIDL_LOCAL_APPDATA) + "\\Pelmora P2P",
                                          ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\Pelmora P2P.Lnk"};
    const Snapshot before = TakeSnapshot(places);
    const std::string client = ReadFile(c.folder + "Pelmora.Exe");
    FInstaller = StartProgram(BuildFolder() + "Install_Pelmora.exe", "/autoupdate \"" + c.folder + "\"");
    ASSERT_NE(FInstaller.Process, nullptr);
    EXPECT_EQ(WaitForExit(FInstaller, kPatientMs), 13);
    EXPECT_FALSE(UiDriver(FInstaller.Id).WaitForWindow(0)) << "a window came up";
    EndProcess(FInstaller);

    EXPECT_EQ(TakeSnapshot(places), before) << "something was written";
    EXPECT_EQ(ReadFile(c.folder + "Pelmora.Exe"), client);
    EXPECT_FALSE(FindClientWindow(c.folder)) << "a client was started";
    const std::string log = UnattendedLog(c.folder);
    EXPECT_NE(log.find("Upgrade refused: " + c.folder +
                       " holds no installation of Pelmora P2P that its uninstall entry names; nothing was changed "
                       "(exit code 13)"),
              std::string::npos)
        << log;
  }
}

}  // namespace
