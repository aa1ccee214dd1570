/*
 * The last page of an installation, laid out from kDesign on TFinishPage. Loaded binds LabelFolder
 * to its control. BeforeShow fills in and shows that label only when the installing page left a
 * folder in UnmadeInstallDir.
 */
#include "pages/PNL_InstallReady.h"

#include "app/Appl_Globals.h"
#include "resources/ResourceIds.h"

namespace {

const TControlSpec kDesign[] = {
    {.Kind = TControlKind::Label, .Name = "Label9", .Left = 16, .Top = 24,
     .Caption = "The installation of Pelmora P2P is completed successfully.",
     .Font = {.Bold = true}},
    {.Kind = TControlKind::Panel, .Name = "Panel45", .Left = -1, .Top = 56, .Width = 466,
     .Height = 257, .Color = Colors::SkyBlue, .Description = "Installation completed"},
    {.Kind = TControlKind::Image, .Name = "Image1", .Parent = "Panel45", .Left = 16, .Width = 209,
     .Height = 209, .Options = kTransparent, .Resource = kPictureInstallReadyId,
     .Description = "A green badge"},
    {.Kind = TControlKind::Label, .Name = "Label11", .Parent = "Panel45", .Left = 216, .Top = 225,
     .Caption = "Enjoy your Pelmora P2P!", .FontColor = Colors::White,
     .Font = {.Height = 19, .Italic = true}},
    // Shown only when the run took a fallback folder: the summary named another one.
    {.Kind = TControlKind::Label, .Name = "LabelFolder", .Left = 16, .Top = 328, .Width = 680, .Height = 26,
     .Options = kWordWrap},
};

}  // namespace

TPNLInstallReady::TPNLInstallReady() : TFinishPage(TPageId::InstallReady, kDesign) {
  Title = "Installation of Pelmora P2P ready";
}

// LabelFolder starts as null, so this binding must happen before BeforeShow uses it.
void TPNLInstallReady::Loaded() { Bind(LabelFolder, "LabelFolder"); }

void TPNLInstallReady::BeforeShow() {
  LabelFolder->SetCaption(UnmadeInstallDir.empty() ? ""
                                                   : "Pelmora P2P was installed in " + InstallDir + ", because " +
                                                         UnmadeInstallDir + " could not be made.");
  // Visibility follows the same test as the caption, so an empty caption is never shown as an
  // empty row.
  LabelFolder->SetVisible(!UnmadeInstallDir.empty());
}
