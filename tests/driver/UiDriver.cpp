/*
 * Drives the installer's wizard window from a test: it finds the window by caption and process,
 * reads its header text and the bar's buttons, and clicks a button by posting mouse messages to
 * it. WaitForWindow has to succeed first, since it sets FWindow and records the header's resting
 * position in FHeaderHome. WaitForPage later compares the header against that position to tell
 * that a page change has ended. Free helpers save the screen as a BMP file, check a title bar
 * through the X display, and start, wait for and end a program.
 */
#include "tests/driver/UiDriver.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/AutomationIds.h"
#include "tests/driver/Waiting.h"
#include "tests/driver/XDisplay.h"

namespace {

// The context that EnumWindows hands to MatchWizardWindow: the process to match (0 matches any
// process) and the window found.
struct Search {
  DWORD processId;
  HWND found;
};

// Returns FALSE to stop the enumeration at the first visible window that has the wizard's caption
// and belongs to the searched process, or to any process when processId is 0.
BOOL CALLBACK MatchWizardWindow(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<Search*>(context);
  char caption[128] = "";
  GetWindowTextA(window, caption, sizeof caption);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (IsWindowVisible(window) && std::string(caption) == UiDriver::kWindowCaption &&
      (search->processId == 0 || owner == search->processId)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// Reads the text through WM_GETTEXT with a 2-second timeout that gives up on a hung window, so a
// stuck wizard yields an empty string instead of blocking the test. Text longer than 511
// characters is cut.
std::string WindowText(HWND window) {
  char text[512] = "";
  SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                      SMTO_ABORTIFHUNG, 2000, nullptr);
  return text;
}

// Keeps the visible children whose control id lies among the 24 ids starting at kFirstBarButtonId.
// It always returns TRUE, so every child is visited.
BOOL CALLBACK CollectBarButton(HWND child, LPARAM context) {
  auto* buttons = reinterpret_cast<std::vector<BarButton>*>(context);
  int id = GetDlgCtrlID(child);
  if (id >= kFirstBarButtonId && id < kFirstBarButtonId + 24 && IsWindowVisible(child)) {
    RECT bounds;
    GetWindowRect(child, &bounds);
    buttons->push_back({WindowText(child), bounds, child});
  }
  return TRUE;
}

// Writes the handle of the first child with the header's control id into context and stops the
// enumeration there.
BOOL CALLBACK FindHeader(HWND child, LPARAM context) {
  if (GetDlgCtrlID(child) != kHeaderControlId) return TRUE;
  *reinterpret_cast<HWND*>(context) = child;
  return FALSE;
}

}  // namespace

// Polls every 20 ms until the timeout. The header's position at the moment the window is found
// becomes its home, so the window should be found while the header is at rest.
bool UiDriver::WaitForWindow(DWORD timeoutMs) {
  ULONGLONG start = GetTickCount64();
  do {
    Search search{FProcessId, nullptr};
    EnumWindows(MatchWizardWindow, reinterpret_cast<LPARAM>(&search));
    FWindow = search.found;
    if (FWindow) {
      FHeaderHome = HeaderPosition();
      return true;
    }
    Sleep(20);
  } while (GetTickCount64() - start < timeoutMs);
  return false;
}

HWND UiDriver::HeaderWindow() const {
  HWND header = nullptr;
  EnumChildWindows(FWindow, FindHeader, reinterpret_cast<LPARAM>(&header));
  return header;
}

POINT UiDriver::HeaderPosition() const {
  RECT bounds{};
  GetWindowRect(HeaderWindow(), &bounds);
  POINT position{bounds.left, bounds.top};
  ScreenToClient(FWindow, &position);
  return position;
}

std::string UiDriver::Header() const {
  HWND header = HeaderWindow();
  return header ? WindowText(header) : std::string();
}

// Succeeds only after the header has shown the expected text at its home position, with
// kPageChangeProperty absent, for 200 ms without a break. Any lapse restarts that count, so with
// 20 ms polls about ten at-rest reads in a row are needed.
bool UiDriver::WaitForPage(const std::string& header, DWORD timeoutMs) const {
  constexpr ULONGLONG kStillMs = 200;
  ULONGLONG start = GetTickCount64();
  ULONGLONG stillSince = 0;
  do {
    POINT position = HeaderPosition();
    // The header stands in its place before the page change has ended, and until it has, the
    // wizard's buttons do nothing: a click then would be lost.
    bool atRest = Header() == header && position.x == FHeaderHome.x && position.y == FHeaderHome.y &&
                  !GetPropA(FWindow, kPageChangeProperty);
    if (!atRest) {
      stillSince = 0;
    } else {
      if (stillSince == 0) stillSince = GetTickCount64();
      if (GetTickCount64() - stillSince >= kStillMs) return true;
    }
    Sleep(20);
  } while (GetTickCount64() - start < timeoutMs);
  return false;
}

// True once the window is visible and either is not layered or has a layered alpha of 255. A
// layered window below full alpha is still fading in.
bool UiDriver::WaitForFadeIn(DWORD timeoutMs) const {
  return WaitUntil(
      [this] {
        if (!IsWindowVisible(FWindow)) return false;
        if (!(GetWindowLongA(FWindow, GWL_EXSTYLE) & WS_EX_LAYERED)) return true;
        BYTE alpha = 0;
        DWORD flags = 0;
        return GetLayeredWindowAttributes(FWindow, nullptr, &alpha, &flags) && alpha == 255;
      },
      timeoutMs);
}

bool UiDriver::WaitForHeader(const std::string& header, DWORD timeoutMs) const {
  ULONGLONG start = GetTickCount64();
  do {
    if (Header() == header) return true;
    Sleep(20);
  } while (GetTickCount64() - start < timeoutMs);
  return false;
}

// Collects the visible bar buttons with their captions, screen bounds and handles.
std::vector<BarButton> UiDriver::Buttons() const {
  std::vector<BarButton> buttons;
  EnumChildWindows(FWindow, CollectBarButton, reinterpret_cast<LPARAM>(&buttons));
  // In the order of the bar's slots (the order the page added them), not in the order Tab
  // visits them.
  std::sort(buttons.begin(), buttons.end(), [](const BarButton& a, const BarButton& b) {
    return GetDlgCtrlID(a.Handle) < GetDlgCtrlID(b.Handle);
  });
  return buttons;
}

std::vector<std::string> UiDriver::ButtonCaptions() const {
  std::vector<std::string> captions;
  for (const BarButton& button : Buttons()) captions.push_back(button.Caption);
  return captions;
}

std::vector<std::string> UiDriver::WaitForButtonCaptions(const std::vector<std::string>& expected,
                                                         DWORD timeoutMs) const {
  return ReadUntil([this] { return ButtonCaptions(); }, expected, timeoutMs);
}

// Posts a button-down and then a button-up at the button's centre in its own client coordinates;
// an 80 by 24 button is clicked at (40, 12). Posting returns before the wizard handles the
// messages, so true only means a button with that caption was found.
bool UiDriver::Click(const std::string& caption) const {
  for (const BarButton& button : Buttons()) {
    if (button.Caption != caption) continue;
    LPARAM middle = MAKELPARAM((button.Bounds.right - button.Bounds.left) / 2,
                               (button.Bounds.bottom - button.Bounds.top) / 2);
    PostMessageA(button.Handle, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    PostMessageA(button.Handle, WM_LBUTTONUP, 0, middle);
    return true;
  }
  return false;
}

bool SaveScreenshot(const std::string& path) {
  int width = GetSystemMetrics(SM_CXSCREEN);
  int height = GetSystemMetrics(SM_CYSCREEN);
  // Pads each 24-bit row to a multiple of 4 bytes: a width of 1025 gives 3075 bytes, rounded up to
  // 3076.
  int stride = (width * 3 + 3) & ~3;

  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;  // bottom-up, as BMP files store rows
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  info.biSizeImage = static_cast<DWORD>(stride * height);

  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                    &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  // Makes sure BitBlt has finished writing the DIB bits before they are written to the file.
  GdiFlush();

  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + info.biSizeImage;
  bool saved = false;
  if (FILE* out = std::fopen(path.c_str(), "wb")) {
    saved = std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&info, sizeof info, 1, out) == 1 &&
            std::fwrite(bits, info.biSizeImage, 1, out) == 1;
    // The result of fclose counts as well, so a write that fails while flushing makes saved false.
    saved = std::fclose(out) == 0 && saved;
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return saved;
}

// The strip from the frame's top down to the client area's top, across the client's width, in
// screen coordinates.
RECT TitleBarOf(HWND window) {
  RECT frame, client;
  GetWindowRect(window, &frame);
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return {client.left, frame.top, client.right, client.top};
}

bool TitleBarDrawn(HWND window) {
  const std::vector<COLORREF> pixels = XDisplayPixels(TitleBarOf(window));
  if (pixels.empty()) return false;
  // The caption's own text is dark; the bar around it is not.
  size_t black = 0;
  for (COLORREF pixel : pixels) black += pixel == RGB(0, 0, 0);
  // Counts the bar as drawn when fewer than half of its pixels are pure black; an empty read
  // counts as not drawn.
  return black * 2 < pixels.size();
}

// Quotes the program path in the command line and closes the thread handle, leaving the caller to
// own the process handle. On failure it returns an empty StartedProcess.
StartedProcess StartProgram(const std::string& program, const std::string& parameters) {
  std::string commandLine = "\"" + program + "\"" + (parameters.empty() ? "" : " " + parameters);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &info))
    return {};
  CloseHandle(info.hThread);
  return {info.hProcess, info.dwProcessId};
}

// Returns -1 when the process has not ended within the timeout or the wait fails.
long WaitForExit(const StartedProcess& process, DWORD timeoutMs) {
  if (WaitForSingleObject(process.Process, timeoutMs) != WAIT_OBJECT_0) return -1;
  DWORD exitCode = 0;
  GetExitCodeProcess(process.Process, &exitCode);
  return static_cast<long>(exitCode);
}

// Terminates a process that is still running with exit code 1 and waits up to 5 s for it. It then
// closes the handle and clears the struct, so a second call does nothing.
void EndProcess(StartedProcess& process) {
  if (!process.Process) return;
  if (WaitForSingleObject(process.Process, 0) != WAIT_OBJECT_0) {
    TerminateProcess(process.Process, 1);
    WaitForSingleObject(process.Process, 5000);
  }
  CloseHandle(process.Process);
  process = {};
}
