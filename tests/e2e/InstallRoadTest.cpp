/*
 * Drives the installer wizard page by page through the UI driver, clicking buttons and typing into
 * edit boxes as a mouse user would, then checks what the run left behind. The first test installs
 * into a folder under FBase and starts the client from the last page. It then reads the client's
 * report from its edit box and inspects the data files, the uninstall list, the uninstall entry
 * and the shortcuts. Finally it runs the uninstaller quietly and checks that everything but an
 * unrelated file is gone. The second test checks that an invalid installation folder is refused,
 * and that moving back and forth between the folder pages keeps the accepted folder and the
 * proposed download folder.
 */
#include <gtest/gtest.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "datafile/DataFileReader.h"
#include "tests/common/SystemState.h"
#include "tests/driver/ClientWindow.h"
#include "tests/driver/UiDriver.h"
#include "tests/e2e/RoadTest.h"

namespace {

using namespace road;
using namespace system_state;
namespace fs = std::filesystem;

// The call gives up after two seconds on a hung window instead of blocking the test. The buffer
// starts empty, so a failed or timed-out call yields "", and text longer than 4095 characters is
// cut.
std::string WindowText(HWND window) {
  char text[4096] = "";
  SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                      SMTO_ABORTIFHUNG, 2000, nullptr);
  return text;
}

class InstallRoadTest : public InstallationRoadTest {
 protected:
  InstallRoadTest() : InstallationRoadTest("road") {}

  // Reads the visible Edit child of the wizard window, which is the folder box of the current
  // page.
  std::string Typed() { return WindowText(VisibleChildOfClass(FDriver.Window(), "Edit")); }
  // What the page's edit box shows once it shows expected, or what it shows when the time is up.
  std::string TypedOnceItIs(const std::string& expected) {
    return ReadUntil([this] { return Typed(); }, expected, kPatientMs);
  }
  bool Shows(const std::string& text) { return WaitForChildCaptioned(text) != nullptr; }

};

TEST_F(InstallRoadTest, InstallsWhatTheUserChoseAndTheUninstallerTakesItAllAway) {
  // The trailing backslash matches how the summary page and the data file show folders, although
  // the folder is typed without one.
  const std::string installDir = FBase + "\\Pelmora P2P\\";
  const std::string dataDir = ShellFolder(CSIDL_LOCAL_APPDATA) + "\\Pelmora P2P\\";
  // This file is not the installer's, and it sits in the same base folder. The last check expects
  // it to survive the uninstall.
  std::ofstream(FBase + "\\keep.txt") << "not the installer's";

  ASSERT_TRUE(Reach("Welcome", "31-welcome"));
  ASSERT_TRUE(FDriver.Click("&Next"));
  ASSERT_TRUE(Reach("License agreement and disclaimer", "32-licence"));
  ASSERT_TRUE(FDriver.Click("&Next"));
  // Next is pressed before the licence box is ticked, so this message box must appear. Its lines
  // are separated by \r.
  EXPECT_EQ(AnswerMessage(),
            "You can only install Pelmora P2P in case you agree to this statement.\r"
            "Check the checkbox to confirm.\rOtherwise please press Exit");
  AgreeToTheLicence();
  ASSERT_TRUE(FDriver.Click("&Next"));
  ASSERT_TRUE(Reach("Install or upgrade?", "33-install-or-upgrade"));
  ASSERT_TRUE(FDriver.Click("&Next"));
  ASSERT_TRUE(Reach("Choose installation folder", "34-installation-folder"));
  // The blanks around the folder are deliberate. The summary check expects the folder trimmed and
  // ending in a backslash.
  Type("  " + FBase + "\\Pelmora P2P  ");
  ASSERT_TRUE(FDriver.Click("&Next"));
  ASSERT_TRUE(Reach("Choose download folder", "35-download-folder"));
  Type(FBase + "\\Downloads");
  ASSERT_TRUE(FDriver.Click("&Next"));
  ASSERT_TRUE(Reach("Select your internet-connection", "36-connection"));
  // Cable is what later shows up as connection number 90 in the client report and in the data
  // file.
  Tick("&Cable");
  ASSERT_TRUE(FDriver.Click("&Next"));
  ASSERT_TRUE(Reach("Ready to install", "37-summary"));
  EXPECT_TRUE(Shows("Installation folder = " + installDir));
  EXPECT_TRUE(Shows("Download folder = " + FBase + "\\Downloads\\"));
  EXPECT_TRUE(Shows("Create shortcut on desktop = Yes"));
  ASSERT_TRUE(FDriver.Click("&Install Now"));
  // This page comes only after the files are copied, so it gets a longer wait of 60000 ms.
  ASSERT_TRUE(Reach("Installation of Pelmora P2P ready", "38-ready", 60000));
  ASSERT_TRUE(FDriver.Click("&Start Pelmora P2P"));
  // Starting the client ends the wizard, which must exit with code 0.
  EXPECT_EQ(WaitForExit(FProcess, kPatientMs), 0);

  // The client runs maximised and shows what it read from its data file.
  HWND client = nullptr;
  // The predicate stores the window it finds, so the value survives for the assertions that
  // follow. The client is matched by the folder it was started from.
  WaitUntil([&] { return (client = FindClientWindow(installDir).Window) != nullptr; }, kPatientMs);
  ASSERT_NE(client, nullptr) << "no client window";
  EXPECT_TRUE(WaitUntil([&] { return IsZoomed(client) != FALSE; }, kPatientMs)) << "not maximised";
  std::string report;
  // Polls until the report holds "Download folder:", meaning the client has written it. A timeout
  // is not fatal here, because the expectations below print the whole report.
  WaitUntil([&] {
    report = WindowText(VisibleChildOfClass(client, "Edit"));
    return report.find("Download folder:") != std::string::npos;
  }, kPatientMs);
  EXPECT_NE(report.find("Connection number: 90"), std::string::npos) << report;
  EXPECT_NE(report.find("Download folder: " + FBase + "\\Downloads\\"), std::string::npos) << report;
  // Ends every client started from under FBase, so none stays running while its files are read and
  // the uninstaller removes the folder.
  EndClientsFrom(FBase + "\\");

  // What the installation left.
  for (const char* file : {"Pelmora.Exe", "Uninstall.Exe", "PMInst.Dat", "UnInstall.dat"})
    EXPECT_TRUE(fs::exists(installDir + file)) << file;
  TDataFileContent first = ReadDataFile(ReadFile(dataDir + "Pelmora.Dat"));
  TDataFileContent second = ReadDataFile(ReadFile(installDir + "PMInst.Dat"));
  EXPECT_EQ(first.Header.ClientDataDir, dataDir);
  EXPECT_EQ(first.Header.DownloadDir, FBase + "\\Downloads\\");
  // PMInst.Dat keeps the download folder as typed, while the client's Pelmora.Dat holds it with a
  // trailing backslash.
  EXPECT_EQ(second.Header.DownloadDir, FBase + "\\Downloads");
  EXPECT_EQ(first.Header.ConnectionNumber, 90);
  std::string list = ReadFile(installDir + "UnInstall.dat");
  // rfind with position 0 only matches at the start. So the list must begin with the product name
  // line followed by the entry for the data folder's *.PCF files.
  EXPECT_EQ(list.rfind("Pelmora P2P\r\n<P" + dataDir + "*.PCF>\r\n", 0), 0u) << list;
  EXPECT_NE(list.find("\r\n<TPelmora P2P.Lnk>\r\n"), std::string::npos) << list;
  // The path contains a space, so the uninstall command quotes it.
  EXPECT_EQ(UninstallEntryValue("UninstallString"), "\"" + installDir + "Uninstall.Exe\"");
  EXPECT_TRUE(fs::exists(ShellFolder(CSIDL_PROGRAMS) + "\\Pelmora P2P\\Pelmora P2P.Lnk"));
  EXPECT_TRUE(fs::exists(ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\Pelmora P2P.Lnk"));

  // The uninstaller, as the system's software list starts it but without questions.
  StartedProcess uninstaller = StartProgram(installDir + "Uninstall.Exe", "/quiet");
  ASSERT_NE(uninstaller.Process, nullptr);
  EXPECT_EQ(WaitForExit(uninstaller, 30000), 0);
  EndProcess(uninstaller);
  // Waits up to 150 × 100 ms = 15 s, since the folder may still exist when the uninstaller's
  // process has already exited.
  for (int i = 0; i < 150 && fs::exists(installDir); ++i) Sleep(100);
  EXPECT_FALSE(fs::exists(installDir));
  EXPECT_FALSE(fs::exists(dataDir));
  EXPECT_FALSE(fs::exists(ShellFolder(CSIDL_PROGRAMS) + "\\Pelmora P2P"));
  EXPECT_FALSE(fs::exists(ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\Pelmora P2P.Lnk"));
  // "<missing>" is the value expected once the uninstall entry is gone.
  EXPECT_EQ(UninstallEntryValue("DisplayName"), "<missing>");
  EXPECT_TRUE(fs::exists(FBase + "\\keep.txt"));
}

TEST_F(InstallRoadTest, AnInvalidFolderIsRefusedAndTheDownloadFolderIsProposedAfresh) {
  ASSERT_TRUE(Reach("Welcome", "41-welcome"));
  ASSERT_TRUE(FDriver.Click("&Next"));
  ASSERT_TRUE(Reach("License agreement and disclaimer", "42-licence"));
  AgreeToTheLicence();
  ASSERT_TRUE(FDriver.Click("&Next"));
  ASSERT_TRUE(Reach("Install or upgrade?", "43-install-or-upgrade"));
  ASSERT_TRUE(FDriver.Click("&Next"));
  ASSERT_TRUE(Reach("Choose installation folder", "44-installation-folder"));

  // '?' cannot appear in a Windows folder name, so Next must show the refusal and leave the wizard
  // on the same page.
  Type("C:\\What?");
  ASSERT_TRUE(FDriver.Click("&Next"));
  EXPECT_EQ(AnswerMessage(),
            "Invalid folder.\rThe foldername you choose contains invalid characters or is a root folder.");
  EXPECT_EQ(FDriver.Header(), "Choose installation folder");

  Type(FBase + "\\Here");
  ASSERT_TRUE(FDriver.Click("&Next"));
  ASSERT_TRUE(Reach("Choose download folder", "45-download-folder"));
  std::string proposed;
  // The download page fills its box after the page shows, so the test polls until the box is
  // non-empty.
  WaitUntil([&] { return !(proposed = Typed()).empty(); }, kPatientMs);
  // Checking the length first keeps substr from throwing when the proposal is shorter than
  // "Downloads".
  ASSERT_GE(proposed.size(), 9u) << "no download folder proposed: \"" << proposed << "\"";
  EXPECT_EQ(proposed.substr(proposed.size() - 9), "Downloads");
  // This text is never accepted. After Previous and Next, the box must hold the proposal again,
  // not this text.
  Type("C:\\Somewhere Else");
  ASSERT_TRUE(FDriver.Click("&Previous"));
  ASSERT_TRUE(Reach("Choose installation folder", "46-back-to-installation-folder"));
  // The folder accepted earlier comes back with a trailing backslash added.
  EXPECT_EQ(TypedOnceItIs(FBase + "\\Here\\"), FBase + "\\Here\\") << "the accepted folder stays";
  ASSERT_TRUE(FDriver.Click("&Next"));
  ASSERT_TRUE(Reach("Choose download folder", "47-download-folder-again"));
  EXPECT_EQ(TypedOnceItIs(proposed), proposed);
}

}  // namespace
