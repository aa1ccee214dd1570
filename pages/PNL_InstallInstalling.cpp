/*
 * Runs the installation as soon as the page shows. It then notes whether the run left the chosen
 * folder unmade and moves on to the ready page.
 */
#include "pages/PNL_InstallInstalling.h"

#include "app/Appl_Globals.h"
#include "app/Form_Main.h"
#include "app/SettingsRuns.h"
#include "core/FolderName.h"

namespace {

const TControlSpec kDesign[] = {
    kProgressLabelRow,
    ProgressBarRow("Installation progress"),
};

}  // namespace

TPNLInstallInstalling::TPNLInstallInstalling() : TProgressPage(TPageId::InstallInstalling, kDesign) {
  Title = "Installing Pelmora P2P";
}

void TPNLInstallInstalling::AfterShow() {
  const std::string chosen = WithBackslash(InstallDir);
  InstallTheSettings(*this);
  // When InstallDir after the run differs from the chosen folder with its backslash, the chosen
  // folder is kept for the ready page. Otherwise the value is emptied, which hides that page's
  // note.
  UnmadeInstallDir = InstallDir == chosen ? "" : chosen;
  GoTo(TPageId::InstallReady);
}
