/*
 * Tests the shortcut, uninstall-entry and client-start functions directly. Each fixture test runs
 * in a single-threaded COM apartment with a fresh folder below the temporary folder, removed at
 * teardown. Program links are read back through a new shell link object; internet shortcuts are
 * read through the system and as raw text. A derived fixture copies a probe program so that a file
 * under "Program Files" and a planted "Program.exe" above it both exist, which shows whether a
 * command line is read with or without quotes.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <thread>

#include "core/Exceptions.h"
#include "engine/ClientProcess.h"
#include "engine/Shortcuts.h"
#include "tests/common/InternetShortcut.h"
#include "tests/common/SystemState.h"

namespace {

std::string TestProgramFolder() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  // Keeps the trailing backslash, so a file name can be appended directly.
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

// A fresh folder of this process below the temporary folder, ending in "\".
std::string UniqueFolder(const std::string& tag) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  // Process id and tick count together keep folders of separate tests and processes apart.
  std::string folder = std::string(temp) + "pm-" + tag + "-" + std::to_string(GetCurrentProcessId()) +
                       "-" + std::to_string(GetTickCount64()) + "\\";
  // Makes every missing folder on the path, not only the last one.
  SHCreateDirectoryExA(nullptr, folder.c_str(), nullptr);
  return folder;
}

void RemoveTree(const std::string& folder) {
  // The shell's delete takes a list ended by two zero characters: the trailing backslash is
  // dropped, one zero is added and c_str supplies the second.
  std::string from = folder.substr(0, folder.size() - 1) + std::string(1, '\0');
  SHFILEOPSTRUCTA operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.fFlags = FOF_NO_UI;
  // Errors are ignored, so an undeletable folder does not fail teardown.
  SHFileOperationA(&operation);
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Checks every 10 ms; returns false once more than timeoutMs milliseconds have passed without the
// file.
bool WaitForFile(const std::string& path, DWORD timeoutMs) {
  ULONGLONG start = GetTickCount64();
  while (!Exists(path)) {
    if (GetTickCount64() - start > timeoutMs) return false;
    Sleep(10);
  }
  return true;
}

struct LinkFile {
  std::string Path;
  std::string Description;
  std::string Arguments;
  std::string WorkingDirectory;
  std::string IconPath;
  // Stays -1 when the link cannot be read.
  int IconIndex = -1;
};

// Reads a shortcut back through a new shell link object, as the shell does.
LinkFile ReadLink(const std::string& file) {
  IShellLinkA* link = nullptr;
  IPersistFile* persist = nullptr;
  LinkFile read;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&link))))
    throw std::runtime_error("no shell link object");
  link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist));
  // Widens each byte on its own, which keeps ASCII paths as they are.
  std::wstring wide(file.begin(), file.end());
  HRESULT loaded = persist->Load(wide.c_str(), STGM_READ);
  char text[1024] = "";
  if (SUCCEEDED(loaded)) {
    // SLGP_RAWPATH returns the stored path without expanding environment variables.
    link->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH);
    read.Path = text;
    // Each getter starts from an empty buffer, so one that writes nothing gives an empty field
    // instead of the field before it.
    text[0] = '\0';
    link->GetDescription(text, sizeof text);
    read.Description = text;
    text[0] = '\0';
    link->GetArguments(text, sizeof text);
    read.Arguments = text;
    text[0] = '\0';
    link->GetWorkingDirectory(text, sizeof text);
    read.WorkingDirectory = text;
    text[0] = '\0';
    link->GetIconLocation(text, sizeof text, &read.IconIndex);
    read.IconPath = text;
  }
  persist->Release();
  link->Release();
  // Both interfaces are released before the throw.
  if (FAILED(loaded)) throw std::runtime_error("cannot load " + file);
  return read;
}

std::string ReadRegistryString(const std::string& key, const char* value) {
  char data[1024] = "";
  DWORD size = sizeof data;
  if (RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), value, RRF_RT_REG_SZ, nullptr, data, &size) !=
      ERROR_SUCCESS)
    return "<missing>";
  return data;
}

class ShortcutsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Apartment-threaded COM must start, or the test stops here.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    FRoot = UniqueFolder("links");
  }
  void TearDown() override {
    RemoveTree(FRoot);
    CoUninitialize();
  }
  std::string FRoot;
};

TEST_F(ShortcutsTest, StartMenuShortcutsOfBothRunsReadBackAndASecondRunOverwrites) {
  const std::string installDir = "C:\\Program Files\\Pelmora P2P\\";
  const std::string menu = FRoot + "Programs\\Pelmora P2P\\";
  CreateDirectoryA((FRoot + "Programs").c_str(), nullptr);

  struct Expected {
    const char* File;
    std::string Target;  // a program's full path, or a web address
    const char* Description;
    bool Program;
  };
  // Both runs write into the same folder, so the second run must overwrite the first run's files.
  for (TShortcutRun run : {TShortcutRun::Installation, TShortcutRun::Upgrade}) {
    SCOPED_TRACE(run == TShortcutRun::Installation ? "installation" : "upgrade");
    ASSERT_NO_THROW(CreateStartMenuShortcuts(installDir, run, FRoot + "Programs"));
    const Expected expected[] = {
        {"Pelmora P2P.Lnk", installDir + "Pelmora.Exe", "Pelmora P2P", true},
        {"Pelmora P2P On the Web.url", "http://www.pelmora.example.com/p2p/", "", false},
        {"Pelmora P2P Help.url",
         run == TShortcutRun::Installation ? "http://www.pelmora.example.com/p2p/help"
                                          : "http://www.pelmora.example.com/p2p/help/",
         "", false},
        {"Pelmora P2P Uninstall.Lnk", installDir + "Uninstall.Exe", "Pelmora P2P Uninstall", true},
    };
    for (const Expected& want : expected) {
      if (!want.Program) {
        // The system reads the address itself, not a path made of it.
        EXPECT_EQ(InternetShortcutURL(menu + want.File), want.Target) << want.File;
        // The file must hold exactly the section line and the URL line, each ending in CR LF.
        EXPECT_EQ(system_state::ReadFile(menu + want.File), "[InternetShortcut]\r\nURL=" + want.Target + "\r\n")
            << want.File;
        continue;
      }
      LinkFile link = ReadLink(menu + want.File);
      EXPECT_EQ(link.Description, want.Description) << want.File;
      EXPECT_EQ(link.Arguments, "") << want.File;
      EXPECT_EQ(link.WorkingDirectory, "") << want.File;
      EXPECT_EQ(link.Path, want.Target) << want.File;
      EXPECT_EQ(link.IconPath, want.Target) << want.File;
      // The icon comes from the target program, index 0.
      EXPECT_EQ(link.IconIndex, 0) << want.File;
    }
  }
}

TEST_F(ShortcutsTest, DesktopShortcutStartsTheClient) {
  const std::string installDir = "D:\\Apps\\Pelmora\\";
  // The desktop folder is passed without its trailing backslash.
  CreateDesktopLink(installDir, FRoot.substr(0, FRoot.size() - 1));
  LinkFile link = ReadLink(FRoot + "Pelmora P2P.Lnk");
  EXPECT_EQ(link.Path, installDir + "Pelmora.Exe");
  EXPECT_EQ(link.Description, "Pelmora P2P");
  EXPECT_EQ(link.IconPath, installDir + "Pelmora.Exe");
  EXPECT_EQ(link.IconIndex, 0);
  EXPECT_EQ(link.Arguments, "");
}

TEST_F(ShortcutsTest, ALinkThatCannotBeWrittenRaisesAndStopsTheShortcuts) {
  // A file stands where the start-menu folder belongs.
  const std::string programs = FRoot + "Programs";
  CreateDirectoryA(programs.c_str(), nullptr);
  // A file at the folder's path, so the folder of the first link cannot be made.
  HANDLE blocker = CreateFileA((programs + "\\Pelmora P2P").c_str(), GENERIC_WRITE, 0, nullptr,
                               CREATE_ALWAYS, 0, nullptr);
  CloseHandle(blocker);
  try {
    CreateStartMenuShortcuts("C:\\Pelmora\\", TShortcutRun::Upgrade, programs);
    // Reached only when no exception was raised.
    ADD_FAILURE() << "no failure raised";
  } catch (const EFCreateError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("Cannot create file \"" + programs + "\\Pelmora P2P\\Pelmora P2P.Lnk\". ", 0), 0u)
        << error.what();
  }
  // A desktop folder that does not exist also raises.
  EXPECT_THROW(CreateDesktopLink("C:\\Pelmora\\", FRoot + "Missing"), EFCreateError);
}

TEST_F(ShortcutsTest, UnknownSystemFoldersGiveNoShortcut) {
  char current[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, current);
  // With the current directory inside the temporary folder, a path built from an empty folder name
  // would land at that drive's root, where the checks below look.
  SetCurrentDirectoryA(FRoot.c_str());
  CreateStartMenuShortcuts("C:\\Pelmora\\", TShortcutRun::Installation, "");
  CreateDesktopLink("C:\\Pelmora\\", "");
  SetCurrentDirectoryA(current);
  // FRoot.substr(0, 2) is the drive, such as "C:".
  EXPECT_FALSE(Exists(FRoot.substr(0, 2) + "\\Pelmora P2P"));
  EXPECT_FALSE(Exists(FRoot.substr(0, 2) + "\\Pelmora P2P.Lnk"));
}

TEST_F(ShortcutsTest, SystemFoldersAreTheUsersStartMenuProgramsAndDesktop) {
  std::string programs = ProgramsFolder();
  std::string desktop = DesktopFolder();
  EXPECT_NE(programs.find("\\Start Menu\\Programs"), std::string::npos) << programs;
  // The programs folder has no trailing backslash.
  EXPECT_NE(programs.back(), '\\');
  EXPECT_TRUE(Exists(programs)) << programs;
  EXPECT_EQ(desktop.substr(desktop.size() - 8), "\\Desktop") << desktop;
}

TEST(ShortcutsWithoutCom, CreatingALinkRaisesTheSystemMessage) {
  std::string message;
  // A thread of its own: COM is not initialised there.
  std::thread([&] {
    try {
      CreateLink("C:\\x.exe", "C:\\x.Lnk", "x", "", 0);
    } catch (const Exception& error) {
      message = error.what();
    }
  }).join();
  // The system's text for CO_E_NOTINITIALIZED, or the runtime's wording where it has none.
  EXPECT_TRUE(message.find("CoInitialize") != std::string::npos || message == "OLE error 800401F0")
      << message;
}

TEST(UninstallEntry, HoldsNameAndQuotedUninstallerAndASecondRunOverwrites) {
  // The second folder overwrites the first's values in the same key.
  for (const std::string& installDir : {std::string("C:\\Program Files\\Pelmora P2P\\"), std::string("E:\\Other\\")}) {
    RegisterUninstall(installDir);
    EXPECT_EQ(ReadRegistryString(kUninstallKey, "DisplayName"), "Pelmora P2P");
    EXPECT_EQ(ReadRegistryString(kUninstallKey, "UninstallString"),
              "\"" + installDir + "Uninstall.Exe\"");
  }
}

// Windows takes an unquoted command line "C:\Program Files\...\x.exe" as the program
// "C:\Program.exe" with arguments when that exists; Wine does the same.
class PlantedProgramTest : public ShortcutsTest {
 protected:
  void SetUp() override {
    ShortcutsTest::SetUp();
    FInstallDir = FRoot + "Program Files\\Pelmora P2P\\";
    SHCreateDirectoryExA(nullptr, FInstallDir.c_str(), nullptr);
    // The checks expect each copy to leave a file named after itself with ".ran" added.
    const std::string probe = TestProgramFolder() + "shortcuts_probe.exe";
    // The folder name "Program Files" has a space, so an unquoted command line can resolve to
    // FRoot\Program.exe.
    for (const std::string& copy : {FRoot + "Program.exe", FInstallDir + "Pelmora.Exe",
                                     FInstallDir + "Uninstall.Exe"})
      ASSERT_TRUE(CopyFileA(probe.c_str(), copy.c_str(), FALSE)) << copy;
    FPlanted = FRoot + "Program.exe.ran";
  }
  std::string FInstallDir;
  std::string FPlanted;
};

TEST_F(PlantedProgramTest, AnUnquotedPathRunsThePlantedProgram) {
  std::string unquoted = FInstallDir + "Pelmora.Exe";
  // WinExec returns a value above 31 on success.
  ASSERT_GT(WinExec(unquoted.c_str(), SW_SHOWMINNOACTIVE), 31u);
  // Shows that an unquoted path does reach the planted program here, which gives the two tests
  // below their meaning.
  EXPECT_TRUE(WaitForFile(FPlanted, 10000)) << "the fault this fixture guards against is not reproduced";
}

TEST_F(PlantedProgramTest, StartingTheClientRunsTheClient) {
  StartClient(FInstallDir);
  ASSERT_TRUE(WaitForFile(FInstallDir + "Pelmora.Exe.ran", 10000)) << "the client did not run";
  EXPECT_FALSE(Exists(FPlanted));
}

TEST_F(PlantedProgramTest, TheRegisteredUninstallStringRunsTheUninstaller) {
  // A key of this test process, so the real uninstall entry is not touched.
  const std::string key = "Software\\PelmoraTests\\Uninstall-" + std::to_string(GetCurrentProcessId());
  RegisterUninstall(FInstallDir, key);
  std::string commandLine = ReadRegistryString(key, "UninstallString");
  // Deleted at once, before anything can fail, so the key never outlives the test.
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, key.c_str());

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &process))
      << commandLine;
  // Waits at most 10 seconds.
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  EXPECT_TRUE(Exists(FInstallDir + "Uninstall.Exe.ran")) << "the uninstaller did not run";
  EXPECT_FALSE(Exists(FPlanted));
}

}  // namespace
