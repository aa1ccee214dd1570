// The message pump under Wine: a wait for messages ends as soon as what it waits for is done,
// and leaves later messages for whoever pumps next.
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>
#include <vector>

#include "platform/MessagePump.h"

namespace {

constexpr UINT kCounted = WM_APP + 17;

class MessagePumpTest : public testing::Test {
 protected:
  void SetUp() override {
    FSaved = std::move(Pump.PreDispatch);
    Pump.PreDispatch = [this](MSG& message) {
      if (message.message != kCounted) return false;
      ++Handled;
      return true;
    };
  }
  void TearDown() override {
    Pump.PreDispatch = std::move(FSaved);
    MSG message;
    while (PeekMessageA(&message, nullptr, kCounted, kCounted, PM_REMOVE)) {
    }
  }

  TMessagePump& Pump = TMessagePump::Instance();
  int Handled = 0;

 private:
  std::function<bool(MSG&)> FSaved;
};

TEST_F(MessagePumpTest, AWaitEndsWhenDoneAndLeavesTheRestQueued) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), kCounted, 0, 0));
  // A minute's bound that the test never comes near: the wait ends on the first message.
  Pump.ProcessMessagesUntil(GetTickCount64(), 60000, [this] { return Handled >= 1; });
  EXPECT_EQ(Handled, 1);
  MSG message;
  int left = 0;
  while (PeekMessageA(&message, nullptr, kCounted, kCounted, PM_REMOVE)) ++left;
  EXPECT_EQ(left, 2) << "the messages after the one waited for stay for the next pump";
}

TEST_F(MessagePumpTest, AWaitAlreadyDoneHandlesNothing) {
  ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), kCounted, 0, 0));
  Pump.ProcessMessagesUntil(GetTickCount64(), 60000, [] { return true; });
  EXPECT_EQ(Handled, 0);
}

TEST_F(MessagePumpTest, AWaitWithoutDoneHandlesEveryMessageUntilItsTime) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), kCounted, 0, 0));
  Pump.ProcessMessagesUntil(GetTickCount64(), 50);
  EXPECT_EQ(Handled, 3);
}

// A wait for objects (the ends of processes) handles messages meanwhile and ends at the last
// signal: with a minute's bound that the test never comes near, a wait that only looked now and
// then, or at its bound, would show.
TEST_F(MessagePumpTest, AWaitForObjectsEndsAtTheLastSignalAndHandlesMessagesMeanwhile) {
  const struct {
    const char* Case;
    int Objects;
    int Signalled;      // how many of them another thread signals, one after another
    double BoundMs;
    bool Expected;
  } cases[] = {
      {"no objects", 0, 0, 60000, true},
      {"two, both signalled", 2, 2, 60000, true},
      {"two, one never signalled", 2, 1, 200, false},
  };
  MSG queue;
  PeekMessageA(&queue, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, for the messages posted to it
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Handled = 0;
    std::vector<HANDLE> events;
    for (int i = 0; i < c.Objects; ++i) events.push_back(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    const DWORD thread = GetCurrentThreadId();
    std::thread signaller([&] {
      for (int i = 0; i < c.Signalled; ++i) {
        Sleep(50);
        PostThreadMessageA(thread, kCounted, 0, 0);
        SetEvent(events[static_cast<std::size_t>(i)]);
      }
    });
    const ULONGLONG start = GetTickCount64();
    const bool signalled = Pump.WaitForObjects(events, start, c.BoundMs);
    const ULONGLONG took = GetTickCount64() - start;
    signaller.join();
    EXPECT_EQ(signalled, c.Expected);
    if (c.Expected) {
      EXPECT_LT(took, 30000u) << "the wait did not end at the signal";
    } else {
      EXPECT_GE(took, 200u) << "the wait ended before its bound";
    }
    if (c.Signalled > 0) {
      EXPECT_GE(Handled, 1) << "no message was handled meanwhile";
    }
    for (HANDLE event : events) CloseHandle(event);
  }
}

}  // namespace
