/*
 * Runs the upgrade when the page shows. AutoUpdate tells it whether the run is unattended, the
 * page itself carries the progress, and a callback writes the retry notice into Label1. An
 * unattended run is ended through EndUnattendedUpgrade before the ready page is shown.
 */
#include "pages/PNL_UpgradeUpgrading.h"

#include "app/Appl_Globals.h"
#include "app/RunLog.h"
#include "app/SettingsRuns.h"
#include "app/UnattendedUpgrade.h"
#include "engine/UpgradeRun.h"

namespace {

const TControlSpec kDesign[] = {
    kProgressLabelRow,
    // The retry notice; as wide as the page allows, for the notice it grows to.
    {.Kind = TControlKind::Label, .Name = "Label1", .Left = 8, .Top = 8, .Width = 696, .Height = 13,
     .Caption = ".", .FontColor = Colors::Red, .Font = {.Height = 11}},
    ProgressBarRow("Upgrade progress"),
};

}  // namespace

TPNLUpgradeUpgrading::TPNLUpgradeUpgrading() : TProgressPage(TPageId::UpgradeUpgrading, kDesign) {
  Title = "Upgrading Pelmora P2P";
}

void TPNLUpgradeUpgrading::Loaded() {
  TProgressPage::Loaded();
  // The callback in AfterShow writes into Label1, so this binding must have run first.
  Bind(Label1, "Label1");
}

void TPNLUpgradeUpgrading::AfterShow() {
  UpgradeTheInstallation(AutoUpdate, *this, [this](const std::string& text) { Label1->SetCaption(text); });
  if (AutoUpdate) EndUnattendedUpgrade();
  GoTo(TPageId::UpgradeReady);
}
