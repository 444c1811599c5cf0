// The small quote box over the K-line and index intraday charts: Left puts the cross cursor on the
// last bar or minute and the box floats over the chart with its values (the bar's date, prices and
// volume; the minute's time, index, change and volume); on the K-line page Escape takes it away
// with the cursor.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::TerminalTest;

TEST_F(TerminalTest, TheKLineChartFloatsItsSmallQuoteBoxWithTheCursor) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  ASSERT_NE(terminal.Ask("await kline", "kline "), "");
  // No box before the cursor.
  const std::string before = terminal.Ask("floatbox");
  EXPECT_TRUE(before == "floatbox -" || before.rfind("floatbox 4 0 ", 0) == 0) << before;
  ASSERT_TRUE(terminal.Do("key Left"));
  const std::string box = terminal.Ask("await floatbox", "floatbox ");
  EXPECT_EQ(box.rfind("floatbox 4 1 日期=", 0), 0u) << box;
  for (const char* item : {"|开盘=", "|最高=", "|最低=", "|收盘=", "|成交=", "|金额=", "|涨跌=", "|换手=", "|振幅="}) {
    EXPECT_NE(box.find(item), std::string::npos) << item << " in " << box;
  }
  // The values of the bar: its close has digits.
  const std::size_t close = box.find("|收盘=");
  ASSERT_NE(close, std::string::npos);
  EXPECT_NE(box.find_first_of("0123456789", close), box.find('|', close + 1)) << box;
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask("floatbox").rfind("floatbox 4 0 ", 0), 0u) << terminal.Ask("floatbox");
  Quit(terminal);
}

TEST_F(TerminalTest, TheIndexIntradayChartFloatsItsSmallQuoteBoxWithTheCursor) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_TRUE(terminal.Do("key F3"));
  ASSERT_NE(terminal.Ask("await indextrend", "indextrend "), "");
  ASSERT_TRUE(terminal.Do("key Left"));
  const std::string box = terminal.Ask("await floatbox", "floatbox ");
  EXPECT_EQ(box.rfind("floatbox 1 1 时间=", 0), 0u) << box;
  for (const char* item : {"|指数=", "|涨跌=", "|成交="}) EXPECT_NE(box.find(item), std::string::npos) << item << " in " << box;
  EXPECT_EQ(box.find("日期="), std::string::npos) << box;
  // The minute's index has digits.
  const std::size_t index = box.find("|指数=");
  ASSERT_NE(index, std::string::npos);
  EXPECT_LT(box.find_first_of("0123456789", index), box.find('|', index + 1)) << box;
  Quit(terminal);
}

}  // namespace
