// The Hong Kong windows of 功能, reached as a user does: 港股经纪追踪... with a seat typed and Enter,
// or a double click on a seat of a Hong Kong chart's broker queue,
// both queue lists filled from the test quote server's sample queues, then "All" of the broker's
// seats chosen in the seat list; 港股期权报表... on the sample's index options, its view chosen with
// the keys, and the command again only bringing the one window forward.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;

bool ReportHolds(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

// How many windows of the title are shown.
int WindowsTitled(e2e::TerminalProcess& terminal, const std::string& title) {
  const std::string line = "|" + terminal.Ask("windows").substr(8) + "|";
  int count = 0;
  for (std::size_t at = line.find("|" + title + "|"); at != std::string::npos; at = line.find("|" + title + "|", at + 1)) {
    ++count;
  }
  return count;
}

// Tab in the option report until the control has the focus.
bool TabInReport(e2e::TerminalProcess& terminal, int id) {
  for (int tries = 0; tries < 20; ++tries) {
    if (ReportHolds(terminal.Ask("dialog 港股期权报表"), "focus:" + std::to_string(id) + " ")) return true;
    if (!terminal.Do("key Tab")) return false;
  }
  return false;
}

TEST_F(TerminalTest, BrokerTrackingListsWhereTheSeatsStandInTheServersQueues) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  // The server also serves the Hong Kong connection (login flag 0x02).
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--login-flags", "3"}));
  ASSERT_TRUE(terminal.Do("menu 功能>港股经纪追踪"));
  ASSERT_EQ(terminal.Ask("await window 经纪信息", "window "), "window 经纪信息 1");
  ASSERT_TRUE(terminal.Do("type 1001"));
  ASSERT_TRUE(terminal.Do("key Return"));
  // Seat 1001 sells at the best ask and buys five levels down in every Hong Kong queue.
  const std::string buy = terminal.Ask("await listrowsof 10158 经纪信息", "listrowsof ");
  EXPECT_TRUE(ReportHolds(buy, "|00011:港岛置业:5:1|")) << buy;
  EXPECT_TRUE(ReportHolds(buy, "|00087:九龙能源:5:1|")) << buy;
  const std::string sell = terminal.Ask("await listrowsof 16134 经纪信息", "listrowsof ");
  EXPECT_TRUE(ReportHolds(sell, "|00011:港岛置业:1:1|")) << sell;
  const std::string shown = terminal.Ask("dialog 经纪信息");
  EXPECT_TRUE(ReportHolds(shown, "|10318:港岛证券|")) << shown;
  EXPECT_TRUE(ReportHolds(shown, "|10319:Harbour Isle Securities|")) << shown;
  const std::string firstCount = e2e::Words(buy).at(3);

  // "All": every seat of the broker (1001 to 1004), so seat 1002's places at the best bid join.
  ASSERT_TRUE(ClickAt(terminal, "left", "listrow All"));
  const std::string all = terminal.Ask("await listrowsof 10158 经纪信息 =00011:港岛置业:1:1", "listrowsof ");
  EXPECT_TRUE(ReportHolds(all, "00011:港岛置业:5:1")) << all;
  EXPECT_EQ(std::stoi(e2e::Words(all).at(3)), 2 * std::stoi(firstCount)) << all;
  Quit(terminal);
}

TEST_F(TerminalTest, ADoubleClickOnASeatOfTheChartsBrokerQueueOpensTheBrokerWindowThere) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--login-flags", "3"}));
  ASSERT_NE(e2e::OpenInstrument(terminal, "00011"), "");
  ASSERT_TRUE(ClickAt(terminal, "left", "tab 卖"));
  const std::string seats = terminal.Ask("await modecells =1001", "modecells ");
  ASSERT_TRUE(ReportHolds(seats, "=1001")) << seats;
  ASSERT_TRUE(ClickAt(terminal, "double", "modecell 1001"));
  ASSERT_EQ(terminal.Ask("await window 经纪信息", "window "), "window 经纪信息 1");
  const std::string shown = terminal.Ask("dialog 经纪信息");
  EXPECT_TRUE(ReportHolds(shown, "|10318:港岛证券|")) << shown;
  // The seat's places in the server's queues.
  const std::string sell = terminal.Ask("await listrowsof 16134 经纪信息 =00011:港岛置业:1:1", "listrowsof ");
  EXPECT_TRUE(ReportHolds(sell, "00011:港岛置业:1:1")) << sell;
  Quit(terminal);
}

TEST_F(TerminalTest, TheOptionReportOpensOnTheIndexOptionsAndIsOneWindow) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 功能>港股期权报表"));
  ASSERT_EQ(terminal.Ask("await window 港股期权报表", "window "), "window 港股期权报表 1");
  const std::string opened = terminal.Ask("dialog 港股期权报表");
  EXPECT_TRUE(ReportHolds(opened, "|1006:IHK01 港股指数期权|")) << opened;
  EXPECT_TRUE(ReportHolds(opened, "|1007:标准|")) << opened;
  EXPECT_TRUE(ReportHolds(opened, "10351:指数期权|")) << opened;
  // The chain of the first underlying comes from the local option chains: one row per strike of
  // its first expiry.
  EXPECT_TRUE(ReportHolds(opened, "|1008:2027年01月|")) << opened;
  EXPECT_EQ(e2e::Words(terminal.Ask("listrows 港股期权报表")).at(2), "5");
  // The view box by Tab, the fourth view by the arrow keys, Enter rebuilds.
  ASSERT_TRUE(TabInReport(terminal, 1007));
  for (int step = 0; step < 3; ++step) ASSERT_TRUE(terminal.Do("key Down"));
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_TRUE(ReportHolds(terminal.Ask("dialog 港股期权报表"), "|1007:前未平仓合约/前成交|"));
  // 10351 by Tab and Space switches to the stock options.
  ASSERT_TRUE(TabInReport(terminal, 10351));
  ASSERT_TRUE(terminal.Do("key space"));
  const std::string stocks = terminal.Ask("await dialog 港股期权报表 =股票期权报价", "dialog ");
  EXPECT_TRUE(ReportHolds(stocks, "|1006:SHK11 港岛置业期权|")) << stocks;
  // The command again only brings the open window forward.
  ASSERT_TRUE(terminal.Do("menu 功能>港股期权报表"));
  EXPECT_EQ(WindowsTitled(terminal, "港股期权报表"), 1);
  EXPECT_TRUE(ReportHolds(terminal.Ask("dialog 港股期权报表"), "|1006:SHK11 港岛置业期权|"));
  Quit(terminal);
}

}  // namespace
