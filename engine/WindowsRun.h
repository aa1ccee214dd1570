/*
 * Declares the Windows implementation of TRunSystem. Its methods fall into three groups. The first
 * queries files, registry values and shell folders. The second makes folders, extracts the
 * payloads, and writes files, links and the uninstall entry. The third covers the journalling
 * calls, which set a file aside under a fresh name, save or remove the run record, and undo or
 * commit a recorded change. The plans hold the system by reference, so an instance must outlive
 * the plan that uses it.
 */
#pragma once
// The runs' work and records on the real computer: the payloads, the data file writer, the
// shell, the registry and the files, and the record of the run below the registry root of the installation's scope.

#include "engine/RunPlan.h"

class TWindowsRunSystem final : public TRunSystem {
 public:
  bool FolderExists(const std::string& folder) override;
  bool FileExists(const std::string& path) override;
  long long FileSize(const std::string& path) override;
  std::string ReadSmallFile(const std::string& path) override;
  bool KeyExists(const std::string& key) override;
  bool ReadValue(const std::string& key, const std::string& name, std::string& text) override;
  bool ReadNumber(const std::string& key, const std::string& name, std::uint32_t& number) override;
  std::string ShellFolder(TShellPlace place) override;
  std::string RegisteredInstallDir() override;
  bool SameFolder(const std::string& a, const std::string& b) override;

  void MakeFolder(const std::string& folder) override;
  void MakeFolderLevel(const std::string& folder) override;
  void CheckReplaceable(const std::string& path) override;
  bool IsHeldByRunningProgram(const EFCreateError& failure, const std::string& path) override;
  void WaitUntilFree(const std::string& path, unsigned milliseconds) override;
  void ExtractClient(const std::string& path, TProgressSink& progress) override;
  void ExtractUninstaller(const std::string& path) override;
  void WriteDataFile(const std::string& path, const TDataFileSettings& header,
                     const std::function<void(int percent)>& progress) override;
  void RegisterUninstall(const std::string& installDir) override;
  void SetUninstallValue(const TEntryValue& value) override;
  void CreateLink(const TLinkSpec& link) override;
  void WriteWholeFile(const std::string& path, const std::string& text) override;

  // AsideName picks a name that nothing uses yet beside path. MoveAside then moves the file there
  // and fails rather than replace anything.
  std::string AsideName(const std::string& path) override;
  void MoveAside(const std::string& path, const std::string& aside) override;
  void SaveRecord(const TRunRecord& record) override;
  void RemoveRecord() override;
  void Undo(const TRunEntry& change) override;
  void Commit(const TRunEntry& change) override;
};
