/*
 * Builds the proposed installation and download folders from the install scope's program folder
 * and the drives' existing Downloads folders.
 */
#include "engine/FolderProposals.h"

#include <shlobj.h>

#include "core/FolderName.h"
#include "engine/Files.h"
#include "platform/InstallScope.h"
#include "platform/ShellFolders.h"

std::string ProposedInstallDir() {
  const std::string programFiles =
      InstallScope() == TInstallScope::Machine ? ShellFolder(CSIDL_PROGRAM_FILES) : UserProgramsFolder();
  return (programFiles.empty() ? "C:" : programFiles) + "\\Pelmora P2P";
}

std::string ProposedDownloadDir(const std::string& installDir) {
  return ProposeDownloadFolder(installDir, [](char letter) {
    const std::string root = std::string(1, letter) + ":\\";
    // A letter qualifies only if its root is on a fixed disk and already holds Downloads.
    return IsOnFixedDisk(root) && FolderExists(root + "Downloads");
  });
}
