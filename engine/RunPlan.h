#pragma once
// A run of the engine as a plan of steps that one runner carries out. Each step has its name in
// the journal, the bar's position when it has ended, what its failure means (the run ends, or it
// goes on without the step), the work it does and the lines of the removal list for what it puts
// in place. The work writes each change down in the run's record before it makes it (through
// TRunContext), so the runner can undo every change, newest first, when a failure ends the run,
// and a later start can undo a run that was cut off. A run that reaches its end commits: the
// files of the earlier installation that it kept under new names go, and the record with them.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/RemovalList.h"
#include "core/RunRecord.h"
#include "engine/RunJournal.h"
#include "engine/RunProgress.h"
#include "engine/RunSystem.h"

struct TRunPlan;

// What a step's work is given: the bar, the journal, and the record of the run, in which it
// writes each change down before making it.
class TRunContext {
 public:
  TRunContext(const TRunPlan& plan, TRunSystem& system, TRunProgress& progress, TRunJournal& journal,
              TRunRecord& record)
      : Progress(progress), Journal(journal), FPlan(&plan), FSystem(system), FRecord(record) {}

  TRunProgress& Progress;
  TRunJournal& Journal;

  // What is there before a change, as the run's system sees it.
  bool FolderExists(const std::string& folder) const { return FSystem.FolderExists(folder); }
  bool FileExists(const std::string& path) const { return FSystem.FileExists(path); }

  // The run's installation folder, once it is settled (ends with "\").
  void SetInstallDir(const std::string& folder);
  // Before the folder is made with its missing parents: each missing one, outermost first.
  void WillMakeFolder(const std::string& folder);
  // Before a file is written: one already there is kept aside (and goes when the run commits),
  // otherwise the file is new.
  void WillWrite(const std::string& path);
  // Before a file is removed: it is kept aside, and goes when the run commits. Nothing when
  // there is no such file.
  void WillRemove(const std::string& path);
  // Before values of a key are written: the key is new, or each value's earlier text or number
  // is kept.
  void WillSetValues(const std::string& key, const std::vector<std::string>& names);
  // The files the run has written so far (and those it has kept aside, which may be gone).
  std::vector<std::string> WrittenFiles() const;
  // The folders the run has made so far (each ending with "\"), outermost first.
  std::vector<std::string> MadeFolders() const;

  // How many changes are recorded; UndoSince undoes those after such a count and forgets them,
  // for a step that tries one way after another.
  // The plan that runs, for a step that needs what the whole plan puts in place.
  const TRunPlan& Plan() const { return *FPlan; }

  std::size_t Mark() const { return FRecord.Entries.size(); }
  void UndoSince(std::size_t mark);

  // Keeps the record where the next start finds it. A record that cannot be kept (no right to
  // it) is journalled once; the run goes on, and can still undo itself, but not after a cut.
  void Save();

 private:
  void Record(TRunEntry entry);

  const TRunPlan* FPlan;
  TRunSystem& FSystem;
  TRunRecord& FRecord;
  bool FSaveFailed = false;
};

// Where the bar stands when a step has ended, also when it was passed over.
struct TBarMark {
  enum TKind { Unchanged, Percent, Maximum } Kind = Unchanged;
  int Value = 0;  // the percentage of Percent

  static TBarMark AtPercent(int percent) { return {Percent, percent}; }
  static TBarMark AtMaximum() { return {Maximum, 0}; }
  bool operator==(const TBarMark&) const = default;
};

// How often a step is tried. Each attempt of a step with more than one is journalled on its own,
// as "<name> (attempt N)". WaitOut is asked about each attempt's failure: true when it is one to
// wait out, after it has waited; the next attempt follows then, and after the last one the
// failure ends the run all the same. Any other failure ends the run at once. An attempt's
// recorded changes stay for the next one.
struct TRetryPolicy {
  int Attempts = 1;
  std::function<bool(const std::exception& failure, int attempt)> WaitOut{};
};

struct TPlanStep {
  // The step's name in the record, and in the journal when it is journalled.
  std::string Name{};
  // False for a step that writes nothing to the journal or writes its own lines.
  bool Journalled = true;
  TOnFailure OnFailure = TOnFailure::EndRun;
  TBarMark End{};
  // Does the step's work and returns what it settled or wrote, for the journal.
  std::function<std::string(TRunContext&)> Work{};
  // What the step puts in place, as the removal list names it; asked when the list is written,
  // after the steps before it have settled their folders.
  std::function<std::vector<TListedItem>()> Listed{};
  TRetryPolicy Retry{};
};

struct TRunPlan {
  std::string Kind;  // "installation" or "upgrade"
  long long BarMaximum = 0;
  std::vector<TPlanStep> Steps;

  // The lines of the removal list for everything the plan puts in place.
  std::vector<TListedItem> ListedItems() const;
};

// A run whose record cannot be kept where the next start finds it could not be undone after a
// cut: it ends before its first change, and says why.
class ERunNotRecorded : public Exception {
 public:
  using Exception::Exception;
};

// Carries the plan out: sets the bar's maximum, raises ERunNotRecorded when the record cannot be
// kept, then runs the steps in order. A step that fails
// and can be done without is undone on its own and the run goes on. On a failure that ends the run, every recorded change is undone, newest
// first (journalled as the step "Undo"), the record is removed when all of it was undone, and
// the failure is raised again. After the last step the run commits.
void RunPlan(const TRunPlan& plan, TRunSystem& system, TRunProgress& progress, TRunJournal& journal);
