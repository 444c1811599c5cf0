// The intraday page beside the test quote server as a user reaches it (a code typed and Enter, F5
// to the K-line page and back): a forex rate's chart draws the minutes of the market that serves
// it at their prices, and the value scale of a share's MACD pane writes labels that read apart, evenly spaced.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/StockCode.h"
#include "marketdata/CByteBlock.h"
#include "marketdata/CMarketStore.h"
#include "marketdata/MarketStores.h"
#include "platform/ProgramFolder.h"
#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::TerminalTest;
using e2e::Words;

const foundation::StockCode kRate(0x8101, "EURUSD");

class IntradayChartsTest : public TerminalTest {
 protected:
  // The instrument's trend of the day in the store of a program folder: each point's price.
  std::vector<std::int32_t> TrendPrices(const std::string& programFolder, const foundation::StockCode& code) const {
    std::vector<std::int32_t> prices;
    platform::SetProgramFolder(programFolder);
    {
      e2e::FolderData data;
      marketdata::OpenAllMarketStores();
      marketdata::CByteBlock area;
      const int points = marketdata::ReadStockTrend(code, area);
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

  // The "trendline" report once the chart of the code holds points.
  static std::vector<std::string> AwaitTrendLine(e2e::TerminalProcess& terminal, const std::string& code) {
    std::vector<std::string> line;
    for (e2e::Deadline patience; patience.Pending();) {
      line = Words(terminal.Ask("trendline"));
      if (line.size() == 11 && line[1] == code && line[2] != "0" && line[6] == line[2]) break;
    }
    return line;
  }
};

// EURUSD's intraday page drew an empty frame: neither the store nor the server held minutes of a
// forex rate. The chart holds the day's 1441 points (the open and one a minute of a market that
// trades around the clock), draws them all
// within its price range, and each point's price is that of the market that serves the rate: the
// terminal's own store when it runs alone, the server's store beside a server that grants every
// market (as the road's does); after F5 and F5 again the same.
TEST_F(IntradayChartsTest, AForexRatesChartDrawsTheMinutesOfItsMarketAtTheirPrices) {
  struct Case {
    const char* name;
    bool besideServer;
  };
  const Case cases[] = {{"alone: the store serves the rate", false},
                        {"beside a server whose login grants every market", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::QuoteServerProcess server;
    e2e::TerminalProcess terminal(folder);
    if (c.besideServer) {
      ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--login-flags", "127"}));
    } else {
      ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    }
    const std::vector<std::int32_t> day = TrendPrices(c.besideServer ? folder + "server/" : folder, kRate);
    // The market trades around the clock: a point for the open and one a minute of its day.
    ASSERT_EQ(day.size(), 1441u);
    const std::string points = std::to_string(day.size());
    const auto [lowest, highest] = std::minmax_element(day.begin(), day.end());
    ASSERT_LT(*lowest, *highest) << "the rate moves through the day";

    ASSERT_NE(e2e::OpenInstrument(terminal, "eurusd"), "");
    for (int round = 0; round < 2; ++round) {
      // The server's day replaces the store's once the server's code tables have come.
      std::vector<std::string> line;
      for (e2e::Deadline patience; patience.Pending();) {
        line = AwaitTrendLine(terminal, "EURUSD");
        if (line.size() == 11 && line[2] == points && line[9] == std::to_string(day.front()) &&
            line[10] == std::to_string(day.back())) {
          break;
        }
      }
      ASSERT_EQ(line.size(), 11u) << terminal.Ask("trendline");
      EXPECT_EQ(line[2], points) << "round " << round;
      EXPECT_EQ(line[6], points) << "the price pane draws every point, round " << round;
      EXPECT_LE(std::stoll(line[7]), *lowest) << "round " << round;
      EXPECT_GE(std::stoll(line[8]), *highest) << "round " << round;
      EXPECT_EQ(std::stoll(line[9]), day.front());
      EXPECT_EQ(std::stoll(line[10]), day.back());
      const auto at = [&](std::int32_t price) { return static_cast<int>(std::find(day.begin(), day.end(), price) - day.begin()); };
      for (const int point : {1, 60, at(*highest), at(*lowest), 1200, 1440}) {
        const std::vector<std::string> shown = Words(terminal.Ask("trendpt " + std::to_string(point)));
        ASSERT_EQ(shown.size(), 5u) << point;
        EXPECT_EQ(std::stoi(shown[2]), day[static_cast<std::size_t>(point)]) << "point " << point << ", round " << round;
      }
      if (round == 0) {
        // F5 shows the K-line page, F5 again the intraday page.
        ASSERT_TRUE(terminal.Do("key F5"));
        EXPECT_EQ(e2e::PageKind(e2e::AwaitPageReport(terminal, " 105 6 EURUSD")).rfind("105 6 EURUSD", 0), 0u)
            << terminal.Ask("page");
        ASSERT_TRUE(terminal.Do("key F5"));
      }
    }
    Quit(terminal);
  }
}

// The MACD pane of 600000's intraday page (its tab on the strip over the chart) spans a few hundredths: its scale once wrote "0.01" and
// "0.00" at two rows each and "-0.00" at one. Its labels are numbers that fall from row to row
// by one step (as many decimals as that needs), and none reads as a signed zero.
TEST_F(IntradayChartsTest, TheMacdPanesScaleOfTheIntradayPageWritesLabelsThatReadApart) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  ASSERT_EQ(AwaitTrendLine(terminal, "600000").size(), 11u) << terminal.Ask("trendline");
  // The tab MACD of the strip over the chart puts the indicator into the lower pane.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "stripitem MACD"));
  std::vector<std::string> scale;
  for (e2e::Deadline patience; patience.Pending();) {
    scale = Words(terminal.Ask("trendscale MACD"));
    if (scale.size() == 4 && scale[2] == "MACD" && scale[3] != "-" && scale[3].find('|') != std::string::npos) break;
  }
  ASSERT_EQ(scale.size(), 4u) << terminal.Ask("trendscale MACD");
  ASSERT_EQ(scale[2], "MACD") << terminal.Ask("trendscale MACD");
  std::vector<std::string> labels;
  for (std::size_t from = 0; from <= scale[3].size();) {
    const std::size_t bar = std::min(scale[3].find('|', from), scale[3].size());
    labels.push_back(scale[3].substr(from, bar - from));
    from = bar + 1;
  }
  ASSERT_GE(labels.size(), 3u) << scale[3];
  std::vector<double> values;
  for (const std::string& label : labels) {
    ASSERT_FALSE(label.empty()) << scale[3];
    EXPECT_EQ(label.find_first_not_of("-0123456789."), std::string::npos) << label;
    const double value = std::stod(label);
    if (label.front() == '-') EXPECT_NE(value, 0.0) << "a signed zero: " << scale[3];
    values.push_back(value);
  }
  const std::size_t point = labels.front().find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(labels.front().size() - point - 1);
  const double unit = std::pow(10.0, -decimals);
  for (std::size_t i = 1; i < values.size(); ++i) {
    EXPECT_NE(labels[i], labels[i - 1]) << scale[3];
    EXPECT_LT(values[i], values[i - 1]) << scale[3];
    // Evenly spaced: each step the first one, up to the rounding of the last decimal.
    EXPECT_NEAR(values[i - 1] - values[i], values[0] - values[1], 1.01 * unit) << scale[3];
  }
  Quit(terminal);
}

}  // namespace
