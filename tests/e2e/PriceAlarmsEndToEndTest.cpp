// The price alarms reached as the user reaches them, beside the test quote server: 功能 → 预警设置
// with a stock typed into the keyboard entry of its stock page and the pop-up option on, 确定 with
// Enter; 功能 → 预警开关 starts the alarms, the server answers their quote request 6 % above the
// previous close, and the list pops up with the stock's hit; 功能 → 预警列表 shows it again.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/TerminalTest.h"

namespace {

class PriceAlarmsEndToEnd : public e2e::TerminalTest {};

TEST_F(PriceAlarmsEndToEnd, TheAlarmListShowsTheHitsOfTheServersQuotes) {
  // The server serves the terminal's own sample market, so its prices continue the terminal's closes.
  std::string error;
  ASSERT_TRUE(e2e::PrepareProgramFolder(folder + "server/", e2e::kTerminalSeed, &error)) << error;
  e2e::QuoteServerProcess server;
  ASSERT_GT(server.Start(folder + "server/", folder), 0);
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  ASSERT_TRUE(terminal.WaitForLine("source 行情来源：服务器").has_value()) << terminal.StandardError();

  ASSERT_TRUE(terminal.Do("menu 功能>预警设置"));
  const std::string sheet = terminal.Ask("dialog 预警设置", "dialog 预警设置 ");
  EXPECT_NE(sheet.find("1:确定|2:取消"), std::string::npos) << sheet;
  // Ctrl+Tab turns to the stock page, whose list takes the focus: the code typed opens the keyboard
  // entry, Enter adds its stock; Tab to the pop-up option, on with Space, then Enter is 确定.
  ASSERT_TRUE(terminal.Do("key ctrl+Tab"));
  ASSERT_TRUE(terminal.Do("type 600000"));
  ASSERT_TRUE(terminal.Do("key Return"));
  const std::string stocks = terminal.Ask("await listrows 预警设置 =600000", "listrows ");
  EXPECT_NE(stocks.find(" 1 600000:"), std::string::npos) << stocks;
  ASSERT_TRUE(terminal.Do("key Tab"));
  ASSERT_TRUE(terminal.Do("key Space"));
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_EQ(terminal.Ask("window 预警设置"), "window 预警设置 0");
  EXPECT_EQ(terminal.Ask("window 预警列表"), "window 预警列表 0");

  ASSERT_TRUE(terminal.Do("menu 功能>预警开关"));
  // The list pops up once the hit is there.
  const std::string rows = terminal.Ask("await listrows 预警列表 =600000", "listrows ");
  // The stock, the time, the price 6 % above its close, the hands, and the reasons: the upper
  // break price first, the rise and the new high last (the kinds between follow the day's data).
  EXPECT_NE(rows.find(" 1 600000:浦发银行:"), std::string::npos) << rows;
  EXPECT_NE(rows.find(":冲破上破价预警|"), std::string::npos) << rows;
  EXPECT_TRUE(rows.ends_with("|涨幅预警|创新高预警")) << rows;
  // The menu item is marked while the alarms run.
  const std::string items = terminal.Ask("menuitems 功能", "menuitems ");
  EXPECT_NE(items.find("预警开关(&O)*"), std::string::npos) << items;
  ASSERT_TRUE(terminal.Do("menu 功能>预警列表"));
  EXPECT_EQ(terminal.Ask("await window 预警列表", "window "), "window 预警列表 1");
  Quit(terminal);
}

}  // namespace
