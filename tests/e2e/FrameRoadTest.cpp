#include <gtest/gtest.h>

#include <string>

#include "tests/driver/UiDriver.h"
#include "tests/driver/XDisplay.h"
#include "tests/e2e/RoadTest.h"

namespace {

using namespace road;

// The installer as Wine runs it by default: its windows managed, their frames left to a window
// manager whenever Wine does not draw them itself. The tests' virtual display has no window
// manager, so a frame left to one is not drawn at all and the display shows black there. A copy
// of the installer under a name of its own takes that setting alone (Wine's settings of one
// program), so that the installers of other tests keep theirs.
class FrameRoadTest : public RoadTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CopyFileA((BuildFolder() + "Install_Pelmora.exe").c_str(), InstallerPath().c_str(), FALSE));
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, SettingsKey().c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>("Y"), 2);
    RegCloseKey(key);
    RoadTest::SetUp();
  }
  void TearDown() override {
    RoadTest::TearDown();
    RegDeleteKeyA(HKEY_CURRENT_USER, SettingsKey().c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, (kAppDefaults + ProgramName()).c_str());
    DeleteFileA(InstallerPath().c_str());
  }

  std::string InstallerPath() const override { return BuildFolder() + ProgramName(); }

  // Waits until the display shows the wizard's title bar drawn; says whether it came.
  bool TitleBarShown() { return WaitUntil([&] { return TitleBarDrawn(FDriver.Window()); }, kPatientMs); }

 private:
  static constexpr const char* kAppDefaults = "Software\\Wine\\AppDefaults\\";
  static std::string ProgramName() { return "Install_Pelmora-managed-" + std::to_string(GetCurrentProcessId()) + ".exe"; }
  static std::string SettingsKey() { return kAppDefaults + ProgramName() + "\\X11 Driver"; }
};

TEST_F(FrameRoadTest, TheTitleBarIsDrawnAfterEveryPageChangeOfTheInstallationRoad) {
  ASSERT_TRUE(Reach("Welcome", "51-frame-welcome"));
  ASSERT_FALSE(XDisplayPixels(TitleBarOf(FDriver.Window())).empty())
      << "the X display cannot be read (ImageMagick's import, package imagemagick)";
  ASSERT_TRUE(FDriver.WaitForFadeIn(kPatientMs));
  ASSERT_TRUE(TitleBarShown()) << "the display shows no title bar over the wizard after its fade-in";

  ASSERT_TRUE(FDriver.Click("&Next"));
  ASSERT_TRUE(Reach("License agreement and disclaimer", "52-frame-licence"));
  ASSERT_TRUE(TitleBarShown()) << "the display shows no title bar over the wizard on the licence page";
  ASSERT_TRUE(FDriver.Click("&Next"));
  EXPECT_EQ(AnswerMessage(),
            "You can only install Pelmora P2P in case you agree to this statement.\r"
            "Check the checkbox to confirm.\rOtherwise please press Exit");
  ASSERT_TRUE(TitleBarShown()) << "the display shows no title bar over the wizard after its message box";
  AgreeToTheLicence();

  const char* const road[][2] = {
      {"Install or upgrade?", "53-frame-install-or-upgrade"},
      {"Choose installation folder", "54-frame-installation-folder"},
      {"Choose download folder", "55-frame-download-folder"},
      {"Select your internet-connection", "56-frame-connection"},
      {"Ready to install", "57-frame-summary"},
  };
  for (const auto& [header, file] : road) {
    ASSERT_TRUE(FDriver.Click("&Next")) << "on the way to " << header;
    ASSERT_TRUE(Reach(header, file));
    ASSERT_TRUE(TitleBarShown()) << "the display shows no title bar over the wizard on the page \"" << header << "\"";
  }
  ASSERT_TRUE(FDriver.Click("&Exit"));
  EXPECT_EQ(WaitForExit(FProcess, kPatientMs), 0);
}

}  // namespace
