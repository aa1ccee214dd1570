#pragma once
// Where the record of a run in progress is kept (core/RunRecord.h), how its changes are undone
// and made final on the computer, and the undo of a run that was cut off, at the next start of
// the installer or of the uninstaller.
//
// The record is a value below the registry root of the installation's scope
// (platform/InstallScope.h), as are the keys its changes name: the next start finds it without
// knowing the folder the run worked in (a fresh installation's folder may not even exist yet),
// and the registry writes a value whole or not at all. A machine-wide run keeps it under
// HKEY_LOCAL_MACHINE, which only administrators may write, so nobody else can plant a record
// for an administrator's installer to undo; a run for the current user alone, who may not write
// there, keeps it under HKEY_CURRENT_USER, which only that user writes.

#include <string>
#include <vector>

#include "core/ProductNames.h"
#include "core/RunRecord.h"

inline constexpr char kRunRecordValue[] = "Run";
// Where a record that cannot be read is set aside, beside the value it was found in: it is told
// of once, by the start that finds it, and stays for whoever looks into what happened.
inline constexpr char kDamagedRunRecordValue[] = "Damaged run";

// The record's text; false when no run is recorded.
bool LoadRunRecord(std::string& text);
// Raises an Exception that names the value and the system's reason when the record cannot be
// written; RemoveRunRecord raises EInOutError with the system's code when it cannot remove it.
void SaveRunRecord(const std::string& text);
void RemoveRunRecord();
// Moves the text of a record that cannot be read from kRunRecordValue to
// kDamagedRunRecordValue; raises EInOutError when it cannot.
void SetDamagedRunRecordAside(const std::string& text);

// Undoes one recorded change; raises an Exception that says why when it cannot. A change that
// was recorded but never made, or is undone already, needs nothing. Nothing is removed, moved
// or put back through a link: what the change names is opened and its final path compared with
// the path itself, so that a link put in place of the file, its folder or any folder above it
// since leaves the change as it is, with a failure that names the link.
void UndoRunChange(const TRunEntry& change);
// Removes the file that a MovedAside change kept; raises when it cannot.
void CommitRunChange(const TRunEntry& change);

// The places a run of the product may change, as the system names them for this user.
TRunPlaces ProductRunPlaces();

// What the start found of a run that was cut off.
struct TCutOffRun {
  bool Found = false;
  std::string Kind;        // "installation" or "upgrade"
  std::string Step;        // the step that was running
  std::string InstallDir;  // the folder it worked in, when it was settled
  std::size_t Undone = 0;  // changes undone
  std::vector<std::string> UndoneChanges;  // what each undone change was, newest first
  // Lines of the record that name something not the product's own: not acted on.
  std::vector<std::string> Refused;
  // Changes that could not be undone (they stay recorded for the next start), or why the
  // record could not be read (it is then set aside, and nothing is undone).
  std::vector<std::string> Failures;
  // The record cannot be read (its text is damaged): nothing of it was undone, and it was set
  // aside (kDamagedRunRecordValue). InstallDir is the folder it still names, if any.
  bool Damaged = false;
  // The record stays, for a later start to finish: some changes could not be undone.
  bool Kept = false;
  // The record was given up: this start was its last attempt (kUndoAttemptsBound), and the
  // changes in Failures stay as they are.
  bool Retired = false;
  int Attempt = 0;  // which start tried to undo it, counting from 1
};

// Undoes the run that was cut off, if one is recorded, and removes its record once all of it is
// undone, or once its last attempt could not undo all of it. Call it only while holding the installer lock (platform/InstallerLock.h), so that a
// run in progress is never undone under its feet. runningProgram: the path of the calling
// program when the run may have written it (the uninstaller, which removes itself afterwards):
// it is left where it is, and an earlier one kept aside goes instead of coming back.
TCutOffRun FinishCutOffRun(const std::string& runningProgram = "");

// What the start did with a cut-off run, in one line of a log: the step it was cut off in, the
// changes undone, the lines refused, and what could not be undone yet or, given up, stays; or
// that its record is damaged and was set aside.
std::string CutOffRunText(const TCutOffRun& cutOff);
