#pragma once
// The installation run: puts the client, its uninstaller, the data files, the removal list, the
// shortcuts and the uninstall entry on the computer, as the plan of engine/InstallationPlan.h
// says, or, when a failure ends it, leaves the computer as it was.

#include <string>

#include "engine/InstallationPlan.h"
#include "engine/RunJournal.h"
#include "engine/RunProgress.h"

// The whole run of the inputs, with progress on the page's bar and label, reporting each step's
// start and result to the journal; settled holds what it settled (TInstallationSettled::Before
// the inputs until then), also when a failure ends it. Raises the failure that ends it (a folder
// that cannot be made, the client program, the uninstaller, the first data file, the removal
// list) once every change of the run is undone; the other steps are passed over when they fail.
void InstallationRun(const TInstallationInputs& inputs, TInstallationSettled& settled, TRunProgress& progress,
                     TRunJournal& journal);

// Creates the folder with all missing parents; raises EInOutError when it cannot.
void MakeFolder(std::string folder);
// Writes one client data file of the run, moving the bar to the writer's progress points.
void WriteInstallationDataFile(const std::string& path, const TInstallationInputs& inputs,
                               TInstallationSettled& settled, TRunProgress& progress);
