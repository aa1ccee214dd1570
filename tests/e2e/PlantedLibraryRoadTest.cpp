// A download folder in which someone has left libraries named like the system libraries that
// the installer uses beyond the known ones, and like those that the known ones use in turn
// (Wine's user32 imports zlib1 and version and loads imm32, its shell32 takes shcore along).
// Wine is told to search for them as Windows does (the program's folder first,
// WINEDLLOVERRIDES "n,b"); the installer runs to its error page, which uses them all (the
// pages' controls, the error picture, the failure report), and none of the planted ones is
// loaded. The same libraries beside the installed uninstaller and the installed client, which
// anyone who may write to their folder could leave there, are never loaded either.
#include <windows.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "tests/common/SystemState.h"
#include "tests/driver/ClientWindow.h"
#include "tests/driver/UiDriver.h"
#include "tests/e2e/RoadTest.h"

namespace {

using namespace road;
using namespace system_state;

const char* const kPlanted[] = {"msimg32", "wininet", "comctl32", "version", "shcore", "imm32", "zlib1"};
// Wine searches for these as Windows does: the program's folder first.
constexpr char kSearchLikeWindows[] = ";msimg32,wininet,comctl32,version,shcore,imm32,zlib1=n,b";
// The libraries that the installed programs' known system libraries use in turn.
const char* const kPlantedBesideInstalledPrograms[] = {"version", "shcore", "imm32", "zlib1"};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Where the process has the library from; empty while it has not loaded it.
std::string ModulePath(DWORD process, const std::string& library) {
  std::string path;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process);
  if (snapshot == INVALID_HANDLE_VALUE) return path;
  MODULEENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Module32First(snapshot, &entry); more && path.empty(); more = Module32Next(snapshot, &entry))
    if (Lower(entry.szModule) == library + ".dll") path = entry.szExePath;
  CloseHandle(snapshot);
  return path;
}

class PlantedLibraryRoadTest : public RoadTest {
 protected:
  void SetUp() override {
    FHadDataFolder = std::filesystem::exists(ShellFolder(CSIDL_LOCAL_APPDATA) + "\\Pelmora P2P");
    std::filesystem::create_directories(FDownloads);
    ASSERT_TRUE(CopyFileA((BuildFolder() + "Install_Pelmora.exe").c_str(), InstallerPath().c_str(), FALSE));
    for (const char* library : kPlanted)
      ASSERT_TRUE(CopyFileA((BuildFolder() + "tests\\e2e\\pelmora_planted_library.dll").c_str(),
                            (FDownloads + library + ".dll").c_str(), FALSE));
    // The installer inherits the search order; the test's own environment is restored at once.
    char overrides[1024] = "";
    GetEnvironmentVariableA("WINEDLLOVERRIDES", overrides, sizeof overrides);
    SetEnvironmentVariableA("WINEDLLOVERRIDES", (std::string(overrides) + kSearchLikeWindows).c_str());
    RoadTest::SetUp();
    SetEnvironmentVariableA("WINEDLLOVERRIDES", overrides);
  }
  void TearDown() override {
    RoadTest::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(FBase, ignored);
    if (!FHadDataFolder) std::filesystem::remove_all(ShellFolder(CSIDL_LOCAL_APPDATA) + "\\Pelmora P2P", ignored);
  }
  std::string InstallerPath() const override { return FDownloads + "Install_Pelmora.exe"; }

  const std::string FBase = "C:\\pelmora-e2e-planted-" + std::to_string(GetCurrentProcessId());
  const std::string FDownloads = FBase + "\\Downloads\\";
  bool FHadDataFolder = false;
};

TEST_F(PlantedLibraryRoadTest, LibrariesBesideTheInstallerAreNeverLoaded) {
  // A folder named like the client program ends the run on the error page.
  const std::string installDir = FBase + "\\Pelmora P2P\\";
  ASSERT_EQ(SHCreateDirectoryExA(nullptr, (installDir + "Pelmora.Exe").c_str(), nullptr), ERROR_SUCCESS);
  ASSERT_NO_FATAL_FAILURE(WalkToSummary(installDir, FBase + "\\Music\\", 50));
  ASSERT_TRUE(FDriver.Click("&Install Now"));
  ASSERT_TRUE(Reach("Error", "58-error-page-planted", 60000));

  // Each library is in use by then, so the road shows where it came from: had the installer
  // imported one statically, Wine would have taken the planted file (the installer's folder
  // first) and run it. Wine names a system library loaded for one of its own libraries after
  // the file it found first even when it maps its own code, so the proof is the planted
  // library's marker, which only its own start writes.
  for (const char* library : kPlanted) {
    EXPECT_TRUE(WaitUntil([&] { return !ModulePath(FProcess.Id, library).empty(); }, kPatientMs))
        << library << " was never loaded, so the road does not show where it comes from";
    EXPECT_FALSE(std::filesystem::exists(FDownloads + library + ".dll.loaded")) << "the planted " << library << " ran";
  }
}

// Installs quietly into a folder of the test and plants the libraries beside its programs.
std::string InstallWithPlantedLibraries(const std::string& installDir) {
  StartedProcess installer = StartProgram(BuildFolder() + "Install_Pelmora.exe", "/quiet \"/dir=" + installDir + "\"");
  EXPECT_EQ(WaitForExit(installer, 120000), 0) << "the installation failed";
  EndProcess(installer);
  for (const char* library : kPlantedBesideInstalledPrograms)
    EXPECT_TRUE(CopyFileA((BuildFolder() + "tests\\e2e\\pelmora_planted_library.dll").c_str(),
                          (installDir + library + ".dll").c_str(), FALSE));
  return installDir;
}

// Starts an installed program as Wine searches like Windows: its own folder first.
StartedProcess StartSearchingLikeWindows(const std::string& program) {
  char overrides[1024] = "";
  GetEnvironmentVariableA("WINEDLLOVERRIDES", overrides, sizeof overrides);
  SetEnvironmentVariableA("WINEDLLOVERRIDES", (std::string(overrides) + kSearchLikeWindows).c_str());
  StartedProcess process = StartProgram(program, "");
  SetEnvironmentVariableA("WINEDLLOVERRIDES", overrides);
  return process;
}

void ExpectNonePlantedLoaded(DWORD process, const std::string& folder, const std::string& program) {
  for (const char* library : kPlantedBesideInstalledPrograms) {
    EXPECT_TRUE(WaitUntil([&] { return !ModulePath(process, library).empty(); }, kPatientMs))
        << library << " was never loaded, so " << program << " does not show where it comes from";
    EXPECT_FALSE(std::filesystem::exists(folder + library + ".dll.loaded"))
        << "the planted " << library << " ran in " << program;
  }
}

void RemoveInstallation() {
  std::error_code ignored;
  std::filesystem::remove_all(ShellFolder(CSIDL_PROGRAMS) + "\\Pelmora P2P", ignored);
  DeleteFileA((ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\Pelmora P2P.Lnk").c_str());
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
}

TEST_F(PlantedLibraryRoadTest, LibrariesBesideTheUninstallerAreNeverLoaded) {
  EndProcess(FProcess);
  const std::string installDir = InstallWithPlantedLibraries(FBase + "\\Installed\\");
  StartedProcess uninstaller = StartSearchingLikeWindows(installDir + "Uninstall.Exe");
  ASSERT_NE(uninstaller.Process, nullptr);

  // Asking its question, the uninstaller has them all in use.
  const ShownMessageBox question = WaitForMessageBox(uninstaller.Id, kPatientMs);
  EXPECT_TRUE(question) << "no question";
  ExpectNonePlantedLoaded(uninstaller.Id, installDir, "the uninstaller");
  if (question) AnswerMessageBox(question, IDNO, kPatientMs);
  EXPECT_EQ(WaitForExit(uninstaller, kPatientMs), 3);
  EndProcess(uninstaller);
  RemoveInstallation();
}

TEST_F(PlantedLibraryRoadTest, LibrariesBesideTheClientAreNeverLoaded) {
  EndProcess(FProcess);
  const std::string installDir = InstallWithPlantedLibraries(FBase + "\\Installed\\");
  StartedProcess client = StartSearchingLikeWindows(installDir + "Pelmora.Exe");
  ASSERT_NE(client.Process, nullptr);

  // Showing what it found in the data file, the client has them all in use.
  EXPECT_TRUE(WaitUntil([&] { return static_cast<bool>(FindClientWindow(installDir + "Pelmora.Exe")); }, kPatientMs))
      << "the client shows no window";
  ExpectNonePlantedLoaded(client.Id, installDir, "the client");
  if (const ClientWindow window = FindClientWindow(installDir + "Pelmora.Exe"))
    PostMessageA(window.Window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(client, kPatientMs), 0);
  EndProcess(client);
  RemoveInstallation();
}

}  // namespace
