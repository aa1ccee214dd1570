/*
 * Implements the single GUI-thread pump. Run blocks in GetMessage, while ProcessMessage peeks at
 * one message at a time for the nested pumps (ProcessMessages, ProcessMessagesUntil,
 * WaitForObjects). Those pumps alternate between draining messages and sleeping in
 * MsgWaitForMultipleObjectsEx. A WM_QUIT seen by any of them sets FTerminated and FExitCode, which
 * ends every loop. Dispatch gives PreDispatch each message before translation, and HandleFailure
 * passes failures to OnFailure or shows them in a message box.
 */
#include "platform/MessagePump.h"

#include <algorithm>

#include "core/Exceptions.h"
#include "platform/MessageBoxes.h"

// A function-local static gives one pump per process, made on first use.
TMessagePump& TMessagePump::Instance() {
  static TMessagePump pump;
  return pump;
}

void TMessagePump::Dispatch(MSG& message) {
  if (PreDispatch && PreDispatch(message)) return;
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

int TMessagePump::Run() {
  MSG message;
  while (!FTerminated) {
    BOOL result = GetMessageA(&message, nullptr, 0, 0);
    // GetMessage returns 0 for WM_QUIT, whose wParam holds the exit code; -1 means it failed,
    // which is reported as exit code 1.
    if (result == 0 || result == -1) {
      FTerminated = true;
      FExitCode = result == 0 ? static_cast<int>(message.wParam) : 1;
      break;
    }
    Dispatch(message);
  }
  return FExitCode;
}

bool TMessagePump::ProcessMessage() {
  MSG message;
  if (FTerminated || !PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return false;
  // When a nested pump takes WM_QUIT, the terminated state it records also ends Run's loop.
  if (message.message == WM_QUIT) {
    FTerminated = true;
    FExitCode = static_cast<int>(message.wParam);
    return false;
  }
  Dispatch(message);
  return true;
}

void TMessagePump::ProcessMessages() {
  while (ProcessMessage()) {
  }
}

void TMessagePump::ProcessMessagesUntil(ULONGLONG startTick, double milliseconds,
                                        const std::function<bool()>& done) {
  const auto finished = [&done] { return done && done(); };
  while (!finished()) {
    // The clock is read after every message: a steady stream of messages must not stretch
    // the wait.
    while (ProcessMessage() && !finished() && static_cast<double>(GetTickCount64() - startTick) <= milliseconds) {
    }
    double elapsed = static_cast<double>(GetTickCount64() - startTick);
    if (elapsed > milliseconds || FTerminated || finished()) return;
    // Sleep until a message arrives or the time is up instead of spinning the processor.
    DWORD wait = static_cast<DWORD>(milliseconds - elapsed) + 1;
    MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

bool TMessagePump::WaitForObjects(std::vector<HANDLE> objects, ULONGLONG startTick, double milliseconds) {
  const auto allSignalled = [&objects] {
    // Signalled handles leave the vector, which is this call's own copy, so later waits cover only
    // those still pending.
    std::erase_if(objects, [](HANDLE object) { return WaitForSingleObject(object, 0) == WAIT_OBJECT_0; });
    return objects.empty();
  };
  while (!allSignalled()) {
    while (ProcessMessage() && static_cast<double>(GetTickCount64() - startTick) <= milliseconds) {
    }
    const double elapsed = static_cast<double>(GetTickCount64() - startTick);
    if (elapsed > milliseconds || FTerminated) return allSignalled();
    // One wait wakes on a message or on any one object; the loop takes the others in turn.
    const DWORD count = static_cast<DWORD>(std::min<std::size_t>(objects.size(), MAXIMUM_WAIT_OBJECTS - 1));
    MsgWaitForMultipleObjectsEx(count, objects.data(), static_cast<DWORD>(milliseconds - elapsed) + 1, QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
  }
  return true;
}

// A zero timeout with no wake flags returns at once and removes no message.
void TMessagePump::PresentPainting() { MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0); }

void TMessagePump::HandleFailure(HWND sender, std::exception_ptr error) noexcept {
  if (OnFailure) {
    OnFailure(sender, error);
    return;
  }
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    ShowMessageBox(nullptr, e.what(), "", MB_OK | MB_ICONSTOP);
  } catch (...) {
    ShowMessageBox(nullptr, "Unknown failure", "", MB_OK | MB_ICONSTOP);
  }
}
