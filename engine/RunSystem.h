#pragma once
// The computer as a run sees it. The steps of the runs do their work through it: the payloads,
// the data file, the shortcuts, the uninstall entry and the removal list, and the shell's folders
// they go to. The runner keeps the run's record through it and undoes or commits the recorded
// changes. The plans are built over this interface, so that they can be checked without touching
// the computer; the Windows one is engine/WindowsRun.h.

#include <cstdint>
#include <functional>
#include <string>

#include "core/Exceptions.h"
#include "core/RunRecord.h"
#include "datafile/WriteDataFile.h"
#include "engine/ProgressSink.h"
#include "engine/Shortcuts.h"
#include "engine/UninstallEntry.h"

enum class TShellPlace { ProgramFiles, LocalAppData, Programs, Desktop };

class TRunSystem {
 public:
  // What is there.
  virtual bool FolderExists(const std::string& folder) = 0;
  virtual bool FileExists(const std::string& path) = 0;
  // The file's length in bytes; 0 when there is no such file.
  virtual long long FileSize(const std::string& path) = 0;
  // The text of a small file; empty when there is none or it cannot be read.
  virtual std::string ReadSmallFile(const std::string& path) = 0;
  virtual bool KeyExists(const std::string& key) = 0;
  // The text of a value; false when the key has no such value.
  virtual bool ReadValue(const std::string& key, const std::string& name, std::string& text) = 0;
  // The number of a value (REG_DWORD); false when the key has no such value of that kind.
  virtual bool ReadNumber(const std::string& key, const std::string& name, std::uint32_t& number) = 0;
  // The shell's folder without a final "\"; empty when the system cannot tell.
  virtual std::string ShellFolder(TShellPlace place) = 0;
  // The installation folder (ending in "\") that the uninstall entry names; empty without one.
  virtual std::string RegisteredInstallDir() = 0;
  // Whether two folders are the same one (in another case or form).
  virtual bool SameFolder(const std::string& a, const std::string& b) = 0;

  // The steps' work.
  // Creates the folder with its missing parents, or at least its last level; raises EInOutError.
  virtual void MakeFolder(const std::string& folder) = 0;
  // Creates one folder level; a failure (such as an existing folder) is no failure here.
  virtual void MakeFolderLevel(const std::string& folder) = 0;
  // Raises EFCreateError with the system's code when the file is there but cannot be opened to
  // be replaced (a running program holds it, or it is a folder).
  virtual void CheckReplaceable(const std::string& path) = 0;
  // Whether the failure is that of a program file that a running program holds.
  virtual bool IsHeldByRunningProgram(const EFCreateError& failure, const std::string& path) = 0;
  // Waits until the program file is free, at most the given time, letting the window answer
  // meanwhile: on the end of the processes that run that program, or, where nothing known runs
  // it, until the file can be opened to be replaced. Returns at once when it is free.
  virtual void WaitUntilFree(const std::string& path, unsigned milliseconds) = 0;
  virtual void ExtractClient(const std::string& path, TProgressSink& progress) = 0;
  virtual void ExtractUninstaller(const std::string& path) = 0;
  virtual void WriteDataFile(const std::string& path, const TDataFileSettings& header,
                             const std::function<void(int percent)>& progress) = 0;
  // The uninstall entry of the installation in installDir, all but its size; raises when it
  // cannot be written.
  virtual void RegisterUninstall(const std::string& installDir) = 0;
  // One more value of the entry (its size); raises when it cannot be written.
  virtual void SetUninstallValue(const TEntryValue& value) = 0;
  // Raises EFCreateError when the link file cannot be saved, another Exception when there is no
  // shell link object to make it with.
  virtual void CreateLink(const TLinkSpec& link) = 0;
  // Writes the file whole or not at all.
  virtual void WriteWholeFile(const std::string& path, const std::string& text) = 0;

  // The run's record, and the undo and commit of what it names.
  // A new name beside the file, under which the file is kept while the run goes on.
  virtual std::string AsideName(const std::string& path) = 0;
  // Moves the file to that name; raises when it cannot.
  virtual void MoveAside(const std::string& path, const std::string& aside) = 0;
  // Keeps the record, whole, where the next start looks for it; raises when it cannot.
  virtual void SaveRecord(const TRunRecord& record) = 0;
  virtual void RemoveRecord() = 0;
  // Undoes one change; raises when it cannot. Undoing a change that was recorded but never
  // made does nothing.
  virtual void Undo(const TRunEntry& change) = 0;
  // Makes one change final (removes a file kept aside); raises when it cannot.
  virtual void Commit(const TRunEntry& change) = 0;

 protected:
  ~TRunSystem() = default;
};
