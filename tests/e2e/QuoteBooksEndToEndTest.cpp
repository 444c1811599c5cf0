// The quote tables beside an instrument's intraday page, reached as a user does and filled from
// the test quote server: the five-level book of gold futures and the three-level book of spot
// silver (levels 2 and beyond from the book request) beside their charts of the day's minutes, the
// futures holdings table from the tab strip's menu, the forex price table, and a stock's
// volume-at-price chart; and the cross cursor's axis labels turning near the edges of the chart.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::OpenInstrument;
using e2e::TerminalTest;
using e2e::Words;

bool ShownIn(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

// The value a report shows after "caption=", up to the next "|".
std::string ValueOf(const std::string& line, const std::string& caption) {
  const std::string key = (line.find(" " + caption + "=") != std::string::npos ? " " : "|") + caption + "=";
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return "(none)";
  const std::size_t start = at + key.size();
  return line.substr(start, line.find('|', start) - start);
}

// Asks for the report until the caption shows a value (not blank, not "－"); a bounded number of
// times.
std::string AwaitValue(e2e::TerminalProcess& terminal, const std::string& verb, const std::string& caption) {
  std::string line;
  for (e2e::Deadline patience; patience.Pending();) {
    line = terminal.Ask("await " + verb + " =" + caption + "=", verb + " ");
    const std::string value = ValueOf(line, caption);
    if (!value.empty() && value != "－" && value != "(none)") return line;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  return line;
}

TEST_F(TerminalTest, FuturesBooksHoldingsForexAndTheVolumeAtPriceChartBesideTheServer) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  // Pushes on: the books of the futures come with the pushed refresh.
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--login-flags", "127", "--push-ms", "500"}));

  // Gold futures: five levels a side, the fifth from the book request.
  // Codes are typed in small letters (the entry box matches them whatever their case).
  ASSERT_NE(OpenInstrument(terminal, "au2506"), "");
  const std::string five = AwaitValue(terminal, "panelcells", "卖⑤");
  for (const char* level : {"卖⑤", "卖②", "卖①", "买①", "买②", "买⑤"}) {
    const std::string value = ValueOf(five, level);
    EXPECT_TRUE(!value.empty() && value != "－" && value != "(none)") << level << " in " << five;
  }

  // Its intraday chart beside the book: a point for the open and one a minute of the day.
  const std::vector<std::string> goldTrend = Words(terminal.Ask("await trend =au2506", "trend "));
  ASSERT_GE(goldTrend.size(), 3u);
  EXPECT_EQ(goldTrend[2], "241") << terminal.Ask("trend");

  // Spot silver: three levels a side and no fourth or fifth, and its day's minutes.
  ASSERT_NE(OpenInstrument(terminal, "ag2506"), "");
  const std::string three = AwaitValue(terminal, "panelcells", "卖③");
  const std::vector<std::string> silverTrend = Words(terminal.Ask("await trend =ag2506", "trend "));
  ASSERT_GE(silverTrend.size(), 3u);
  EXPECT_EQ(silverTrend[2], "241") << terminal.Ask("trend");
  EXPECT_TRUE(ShownIn(three, "买③=")) << three;
  EXPECT_FALSE(ShownIn(three, "卖④") || ShownIn(three, "买⑤")) << three;

  // 多空统计表 from the tab strip's menu: the holdings table below the quote.
  ASSERT_TRUE(terminal.Do("pick 多空统计表"));
  ASSERT_TRUE(ClickAt(terminal, "right", "tab 报"));
  const std::string holdings = AwaitValue(terminal, "modecells", "持仓");
  EXPECT_TRUE(ShownIn(holdings, "modecells 40028 ")) << holdings;
  EXPECT_EQ(ValueOf(holdings, "今开仓"), "1") << "the constant the answers leave it: " << holdings;

  // A forex rate: its price table once the quote has all five prices.
  ASSERT_NE(OpenInstrument(terminal, "eurusd"), "");
  const std::string forex = AwaitValue(terminal, "panelcells", "买入");
  EXPECT_NE(ValueOf(forex, "震幅"), "(none)") << forex;

  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  terminal.Ask("await trend", "trend ");
  // A click on the trend switches the cross cursor on with its time and value labels; near the
  // bottom-right corner of the panes the time label turns to the left of the cursor and the value
  // label above it.
  ASSERT_TRUE(ClickAt(terminal, "left", "trendpoint 10"));
  const std::vector<std::string> on = Words(terminal.Ask("await cursorlabels", "cursorlabels "));
  ASSERT_EQ(on.size(), 5u);
  const std::optional<e2e::Point> corner = e2e::Where(terminal, "cursorcorner", true);
  ASSERT_TRUE(corner.has_value());
  ASSERT_TRUE(terminal.Do("move " + corner->Text()));
  const std::vector<std::string> flipped = Words(terminal.Ask("cursorlabels"));
  ASSERT_EQ(flipped.size(), 5u);
  int x = 0, y = 0, timeRight = 0, valueBottom = 0, ignored = 0;
  ASSERT_EQ(std::sscanf(flipped[1].c_str(), "%d", &x), 1);
  ASSERT_EQ(std::sscanf(flipped[2].c_str(), "%d", &y), 1);
  ASSERT_EQ(std::sscanf(flipped[3].c_str(), "%d,%d,%d,%d", &ignored, &ignored, &timeRight, &ignored), 4) << flipped[3];
  ASSERT_EQ(std::sscanf(flipped[4].c_str(), "%d,%d,%d,%d", &ignored, &ignored, &ignored, &valueBottom), 4) << flipped[4];
  EXPECT_LT(timeRight, x + 2) << "the time label left of the cursor";
  EXPECT_LE(valueBottom, y + 1) << "the value label above the cursor";
  ASSERT_TRUE(terminal.Do("key Escape"));

  // 价 beside the stock: the day's ticks booked by price.
  ASSERT_TRUE(ClickAt(terminal, "left", "tab 价"));
  std::vector<std::string> booked = Words(terminal.Ask("await pricechart =600000", "pricechart "));
  // The day's ticks may arrive after the chart first shows the instrument.
  for (e2e::Deadline patience; booked.size() == 7u && std::stol(booked[2]) <= 1 && patience.Pending();) {
    booked = Words(terminal.Ask("pricechart"));
  }
  ASSERT_EQ(booked.size(), 7u);
  EXPECT_GT(std::stol(booked[2]), 1) << "price entries";
  EXPECT_GT(std::stol(booked[3]) + std::stol(booked[4]), 0) << "booked volume";
  EXPECT_EQ(booked[5], "0") << "no cursor before a key";
  Quit(terminal);
}

}  // namespace
