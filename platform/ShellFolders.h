#pragma once
// The shell's special folders (program files, the start menu, the desktop, per-user data).

#include <string>

// A special folder of the shell (CSIDL_...), without a final backslash; empty when the system
// cannot tell.
std::string ShellFolder(int csidl);

// The current user's own program folder, where an installation for that user alone goes
// (FOLDERID_UserProgramFiles, by default "%LOCALAPPDATA%\Programs"), without a final
// backslash; empty when the system cannot tell. It need not exist yet.
std::string UserProgramsFolder();
