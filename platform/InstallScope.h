#pragma once
// Whom an installation is for: the whole machine (the machine's program folder, the uninstall
// entry and the record of a run under HKEY_LOCAL_MACHINE) or the current user alone (the user's
// own program folder, the entry and the record under HKEY_CURRENT_USER). One choice per process,
// made at its start; the entry writer, the record of a run, the uninstaller and the search for
// an installed copy all take their registry root from here.

#include <windows.h>

#include <string>

enum class TInstallScope { Machine, User };

// Whether this process may really write the machine's places: a new folder in the machine's
// program folder is made and removed again, and the product's uninstall key under
// HKEY_LOCAL_MACHINE opens for writing (where it is missing, a new key beside it is made and
// removed). Decided by what is written, not by the token: a token does not tell what a
// folder's or a key's security allows.
bool CanWriteMachinePlaces();

// The scope of this process; Machine until it is set.
void SetInstallScope(TInstallScope scope);
TInstallScope InstallScope();

// The registry root of the scope, and its name as the logs give it.
HKEY InstallRegistryRoot();
std::string InstallRegistryRootName();

// The uninstaller that the product's uninstall entry under the scope's root starts, without
// quotes; empty when there is no entry.
std::string EntryUninstaller();

// The scope of the installation whose uninstaller is uninstallerPath: the current user's when
// the product's entry under HKEY_CURRENT_USER starts that uninstaller, else the machine's.
TInstallScope ScopeOfUninstaller(const std::string& uninstallerPath);
