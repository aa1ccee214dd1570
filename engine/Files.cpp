/*
 * Answers file-system questions for the folder pages and the installation through the ANSI Windows
 * calls. Existence tests read attributes; ForceFolders and FolderCanBeMade create folders from the
 * top down, the latter removing what it made again. LongFolderName and WhereFolderIs walk up a
 * path until a part exists, resolve that part, and append the missing rest unchanged.
 */
#include "engine/Files.h"

#include <windows.h>

#include <vector>

#include "core/FolderName.h"
#include "core/Text.h"
#include "platform/Links.h"

bool FolderExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  // A path that does not exist is neither a folder nor a file.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsOnFixedDisk(const std::string& path) {
  // The first three characters, as in "C:\", are taken as the drive's root.
  return GetDriveTypeA(LowerCase(path.substr(0, 3)).c_str()) == DRIVE_FIXED;
}

bool ForceFolders(const std::string& folder) {
  std::string path = folder;
  while (!path.empty() && path.back() == '\\') path.pop_back();
  // Trailing backslashes are gone first; nothing left gives false, and an existing folder gives
  // true without creating anything.
  if (path.empty() || FolderExists(path)) return !path.empty();
  size_t slash = path.find_last_of('\\');
  // Parents are made first; for "C:\X" the slash at index 2 ends the recursion before the bare
  // drive "C:".
  if (slash != std::string::npos && slash > 2 && !ForceFolders(path.substr(0, slash))) return false;
  // A file of that name makes the folder impossible; another process may have just made it.
  return CreateDirectoryA(path.c_str(), nullptr) || FolderExists(path);
}

namespace {

// Where the folder really is: the final path of the nearest of its folders that exists,
// followed by the steps that do not exist yet.
std::string WhereFolderIs(const std::string& folder) {
  std::string path = FullPath(folder), rest;
  for (;;) {
    // A bare drive such as "C:" gets its backslash so that the root resolves.
    const std::string final = FinalPathOf(path.size() == 2 ? path + "\\" : path);
    if (!final.empty()) return (final.back() == '\\' ? final.substr(0, final.size() - 1) : final) + rest;
    const std::size_t slash = path.find_last_of('\\');
    // Example: for "C:\Users\New\Sub" with New missing, the result is the final path of "C:\Users"
    // followed by "\New\Sub".
    if (slash == std::string::npos || slash < 2) return path + rest;
    rest = path.substr(slash) + rest;
    path.resize(slash);
  }
}

}  // namespace

std::string LongFolderName(const std::string& folder) {
  std::string path = folder, rest;
  while (!path.empty() && path.back() == '\\') path.pop_back();
  for (;;) {
    char buffer[MAX_PATH];
    const DWORD length = GetLongPathNameA((path.size() == 2 ? path + "\\" : path).c_str(), buffer, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
      std::string found(buffer, length);
      while (!found.empty() && found.back() == '\\') found.pop_back();
      return WithBackslash(found + rest);
    }
    const std::size_t slash = path.find_last_of('\\');
    // When no part of the path exists, the folder comes back exactly as given.
    if (slash == std::string::npos || slash < 2) return folder;
    rest = path.substr(slash) + rest;
    path.resize(slash);
  }
}

bool IsInWindowsFolder(const std::string& folder) {
  char windows[MAX_PATH];
  const UINT length = GetWindowsDirectoryA(windows, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  const std::string system = WhereFolderIs(windows), place = WhereFolderIs(folder);
  return place.size() >= system.size() && SamePath(place.substr(0, system.size()), system) &&
         (place.size() == system.size() || place[system.size()] == '\\');
}

unsigned long FolderCanBeMade(const std::string& folder) {
  const std::string path = FullPath(folder);
  std::vector<std::string> missing;
  for (std::string step = path; GetFileAttributesA(step.c_str()) == INVALID_FILE_ATTRIBUTES;) {
    missing.push_back(step);
    const std::size_t slash = step.find_last_of('\\');
    // Stops at the drive root: "C:\A" has its slash at index 2, so "C:" is never tried.
    if (slash == std::string::npos || slash < 3) break;
    step.resize(slash);
  }
  std::vector<std::string> made;
  DWORD code = ERROR_SUCCESS;
  for (auto step = missing.rbegin(); step != missing.rend() && code == ERROR_SUCCESS; ++step) {
    if (CreateDirectoryA(step->c_str(), nullptr))
      made.push_back(*step);
    else
      code = GetLastError();
  }
  // A file of that name leaves no room for the folder.
  if (code == ERROR_SUCCESS && !FolderExists(path)) code = ERROR_DIRECTORY;
  // Deepest first, since a folder is removed only when it is empty.
  for (auto undo = made.rbegin(); undo != made.rend(); ++undo) RemoveDirectoryA(undo->c_str());
  return code;
}

bool SameFolder(const std::string& a, const std::string& b) {
  const std::string finalA = FinalPathOf(a), finalB = FinalPathOf(b);
  if (!finalA.empty() && !finalB.empty()) return SamePath(finalA, finalB);
  // Reached when the system cannot resolve either name.
  return SamePath(WithBackslash(a), WithBackslash(b));
}
