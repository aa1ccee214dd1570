// A download folder in which someone has left libraries named like the system libraries that
// the installer uses beyond the known ones, and like those that the known ones use in turn
// (Wine's user32 imports zlib1 and version and loads imm32, its shell32 takes shcore along and
// loads ole32 at its first call, its theme code msimg32).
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
#include <vector>

#include "tests/common/SystemState.h"
#include "tests/driver/ClientWindow.h"
#include "tests/driver/UiDriver.h"
#include "tests/e2e/RoadTest.h"

namespace {

using namespace road;
using namespace system_state;

const char* const kPlanted[] = {"msimg32", "wininet", "comctl32", "version", "shcore", "imm32", "zlib1", "ole32"};
// Wine searches for these as Windows does: the program's folder first.
constexpr char kSearchLikeWindows[] = ";msimg32,wininet,comctl32,version,shcore,imm32,zlib1,ole32=n,b";
// The libraries that the installed programs' known system libraries use in turn, and that each
// program has in use by the time the road looks (the client's window loads more of them).
const std::vector<std::string> kPlantedBesideTheUninstaller = {"version", "shcore", "imm32", "zlib1"};
const std::vector<std::string> kPlantedBesideTheClient = {"version", "shcore", "imm32", "zlib1", "ole32", "msimg32"};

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
    // The installer inherits the search order, and the download folder as its current folder,
    // as a double click there starts it; the test's own are restored at once.
    char overrides[1024] = "", current[MAX_PATH] = "";
    GetEnvironmentVariableA("WINEDLLOVERRIDES", overrides, sizeof overrides);
    GetCurrentDirectoryA(MAX_PATH, current);
    SetEnvironmentVariableA("WINEDLLOVERRIDES", (std::string(overrides) + kSearchLikeWindows).c_str());
    SetCurrentDirectoryA(FDownloads.c_str());
    RoadTest::SetUp();
    SetCurrentDirectoryA(current);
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
  // The marker is looked for once the installer has ended: a library shows among the loaded
  // ones before its start has run.
  for (const char* library : kPlanted)
    EXPECT_TRUE(WaitUntil([&] { return !ModulePath(FProcess.Id, library).empty(); }, kPatientMs))
        << library << " was never loaded, so the road does not show where it comes from";
  ASSERT_TRUE(FDriver.Click("&Exit"));
  EXPECT_EQ(WaitForExit(FProcess, kPatientMs), 0);
  for (const char* library : kPlanted) {
    EXPECT_FALSE(std::filesystem::exists(FDownloads + library + ".dll.loaded")) << "the planted " << library << " ran";
  }
}

// Installs quietly into a folder of the test and plants the libraries beside its programs.
std::string InstallWithPlantedLibraries(const std::string& installDir, const std::vector<std::string>& planted) {
  StartedProcess installer = StartProgram(BuildFolder() + "Install_Pelmora.exe", "/quiet \"/dir=" + installDir + "\"");
  EXPECT_EQ(WaitForExit(installer, 120000), 0) << "the installation failed";
  EndProcess(installer);
  for (const std::string& library : planted)
    EXPECT_TRUE(CopyFileA((BuildFolder() + "tests\\e2e\\pelmora_planted_library.dll").c_str(),
                          (installDir + library + ".dll").c_str(), FALSE));
  return installDir;
}

// Starts an installed program as Wine searches like Windows: its own folder first. Its own
// folder is its current folder too, as a double click there starts it (and the installer's
// current folder, the client's when the installer starts it, is often where the installer lies).
StartedProcess StartSearchingLikeWindows(const std::string& program, const std::string& parameters = "",
                                         std::string currentFolder = "") {
  if (currentFolder.empty()) currentFolder = program.substr(0, program.find_last_of('\\') + 1);
  char overrides[1024] = "", current[MAX_PATH] = "";
  GetEnvironmentVariableA("WINEDLLOVERRIDES", overrides, sizeof overrides);
  GetCurrentDirectoryA(MAX_PATH, current);
  SetEnvironmentVariableA("WINEDLLOVERRIDES", (std::string(overrides) + kSearchLikeWindows).c_str());
  SetCurrentDirectoryA(currentFolder.c_str());
  StartedProcess process = StartProgram(program, parameters);
  SetCurrentDirectoryA(current);
  SetEnvironmentVariableA("WINEDLLOVERRIDES", overrides);
  return process;
}

// Each library is in use, and the process has it from elsewhere than the folder: Wine names a
// library after the file its search found, also where it then maps its own code instead.
void ExpectEachLoaded(DWORD process, const std::string& folder, const std::vector<std::string>& planted,
                      const std::string& program) {
  for (const std::string& library : planted) {
    std::string path;
    EXPECT_TRUE(WaitUntil([&] { return !(path = ModulePath(process, library)).empty(); }, kPatientMs))
        << library << " was never loaded, so " << program << " does not show where it comes from";
    EXPECT_NE(Lower(path).rfind(Lower(folder), 0), 0u) << program << " searched its folder for " << library;
  }
}

// Looked for once the program has ended: a library shows among the loaded ones before its start
// has run.
void ExpectNonePlantedRan(const std::string& folder, const std::vector<std::string>& planted,
                          const std::string& program) {
  for (const std::string& library : planted)
    EXPECT_FALSE(std::filesystem::exists(folder + library + ".dll.loaded"))
        << "the planted " << library << " ran in " << program;
}

void RemoveInstallation() {
  std::error_code ignored;
  std::filesystem::remove_all(ShellFolder(CSIDL_PROGRAMS) + "\\Pelmora P2P", ignored);
  DeleteFileA((ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\Pelmora P2P.Lnk").c_str());
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
}

TEST_F(PlantedLibraryRoadTest, LibrariesBesideTheUninstallerAreNeverLoaded) {
  EndProcess(FProcess);
  const std::string installDir = InstallWithPlantedLibraries(FBase + "\\Installed\\", kPlantedBesideTheUninstaller);
  StartedProcess uninstaller = StartSearchingLikeWindows(installDir + "Uninstall.Exe");
  ASSERT_NE(uninstaller.Process, nullptr);

  // Asking its question, the uninstaller has them all in use.
  const ShownMessageBox question = WaitForMessageBox(uninstaller.Id, kPatientMs);
  EXPECT_TRUE(question) << "no question";
  ExpectEachLoaded(uninstaller.Id, installDir, kPlantedBesideTheUninstaller, "the uninstaller");
  if (question) AnswerMessageBox(question, IDNO, kPatientMs);
  EXPECT_EQ(WaitForExit(uninstaller, kPatientMs), 3);
  EndProcess(uninstaller);
  ExpectNonePlantedRan(installDir, kPlantedBesideTheUninstaller, "the uninstaller");
  RemoveInstallation();
}

// The client started directly, and from a command prompt (or a script), whose own search for
// libraries nobody has restricted: the process it starts searches its folder first.
TEST_F(PlantedLibraryRoadTest, LibrariesBesideTheClientAreNeverLoaded) {
  EndProcess(FProcess);
  const std::string installDir = InstallWithPlantedLibraries(FBase + "\\Installed\\", kPlantedBesideTheClient);
  const std::string program = installDir + "Pelmora.Exe";
  char system[MAX_PATH] = "";
  GetSystemDirectoryA(system, MAX_PATH);
  const struct {
    const char* Name;
    std::string Program, Parameters;
  } starts[] = {{"directly", program, ""}, {"from a command prompt", std::string(system) + "\\cmd.exe", "/c \"" + program + "\""}};
  for (const auto& start : starts) {
    SCOPED_TRACE(start.Name);
    StartedProcess starter = StartSearchingLikeWindows(start.Program, start.Parameters, installDir);
    ASSERT_NE(starter.Process, nullptr);

    // Showing what it found in the data file, the client has them all in use.
    ClientWindow window;
    EXPECT_TRUE(WaitUntil([&] { return static_cast<bool>(window = FindClientWindow(program)); }, kPatientMs))
        << "the client shows no window";
    StartedProcess client{OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, window.ProcessId),
                          window.ProcessId};
    ExpectEachLoaded(client.Id, installDir, kPlantedBesideTheClient, "the client");
    if (window) PostMessageA(window.Window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExit(client, kPatientMs), 0);
    EndProcess(client);
    EndProcess(starter);
    ExpectNonePlantedRan(installDir, kPlantedBesideTheClient, "the client");
  }
  RemoveInstallation();
}

}  // namespace
