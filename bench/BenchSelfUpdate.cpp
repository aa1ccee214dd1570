// Times the client's self-update as its user lives it: the client runs, starts the installer
// with "/autoupdate" on its own folder and ends some seconds later; what counts is the time from
// the old client's end to the new client's window on the screen. Each run sets up an
// installation of its own (the client made older, the uninstaller, the removal list and the
// uninstall entry, without which the installer upgrades nothing).
//   bench_self_update <installer> <installation folder> <runs> <seconds the client takes to end>
// Prints one line per run; the programs are this build's (programs\Pelmora.exe, Uninstall.exe).
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/Timing.h"
#include "core/RemovalList.h"
#include "platform/ShellFolders.h"
#include "tests/common/SystemState.h"
#include "tests/common/UninstallEntryWriter.h"
#include "tests/driver/BuildFolder.h"
#include "tests/driver/ClientWindow.h"

namespace {

namespace fs = std::filesystem;

constexpr double kGiveUpMs = 120000;

void EndClients(const std::string& folder) {
  for (int i = 0; i < 20; ++i) {
    const ClientWindow client = FindClientWindow(folder);
    if (!client) return;
    const HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, client.ProcessId);
    if (!process) return;
    TerminateProcess(process, 0);
    WaitForSingleObject(process, 5000);
    CloseHandle(process);
  }
}

// An installation of the built programs whose client is older than the installer's.
void Install(const std::string& folder) {
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::create_directories(folder);
  const std::string dataDir = ShellFolder(CSIDL_LOCAL_APPDATA) + "\\Pelmora P2P\\";
  std::ofstream(folder + "Pelmora.Exe", std::ios::binary)
      << system_state::ReadFile(BuildFolder() + "programs\\Pelmora.exe") << "an older version";
  CopyFileA((BuildFolder() + "programs\\Uninstall.exe").c_str(), (folder + "Uninstall.Exe").c_str(), FALSE);
  std::ofstream(folder + "UnInstall.dat", std::ios::binary)
      << RemovalListText(RemovalListLines(dataDir, folder, dataDir, true));
  system_state::WriteUninstallEntry(folder);
}

// The milliseconds from the old client's end to the new client's window; negative when it did
// not come.
double Run(const std::string& installer, const std::string& folder, const std::string& seconds) {
  Install(folder);
  std::string commandLine = "\"" + folder + "Pelmora.Exe\" /endafter " + seconds + " /selfupdate \"" + installer + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION client{};
  if (!CreateProcessA((folder + "Pelmora.Exe").c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &client))
    return -1;
  CloseHandle(client.hThread);
  WaitForSingleObject(client.hProcess, static_cast<DWORD>(kGiveUpMs));
  const double ended = Now();
  CloseHandle(client.hProcess);
  while (Now() - ended < kGiveUpMs) {
    if (FindClientWindow(folder, client.dwProcessId)) return Now() - ended;
    Sleep(5);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fputs("usage: bench_self_update <installer> <installation folder> <runs> <seconds the client takes to end>\n",
               stderr);
    return 2;
  }
  const std::string installer = argv[1], folder = std::string(argv[2]) + "\\", seconds = argv[4];
  const int runs = std::atoi(argv[3]);
  for (int run = 1; run <= runs; ++run) {
    const double ms = Run(installer, folder, seconds);
    // The installer ends right after it has started the client; the next run needs the lock.
    Sleep(1000);
    EndClients(folder);
    if (ms < 0) {
      std::printf("run %d: no new client came\n", run);
      return 1;
    }
    std::printf("run %d: %.0f ms from the old client's end to the new client's window\n", run, ms);
    std::fflush(stdout);
  }
  return 0;
}
