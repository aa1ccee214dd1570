/*
 * Searches the disks for installed copies of the client program while the progress bar follows the
 * search. The folder that the scope's uninstall entry names is searched as well. When anything is
 * found, the results stay in FoundInstallations and the upgrade-start page follows. Otherwise the
 * user is told and sent back to the install page.
 */
#include "pages/PNL_UpgradeFindDir.h"

#include "app/Appl_Globals.h"
#include "app/Form_Main.h"
#include "core/ProductNames.h"
#include "ui/Dialogs.h"
#include "engine/LIB_FindFiles.h"
#include "platform/InstallScope.h"
#include "resources/ResourceIds.h"

namespace {

// Handed to FindFiles as its drive selection.
constexpr std::uint8_t kFixedDrives = 1;

const TControlSpec kDesign[] = {
    {.Kind = TControlKind::Image, .Name = "Image9", .Left = 0, .Top = 8, .Width = 160, .Height = 202,
     .Resource = kPictureSearchId, .Description = "A search through a network"},
    kProgressLabelRow,
    ProgressBarRow("Search progress"),
    {.Kind = TControlKind::StaticText, .Name = "StaticText4", .Left = 328, .Top = 272, .Width = 336,
     .Height = 82, .Caption = "Explanation"},
};

}  // namespace

TPnlUpgradeFindDir::TPnlUpgradeFindDir() : TProgressPage(TPageId::UpgradeFindDir, kDesign) {
  Title = "Searching Pelmora P2P";
}

void TPnlUpgradeFindDir::Loaded() {
  TProgressPage::Loaded();
  Bind(StaticText4, "StaticText4");
  // The search reports whole percentages.
  SetMax(100);
}

void TPnlUpgradeFindDir::AfterShow() {
  SetProgress(0);
  StaticText4->SetCaption(
      "Now searching for installed Pelmora P2P versions on your hard disks.\rThis can take a few moments.");
  // The folder that the uninstall entry names is searched too: the user's own program folder
  // lies in a hidden one, which the walk of the disks does not enter.
  const std::string uninstaller = EntryUninstaller();
  // This keeps the folder with its trailing backslash. For example,
  // "C:\Programs\Pelmora\Uninstall.exe" gives "C:\Programs\Pelmora\". With no backslash, npos plus
  // one is 0, so the result is empty, as it is for an empty entry.
  const std::string entryFolder = uninstaller.substr(0, uninstaller.find_last_of('\\') + 1);
  FoundInstallations = FindFiles(
      kClientProgramFile, kFixedDrives, entryFolder,
      [this](int percent) {
        // Each percentage from the search goes straight to the bar, whose maximum Loaded set to
        // 100; the callback returns false on every call.
        SetProgress(percent);
        return false;
      },
      [](const std::string&) { return true; }, 0);
  if (!FoundInstallations.empty()) {
    SetProgress(0);
    GoTo(TPageId::UpgradeStart);
    return;
  }
  ShowMessage(
      "No installed Pelmora P2P versions could be found,\ror the found Pelmora P2P versions are newer than\r"
      "the one in this installation. An upgrade is\rnot possible.");
  GoTo(TPageId::Install);
}
