#include "programs/uninstaller/Place.h"

#include "core/FolderName.h"
#include "platform/Links.h"
#include "programs/uninstaller/Paths.h"

TPlace::TPlace(const std::string& folder) : FFolder(WithBackslash(folder)) {}

bool TPlace::Holds(const std::string& path) const {
  const std::string folder = WithBackslash(path);
  return folder.size() >= FFolder.size() && SamePath(folder.substr(0, FFolder.size()), FFolder);
}

TOutcome TPlace::Reach(const std::string& path, HANDLE& handle) const {
  const std::string target = WithoutSeparator(path);
  handle = OpenAsItself(target, DELETE);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (!IsGone(code)) return {TRemoved::Failed, code, {}};
    // A link above it may point where nothing of that name is: it is told all the same.
    const std::string link = FirstLinkOnPath(target);
    return link.empty() ? TOutcome{TRemoved::Gone, code, {}} : TOutcome{TRemoved::Link, ERROR_SUCCESS, link};
  }
  // The whole path counts: a link in place of the thing itself (one that the system followed)
  // or of any folder above it, the place's own folder and those above it included.
  if (!ReachesAsNamed(handle, target)) {
    CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
    const std::string link = FirstLinkOnPath(target);
    return {TRemoved::Link, ERROR_SUCCESS, link.empty() ? target : link};
  }
  // Opened as itself, a link is what goes: whatever it points at stays.
  return {};
}

TOutcome TPlace::CheckFolder(const std::string& folder) const {
  HANDLE handle;
  TOutcome outcome = Reach(folder, handle);
  if (handle == INVALID_HANDLE_VALUE) return outcome;
  // A link opened as itself holds nothing of the product; it goes with its folder's line.
  if (IsReparsePoint(handle)) outcome.Result = TRemoved::Gone;
  CloseHandle(handle);
  return outcome;
}

TOutcome TPlace::CheckFile(const std::string& path) const {
  HANDLE handle;
  const TOutcome outcome = Reach(path, handle);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  return outcome;
}

TOutcome TPlace::RemoveFile(const std::string& path) const {
  HANDLE handle;
  TOutcome outcome = Reach(path, handle);
  if (handle == INVALID_HANDLE_VALUE) return outcome;
  // Deleted through the handle that was checked: whatever may have changed on the way since,
  // it is the same file.
  FILE_DISPOSITION_INFO disposition{TRUE};
  if (!SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition))
    outcome = {TRemoved::Failed, GetLastError(), {}};
  CloseHandle(handle);
  return outcome;
}

TOutcome TPlace::RemoveFolder(const std::string& folder) const { return RemoveFile(folder); }
