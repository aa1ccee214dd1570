#pragma once
// Links that someone else may have planted where a program writes or deletes. A folder link is
// listed as a reparse point. A file link may be listed as an ordinary file, and a handle opened
// on it then reaches the file it points at: the path the system gives for what an open handle
// reaches (its final path) tells where it really is.

#include <windows.h>

#include <string>

// The path of what the handle reaches, every link on the way followed, in its long form
// ("C:\Folder\File", "\\server\share\File"); empty when the system cannot tell.
std::string FinalPath(HANDLE handle);

// The final path of an existing file or folder, without a final backslash; empty when it
// cannot be opened.
std::string FinalPathOf(const std::string& path);

// Whether two paths are the same text as the file system compares names: without regard to
// case.
bool SamePath(const std::string& a, const std::string& b);

// Whether the file or folder that the handle reaches is itself a reparse point: a link that
// was opened as itself, not followed.
bool IsReparsePoint(HANDLE handle);

// Whether the path's last step is listed as a reparse point (a folder link); false when it
// does not exist. Not every link is listed so (Wine lists a host's symbolic link so only when
// it is asked without a final backslash), and links above it are not looked at: a removal asks
// ReachesAsNamed.
bool IsListedAsLink(const std::string& path);

// The full path, "." and ".." steps resolved, without a final backslash (a drive's root keeps
// it); the text itself when the system cannot tell.
std::string FullPath(const std::string& path);

// The path in the one form the system compares with a final path: full, "." and ".." steps
// resolved, each existing step under its long name, without a final backslash (a drive's
// root keeps it). Links are not followed.
std::string NamedPath(const std::string& path);

// Opens the file or folder for the access, a link at its last step as itself where the system
// can (Windows can; Wine follows it); INVALID_HANDLE_VALUE, with the system's last error, when
// it cannot.
HANDLE OpenAsItself(const std::string& path, DWORD access);

// Whether the handle reaches what the path names, through no link: its final path is the path
// itself (NamedPath, without regard to case). A link in place of the file or folder (one the
// system followed) or of any folder above it makes them differ.
bool ReachesAsNamed(HANDLE handle, const std::string& path);

// The first step of the path, from its drive down, that is a link: the first folder (or the
// file) whose final path is not its own name. Empty when none of the steps that exist is one.
std::string FirstLinkOnPath(const std::string& path);
