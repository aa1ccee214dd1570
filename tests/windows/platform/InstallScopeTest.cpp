// For all users or the current user alone: the check of the machine's places against what this
// process may really write, and the registry root that the entry's writer, the run's record, the
// folder proposal and the uninstaller's choice take from the scope.

#include "platform/InstallScope.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/FolderProposals.h"
#include "engine/Shortcuts.h"
#include "platform/RunRecordStore.h"
#include "tests/common/SystemState.h"

namespace {

namespace fs = std::filesystem;
using system_state::DenyWritingKey;
using system_state::KeyValues;
using system_state::ShellFolder;
using system_state::UninstallEntryValue;

// The error_code overload makes a missing or unreadable folder give an empty set instead of
// throwing.
std::set<std::string> Listing(const std::string& folder) {
  std::set<std::string> names;
  std::error_code ignored;
  // Full paths of the folder's entries, so two listings compare entry by entry.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) names.insert(entry.path().string());
  return names;
}

// Subkey names under the machine's uninstall key, or an empty set when it cannot be opened for
// reading.
std::set<std::string> MachineUninstallKeys() {
  std::set<std::string> names;
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", 0, KEY_READ,
                    &handle) != ERROR_SUCCESS)
    return names;
  char name[256];
  // Enumerates until RegEnumKeyA fails, which happens at the end of the keys; the buffer holds
  // names up to 255 characters.
  for (DWORD index = 0; RegEnumKeyA(handle, index, name, sizeof name) == ERROR_SUCCESS; ++index) names.insert(name);
  RegCloseKey(handle);
  return names;
}

class InstallScopeTest : public testing::Test {
 protected:
  // Both roots are cleared before and after each test, so no entry or record leaks between tests.
  void SetUp() override { CleanUp(); }
  void TearDown() override {
    // The scope is set through a process-wide call, so it is put back to the machine's before
    // cleaning up.
    SetInstallScope(TInstallScope::Machine);
    CleanUp();
  }
  static void CleanUp() {
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
      RegDeleteKeyA(root, kUninstallKey);
      RegDeleteKeyA(root, kRunRecordKey);
    }
  }
};

TEST_F(InstallScopeTest, TheMachineIsWritableHereAndTheCheckLeavesNothing) {
  const std::string programFiles = ShellFolder(CSIDL_PROGRAM_FILES);
  const std::set<std::string> files = Listing(programFiles);
  const std::set<std::string> keys = MachineUninstallKeys();
  // The check must leave Program Files, the machine's uninstall keys and the product's own key as
  // they were.
  EXPECT_TRUE(CanWriteMachinePlaces());
  EXPECT_EQ(Listing(programFiles), files);
  EXPECT_EQ(MachineUninstallKeys(), keys);
  EXPECT_EQ(KeyValues(kUninstallKey).size(), 0u) << "the product's key was made";
}

TEST_F(InstallScopeTest, AMachineEntryThatMayNotBeWrittenMakesTheMachineUnwritable) {
  // The test cannot run when the deny is not honoured, so it is skipped instead of failing.
  if (!DenyWritingKey(HKEY_LOCAL_MACHINE, kUninstallKey))
    GTEST_SKIP() << "this Wine does not keep a process from writing a key that denies it";
  EXPECT_FALSE(CanWriteMachinePlaces());
}

TEST_F(InstallScopeTest, TheCurrentUsersScopeWritesItsEntryAndRecordUnderTheirOwnRoot) {
  SetInstallScope(TInstallScope::User);
  EXPECT_EQ(InstallRegistryRoot(), HKEY_CURRENT_USER);
  EXPECT_EQ(InstallRegistryRootName(), "HKEY_CURRENT_USER");
  EXPECT_EQ(ProposedInstallDir(), ShellFolder(CSIDL_LOCAL_APPDATA) + "\\Programs\\Pelmora P2P");
  RegisterUninstall("C:\\Users' Apps\\Pelmora P2P\\");
  SaveRunRecord("a record");
  // The stored UninstallString is the quoted path; EntryUninstaller gives it unquoted.
  EXPECT_EQ(UninstallEntryValue("UninstallString", HKEY_CURRENT_USER), "\"C:\\Users' Apps\\Pelmora P2P\\Uninstall.Exe\"");
  EXPECT_EQ(EntryUninstaller(), "C:\\Users' Apps\\Pelmora P2P\\Uninstall.Exe");
  std::string record;
  EXPECT_TRUE(LoadRunRecord(record));
  EXPECT_EQ(record, "a record");
  EXPECT_TRUE(KeyValues(kUninstallKey).empty()) << "written for the machine";
  EXPECT_TRUE(KeyValues(kRunRecordKey).empty()) << "recorded for the machine";

  // Switching back to the machine's scope must not see what the user's scope wrote.
  SetInstallScope(TInstallScope::Machine);
  EXPECT_EQ(InstallRegistryRoot(), HKEY_LOCAL_MACHINE);
  EXPECT_EQ(ProposedInstallDir(), ShellFolder(CSIDL_PROGRAM_FILES) + "\\Pelmora P2P");
  EXPECT_FALSE(LoadRunRecord(record)) << "the machine's scope read the user's record";
  EXPECT_EQ(EntryUninstaller(), "");
}

TEST_F(InstallScopeTest, AnUninstallerIsTheCurrentUsersWhenTheirEntryStartsIt) {
  struct Case {
    const char* entry;  // UninstallString under HKEY_CURRENT_USER; none when null
    const char* uninstaller;
    TInstallScope scope;
  };
  // Matches ignore case and quotes; a different path or no entry gives the machine's scope.
  const Case cases[] = {
      {"\"C:\\Apps\\Pelmora P2P\\Uninstall.Exe\"", "C:\\Apps\\Pelmora P2P\\Uninstall.Exe", TInstallScope::User},
      {"\"C:\\Apps\\Pelmora P2P\\Uninstall.Exe\"", "c:\\apps\\PELMORA P2P\\uninstall.exe", TInstallScope::User},
      {"C:\\Apps\\Pelmora P2P\\Uninstall.Exe", "C:\\Apps\\Pelmora P2P\\Uninstall.Exe", TInstallScope::User},
      {"\"C:\\Apps\\Pelmora P2P\\Uninstall.Exe\"", "C:\\Program Files\\Pelmora P2P\\Uninstall.Exe",
       TInstallScope::Machine},
      {nullptr, "C:\\Apps\\Pelmora P2P\\Uninstall.Exe", TInstallScope::Machine},
  };
  for (const Case& c : cases) {
    // Each case starts with no user entry, so a null entry really means none.
    RegDeleteKeyA(HKEY_CURRENT_USER, kUninstallKey);
    if (c.entry)
      RegSetKeyValueA(HKEY_CURRENT_USER, kUninstallKey, "UninstallString", REG_SZ, c.entry,
                      static_cast<DWORD>(strlen(c.entry) + 1));
    EXPECT_EQ(ScopeOfUninstaller(c.uninstaller), c.scope) << (c.entry ? c.entry : "no entry") << " / " << c.uninstaller;
  }
}

}  // namespace
