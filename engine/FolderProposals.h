#pragma once
// The folders that an installation proposes where the user names none: the folder pages show
// them, and the silent installation installs into them as the pages accept them with "&Next".
// Both are given without a final backslash, as the pages show them.

#include <string>

// "Pelmora P2P" in the program folder of the installation's scope (platform/InstallScope.h):
// the machine's program-files folder, or the current user's own program folder
// ("%LOCALAPPDATA%\Programs"); "C:\Pelmora P2P" when the system cannot tell where program files go.
std::string ProposedInstallDir();

// An existing "Downloads" folder on a fixed disk (core's ProposeDownloadFolder), else
// "Downloads" on the installation folder's drive.
std::string ProposedDownloadDir(const std::string& installDir);
