/*
 * Tells where a path really leads. FinalPath asks the system for an open handle's final path
 * without its "\\?\" prefix. OpenAsItself opens a path's last step without following a reparse
 * point. FirstLinkOnPath walks each step of a full path. It returns the first step that is a
 * reparse point, or whose final path differs from its own long name. It returns empty when every
 * step is plain or a step cannot be opened.
 */
#include "platform/Links.h"

std::string FinalPath(HANDLE handle) {
  std::string path(MAX_PATH, '\0');
  // On success the call returns the length without the terminator. When the buffer is too small,
  // it returns the size needed with the terminator. For example, a 300-char path first gives 301,
  // the buffer grows to 301, and the second call gives 300, which fits.
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleA(handle, path.data(), static_cast<DWORD>(path.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(length + 1);
  }
  // The system gives the path in its "\\?\" form.
  if (path.rfind("\\\\?\\UNC\\", 0) == 0)
    path.erase(2, 6);
  else if (path.rfind("\\\\?\\", 0) == 0)
    path.erase(0, 4);
  return path;
}

std::string FinalPathOf(const std::string& path) {
  const HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  std::string result = FinalPath(handle);
  CloseHandle(handle);
  // This drops one trailing backslash, so a root such as "C:\" comes back as "C:".
  if (!result.empty() && result.back() == '\\') result.pop_back();
  return result;
}

bool SamePath(const std::string& a, const std::string& b) {
  // The explicit lengths and the invariant locale make the comparison ignore case alike on every
  // system.
  return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                        static_cast<int>(b.size())) == CSTR_EQUAL;
}

bool IsReparsePoint(HANDLE handle) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  // Tag information is asked for first; the older call serves when that one fails.
  if (GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag))
    return (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  BY_HANDLE_FILE_INFORMATION information{};
  return GetFileInformationByHandle(handle, &information) &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool IsListedAsLink(const std::string& path) {
  std::string name = path;
  while (name.size() > 3 && name.back() == '\\') name.pop_back();
  const DWORD attributes = GetFileAttributesA(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

std::string FullPath(const std::string& path) {
  char full[MAX_PATH];
  const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  // When the call fails or the result would not fit, the path is used as given.
  std::string named = length == 0 || length >= MAX_PATH ? path : std::string(full, length);
  while (named.size() > 3 && named.back() == '\\') named.pop_back();
  return named;
}

std::string NamedPath(const std::string& path) {
  const std::string named = FullPath(path);
  char longName[MAX_PATH];
  const DWORD longLength = GetLongPathNameA(named.c_str(), longName, MAX_PATH);
  return longLength == 0 || longLength >= MAX_PATH ? named : std::string(longName, longLength);
}

HANDLE OpenAsItself(const std::string& path, DWORD access) {
  std::string name = path;
  while (name.size() > 3 && name.back() == '\\') name.pop_back();
  // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself rather than its target.
  // FILE_FLAG_BACKUP_SEMANTICS lets folders open. FILE_READ_ATTRIBUTES lets the attribute queries
  // work with no other access.
  return CreateFileA(name.c_str(), access | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool ReachesAsNamed(HANDLE handle, const std::string& path) {
  std::string final = FinalPath(handle);
  while (final.size() > 3 && final.back() == '\\') final.pop_back();
  // An empty final path never counts as reaching the named place.
  return !final.empty() && SamePath(final, NamedPath(path));
}

std::string FirstLinkOnPath(const std::string& path) {
  // The steps as the caller names them (made full), so that the link is told in their words.
  const std::string named = FullPath(path);
  // The search starts after a drive root such as "C:\". For example, "C:\Apps\Pelmora" is checked
  // as "C:\Apps", then as the whole path.
  for (std::size_t slash = named.find('\\', 3);; slash = named.find('\\', slash + 1)) {
    const std::string step = slash == std::string::npos ? named : named.substr(0, slash);
    const HANDLE handle = OpenAsItself(step, 0);
    // A step that cannot be opened ends the walk with no link found.
    if (handle == INVALID_HANDLE_VALUE) return {};
    // For example, if "C:\Apps" is a junction to "D:\Apps", its final path "D:\Apps" differs from
    // its name, so "C:\Apps" is returned.
    const bool plain = ReachesAsNamed(handle, step) && !IsReparsePoint(handle);
    CloseHandle(handle);
    if (!plain) return step;
    if (slash == std::string::npos) return {};
  }
}
