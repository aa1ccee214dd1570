#include "core/LogLine.h"

#include <gtest/gtest.h>

namespace {

TEST(LogLineTest, StampsTheTextAndKeepsItOnOneLine) {
  EXPECT_EQ(LogLine({2026, 12, 10, 9, 5, 3, 42}, "Step"), "2026-12-10 09:05:03.042 Step\r\n");
  EXPECT_EQ(LogLine({2026, 1, 1, 0, 0, 0, 0}, "Cannot create\r\nfile\tx"),
            "2026-01-01 00:00:00.000 Cannot create  file x\r\n");
}

// A file named by "/log=" takes the lines only when it is a log of the product's programs (or
// empty): a user's file of any other kind is never written.
TEST(LogLineTest, TellsTheProductsLogsFromOtherFiles) {
  const struct {
    std::string Head;
    bool ProductLog;
  } cases[] = {
      {"", true},
      {LogLine({2026, 12, 10, 17, 30, 1, 123}, "Install Pelmora P2P 4.44 started (silent)"), true},
      {LogLine({2026, 12, 10, 17, 30, 1, 123}, "Install Pelmora P2P 4.44 started (wizard)") + "more lines", true},
      {LogLine({2027, 1, 2, 3, 4, 5, 6}, "Pelmora P2P Uninstall started (quiet)"), true},
      {"2026-12-10 17:30:01.123 Install Pelmora P2P 4.44 started (silent)", false},  // no whole line
      {"2026-12-10 17:30:01.123 Other Program started\r\n", false},
      {"2026-12-10 17:30:01 Install Pelmora P2P 4.44 started (silent)\r\n", false},
      {"20x6-12-10 17:30:01.123 Install Pelmora P2P 4.44 started (silent)\r\n", false},
      {"Install Pelmora P2P 4.44 started (silent)\r\n", false},
      {"[boot loader]\r\ntimeout=30\r\n", false},
      {"my notes\r\n", false},
      {std::string("\0", 1), false},
      {"2026-12-10 17:30:01.123 ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsProductLog(c.Head), c.ProductLog) << "\"" << c.Head << "\"";
}

}  // namespace
