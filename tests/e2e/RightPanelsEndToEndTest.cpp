// The panels beside a stock's intraday page reached as a user does: the code typed, the side
// pane's tabs 财, 配 and 值 clicked and 盘 chosen from the strip's menu; each shows its grid of the stock, filled from the local
// finance and ex-rights data or from the requests the page sends.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::OpenInstrument;
using e2e::TerminalTest;

bool PanelShows(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

TEST_F(TerminalTest, TheStockPanelsBesideTheIntradayPage) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  const std::string tabs = terminal.Ask("await rtabs", "rtabs ");
  for (const char* tab : {"配", "财", "值"}) EXPECT_TRUE(PanelShows(tabs, tab)) << tabs;

  // 财: the 37 finance rows of the stock, the capital first.
  ASSERT_TRUE(ClickAt(terminal, "left", "tab 财"));
  const std::string finance = terminal.Ask("await rgrid =CDefFinance", "rgrid ");
  EXPECT_TRUE(PanelShows(finance, "rgrid CDefFinance 37 总股本=")) << finance;

  // 配: the rights-issue panel of the stock's ex-rights events.
  ASSERT_TRUE(ClickAt(terminal, "left", "tab 配"));
  const std::string placing = terminal.Ask("await rgrid =CDefRightPlacing", "rgrid ");
  EXPECT_TRUE(PanelShows(placing, "rgrid CDefRightPlacing ")) << placing;

  // 值: the day's statistics from the store's answer, the captions in their rows.
  ASSERT_TRUE(ClickAt(terminal, "left", "tab 值"));
  const std::string values = terminal.Ask("await rgrid =成交笔数", "rgrid ");
  EXPECT_TRUE(PanelShows(values, "rgrid CDefRightChartValue ")) << values;
  EXPECT_TRUE(PanelShows(values, "市盈率=")) << values;
  EXPECT_TRUE(PanelShows(values, "一年最低=")) << values;

  // 盘 from the tab strip's menu: the bid/ask panel of the stock.
  ASSERT_TRUE(terminal.Do("pick 委托买卖盘"));
  ASSERT_TRUE(ClickAt(terminal, "right", "tab 财"));
  const std::string bidAsk = terminal.Ask("await rgrid =CDefBuySellOrder", "rgrid ");
  EXPECT_TRUE(PanelShows(bidAsk, "rgrid CDefBuySellOrder ")) << bidAsk;
  Quit(terminal);
}

}  // namespace
