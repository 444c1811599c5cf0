// The numbers the chart pages show beside a quote server whose market is not the terminal's
// store: the server's folder is made from another seed on purpose, so that its prices lie at
// another level than the store's, and its last day is set apart from the store's (2024-12-31).
// Today's bar of the K-line page is the server's quote of its day and never half the store's; the
// intraday chart draws the server's trend of today; Page Down shows the next instrument's bars on
// a scale of their own.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/StockCode.h"
#include "marketdata/CByteBlock.h"
#include "marketdata/CMarketStore.h"
#include "marketdata/DayRecord.h"
#include "marketdata/LocalDataPaths.h"
#include "marketdata/MarketStores.h"
#include "platform/ProgramFolder.h"
#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::TerminalTest;
using e2e::Words;

const foundation::StockCode kShare(0x1101, "600000");

// A bar as the probe's "lastbar" report gives it.
struct ShownBar {
  std::string code;
  int count = 0;
  std::uint32_t date = 0;
  std::int32_t open = 0;
  std::int32_t high = 0;
  std::int32_t low = 0;
  std::int32_t close = 0;
};

std::optional<ShownBar> LastBar(e2e::TerminalProcess& terminal, int back = 0) {
  const std::vector<std::string> words = Words(terminal.Ask("lastbar " + std::to_string(back), "lastbar "));
  if (words.size() < 8) return std::nullopt;
  ShownBar bar;
  bar.code = words[1];
  bar.count = std::stoi(words[2]);
  bar.date = static_cast<std::uint32_t>(std::stoul(words[3]));
  bar.open = std::stoi(words[4]);
  bar.high = std::stoi(words[5]);
  bar.low = std::stoi(words[6]);
  bar.close = std::stoi(words[7]);
  return bar;
}

class ChartNumbersTest : public TerminalTest {
 protected:
  // The server on a folder of the server's seed whose last trading day is `lastDay`, the terminal
  // beside it, taking its quotes from the server.
  // With `barsWithoutTheDay` the server's day file of the share ends the day before: its bars
  // hold no bar of the day its quote is of.
  void StartBesideServerOfDay(e2e::QuoteServerProcess& server, e2e::TerminalProcess& terminal,
                              const std::string& lastDay, bool barsWithoutTheDay = false) {
    std::string error;
    serverFolder = folder + "server-" + lastDay + "/";
    // Made anew every time: a day file taken short by an earlier run is not taken for the seed's.
    ASSERT_TRUE(e2e::PrepareProgramFolder(serverFolder, e2e::kServerSeed, &error, {"--date", lastDay, "--force"}))
        << error;
    if (barsWithoutTheDay) {
      std::vector<marketdata::DayRecord> bars = DayBarsIn(serverFolder);
      ASSERT_GE(bars.size(), 2u);
      servedDay = bars.back();
      bars.pop_back();
      ASSERT_TRUE(marketdata::WriteBarFile(DayFileIn(serverFolder), bars));
    }
    ASSERT_GT(server.Start(serverFolder, folder), 0);
    ASSERT_TRUE(terminal.Start());
    ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
    ASSERT_TRUE(terminal.WaitForLine("source 行情来源：服务器").has_value()) << terminal.StandardError();
    // The server's code table, which names its trading day, follows the connection.
    const std::string day = std::to_string(std::stoi(lastDay));
    std::string shown;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs);
    while (shown.find(" " + day + " ") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      shown = terminal.Ask("marketdate 600000");
    }
    ASSERT_NE(shown.find(" " + day + " "), std::string::npos) << shown;
  }

  // The day file of the share in a program folder (the terminal's or the server's).
  std::string DayFileIn(const std::string& programFolder) const {
    std::string path = marketdata::GetDataFilePath(&kShare, marketdata::kKindDayBars);
    if (path.rfind(folder, 0) == 0) path = programFolder + path.substr(folder.size());
    return path;
  }
  std::vector<marketdata::DayRecord> DayBarsIn(const std::string& programFolder) const {
    std::vector<marketdata::DayRecord> bars;
    marketdata::ReadBarFile(DayFileIn(programFolder), bars);
    return bars;
  }

  // The share's trend of the day in the server folder's store: each point's price (what the
  // server's trend answer carries).
  std::vector<std::int32_t> ServerTrendPrices() const {
    std::vector<std::int32_t> prices;
    platform::SetProgramFolder(serverFolder);
    {
      e2e::FolderData data;
      marketdata::OpenAllMarketStores();
      marketdata::CByteBlock area;
      const int points = marketdata::ReadStockTrend(kShare, area);
      for (int i = 0; i < points; ++i) {
        std::int32_t price = 0;
        std::memcpy(&price,
                    area.Bytes().data() + marketdata::kDataAreaHeadBytes + static_cast<std::size_t>(i) * marketdata::kStoreTrendPointBytes,
                    sizeof price);
        prices.push_back(price);
      }
      marketdata::ReleaseMarketStores();
    }
    platform::SetProgramFolder(folder);
    return prices;
  }

  std::string serverFolder;
  // The day bar taken out of the server's day file.
  marketdata::DayRecord servedDay;
};

// A server whose day (2025-01-03) follows the store's last day, at its own price level, and whose
// bars end the day before (2025-01-02): the K-line page's last bar is the server's day from its
// quote, its open the server's open of that day (not the open of the bar before beside the
// server's high and low), within its high and low, with the bar of 2025-01-02 kept in front; the
// quote panel beside it shows the same open. The intraday chart of the share holds the server's
// 241 points and draws them all within its price range; the page's button 2日 adds the day before
// (which the server finds counted back from its own day). Page Down shows the next instrument with
// its own bars, and the price scale spans those bars.
TEST_F(ChartNumbersTest, TodaysBarAndTrendAreTheServersOfItsDay) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServerOfDay(server, terminal, "20250103", true));
  const std::vector<marketdata::DayRecord> served = DayBarsIn(serverFolder);
  const std::vector<marketdata::DayRecord> stored = DayBarsIn(folder);
  ASSERT_FALSE(served.empty());
  ASSERT_FALSE(stored.empty());
  ASSERT_EQ(servedDay.date, 20250103u);
  ASSERT_EQ(served.back().date, 20250102u);
  ASSERT_EQ(stored.back().date, 20241231u);
  ASSERT_NE(servedDay.open, stored.back().open) << "the server's prices must not be the store's";
  ASSERT_NE(servedDay.open, served.back().open);

  // The intraday chart of the share: the server's points, drawn within the pane's range.
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  const std::vector<std::int32_t> trend = ServerTrendPrices();
  ASSERT_EQ(trend.size(), 241u);
  std::vector<std::string> line;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs); std::chrono::steady_clock::now() < until;) {
    line = Words(terminal.Ask("trendline"));
    if (line.size() == 11 && line[1] == "600000" && line[2] != "0") break;
  }
  ASSERT_EQ(line.size(), 11u);
  EXPECT_EQ(line[2], "241");
  EXPECT_EQ(line[6], "241") << "the price pane draws every point";
  const auto [lowest, highest] = std::minmax_element(trend.begin(), trend.end());
  EXPECT_LE(std::stoll(line[7]), *lowest);
  EXPECT_GE(std::stoll(line[8]), *highest);
  EXPECT_LT(std::stoll(line[7]), std::stoll(line[8]));
  for (const int point : {120, 240}) {
    const std::vector<std::string> shown = Words(terminal.Ask("trendpt " + std::to_string(point)));
    ASSERT_EQ(shown.size(), 5u) << point;
    EXPECT_EQ(std::stoi(shown[2]), trend[static_cast<std::size_t>(point)]) << point;
  }

  // The page's button 2日: the day before beside today, each day its 241 points.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "tool 2日"));
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs); std::chrono::steady_clock::now() < until;) {
    line = Words(terminal.Ask("trendline"));
    if (line.size() == 11 && line[4] == "1" && line[2] == "482") break;
  }
  ASSERT_EQ(line.size(), 11u);
  EXPECT_EQ(line[4], "1") << "one earlier day";
  EXPECT_EQ(line[2], "482");
  EXPECT_EQ(line[6], "482") << "the price pane draws both days";
  EXPECT_EQ(std::stoi(Words(terminal.Ask("trendpt 481"))[2]), trend.back()) << "today is the second day";
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "tool 当日"));

  // The K-line page: today's bar from the server's quote.
  ASSERT_TRUE(terminal.Do("key F5"));
  ASSERT_EQ(e2e::PageKind(terminal.Ask("page")).rfind("105 6 600000", 0), 0u);
  ASSERT_EQ(terminal.Ask("await klinelive", "klinelive ").empty(), false);
  std::optional<ShownBar> last;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs); std::chrono::steady_clock::now() < until;) {
    last = LastBar(terminal);
    if (last && last->date == 20250103u) break;
  }
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->date, 20250103u);
  EXPECT_EQ(last->open, servedDay.open);
  EXPECT_LE(last->open, last->high);
  EXPECT_GE(last->open, last->low);
  EXPECT_LE(last->close, last->high);
  EXPECT_GE(last->close, last->low);
  const std::optional<ShownBar> before = LastBar(terminal, 1);
  ASSERT_TRUE(before.has_value());
  EXPECT_EQ(before->date, 20250102u) << terminal.Ask("lastbar 2") << " " << terminal.Ask("klinelive");
  const std::string cells = terminal.Ask("await panelcells !开盘=－", "panelcells ");
  char open[16];
  std::snprintf(open, sizeof open, "|开盘=%.2f", last->open / 1000.0);
  EXPECT_NE(cells.find(open), std::string::npos) << open << " in " << cells;

  // Page Down: the next instrument's own bars, on a scale that spans them.
  ASSERT_TRUE(terminal.Do("key PageDown"));
  const std::vector<std::string> next = Words(terminal.Ask("await pvlink !1101:600000", "pvlink "));
  ASSERT_GE(next.size(), 2u);
  const std::string nextCode = next[1].substr(next[1].find(':') + 1);
  ASSERT_NE(nextCode, "600000");
  std::vector<std::string> scale;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs); std::chrono::steady_clock::now() < until;) {
    scale = Words(terminal.Ask("klinescale"));
    if (scale.size() == 7 && scale[1] == nextCode && scale[3] != "-" && scale[5] != "-") break;
  }
  ASSERT_EQ(scale.size(), 7u);
  EXPECT_EQ(scale[1], nextCode);
  ASSERT_NE(scale[3], "-");
  ASSERT_NE(scale[5], "-");
  EXPECT_LE(std::stoll(scale[3]), std::stoll(scale[5])) << "the scale's bottom is at most the lowest low in view";
  EXPECT_GE(std::stoll(scale[4]), std::stoll(scale[6])) << "the scale's top is at least the highest high in view";
  // No more than twice the bars' own span: not the range of the instrument shown before.
  const long long span = std::stoll(scale[6]) - std::stoll(scale[5]);
  EXPECT_LE(std::stoll(scale[4]) - std::stoll(scale[3]), 2 * span + 2) << terminal.Ask("klinescale");
  const std::optional<ShownBar> nextBar = LastBar(terminal);
  ASSERT_TRUE(nextBar.has_value());
  EXPECT_EQ(nextBar->code, nextCode);
  EXPECT_GT(nextBar->count, 0);
  Quit(terminal);
}

// A server whose day (2024-06-28) lies before the store's last day: its quotes belong to no bar
// at the end of the store's bars, so the K-line page's last bar stays the store's 2024-12-31 bar
// as stored (the quote of the server's day once moved its high, low and close to the server's
// level beside the store's open).
TEST_F(ChartNumbersTest, AQuoteOfADayBeforeTheLastBarLeavesItAsStored) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServerOfDay(server, terminal, "20240628"));
  const std::vector<marketdata::DayRecord> stored = DayBarsIn(folder);
  ASSERT_FALSE(stored.empty());
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  const std::vector<std::string> live = Words(terminal.Ask("await klinelive", "klinelive "));
  ASSERT_GE(live.size(), 4u);
  EXPECT_GT(std::stoi(live[3]), 0) << "the server's row came";
  const std::optional<ShownBar> last = LastBar(terminal);
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->date, stored.back().date);
  EXPECT_EQ(last->open, stored.back().open);
  EXPECT_EQ(last->high, stored.back().high);
  EXPECT_EQ(last->low, stored.back().low);
  EXPECT_EQ(last->close, stored.back().close);
  Quit(terminal);
}

}  // namespace
