/*
 * Tests the installer's main wizard window built by WizardFixture: its size at the test DPI,
 * caption and style, placement on the screen, ownership by a hidden application window, panel
 * bounds and colours, and the opening welcome page. It also covers the fade-in run by
 * AlphaBlendTimer and how a page change ends it without touching the extended style, the one-shot
 * Timer1 that starts an unattended upgrade, and Alt access keys. Some tests call timer handlers
 * directly to step them, while others pump messages until a condition holds. FormPlacementTest
 * shrinks the system work area before the fixture builds the window and restores it after
 * teardown.
 */
#include "tests/windows/app/WizardFixture.h"

#include <functional>
#include <vector>

namespace {

using FormMainTest = WizardFixture;

// GetWindowRect gives screen coordinates; MapWindowPoints with a count of 2 converts both corners
// of the RECT in place into the parent's client coordinates.
RECT ClientBoundsIn(HWND parent, HWND child) {
  RECT bounds;
  GetWindowRect(child, &bounds);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bounds), 2);
  return bounds;
}

TEST_F(FormMainTest, WindowHasItsSizeCaptionAndNoBorderIcons) {
  // Checked first, so a wrong display scale fails here instead of showing up as every size being
  // off.
  ASSERT_EQ(DisplayDpiReported(), TestDpi()) << "the test's prefix lacks its display scale";
  EXPECT_EQ(Form().Dpi(), TestDpi()) << "the window fits the screen at the display's scale";
  HWND window = Form().Handle();
  RECT client;
  GetClientRect(window, &client);
  // 780 by 509 are design units, scaled by ScaleToDpi to the test DPI.
  EXPECT_EQ(client.right, ScaleToDpi(780, TestDpi()));
  EXPECT_EQ(client.bottom, ScaleToDpi(509, TestDpi()));

  char caption[128];
  GetWindowTextA(window, caption, sizeof caption);
  EXPECT_STREQ(caption, "Install Pelmora P2P 4.44");

  LONG style = GetWindowLongA(window, GWL_STYLE);
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_FALSE(style & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  EXPECT_TRUE(IsWindowVisible(window));
}

// A work area apart from the screen, as a task bar along the bottom of the screen leaves it.
class FormPlacementTest : public WizardFixture {
 protected:
  // The work area is changed before WizardFixture::SetUp creates the window, so the window is
  // placed while it is in effect; TearDown restores it only after the window is gone.
  void SetUp() override {
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &FSavedWorkArea, 0);
    // Keeps the full width but leaves the bottom 200 pixels outside the work area.
    RECT above{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) - 200};
    SystemParametersInfoA(SPI_SETWORKAREA, 0, &above, 0);
    WizardFixture::SetUp();
  }
  void TearDown() override {
    WizardFixture::TearDown();
    SystemParametersInfoA(SPI_SETWORKAREA, 0, &FSavedWorkArea, 0);
  }

 private:
  RECT FSavedWorkArea{};
};

TEST_F(FormPlacementTest, WindowStandsInTheMiddleOfTheScreenNotOfTheWorkArea) {
  RECT workArea;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
  ASSERT_EQ(workArea.bottom, GetSystemMetrics(SM_CYSCREEN) - 200)
      << "the work area could not be set apart from the screen";

  RECT window;
  GetWindowRect(Form().Handle(), &window);
  // Centred on the full screen: on a 1920-wide screen, an 800-wide window has its left edge at
  // 560, whatever the work area leaves.
  EXPECT_EQ(window.left, (GetSystemMetrics(SM_CXSCREEN) - (window.right - window.left)) / 2);
  EXPECT_EQ(window.top, (GetSystemMetrics(SM_CYSCREEN) - (window.bottom - window.top)) / 2);
}

// The form is owned and lacks WS_EX_APPWINDOW, so the task bar button belongs to the application
// window, which is visible but has an empty rectangle.
TEST_F(FormMainTest, OwnedByTheApplicationWindowThatAloneStandsOnTheTaskBar) {
  HWND application = TApplication::Instance().Handle();
  EXPECT_EQ(GetWindow(Form().Handle(), GW_OWNER), application);
  EXPECT_FALSE(GetWindowLongA(Form().Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
  EXPECT_TRUE(IsWindowVisible(application));
  EXPECT_EQ(GetWindow(application, GW_OWNER), nullptr);
  RECT bounds;
  GetWindowRect(application, &bounds);
  EXPECT_TRUE(IsRectEmpty(&bounds)) << "the application window is never seen";

  // The application's title changes only its own window text; the form keeps its caption with the
  // version.
  TApplication::Instance().Title = "Install Pelmora P2P";
  TApplication::Instance().ShowTaskBarButton();
  char text[64] = "";
  GetWindowTextA(application, text, sizeof text);
  EXPECT_STREQ(text, "Install Pelmora P2P");
  GetWindowTextA(Form().Handle(), text, sizeof text);
  EXPECT_STREQ(text, "Install Pelmora P2P 4.44");
}

TEST_F(FormMainTest, ComponentsStandWhereTheDesignPutsThem) {
  struct Expected {
    const TControl* control;
    RECT bounds;
  };
  // Rectangles are unscaled design coordinates in the form's client area, converted by AtTestScale
  // before comparing.
  const Expected expected[] = {
      {Form().ImgIcon, {5, 6, 46, 47}},
      {Form().PnlHeader, {40, 31, 752, 72}},
      {Form().PageControl, {40, 72, 752, 449}},
      {Form().PnlButtons, {40, 451, 753, 483}},
  };
  for (const Expected& e : expected) {
    RECT bounds = ClientBoundsIn(Form().Handle(), e.control->Handle());
    const RECT scaled = AtTestScale(e.bounds);
    EXPECT_EQ(bounds.left, scaled.left) << e.control->Name();
    EXPECT_EQ(bounds.top, scaled.top) << e.control->Name();
    EXPECT_EQ(bounds.right, scaled.right) << e.control->Name();
    EXPECT_EQ(bounds.bottom, scaled.bottom) << e.control->Name();
  }
}

TEST_F(FormMainTest, ColoursOfWindowHeaderAndBar) {
  EXPECT_EQ(Form().BackgroundColor(), RGB(0, 0, 255));
  EXPECT_EQ(Form().PnlHeader->BackgroundColor(), RGB(0, 0, 128));
  EXPECT_EQ(Form().PnlHeader->FontColor(), RGB(255, 255, 255));
  EXPECT_EQ(Form().PnlButtons->BackgroundColor(), RGB(255, 251, 240));

  // What the screen shows: a pixel of the window's border area, of the header and of the bar.
  Form().SetAlphaBlend(false);
  // Alpha blending is off so GetPixel reads the painted colours; RDW_UPDATENOW with
  // RDW_ALLCHILDREN paints the form and every child before sampling.
  RedrawWindow(Form().Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  HDC dc = GetDC(Form().Handle());
  auto shown = [&](int x, int y) {
    // Sample points are scaled like the layout: (20,200) lies left of PageControl, (45,35) inside
    // the header and (400,453) inside the button bar.
    return GetPixel(dc, ScaleToDpi(x, TestDpi()), ScaleToDpi(y, TestDpi()));
  };
  EXPECT_EQ(shown(20, 200), RGB(0, 0, 255));
  EXPECT_EQ(shown(45, 35), RGB(0, 0, 128));
  EXPECT_EQ(shown(400, 453), RGB(255, 251, 240));
  ReleaseDC(Form().Handle(), dc);
}

TEST_F(FormMainTest, StartsOnTheWelcomePageWithItsButtons) {
  EXPECT_EQ(Header(), "Welcome");
  EXPECT_EQ(Form().ActivePanel()->Name(), "PnlWelcome");
  EXPECT_EQ(ShownButtons(), AtTestScale({{"&Exit", 5, 4, 90}, {"&Next", 618, 4, 90}}));
  EXPECT_FALSE(Form().Sliding);
  EXPECT_EQ(ReleaseCode, "XX") << "set by program start, not by the window";
}

TEST_F(FormMainTest, FadesInFromTransparentToOpaqueInSixteenTicks) {
  ASSERT_TRUE(Form().AlphaBlend());
  ASSERT_TRUE(Form().AlphaBlendTimer.Enabled());
  EXPECT_EQ(Form().AlphaBlendTimer.Interval(), 100u);

  // Starts at 0, and each tick adds 16 up to 240; the next tick gives 255 and the timer stops, so
  // 16 ticks yield 17 values.
  std::vector<int> seen{Form().AlphaBlendValue()};
  int ticks = 0;
  // Ticks are stepped by hand; the cap of 40 ends the loop if the timer never turns itself off.
  while (Form().AlphaBlendTimer.Enabled() && ticks < 40) {
    Form().AlphaBlendTimerTimer();
    ++ticks;
    seen.push_back(Form().AlphaBlendValue());
  }
  std::vector<int> expected;
  for (int value = 0; value <= 240; value += 16) expected.push_back(value);
  expected.push_back(255);
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(ticks, 16);

  BYTE alpha = 0;
  DWORD flags = 0;
  // Reads the opacity the system holds, so the last step is checked on the window itself and not
  // only in the form's value.
  ASSERT_TRUE(GetLayeredWindowAttributes(Form().Handle(), nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 255);
}

TEST_F(FormMainTest, FadeRunsOnItsOwnTimerUntilOpaque) {
  // Here the real timer drives the fade through the pumped message loop.
  PumpUntil([&] { return !Form().AlphaBlendTimer.Enabled(); });
  EXPECT_FALSE(Form().AlphaBlendTimer.Enabled());
  EXPECT_EQ(Form().AlphaBlendValue(), 255);
}

TEST_F(FormMainTest, APageChangeDuringTheFadeShowsTheWindowOpaque) {
  // One tick takes the value from 0 to 16, so the click lands in the middle of the fade.
  Form().AlphaBlendTimerTimer();
  ASSERT_EQ(Form().AlphaBlendValue(), 16);
  Click("&Next");
  EXPECT_FALSE(Form().AlphaBlend());
  EXPECT_FALSE(Form().AlphaBlendTimer.Enabled());
  // The opacity the system holds for the window, which is what it shows.
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(Form().Handle(), nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 255);
  EXPECT_TRUE(flags & LWA_ALPHA);
}

// Whether the window's extended style changed: the messages of the window seen by a hook on
// the thread that runs it.
class TExStyleWatch {
 public:
  // The hook covers only the current thread, so it sees messages for windows that this test's
  // thread runs.
  explicit TExStyleWatch(HWND window) {
    Window = window;
    Changed = false;
    FHook = SetWindowsHookExA(WH_CALLWNDPROC, &Record, nullptr, GetCurrentThreadId());
  }
  ~TExStyleWatch() { UnhookWindowsHookEx(FHook); }
  bool ExStyleChanged() const { return Changed; }

 private:
  static LRESULT CALLBACK Record(int code, WPARAM wParam, LPARAM lParam) {
    const auto& message = *reinterpret_cast<const CWPSTRUCT*>(lParam);
    // Only WM_STYLECHANGED for GWL_EXSTYLE on the watched window counts; every message is still
    // passed on with CallNextHookEx.
    if (code == HC_ACTION && message.hwnd == Window && message.message == WM_STYLECHANGED &&
        message.wParam == static_cast<WPARAM>(GWL_EXSTYLE))
      Changed = true;
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  // Static because the hook procedure has no instance to reach, so only one watch can be live at a
  // time, and each new one resets Changed.
  static inline HWND Window = nullptr;
  static inline bool Changed = false;
  HHOOK FHook;
};

TEST_F(FormMainTest, APageChangeEndsTheFadeInWithoutChangingTheStyleTheFrameIsDrawnWith) {
  // Under Wine the layered style decides who draws the frame: the window faded in with it, and
  // taking it away hands the title bar and border to a window manager, which may not be there.
  // What the display then shows is checked by FrameRoadTest; here, that the style stays.
  auto upgrading = std::make_unique<TFramePanel>("PNLUpgradeUpgrading");
  upgrading->Title = "Upgrading Pelmora P2P";
  Form().AddPanel(std::move(upgrading));
  const struct {
    const char* What;
    std::function<void()> ChangePage;
  } cases[] = {
      {"\"&Next\" during the fade-in", [&] { Click("&Next"); }},
      {"the unattended upgrade's page", [&] {
         AutoUpdate = true;
         Form().Timer1Timer();
       }},
  };
  for (const auto& c : cases) {
    // Each case restarts a fade at 32 and pumps, so the timer and the layered style are in place
    // before the watch begins.
    Form().SetAlphaBlendValue(32);
    Form().SetAlphaBlend(true);
    Form().AlphaBlendTimer.SetEnabled(true);
    Pump();
    TExStyleWatch watch(Form().Handle());
    c.ChangePage();
    Pump(100);
    EXPECT_FALSE(Form().AlphaBlend()) << c.What;
    EXPECT_FALSE(watch.ExStyleChanged()) << c.What;
    // The fade ends with the window opaque while WS_EX_LAYERED stays set, not by removing the
    // layered style.
    EXPECT_TRUE(GetWindowLongA(Form().Handle(), GWL_EXSTYLE) & WS_EX_LAYERED) << c.What;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(Form().Handle(), nullptr, &alpha, &flags)) << c.What;
    EXPECT_EQ(alpha, 255) << c.What;
  }
}

TEST_F(FormMainTest, OneShotTimerStartsTheUnattendedUpgradeOnlyWhenAsked) {
  // With AutoUpdate unset, the one tick only turns the timer off, and the welcome page stays.
  EXPECT_EQ(Form().Timer1.Interval(), 150u);
  PumpUntil([&] { return !Form().Timer1.Enabled(); });  // its one tick
  EXPECT_FALSE(Form().Timer1.Enabled());
  EXPECT_EQ(Header(), "Welcome");

  // Stands in for the upgrading page, which would upgrade a client and end the program.
  auto upgrading = std::make_unique<TFramePanel>("PNLUpgradeUpgrading");
  upgrading->Title = "Upgrading Pelmora P2P";
  TFramePanel* standIn = upgrading.get();
  Form().AddPanel(std::move(upgrading));
  // With AutoUpdate set, calling the handler directly switches to the PNLUpgradeUpgrading panel, a
  // page that shows no buttons.
  AutoUpdate = true;
  Form().Timer1Timer();
  EXPECT_EQ(Form().ActivePanel(), standIn);
  EXPECT_EQ(Header(), "Upgrading Pelmora P2P");
  EXPECT_TRUE(ShownButtons().empty());
}

TEST_F(FormMainTest, AltWithAnAccessKeyClicksTheButton) {
  // Set for the pumped loop and cleared afterwards.
  TApplication::Instance().MainWindow = Form().Handle();
  // Alt+N as the keyboard sends it; the message loop translates and dispatches it.
  PostMessageA(Form().Handle(), WM_SYSKEYDOWN, 'N', (1 << 29) | 1);
  // Also waits for Sliding to end, so the page change has finished before the header is checked.
  PumpUntil([&] { return Header() == "License agreement and disclaimer" && !Form().Sliding; });
  TApplication::Instance().MainWindow = nullptr;
  EXPECT_EQ(Header(), "License agreement and disclaimer");
}

}  // namespace
