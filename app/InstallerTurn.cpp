#include "app/InstallerTurn.h"

#include <windows.h>

#include "app/Appl_Globals.h"
#include "app/SilentInstall.h"
#include "core/ProductNames.h"
#include "platform/InstallerLock.h"
#include "platform/MessageBoxes.h"
#include "platform/RunRecordStore.h"

namespace {

constexpr char kTitle[] = "Install Pelmora P2P";

TCutOffRun& CutOff() {
  static TCutOffRun cutOff;
  return cutOff;
}

bool& Repair() {
  static bool repair = false;
  return repair;
}

std::string FailuresText(const TCutOffRun& cutOff) {
  std::string text;
  for (const std::string& failure : cutOff.Failures) text += "\r" + failure;
  return text;
}

// The run's changes are unknown: what it left half made is put right by the upgrade road,
// which writes the programs, shortcuts and entry of the installation anew, and its removal list
// when it has none.
void OfferRepair(const TCutOffRun& cutOff) {
  const std::string told = "The record of an earlier run of Pelmora P2P is damaged, so what that run changed "
                           "cannot be undone:" + FailuresText(cutOff);
  if (cutOff.InstallDir.empty()) {
    ShowMessageBox(nullptr, told + "\rThe setup starts now.", kTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  if (ShowMessageBox(nullptr,
                     told + "\rIt worked in " + cutOff.InstallDir +
                         ", where it may have left the installation half made.\rDo you want to repair the "
                         "installation there?",
                     kTitle, MB_YESNO | MB_ICONWARNING) != IDYES)
    return;
  Repair() = true;
  UpgradeChosen = true;
  FoundInstallations = {cutOff.InstallDir + kClientProgramFile};
}

}  // namespace

bool TakeInstallerTurn(bool quiet, int* exitCode) {
  if (!AcquireInstallerLock()) {
    if (!quiet) ShowMessageBox(nullptr, kInstallerBusyMessage, kTitle, MB_OK | MB_ICONINFORMATION);
    *exitCode = kExitInstallerBusy;
    return false;
  }
  TCutOffRun& cutOff = CutOff();
  cutOff = FinishCutOffRun();
  if (cutOff.Damaged && !quiet) OfferRepair(cutOff);
  // What is left of it stays recorded; a new run would write its own record over it.
  if (cutOff.Kept) {
    if (!quiet)
      ShowMessageBox(nullptr,
                     "An earlier " + cutOff.Kind + " of Pelmora P2P was cut off, and not all of it can be undone yet:" +
                         FailuresText(cutOff) + "\rStart this program again later; nothing else was changed.",
                     kTitle, MB_OK | MB_ICONWARNING);
    *exitCode = kExitStartupFailed;
    return false;
  }
  // Told once, by the start that gave it up; later starts find no record.
  if (cutOff.Retired && !quiet)
    ShowMessageBox(nullptr,
                   "An earlier " + cutOff.Kind + " of Pelmora P2P was cut off, and not all of it could be undone in " +
                       std::to_string(cutOff.Attempt) + " attempts. These stay as they are:" + FailuresText(cutOff) +
                       "\rThe setup starts now.",
                   kTitle, MB_OK | MB_ICONWARNING);
  *exitCode = kExitSuccess;
  return true;
}

void NotePassedOverLocks(TInstallLog& log) {
  for (const std::string& passedOver : PassedOverInstallerLocks()) log.Note("Installer lock passed over: " + passedOver);
}

void NoteCutOffRun(TInstallLog& log) {
  if (CutOff().Found) log.Note(CutOffRunText(CutOff()));
}

bool RepairChosen() { return Repair(); }
