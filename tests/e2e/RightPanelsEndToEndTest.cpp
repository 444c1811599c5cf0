// The panels beside a stock's intraday page reached as a user does: the code typed, the side
// pane's tabs 财, 配 and 值 clicked and 盘 chosen from the strip's menu; each shows its grid of the stock, filled from the local
// finance and ex-rights data or from the requests the page sends.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::OpenInstrument;
using e2e::TerminalTest;

bool PanelShows(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

// The text of a row of a panel report after "caption=", up to the next row.
std::string RowValue(const std::string& report, const std::string& caption) {
  const std::size_t at = report.find(caption + "=");
  if (at == std::string::npos) return {};
  const std::size_t from = at + caption.size() + 1;
  return report.substr(from, report.find('|', from) - from);
}

bool HasDigit(const std::string& text) { return text.find_first_of("0123456789") != std::string::npos; }

// 值's limit prices and day statistics and 盘's trades, reached on the side tab and the strip's
// menu: both filled from the answers to the panels' own requests. The limit rows hold prices, the bid/ask panel one
// row a trade, each with its time, price, volume and side, and four lines of each level. The signs
// of the limits are checked only where the limits and the page's previous close come from one
// store (the test server serves a sample of another seed).
void ExpectValueAndBidAskPanelsFilled(e2e::TerminalProcess& terminal, bool oneStore) {
  ASSERT_TRUE(ClickAt(terminal, "left", "tab 值"));
  std::string values = terminal.Ask("await rgrid =成交笔数", "rgrid ");
  // The limit and statistics answers may come after the panel: asked again a bounded number of times.
  const auto filled = [](const std::string& report) {
    return HasDigit(RowValue(report, "涨停价")) && RowValue(report, "成交笔数") != "0笔";
  };
  for (e2e::Deadline patience; !filled(values) && patience.Pending();) {
    values = terminal.Ask("rgrid", "rgrid ");
  }
  EXPECT_TRUE(PanelShows(values, "rgrid CDefRightChartValue ")) << values;
  const std::string upper = RowValue(values, "涨停价");
  const std::string lower = RowValue(values, "跌停价");
  EXPECT_TRUE(HasDigit(upper)) << values;
  EXPECT_TRUE(HasDigit(lower)) << values;
  // The day's statistics of a traded day: trades counted, the year's high a price.
  EXPECT_NE(RowValue(values, "成交笔数"), "0笔") << values;
  EXPECT_NE(RowValue(values, "一年最高"), "0") << values;
  EXPECT_TRUE(HasDigit(RowValue(values, "一年最高"))) << values;
  if (oneStore) {
    // Above and below the previous close: the one marked up, the other down.
    EXPECT_NE(upper.find('+'), std::string::npos) << upper;
    EXPECT_NE(lower.find('-'), std::string::npos) << lower;
  }

  ASSERT_TRUE(terminal.Do("pick 委托买卖盘"));
  ASSERT_TRUE(ClickAt(terminal, "right", "tab 财"));
  std::string bidAsk = terminal.Ask("await rgrid =CDefBuySellOrder", "rgrid ");
  for (e2e::Deadline patience; !PanelShows(bidAsk, "买=") && !PanelShows(bidAsk, "卖=") && patience.Pending();) {
    bidAsk = terminal.Ask("rgrid", "rgrid ");
  }
  EXPECT_TRUE(PanelShows(bidAsk, "rgrid CDefBuySellOrder ")) << bidAsk;
  std::istringstream words(bidAsk);
  std::string word;
  int rows = 0;
  words >> word >> word >> rows;
  // At least five rows are asked for; each row's first cell: time, price, volume and side.
  EXPECT_GE(rows, 5) << bidAsk;
  const std::string firstRow = bidAsk.substr(bidAsk.find(' ', bidAsk.find(' ', 6) + 1) + 1);
  const std::string trade = firstRow.substr(0, firstRow.find('='));
  EXPECT_NE(trade.find(':'), std::string::npos) << trade;
  EXPECT_TRUE(PanelShows(trade, "买") || PanelShows(trade, "卖")) << trade;
  // The first level: the ask price, its volume, the bid price, its volume.
  const std::string level = firstRow.substr(firstRow.find('=') + 1, firstRow.find('|') - firstRow.find('=') - 1);
  EXPECT_EQ(std::count(level.begin(), level.end(), '/'), 3) << level;
  EXPECT_TRUE(HasDigit(level)) << level;
}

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

  // 值's limit prices and statistics and 盘's trades from the local store.
  ExpectValueAndBidAskPanelsFilled(terminal, true);
  Quit(terminal);
}

TEST_F(TerminalTest, TheValueAndBidAskPanelsBesideTheQuoteServer) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_NE(terminal.Ask("await rtabs", "rtabs ").find("值"), std::string::npos);
  ExpectValueAndBidAskPanelsFilled(terminal, false);
  Quit(terminal);
}

// The items of a pop-up line ("popup A|B*|-|C"), their marks and the separators left out.
std::vector<std::string> PopupItems(const std::string& line) {
  std::vector<std::string> items;
  std::string rest = line.substr(std::string("popup ").size());
  for (std::size_t from = 0; from <= rest.size();) {
    const std::size_t bar = std::min(rest.find('|', from), rest.size());
    std::string item = rest.substr(from, bar - from);
    if (!item.empty() && item.back() == '*') item.pop_back();
    if (!item.empty() && item != "-") items.push_back(item);
    from = bar + 1;
  }
  return items;
}

// Every picture on the menu of the side pane's tab strip beside a stock's intraday page, chosen in
// turn with a right click on the strip: afterwards the menu marks it as the one shown. None does
// nothing, and none says that it is not available: the program makes the window of every window
// picture.
TEST_F(TerminalTest, EachPictureOfTheSideStripMenuShows) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_NE(terminal.Ask("await rtabs", "rtabs ").find("笔"), std::string::npos);
  // The menu as it opens with nothing picked.
  const auto openMenu = [&terminal]() {
    if (!ClickAt(terminal, "right", "tab 笔")) return std::string();
    const std::string popup = terminal.WaitForLine("popup ").value_or("");
    terminal.WaitForLine("chose ");
    return popup;
  };
  const std::vector<std::string> pictures = PopupItems(openMenu());
  // The stock's pictures: quotes, ticks, prices, the charts, the panels and the lists.
  for (const char* title : {"报价", "分笔明细", "分价表", "财务指标", "委托买卖盘", "配股", "大单", "预警", "异动"}) {
    EXPECT_NE(std::find(pictures.begin(), pictures.end(), title), pictures.end()) << title;
  }
  int shown = 0;
  int unavailable = 0;
  for (const std::string& title : pictures) {
    SCOPED_TRACE(title);
    const std::size_t seen = terminal.Lines().size();
    ASSERT_TRUE(terminal.Do("pick " + title));
    ASSERT_TRUE(ClickAt(terminal, "right", "tab 笔"));
    ASSERT_EQ(terminal.WaitForLine("chose "), "chose " + title);
    const std::string after = openMenu();
    bool said = false;
    for (std::size_t line = seen; line < terminal.Lines().size(); ++line) {
      said = said || terminal.Lines()[line] == "box 「" + title + "」暂不可用";
    }
    const std::string marked = "|" + after.substr(std::string("popup ").size()) + "|";
    if (said) {
      ++unavailable;
    } else {
      EXPECT_NE(marked.find("|" + title + "*|"), std::string::npos) << "chosen, but not shown: " << after;
      ++shown;
    }
  }
  EXPECT_GE(shown, 9);
  EXPECT_EQ(unavailable, 0);
  RecordProperty("shown", shown);
  RecordProperty("not_available", unavailable);
  Quit(terminal);
}

}  // namespace
