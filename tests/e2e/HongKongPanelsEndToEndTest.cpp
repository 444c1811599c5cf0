// The Hong Kong panels beside a Hong Kong instrument's intraday page, reached as a user does: the
// code typed, the side pane's tabs clicked, the broker names and the warrant quote chosen from the
// tab strip's menu, a related share clicked; every panel filled from the test quote server's sample
// Hong Kong market.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::OpenInstrument;
using e2e::TerminalTest;

bool ShownIn(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

TEST_F(TerminalTest, AHongKongInstrumentShowsItsBookQueuesAndStatisticsFromTheServer) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  // The server also serves the Hong Kong connection (login flag 0x02).
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--login-flags", "3"}));
  ASSERT_NE(OpenInstrument(terminal, "00011"), "");

  // 报: the five-level book on top, laddered from the best prices, with shares and orders.
  ASSERT_TRUE(ClickAt(terminal, "left", "tab 报"));
  const std::string book = terminal.Ask("await panelcells !卖①=－", "panelcells ");
  EXPECT_TRUE(ShownIn(book, "卖①=1.525")) << book;
  EXPECT_TRUE(ShownIn(book, "买①=1.515")) << book;
  EXPECT_TRUE(ShownIn(book, "(  3)")) << "three orders at the best ask: " << book;
  EXPECT_TRUE(ShownIn(book, "IEP=1.520")) << book;
  // The intraday chart beside them holds the day's points of the server's trend answer (the open
  // and 240 minutes), though the panel's batch went out after the chart's. A Hong Kong chart takes
  // no pushes: the report of the instrument is awaited until it has points.
  const std::vector<std::string> trend = e2e::Words(terminal.Ask("await trend =00011", "trend "));
  ASSERT_GE(trend.size(), 3u);
  EXPECT_EQ(trend[1], "00011");
  EXPECT_EQ(trend[2], "241");
  // The previous close is the store's last price, as the server's code table of its day names it
  // (the store's own table names the close before).
  // The new previous close reaches the panel with the code tables, before the quote answer fills
  // the other rows: both are awaited.
  std::string quote = terminal.Ask("await modecells =昨收价=1.520", "modecells ");
  for (e2e::Deadline patience; !ShownIn(quote, "交易单位=500") && patience.Pending();) {
    quote = terminal.Ask("modecells", "modecells ");
  }
  EXPECT_TRUE(ShownIn(quote, "modecells 40012 ")) << quote;
  EXPECT_TRUE(ShownIn(quote, "|昨收价=1.520|")) << quote;
  EXPECT_TRUE(ShownIn(quote, "交易单位=500")) << quote;

  // 卖: the sellers by spread level, first as seat numbers, then by name from the tab strip's menu.
  ASSERT_TRUE(ClickAt(terminal, "left", "tab 卖"));
  const std::string seats = terminal.Ask("await modecells =+1s", "modecells ");
  EXPECT_TRUE(ShownIn(seats, "modecells 40015 ")) << seats;
  EXPECT_TRUE(ShownIn(seats, "=1001")) << seats;
  EXPECT_TRUE(ShownIn(seats, "=5301")) << seats;
  ASSERT_TRUE(terminal.Do("pick 中文经纪名"));
  ASSERT_TRUE(ClickAt(terminal, "right", "tab 卖"));
  const std::string names = terminal.Ask("await modecells =港岛证券", "modecells ");
  EXPECT_TRUE(ShownIn(names, "modecells 40017 ")) << names;
  EXPECT_TRUE(ShownIn(names, "=中环投资")) << names;

  // 关: the related shares and warrants of the static record.
  ASSERT_TRUE(ClickAt(terminal, "left", "tab 关"));
  const std::string related = terminal.Ask("await modecells =12011", "modecells ");
  EXPECT_TRUE(ShownIn(related, "=股票")) << related;
  EXPECT_TRUE(ShownIn(related, "=认沽证")) << related;

  // 值: the statistics with the trade count of the statistics answer.
  ASSERT_TRUE(ClickAt(terminal, "left", "tab 值"));
  const std::string statistics = terminal.Ask("await modecells =交易宗数=1850", "modecells ");
  EXPECT_TRUE(ShownIn(statistics, "交易币种=HKD()")) << statistics;
  EXPECT_TRUE(ShownIn(statistics, "股数/宗数=648")) << statistics;

  // The warrant text quote from the tab strip's menu.
  ASSERT_TRUE(terminal.Do("pick 股证报价"));
  ASSERT_TRUE(ClickAt(terminal, "right", "tab 值"));
  const std::string warrant = terminal.Ask("await modecells =昨收价=1.520", "modecells ");
  EXPECT_TRUE(ShownIn(warrant, "modecells 40021 ")) << warrant;
  EXPECT_TRUE(ShownIn(warrant, "|昨收价=1.520|")) << warrant;
  EXPECT_TRUE(ShownIn(warrant, "认股价=")) << warrant;

  // A click on a related share shows it on the page.
  ASSERT_TRUE(ClickAt(terminal, "left", "tab 关"));
  ASSERT_TRUE(ShownIn(terminal.Ask("await modecells =00023", "modecells "), "=00023"));
  ASSERT_TRUE(ClickAt(terminal, "left", "modecell 00023"));
  const std::string shown = terminal.Ask("await pageshows =00023", "pageshows ");
  EXPECT_TRUE(ShownIn(shown, " 00023")) << shown;
  Quit(terminal);
}

}  // namespace
