/*
 * Turns typed or selected folder texts into the folder names the installer works with.
 * CanonicalFolder checks a name through IsValidFolderName and then resolves its "." and ".."
 * steps; AcceptedFolder adds trimming and a length bound. The remaining helpers derive parent,
 * installation and download folders from a selection.
 */
#include "core/FolderName.h"

#include <algorithm>
#include <vector>

#include "core/Text.h"

std::string WithBackslash(std::string_view folder) {
  std::string result(folder);
  if (result.empty() || result.back() != '\\') result += '\\';
  return result;
}

bool IsValidFolderName(const std::string& text) {
  if (Trim(text) != text) return false;
  if (text.size() < 3) return false;
  // Only drive-rooted paths pass, such as "C:\...".
  if (text[1] != ':' || text[2] != '\\') return false;
  if (text.find("\\\\") != std::string::npos) return false;
  static const std::string kForbidden = "\"*/:<>?";
  // The scan starts at the backslash, so a colon is accepted only as the drive's.
  return std::none_of(text.begin() + 2, text.end(),
                      [](char c) { return kForbidden.find(c) != std::string::npos; });
}

std::optional<std::string> CanonicalFolder(const std::string& text) {
  if (!IsValidFolderName(text)) return std::nullopt;
  std::vector<std::string> steps;
  for (std::size_t start = 3; start < text.size();) {
    const std::size_t end = std::min(text.find('\\', start), text.size());
    const std::string step = text.substr(start, end - start);
    start = end + 1;
    if (step == ".") continue;
    if (step == "..") {
      // A ".." above the drive root refuses the whole name.
      if (steps.empty()) return std::nullopt;
      steps.pop_back();
      continue;
    }
    if (step.back() == '.' || step.back() == ' ') return std::nullopt;
    steps.push_back(step);
  }
  // The drive root alone is refused. For example, "C:\a\.\b\..\c" gives "C:\a\c\", always with a
  // closing backslash.
  if (steps.empty()) return std::nullopt;
  std::string folder = text.substr(0, 3);
  for (const std::string& step : steps) folder += step + '\\';
  return folder;
}

std::optional<std::string> AcceptedFolder(const std::string& value, std::size_t maxLength) {
  std::optional<std::string> folder = CanonicalFolder(Trim(value));
  // The bound applies to the resolved name, not the typed one.
  if (!folder || folder->size() > maxLength) return std::nullopt;
  return folder;
}

std::string ParentFolder(const std::string& path) {
  std::string file = path;
  if (!file.empty() && file.back() == '\\') file.pop_back();
  file += ".txt";
  size_t slash = file.find_last_of("\\:");
  // For example, "C:\a\b\" gives "C:\a\", and "C:\" gives "C:".
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

std::string InstallFolderForSelection(const std::string& selected) {
  // Fewer than two backslashes means a drive root or a single step, so "D:\Apps" gives
  // "D:\Apps\Pelmora P2P".
  if (std::count(selected.begin(), selected.end(), '\\') < 2) return WithBackslash(selected) + "Pelmora P2P";
  return selected;
}

std::string DownloadFolderForSelection(const std::string& selected) {
  return selected.size() < 4 ? selected + "Downloads" : selected;
}

std::string ProposeDownloadFolder(const std::string& installDir,
                                  const std::function<bool(char driveLetter)>& hasFixedDownloads) {
  std::string folder = installDir.substr(0, 3);
  // A later letter overrides an earlier one, so C wins over D, and D over E.
  for (char letter : {'E', 'D', 'C'})
    if (hasFixedDownloads(letter)) folder = std::string(1, letter) + ":\\Downloads";
  if (folder.size() == 3) folder += "Downloads";
  return folder;
}
