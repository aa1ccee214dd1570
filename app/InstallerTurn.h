#pragma once
// The installer's turn on the computer: the lock that keeps a second installer (or the
// uninstaller) from running beside this one, and the undo of a run that an earlier installer
// left cut off, which only the holder of the lock may do.

#include "engine/InstallLog.h"

// Takes the lock for the program's life and undoes a cut-off run. False when another installer
// or the uninstaller holds the lock, or when a cut-off run could not be undone: the program then
// changes nothing and ends, after a message box unless it is quiet. *exitCode receives the
// exit code it ends with.
bool TakeInstallerTurn(bool quiet, int* exitCode);

// Notes in the log the names of the lock that other programs squat and the start passed over.
void NotePassedOverLocks(TInstallLog& log);

// Notes in the log what the start undid of a cut-off run, if anything.
void NoteCutOffRun(TInstallLog& log);

// A record of a cut-off run that cannot be read is told of once, at the start that finds it
// (the record is set aside): a quiet start logs it and goes on; the wizard's start says so and,
// when the record still names its installation folder, offers to repair the installation
// there. True when the user chose that: the wizard then takes its upgrade road over that folder
// (FoundInstallations holds its client program).
bool RepairChosen();
