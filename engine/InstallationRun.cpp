/*
 * Runs the installation plan on the Windows system, each entry point building its own
 * TWindowsRunSystem. MakeFolder tries every missing parent first, then falls back to creating just
 * the last level.
 */
#include "engine/InstallationRun.h"

#include <windows.h>

#include "core/Exceptions.h"
#include "core/FolderName.h"
#include "engine/Files.h"
#include "engine/PayloadTotals.h"
#include "engine/WindowsRun.h"

void MakeFolder(std::string folder) {
  folder = WithBackslash(folder);
  if (ForceFolders(folder)) return;
  // The folder now ends in "\"; cutting that last character gives the name CreateDirectoryA takes,
  // with the system's code raised on failure.
  std::string lastLevel = folder.substr(0, folder.size() - 1);
  if (!CreateDirectoryA(lastLevel.c_str(), nullptr)) throw EInOutError(static_cast<int>(GetLastError()));
}

void WriteInstallationDataFile(const std::string& path, const TInstallationInputs& inputs,
                               TInstallationSettled& settled, TRunProgress& progress) {
  TWindowsRunSystem system;
  WriteInstallationDataFile(path, inputs, settled, system, progress);
}

void InstallationRun(const TInstallationInputs& inputs, TInstallationSettled& settled, TRunProgress& progress,
                     TRunJournal& journal) {
  TWindowsRunSystem system;
  // Reset first, so that after a failure settled shows the inputs plus whatever the steps settled
  // before it.
  settled = TInstallationSettled::Before(inputs);
  RunPlan(InstallationPlan(inputs, settled, system, kPayloadTotal), system, progress, journal);
}
