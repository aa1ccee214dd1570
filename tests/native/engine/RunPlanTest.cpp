// The installation and upgrade plans and their runner, on a model of the computer: the steps
// in order with their shares of the bar and failure policies, what the whole run leaves, a
// failure planted at each step (undone, or passed over), the upgrade's attempts, and a run cut
// off at every point at which it writes its record, then undone from that record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RemovalList.h"
#include "engine/InstallationPlan.h"
#include "engine/UpgradePlan.h"
#include "tests/native/engine/RunModel.h"

namespace {

using namespace run_model;

const std::string kInstallDir = "C:\\Program Files\\Pelmora P2P\\";
const std::string kDataDir = kLocalAppData + "\\Pelmora P2P\\";
const std::string kMenu = kPrograms + "\\Pelmora P2P\\";
const std::string kClient = kInstallDir + "Pelmora.Exe";

struct TStepRow {
  std::string Name;
  bool Journalled;
  TOnFailure OnFailure;
  TBarMark End;
  bool operator==(const TStepRow&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TStepRow& row) {
  return out << row.Name << (row.Journalled ? "" : " (unjournalled)")
             << (row.OnFailure == TOnFailure::EndRun ? " ends the run" : " passed over") << ", bar "
             << row.End.Kind << "/" << row.End.Value;
}

std::vector<TStepRow> Rows(const TRunPlan& plan) {
  std::vector<TStepRow> rows;
  for (const TPlanStep& step : plan.Steps) rows.push_back({step.Name, step.Journalled, step.OnFailure, step.End});
  return rows;
}

// The run that the system saw is cut at every point where it wrote its record: just before each
// save (the record says what was done so far) and just after it (the record names a change not
// yet made). Undoing what the record then says gives the computer as it was before the run.
void ExpectEveryCutUndoneFromItsRecord(const TModelSystem& system, const TMachine& before) {
  ASSERT_FALSE(system.Saves.empty());
  std::vector<std::string> records;
  for (const TModelSystem::TSave& save : system.Saves) records.push_back(save.Record);
  records.push_back(system.Saves.back().Record);
  for (std::size_t cut = 0; cut < system.Saves.size(); ++cut) {
    for (const std::string& text : {records[cut], records[cut + 1]}) {
      TMachine machine = system.Saves[cut].Before;
      if (!text.empty()) {
        TRunRecord record = ParseRunRecord(text);
        EXPECT_EQ(RefuseForeignEntries(record, {kDataDir, kMenu, kDesktop + "\\Pelmora P2P.Lnk"}),
                  std::vector<std::string>{});
        EXPECT_EQ(UndoChanges(record, [&](const TRunEntry& change) { TModelSystem::UndoOn(machine, change); }),
                  std::vector<std::string>{});
      }
      EXPECT_EQ(machine, before) << "cut at save " << cut << " with the record:\n" << text;
    }
  }
}

// An installation on the model with the settings the pages would give.
class InstallationPlanTest : public testing::Test {
 protected:
  TRunPlan Plan() {
    const TInstallationInputs inputs{FInstallDir, FDesktop, FDownloadDir, FReleaseCode, 2};
    FSettled = TInstallationSettled::Before(inputs);
    return InstallationPlan(inputs, FSettled, FSystem, kPayloadTotal);
  }
  // Runs the plan; the failure that ended it, or "" when it ended well. The settings then hold
  // what it settled, as the installer's do.
  std::string Run() {
    std::string failed;
    try {
      RunPlan(Plan(), FSystem, FProgress, FJournal);
    } catch (const Exception& failure) {
      failed = failure.what();
    }
    FInstallDir = FSettled.InstallDir;
    FDownloadDir = FSettled.DownloadDir;
    if (!FSettled.AppDataDir.empty()) FAppDataDir = FSettled.AppDataDir;
    if (!FSettled.ClientDataDir.empty()) FClientDataDir = FSettled.ClientDataDir;
    return failed;
  }
  // A computer without the product, the settings as the pages give them, nothing planted.
  void Fresh() {
    FMachine = FreshMachine();
    FInstallDir = "C:\\Program Files\\Pelmora P2P";
    FDownloadDir = "D:\\Downloads\\";
    FJournal.Lines.clear();
    FSystem.Fault = nullptr;
    FSystem.Unknown.clear();
  }
  // The computer as a whole installation leaves it.
  TMachine Installed() {
    TMachine machine = FreshMachine();
    for (const std::string& folder : {kInstallDir, kDataDir, kMenu}) machine.AddFolder(folder);
    const auto file = [&](const std::string& path, const std::string& content) { machine.Files[Lower(path)] = content; };
    file(kInstallDir + "Pelmora.Exe", "client");
    file(kInstallDir + "Uninstall.Exe", "uninstaller");
    file(kDataDir + "Pelmora.Dat", "data " + kDataDir + " D:\\Downloads\\");
    file(kInstallDir + "PMInst.Dat", "data " + kDataDir + " D:\\Downloads");
    file(kInstallDir + "UnInstall.dat", RemovalListText(RemovalListLines(kDataDir, kInstallDir, kDataDir, FDesktop)));
    for (const TLinkSpec& link : StartMenuLinks(kInstallDir, TShortcutRun::Installation, kPrograms))
      file(link.File, "link to " + link.Target);
    if (FDesktop) file(kDesktop + "\\Pelmora P2P.Lnk", "link to " + kInstallDir + "Pelmora.Exe");
    for (const TEntryValue& value : UninstallEntryValues(kInstallDir, kInstallDate))
      machine.Keys[Lower(kUninstallKey)][value.Name] = value.IsNumber ? NumberText(value.Number) : value.Text;
    return Sized(machine);
  }
  // The machine with the entry's size as the run measures it: every file there but those the
  // run did not write.
  static TMachine Sized(TMachine machine, const std::set<std::string>& notWritten = {}) {
    const auto entry = machine.Keys.find(Lower(kUninstallKey));
    if (entry == machine.Keys.end()) return machine;
    long long bytes = 0;
    for (const auto& [path, content] : machine.Files)
      if (!notWritten.count(path)) bytes += static_cast<long long>(content.size());
    entry->second["EstimatedSize"] = NumberText(EstimatedSizeValue(bytes).Number);
    return machine;
  }

  std::string FInstallDir = "C:\\Program Files\\Pelmora P2P", FAppDataDir, FClientDataDir;
  std::string FDownloadDir = "D:\\Downloads\\";
  const std::string FReleaseCode = "01";
  TInstallationSettled FSettled;
  bool FDesktop = true;
  TMachine FMachine = FreshMachine();
  TModelSystem FSystem{FMachine};
  TRecordingProgress FProgress;
  TRecordingJournal FJournal;
};

TEST_F(InstallationPlanTest, StepsComeInTheirOrderWithTheirBarMarksAndFailurePolicies) {
  using enum TOnFailure;
  const std::vector<TStepRow> expected = {
      {"Installation folder", true, EndRun, {}},
      {"Data folder", true, EndRun, {}},
      {"Client program", true, EndRun, {}},
      {"Uninstaller", true, EndRun, {}},
      {"Old data files", false, GoOn, TBarMark::AtPercent(90)},
      {"Uninstall entry", true, GoOn, {}},
      {"Shortcuts", true, GoOn, TBarMark::AtPercent(93)},
      {"Data file", true, EndRun, {}},
      {"Data file copy", true, GoOn, {}},
      {"Removal list", true, EndRun, {}},
      {"Installed size", true, GoOn, {}},
  };
  EXPECT_EQ(Rows(Plan()), expected);
  EXPECT_EQ(Plan().BarMaximum, kPayloadTotal + kPayloadTotal / 10);
}

TEST_F(InstallationPlanTest, AWholeRunLeavesTheInstallationShowsEveryBarPositionAndKeepsNoRecord) {
  ASSERT_EQ(Run(), "");
  EXPECT_EQ(FMachine, Installed());
  EXPECT_EQ(FInstallDir, kInstallDir);
  EXPECT_EQ(FAppDataDir, kDataDir);
  EXPECT_EQ(FClientDataDir, kDataDir);
  EXPECT_EQ(FSystem.Record, "") << "a finished run keeps no record";
  // The client's share, then the fixed steps, then the data file's points twice; never 100.
  const int copied = PercentComplete(kClientC, kPayloadTotal + kPayloadTotal / 10);
  const int written = PercentComplete(kClientC + kClientU, kPayloadTotal + kPayloadTotal / 10);
  EXPECT_EQ(FProgress.Percents,
            (std::vector<int>{copied, written, 90, 92, 93, 94, 95, 96, 98, 99, 94, 95, 96, 98, 99}));
  std::vector<std::string> ended;
  for (const std::string& line : FJournal.Lines)
    if (line.find(" started") == std::string::npos) ended.push_back(line.substr(0, line.find(':')));
  EXPECT_EQ(ended, (std::vector<std::string>{"Installation folder done", "Data folder done", "Client program done",
                                             "Uninstaller done", "Uninstall entry done", "Shortcuts done",
                                             "Data file done", "Data file copy done", "Removal list done",
                                             "Installed size done"}));
}

// Folders that were there before the run are kept by the uninstaller; the folders the run made
// above its own go with it.
TEST_F(InstallationPlanTest, TheRemovalListTellsWhichFoldersWereThereAndWhichTheRunMade) {
  Fresh();
  FInstallDir = "D:\\Games\\New\\Pelmora";
  for (const std::string& folder : {std::string("D:\\"), std::string("D:\\Games\\"), kDataDir}) FMachine.AddFolder(folder);
  ASSERT_EQ(Run(), "");
  std::vector<std::string> lines = RemovalListLines(kDataDir, "D:\\Games\\New\\Pelmora\\", kDataDir, FDesktop);
  lines.insert(lines.begin() + 1, "<K" + kDataDir + ">");
  lines.push_back("<MD:\\Games\\New\\>");
  EXPECT_EQ(FMachine.Files.at(Lower("D:\\Games\\New\\Pelmora\\UnInstall.dat")), RemovalListText(lines));
}

TEST_F(InstallationPlanTest, TheRemovalListComesFromWhatTheStepsPutInPlace) {
  for (bool desktop : {false, true}) {
    for (bool dataFolder : {true, false}) {
      SCOPED_TRACE(std::string(desktop ? "desktop" : "no desktop") + (dataFolder ? "" : ", no data folder"));
      Fresh();
      FInstallDir = "D:\\Apps\\Pelmora";
      FMachine.AddFolder("D:\\");
      FDesktop = desktop;
      if (!dataFolder) FSystem.Unknown.insert(TShellPlace::LocalAppData);
      ASSERT_EQ(Run(), "");
      const std::string data = dataFolder ? kDataDir : "D:\\Apps\\Pelmora\\";
      // The run made D:\Apps\ too: it goes with the installation.
      std::vector<std::string> lines = RemovalListLines(data, "D:\\Apps\\Pelmora\\", data, desktop);
      lines.push_back("<MD:\\Apps\\>");
      EXPECT_EQ(FMachine.Files.at(Lower("D:\\Apps\\Pelmora\\UnInstall.dat")), RemovalListText(lines));
    }
  }
}

// Each failure that ends the run, planted at the step it belongs to: the error is raised and the
// computer is as it was before, with no record kept.
struct TEndingFault {
  const char* Action;
  std::string Path;  // empty: any
  const char* Step;
};

TEST_F(InstallationPlanTest, AFailureThatEndsTheRunLeavesTheComputerAsItWas) {
  const TEndingFault faults[] = {
      {"MakeFolder", "C:\\Pelmora\\", "Installation folder"},
      {"ExtractClient", "", "Client program"},
      {"ExtractUninstaller", "", "Uninstaller"},
      {"WriteDataFile", kDataDir + "Pelmora.Dat", "Data file"},
      {"WriteWholeFile", "", "Removal list"},
  };
  for (const TEndingFault& fault : faults) {
    SCOPED_TRACE(fault.Step);
    Fresh();
    if (std::string(fault.Step) == "Installation folder") {
      // Every folder is refused: the chosen one, the fallbacks and the last resort.
      FSystem.Fault = [](const std::string& action, const std::string&) {
        if (action == "MakeFolder") throw EInOutError(5);
      };
      FInstallDir = "C:\\Elsewhere\\Pelmora";
      FSystem.Unknown = {TShellPlace::ProgramFiles, TShellPlace::LocalAppData};
    } else {
      FSystem.Fault = [&fault](const std::string& action, const std::string& path) {
        if (action == fault.Action && (fault.Path.empty() || Lower(path) == Lower(fault.Path))) throw EInOutError(112);
      };
    }
    const TMachine before = FMachine;
    EXPECT_NE(Run(), "");
    EXPECT_EQ(FMachine, before);
    EXPECT_EQ(FSystem.Record, "");
    ASSERT_GE(FJournal.Lines.size(), 2u);
    EXPECT_EQ(FJournal.Lines[FJournal.Lines.size() - 3].rfind(std::string(fault.Step) + " failed: ", 0), 0u)
        << FJournal.Lines[FJournal.Lines.size() - 3];
    EXPECT_EQ(FJournal.Lines.back().rfind("Undo done: ", 0), 0u) << FJournal.Lines.back();
  }
}

// A failure over an earlier installation puts that one back: its files, shortcuts and entry.
TEST_F(InstallationPlanTest, AFailureOverAnEarlierInstallationPutsItBack) {
  ASSERT_EQ(Run(), "");
  FMachine.Files[Lower(kInstallDir + "Pelmora.Exe")] = "older client";
  FMachine.Files[Lower(kInstallDir + "pelmora.bak")] = "an old backup";
  FMachine.Keys[Lower(kUninstallKey)]["DisplayName"] = "Earlier";
  FMachine.Keys[Lower(kUninstallKey)].erase("UninstallString");
  FMachine.Keys[Lower(kUninstallKey)]["EstimatedSize"] = NumberText(7);
  const TMachine before = FMachine;
  FSystem.Fault = [](const std::string& action, const std::string&) {
    if (action == "WriteWholeFile") throw EInOutError(112);
  };
  FInstallDir = kInstallDir;
  FDownloadDir = "D:\\Downloads\\";
  EXPECT_EQ(Run(), "I/O error 112");
  EXPECT_EQ(FMachine, before);
}

// A failure of a step the installation can do without: the run ends well without that step's
// part, and the journal says so.
struct TPassedOverFault {
  const char* Action;
  const char* Step;
  std::function<void(TMachine&)> Without;  // what the whole installation then lacks
};

TEST_F(InstallationPlanTest, AFailureOfAStepTheInstallationCanDoWithoutIsPassedOver) {
  const TPassedOverFault faults[] = {
      {"RegisterUninstall", "Uninstall entry", [](TMachine& m) { m.Keys.clear(); }},
      {"WriteDataFile", "Data file copy", [](TMachine& m) { m.Files.erase(Lower(kInstallDir + "PMInst.Dat")); }},
      {"SetUninstallValue", "Installed size", [](TMachine&) {}},
  };
  for (const TPassedOverFault& fault : faults) {
    SCOPED_TRACE(fault.Step);
    Fresh();
    FSystem.Fault = [&fault](const std::string& action, const std::string& path) {
      if (action == fault.Action && (action != std::string("WriteDataFile") || Lower(path).find("pminst") != std::string::npos))
        throw EInOutError(5);
    };
    ASSERT_EQ(Run(), "");
    TMachine expected = Installed();
    fault.Without(expected);
    expected = Sized(expected);
    // The entry without its size is the earlier steps' entry as they left it.
    if (fault.Action == std::string("SetUninstallValue")) expected.Keys[Lower(kUninstallKey)].erase("EstimatedSize");
    EXPECT_EQ(FMachine, expected);
    EXPECT_NE(std::find(FJournal.Lines.begin(), FJournal.Lines.end(), std::string(fault.Step) + " passed over: I/O error 5"),
              FJournal.Lines.end());
  }
}

// A step passed over leaves nothing of itself: an earlier copy of the data file stays.
TEST_F(InstallationPlanTest, ACopyOfTheDataFilePassedOverKeepsTheEarlierCopy) {
  ASSERT_EQ(Run(), "");
  FMachine.Files[Lower(kInstallDir + "PMInst.Dat")] = "an earlier copy";
  FSystem.Fault = [](const std::string& action, const std::string& path) {
    if (action == "WriteDataFile" && Lower(path).find("pminst") != std::string::npos) throw EInOutError(112);
  };
  FInstallDir = kInstallDir;
  FDownloadDir = "D:\\Downloads\\";
  ASSERT_EQ(Run(), "");
  EXPECT_EQ(FMachine.Files.at(Lower(kInstallDir + "PMInst.Dat")), "an earlier copy");
  EXPECT_EQ(std::count_if(FMachine.Files.begin(), FMachine.Files.end(),
                          [](const auto& file) { return file.first.find("~") != std::string::npos; }),
            0)
      << "a kept file is left";
}

TEST_F(InstallationPlanTest, AShortcutThatCannotBeSavedIsPassedOverAndTheNextOnesAreMade) {
  const std::string help = kMenu + "Pelmora P2P Help.url";
  FMachine.AddFolder(kMenu);
  FMachine.Files[Lower(help)] = "an earlier help link";
  FSystem.Fault = [&help](const std::string& action, const std::string& path) {
    if (action == "CreateLink" && path == help) throw EFCreateError(path, "Access denied.", 5);
  };
  ASSERT_EQ(Run(), "");
  TMachine expected = Installed();
  expected.Files[Lower(help)] = "an earlier help link";
  EXPECT_EQ(FMachine, Sized(expected, {Lower(help)})) << "the other shortcuts and the desktop one are made, the earlier help link kept";
  const auto shortcuts = std::find_if(FJournal.Lines.begin(), FJournal.Lines.end(),
                                      [](const std::string& line) { return line.rfind("Shortcuts done", 0) == 0; });
  ASSERT_NE(shortcuts, FJournal.Lines.end());
  EXPECT_EQ(*shortcuts, "Shortcuts done: start menu and desktop; not saved, passed over: " + help +
                            " (Cannot create file \"" + help + "\". Access denied.)");
  EXPECT_NE(std::find(FProgress.Percents.begin(), FProgress.Percents.end(), 92), FProgress.Percents.end());
}

// Without a shell link object there are no shortcuts at all: the step is passed over, and what
// it had made (the start menu's folder) goes again.
TEST_F(InstallationPlanTest, AShellLinkObjectThatCannotBeMadeLeavesOutTheShortcutsAnd92) {
  FSystem.Fault = [](const std::string& action, const std::string&) {
    if (action == "CreateLink") throw Exception("Class not registered");
  };
  ASSERT_EQ(Run(), "");
  TMachine expected = Installed();
  expected.Folders.erase(Lower(kMenu));
  for (auto file = expected.Files.begin(); file != expected.Files.end();)
    file = file->first.size() > 4 && (file->first.substr(file->first.size() - 4) == ".lnk" ||
                                      file->first.substr(file->first.size() - 4) == ".url")
               ? expected.Files.erase(file)
               : std::next(file);
  EXPECT_EQ(FMachine, Sized(expected));
  EXPECT_EQ(std::find(FProgress.Percents.begin(), FProgress.Percents.end(), 92), FProgress.Percents.end());
  EXPECT_NE(std::find(FProgress.Percents.begin(), FProgress.Percents.end(), 93), FProgress.Percents.end());
}

TEST_F(InstallationPlanTest, AFolderThatCannotBeMadeFallsBackAndLeavesNoHalfOfItBehind) {
  // The chosen folder's parent can be made, the folder itself not: the run goes to the first
  // fallback, and the parent it made for the chosen one goes again.
  FInstallDir = "D:\\New\\Pelmora";
  FMachine.AddFolder("D:\\");
  FSystem.Fault = [this](const std::string& action, const std::string& path) {
    if (action == "MakeFolder" && path == "D:\\New\\Pelmora\\") {
      FMachine.AddFolder("D:\\New\\");
      throw EInOutError(123);
    }
  };
  ASSERT_EQ(Run(), "");
  EXPECT_EQ(FInstallDir, kProgramFiles + "\\PelmoraP2P\\");
  EXPECT_FALSE(FMachine.HasFolder("D:\\New\\"));
  // The log names the folder taken, and the one it stands in for.
  EXPECT_NE(std::find(FJournal.Lines.begin(), FJournal.Lines.end(),
                      "Installation folder done: " + kProgramFiles + "\\PelmoraP2P\\ (D:\\New\\Pelmora\\ could not be made)"),
            FJournal.Lines.end());
}

// A run that a cut could leave without its record could never be undone: one whose record
// cannot be kept at all does not start.
TEST_F(InstallationPlanTest, ARecordThatCannotBeKeptEndsTheRunBeforeItsFirstChange) {
  FSystem.FailSaves = true;
  std::vector<std::string> actions;
  FSystem.Fault = [&](const std::string& action, const std::string&) { actions.push_back(action); };
  const TMachine before = FMachine;
  const std::string failure = Run();
  EXPECT_EQ(failure.rfind("The installation cannot keep the record that would undo it if it were cut off (I/O error 5).", 0),
            0u)
      << failure;
  EXPECT_EQ(FMachine, before);
  EXPECT_EQ(actions, std::vector<std::string>{});
}

TEST_F(InstallationPlanTest, ARecordThatCannotBeKeptLaterIsJournalledOnceAndTheRunStillUndoesItself) {
  FSystem.FailSaves = true;
  FSystem.SavesBeforeFailure = 1;
  FSystem.Fault = [](const std::string& action, const std::string&) {
    if (action == "WriteWholeFile") throw EInOutError(112);
  };
  const TMachine before = FMachine;
  EXPECT_EQ(Run(), "I/O error 112");
  EXPECT_EQ(FMachine, before);
  EXPECT_EQ(std::count(FJournal.Lines.begin(), FJournal.Lines.end(), "Run record passed over: I/O error 5"), 1);
}

TEST_F(InstallationPlanTest, AChangeThatCannotBeUndoneStaysRecordedForTheNextStart) {
  FSystem.FailUndoOf = kInstallDir + "Pelmora.Exe";
  FSystem.Fault = [](const std::string& action, const std::string&) {
    if (action == "WriteWholeFile") throw EInOutError(112);
  };
  EXPECT_EQ(Run(), "I/O error 112");
  const TRunRecord kept = ParseRunRecord(FSystem.Record);
  EXPECT_EQ(kept.ChangesNewestFirst(), (std::vector<TRunEntry>{{TRunEntryKind::NewFile, kInstallDir + "Pelmora.Exe", {}, {}}}));
  EXPECT_EQ(kept.Kind(), "installation");
  EXPECT_EQ(FJournal.Lines.back().rfind("Undo failed: 1 of ", 0), 0u) << FJournal.Lines.back();
  EXPECT_TRUE(FMachine.HasFile(kInstallDir + "Pelmora.Exe"));
  EXPECT_FALSE(FMachine.HasFile(kInstallDir + "Uninstall.Exe"));
}

// The run cut off at every point where it writes its record, fresh and over an earlier
// installation: undoing what the record then says gives the computer as it was before the run.
TEST_F(InstallationPlanTest, ARunCutOffAtAnyPointIsUndoneFromItsRecord) {
  for (bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "over an earlier installation" : "fresh");
    Fresh();
    if (earlier) {
      ASSERT_EQ(Run(), "");
      FMachine.Files[Lower(kInstallDir + "Pelmora.Exe")] = "older client";
      FInstallDir = "C:\\Program Files\\Pelmora P2P";
      FDownloadDir = "D:\\Downloads\\";
    }
    FSystem.Saves.clear();
    const TMachine before = FMachine;
    ASSERT_EQ(Run(), "");
    ASSERT_GE(FSystem.Saves.size(), 10u);
    ExpectEveryCutUndoneFromItsRecord(FSystem, before);
  }
}

TEST_F(InstallationPlanTest, TheUndoCountsTheChangesItUndid) {
  std::size_t changes = 0;
  FSystem.Fault = [&](const std::string& action, const std::string&) {
    if (action != "WriteWholeFile") return;
    changes = ParseRunRecord(FSystem.Record).ChangesNewestFirst().size();
    throw EInOutError(112);
  };
  EXPECT_EQ(Run(), "I/O error 112");
  ASSERT_GT(changes, 10u);
  EXPECT_EQ(FJournal.Lines.back(), "Undo done: " + std::to_string(changes) + " changes undone");
}

// Each step is in the record before it changes anything, so that a run cut off between two
// changes is reported in the step it was in.
TEST_F(InstallationPlanTest, EveryStepIsRecordedOnItsOwnBeforeItsFirstChange) {
  ASSERT_EQ(Run(), "");
  std::vector<std::string> started;
  for (std::size_t save = 0; save < FSystem.Saved.size(); ++save) {
    const TRunRecord after = ParseRunRecord(FSystem.Saved[save]);
    const TRunRecord before = save == 0 ? TRunRecord{} : ParseRunRecord(FSystem.Saved[save - 1]);
    if (after.Step() == before.Step()) continue;
    started.push_back(after.Step());
    EXPECT_EQ(after.ChangesNewestFirst(), before.ChangesNewestFirst()) << "the save that starts " << after.Step();
  }
  std::vector<std::string> steps;
  for (const TPlanStep& step : Plan().Steps) steps.push_back(step.Name);
  EXPECT_EQ(started, steps);
}

TEST_F(InstallationPlanTest, ARunOverAnEarlierInstallationEndsWithoutItsOldDataFilesAndBackup) {
  ASSERT_EQ(Run(), "");
  for (const char* name : {"pelmora.dat", "pelmora.bak"}) FMachine.Files[Lower(kInstallDir + name)] = "earlier";
  FInstallDir = "C:\\Program Files\\Pelmora P2P";
  ASSERT_EQ(Run(), "");
  EXPECT_FALSE(FMachine.HasFile(kInstallDir + "pelmora.dat"));
  EXPECT_FALSE(FMachine.HasFile(kInstallDir + "pelmora.bak"));
  for (const auto& [path, content] : FMachine.Files)
    EXPECT_EQ(path.find(".old"), std::string::npos) << path << " was kept after the run";
}

// An installation over the registered one finds its folders there, made by that one: they stay
// the product's to remove. A list that nobody registered there makes no folder the product's.
TEST_F(InstallationPlanTest, ARunOverTheRegisteredInstallationKeepsWhatThatOneMade) {
  FInstallDir = "D:\\New\\Pelmora";
  FMachine.AddFolder("D:\\");
  ASSERT_EQ(Run(), "");
  const std::string list = FMachine.Files.at(Lower("D:\\New\\Pelmora\\UnInstall.dat"));
  ASSERT_NE(list.find("<MD:\\New\\>"), std::string::npos) << list;
  FInstallDir = "D:\\New\\Pelmora";
  ASSERT_EQ(Run(), "");
  EXPECT_EQ(FMachine.Files.at(Lower("D:\\New\\Pelmora\\UnInstall.dat")), list);

  Fresh();
  FInstallDir = "D:\\Had\\";
  FMachine.AddFolder("D:\\Had\\");
  FMachine.Files[Lower("D:\\Had\\UnInstall.dat")] = "Pelmora P2P\r\n<ED:\\Had\\>\r\n<MD:\\>\r\n";
  ASSERT_EQ(Run(), "");
  const std::string planted = FMachine.Files.at(Lower("D:\\Had\\UnInstall.dat"));
  EXPECT_NE(planted.find("<KD:\\Had\\>"), std::string::npos) << planted;
}

class UpgradePlanTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& folder : {kInstallDir, kMenu}) FMachine.AddFolder(folder);
    FMachine.Files[Lower(kInstallDir + "Pelmora.Exe")] = "older client";
    FMachine.Files[Lower(kInstallDir + "Uninstall.Exe")] = "older uninstaller";
    FMachine.Files[Lower(kInstallDir + "UnInstall.dat")] = "the list";
    FMachine.Files[Lower(kMenu + "Pelmora P2P.Lnk")] = "an older link";
  }
  std::string Run(bool autoUpdate = false) {
    try {
      RunPlan(UpgradePlan(kInstallDir, autoUpdate, FSystem, FShowNotice, 7, kPayloadTotal), FSystem, FProgress,
              FJournal);
    } catch (const Exception& failure) {
      return failure.what();
    }
    return "";
  }
  TMachine Upgraded() const {
    TMachine machine = FMachine;
    machine.Files[Lower(kInstallDir + "Pelmora.Exe")] = "client";
    machine.Files[Lower(kInstallDir + "Uninstall.Exe")] = "uninstaller";
    for (const TLinkSpec& link : StartMenuLinks(kInstallDir, TShortcutRun::Upgrade, kPrograms))
      machine.Files[Lower(link.File)] = "link to " + link.Target;
    // The entry tells the new version, and the installation's files as its size.
    long long bytes = 0;
    for (const auto& [path, content] : machine.Files) bytes += static_cast<long long>(content.size());
    auto& entry = machine.Keys[Lower(kUninstallKey)];
    for (const TEntryValue& value : UninstallEntryValues(kInstallDir, kInstallDate))
      entry[value.Name] = value.IsNumber ? NumberText(value.Number) : value.Text;
    entry["EstimatedSize"] = NumberText(EstimatedSizeValue(bytes).Number);
    return machine;
  }
  std::vector<std::string> Attempts() const {
    std::vector<std::string> attempts;
    for (const std::string& line : FJournal.Lines)
      if (line.rfind("Client program (attempt", 0) == 0 && line.find(" started") == std::string::npos)
        attempts.push_back(line.substr(0, line.find(':')));
    return attempts;
  }

  TMachine FMachine = FreshMachine();
  TModelSystem FSystem{FMachine};
  TRecordingProgress FProgress;
  TRecordingJournal FJournal;
  std::vector<std::string> FNotices;
  TNoticeEvent FShowNotice = [this](const std::string& text) { FNotices.push_back(text); };
};

// The web shortcuts of an earlier installation were shell links: a run puts internet shortcuts
// in their place, and a run that fails puts them back.
TEST_F(UpgradePlanTest, TheEarlierWebLinksGiveWayToInternetShortcuts) {
  for (const std::string& former : FormerWebLinks(kPrograms)) FMachine.Files[Lower(former)] = "an earlier web link";
  const TMachine before = FMachine;
  TMachine expected = Upgraded();
  for (const std::string& former : FormerWebLinks(kPrograms)) expected.Files.erase(Lower(former));
  ASSERT_EQ(Run(), "");
  EXPECT_EQ(FMachine, expected) << "the earlier web links are gone, and nothing is kept of them";

  FMachine = before;
  FSystem.Fault = [](const std::string& action, const std::string& path) {
    if (action == "CreateLink" && path.find("Uninstall") != std::string::npos) throw Exception("Class not registered");
  };
  EXPECT_EQ(Run(), "Class not registered");
  EXPECT_EQ(FMachine, before) << "the earlier web links are back";
}

TEST_F(InstallationPlanTest, TheEarlierWebLinksGiveWayToInternetShortcuts) {
  FMachine.AddFolder(kMenu);
  for (const std::string& former : FormerWebLinks(kPrograms)) FMachine.Files[Lower(former)] = "an earlier web link";
  ASSERT_EQ(Run(), "");
  EXPECT_EQ(FMachine, Installed());
  for (const TLinkSpec& link : StartMenuLinks(kInstallDir, TShortcutRun::Installation, kPrograms))
    EXPECT_EQ(IsInternetShortcut(link), link.Target.rfind("http", 0) == 0) << link.File;
  EXPECT_EQ(InternetShortcutText("http://www.pelmora.example.com/p2p/"),
            "[InternetShortcut]\r\nURL=http://www.pelmora.example.com/p2p/\r\n");
}

TEST_F(UpgradePlanTest, StepsComeInTheirOrderAndTheUnattendedOneWaitsFirst) {
  using enum TOnFailure;
  const std::vector<TStepRow> interactive = {
      {"Installation folder", true, EndRun, {}},
      {"Client program", true, EndRun, {}},
      {"Uninstaller", true, EndRun, {}},
      {"Shortcuts", true, EndRun, TBarMark::AtMaximum()},
      {"Removal list", false, GoOn, {}},
      {"Uninstall entry", true, GoOn, {}},
  };
  std::vector<TStepRow> unattended = interactive;
  unattended.insert(unattended.begin() + 1, {"Waiting for the client to end", false, EndRun, {}});
  EXPECT_EQ(Rows(UpgradePlan(kInstallDir, false, FSystem, FShowNotice, 7, kPayloadTotal)), interactive);
  EXPECT_EQ(Rows(UpgradePlan(kInstallDir, true, FSystem, FShowNotice, 7, kPayloadTotal)), unattended);
  EXPECT_EQ(UpgradePlan(kInstallDir, false, FSystem, FShowNotice, 7, kPayloadTotal).BarMaximum, kPayloadTotal);
}

// A folder that lacks its removal list (an installation left half made) gets one, naming the
// data folder there is and the desktop shortcut only when it is there; a list that is there stays.
TEST_F(UpgradePlanTest, AFolderWithoutItsRemovalListGetsOneThatTheUninstallerCanUse) {
  const std::string list = kInstallDir + "UnInstall.dat";
  const std::string desktopLink = kDesktop + "\\Pelmora P2P.Lnk";
  struct Case {
    bool DataFolder, DesktopShortcut;
    std::string DataDir;
  };
  for (const Case& c : {Case{true, true, kDataDir}, Case{false, false, kInstallDir}}) {
    FMachine = FreshMachine();
    SetUp();
    FMachine.Files.erase(Lower(list));
    if (c.DataFolder) FMachine.AddFolder(kDataDir);
    if (c.DesktopShortcut) FMachine.Files[Lower(desktopLink)] = "a link";
    ASSERT_EQ(Run(), "");
    ASSERT_TRUE(FMachine.Files.count(Lower(list))) << c.DataDir;
    const std::string text = FMachine.Files.at(Lower(list));
    EXPECT_EQ(text, RemovalListText(RemovalListLines(c.DataDir, kInstallDir, c.DataDir, c.DesktopShortcut)));
    const TRemovalList parsed = ParseRemovalList(text);
    EXPECT_NO_THROW(CheckProductPlaces(parsed, {kInstallDir, kDataDir})) << text;
    EXPECT_NE(std::find(FJournal.Lines.begin(), FJournal.Lines.end(), "Removal list done: " + list), FJournal.Lines.end());
  }
  // The list that is there stays as it was.
  FMachine = FreshMachine();
  SetUp();
  ASSERT_EQ(Run(), "");
  EXPECT_EQ(FMachine.Files.at(Lower(list)), "the list");
}

TEST_F(UpgradePlanTest, AnUpgradeReplacesBothProgramsAndTheMenuLinksAndDropsTheKeptOnes) {
  const TMachine expected = Upgraded();
  ASSERT_EQ(Run(true), "");
  EXPECT_EQ(FMachine, expected) << "nothing kept aside is left";
  // No client runs: the unattended wait for its end ends at once.
  using TWait = TModelSystem::TWait;
  EXPECT_EQ(FSystem.Waits, (std::vector<TWait>{{kClient, kUnattendedWaitSeconds * 7, 0}}));
  EXPECT_EQ(FProgress.Waited, std::vector<unsigned>{});
  EXPECT_EQ(FProgress.Percents.back(), 100);
  EXPECT_EQ(FSystem.Record, "");
}

// The entry names the upgraded installation in any form, or an older version's entry without its
// location: it is renewed with the new version. One that names another installation stays.
TEST_F(UpgradePlanTest, TheEntryOfTheUpgradedInstallationTellsTheNewVersionAndAnotherOneStays) {
  const std::map<std::string, std::string> older = {
      {"DisplayName", "Pelmora P2P"}, {"UninstallString", Lower(kInstallDir) + "Uninstall.Exe"},
      {"DisplayVersion", "4.40"}, {"NoModify", NumberText(0)}};
  FMachine.Keys[Lower(kUninstallKey)] = older;
  const TMachine expected = Upgraded();
  ASSERT_EQ(Run(), "");
  EXPECT_EQ(FMachine, expected);

  SetUp();
  const std::map<std::string, std::string> another = {{"DisplayName", "Pelmora P2P"},
                                                       {"InstallLocation", "D:\\Elsewhere\\"}};
  FMachine.Keys[Lower(kUninstallKey)] = another;
  FJournal.Lines.clear();
  ASSERT_EQ(Run(), "");
  EXPECT_EQ(FMachine.Keys.at(Lower(kUninstallKey)), another);
  EXPECT_NE(std::find(FJournal.Lines.begin(), FJournal.Lines.end(),
                      "Uninstall entry done: left alone: it names the installation in D:\\Elsewhere\\"),
            FJournal.Lines.end());
}

// An attempt that finds the program held waits for its holder's end, at most its bound, and the
// next attempt comes at that end: the program is replaced as the client ends, never a fixed time
// later. The unattended run waits for the client's end first, within a bound of its own.
TEST_F(UpgradePlanTest, AttemptsWaitForTheHoldersEndNotAFixedTime) {
  using TWait = TModelSystem::TWait;
  const unsigned wait = kRetryWaitSeconds * 7, first = kUnattendedWaitSeconds * 7;
  const struct {
    const char* Case;
    bool AutoUpdate;
    long long EndsAt;  // when the holder ends on the model's clock
    std::vector<TWait> Waits;
    int Attempts;      // the attempt that replaces the program
  } cases[] = {
      {"ends at once", false, 0, {{kClient, wait, 0}}, 2},
      {"ends during the first wait", false, 40, {{kClient, wait, 40}}, 2},
      {"ends during the third wait", false, 2 * wait + 40, {{kClient, wait, wait}, {kClient, wait, wait}, {kClient, wait, 40}}, 4},
      {"unattended, ends before the first attempt", true, 5, {{kClient, first, 5}}, 1},
      {"unattended, ends after the first attempt", true, first + 30, {{kClient, first, first}, {kClient, wait, 30}}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    SetUp();
    FJournal.Lines.clear();
    FNotices.clear();
    FSystem.Waits.clear();
    FSystem.Clock = 0;
    FSystem.Held = {Lower(kClient)};
    FSystem.HolderEndsAt = c.EndsAt;
    ASSERT_EQ(Run(c.AutoUpdate), "");
    EXPECT_EQ(FMachine, Upgraded());
    EXPECT_EQ(FSystem.Waits, c.Waits);
    EXPECT_EQ(FSystem.Clock, c.EndsAt) << "the program was not replaced at its holder's end";
    EXPECT_EQ(FProgress.Waited, std::vector<unsigned>{}) << "a fixed wait";
    std::vector<std::string> attempts, notices;
    for (int attempt = 1; attempt < c.Attempts; ++attempt) {
      attempts.push_back("Client program (attempt " + std::to_string(attempt) + ") passed over");
      notices.insert(notices.end(), {RetryNotice(attempt), ""});
    }
    attempts.push_back("Client program (attempt " + std::to_string(c.Attempts) + ") done");
    EXPECT_EQ(Attempts(), attempts);
    EXPECT_EQ(FNotices, notices);
  }
}

// Every attempt the run makes has its notice, the last one too, and its wait; then the run ends.
TEST_F(UpgradePlanTest, AClientHeldThroughAllAttemptsEndsTheRunWithNothingChanged) {
  FSystem.Held = {Lower(kClient)};
  const TMachine before = FMachine;
  EXPECT_EQ(Run(), "Cannot create file \"" + kClient + "\". Sharing violation.");
  EXPECT_EQ(FMachine, before);
  EXPECT_EQ(Attempts().size(), static_cast<std::size_t>(kUpgradeAttempts));
  EXPECT_EQ(Attempts().back(), "Client program (attempt 21) failed");
  std::vector<std::string> notices;
  for (int attempt = 1; attempt <= kUpgradeAttempts; ++attempt) notices.insert(notices.end(), {RetryNotice(attempt), ""});
  EXPECT_EQ(FNotices, notices);
  EXPECT_EQ(FSystem.Waits, std::vector<TModelSystem::TWait>(kUpgradeAttempts, {kClient, kRetryWaitSeconds * 7, kRetryWaitSeconds * 7}));
  EXPECT_EQ(FSystem.Record, "");
}

// Anything but a held client ends the run at the first attempt, with the earlier version kept.
TEST_F(UpgradePlanTest, AnyOtherFailureEndsTheRunAtOnceWithTheEarlierVersionInPlace) {
  const struct {
    const char* Case;
    std::function<void()> Plant;
  } cases[] = {
      {"damaged payload",
       [this] { FSystem.Fault = [](const std::string& a, const std::string&) { if (a == "ExtractClient") throw Exception("Error"); }; }},
      {"full disk",
       [this] { FSystem.Fault = [](const std::string& a, const std::string&) { if (a == "ExtractClient") throw EInOutError(112); }; }},
      {"a folder of the program's name",
       [this] {
         FMachine.Files.erase(Lower(kInstallDir + "Pelmora.Exe"));
         FMachine.AddFolder(kInstallDir + "Pelmora.Exe");
       }},
      {"the uninstaller",
       [this] { FSystem.Fault = [](const std::string& a, const std::string&) { if (a == "ExtractUninstaller") throw EInOutError(112); }; }},
      {"a shell link object",
       [this] { FSystem.Fault = [](const std::string& a, const std::string&) { if (a == "CreateLink") throw Exception("Class not registered"); }; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    SetUp();
    FSystem.Fault = nullptr;
    FJournal.Lines.clear();
    FNotices.clear();
    c.Plant();
    const TMachine before = FMachine;
    EXPECT_NE(Run(), "");
    EXPECT_EQ(FMachine, before);
    EXPECT_EQ(FNotices, std::vector<std::string>{});
    EXPECT_LE(Attempts().size(), 1u);
    EXPECT_EQ(FSystem.Record, "");
  }
}

TEST_F(UpgradePlanTest, AnUpgradeCutOffAtAnyPointIsUndoneFromItsRecord) {
  const TMachine before = FMachine;
  ASSERT_EQ(Run(), "");
  ExpectEveryCutUndoneFromItsRecord(FSystem, before);
}

}  // namespace
