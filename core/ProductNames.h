#pragma once
// The product's own names, which its installations, the client, the uninstaller and earlier
// installers share: its files, its folders, its registry keys and the name of its lock. Windows
// compares file names without regard to case; the removal list keeps its own spelling of some of
// them (core/RemovalList.cpp), which the lists on users' disks have.

inline constexpr char kProductName[] = "Pelmora P2P";

// The files of an installation folder.
inline constexpr char kClientProgramFile[] = "Pelmora.Exe";
inline constexpr char kUninstallerFile[] = "Uninstall.Exe";
inline constexpr char kRemovalListFile[] = "UnInstall.dat";
inline constexpr char kDataFileCopyFile[] = "PMInst.Dat";
// The client's data file in the per-user data folder, and the backup the client keeps of it; an
// earlier client kept both in the installation folder.
inline constexpr char kDataFile[] = "Pelmora.Dat";
inline constexpr char kDataFileBackup[] = "Pelmora.bak";

// The product's folder in the per-user places (the data folder, the user's own programs folder)
// and in the start menu; the folder of Program Files that the installation falls back to.
inline constexpr char kProductFolder[] = "Pelmora P2P";
inline constexpr char kProgramFilesFallbackFolder[] = "PelmoraP2P";

// The uninstall entry, under HKEY_LOCAL_MACHINE or, for an installation of one user,
// HKEY_CURRENT_USER; the key of the installer's run record beside it.
inline constexpr char kUninstallKeyPrefix[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
inline constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pelmora P2P";
inline constexpr char kRunRecordKey[] = "Software\\Pelmora P2P Setup";

// The name of the lock that one installer or uninstaller at a time holds, in the session's and
// the global namespace.
inline constexpr char kInstallerLockName[] = "PelmoraP2PSetup";
