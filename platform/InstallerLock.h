#pragma once
// One installer at a time on the computer, whatever its kind (the wizard, a silent
// installation, an unattended upgrade), and the uninstaller: an installer holds a lock for the
// whole of its life, the uninstaller while it removes, and one that cannot get it changes
// nothing and says so. The lock is a named mutex in the session's and in the global namespace,
// which the system releases when its holder ends, however it ends, so a killed installer never
// leaves it held. Run with an administrator's rights, it may be held by administrators and the
// system alone.
//
// Anybody may make an object of those names first, and hold it for good. A name is therefore
// passed over, and named in PassedOverInstallerLocks, when an object of another kind has it, or
// when it stays held while no other installer or uninstaller of the product runs (the holder
// is known by its program: the version information of the product's installer or uninstaller).

#include <string>
#include <vector>

// Takes the lock for this process, waiting up to waitMs (INFINITE: until it is free) while
// another installer or uninstaller of the product holds it; false when it stays held by one.
// Taking it again in the same process gives true.
bool AcquireInstallerLock(unsigned long waitMs = 0);
// Gives the lock up before the process ends, for an installer that starts its successor.
void ReleaseInstallerLock();

// The names of the lock that the last AcquireInstallerLock passed over, each with the reason,
// for the log.
std::vector<std::string> PassedOverInstallerLocks();

// Whether the program file is an installer or the uninstaller of the product, by its version
// information.
bool IsProductSetupProgram(const std::string& program);

// The message of an installer that finds the lock held.
inline constexpr char kInstallerBusyMessage[] =
    "Pelmora P2P is being installed, upgraded or removed by another program.\r"
    "Start this program again when that has ended; nothing was changed.";
