// The pages of an index reached as a user does, on the local store: the row 000001 上证指数 of the
// quote list's tab 指数 opened with a double click, 技术分析 on its day bars, and the leading index
// page after a share's K-line page. Every page shows the index panel beside it, and every value of
// the panel's information table equals the one worked out here from the store's own files.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/CStockRecord.h"
#include "marketdata/MarketStores.h"
#include "marketdata/StockLookup.h"
#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;
using e2e::Words;

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The values of the index information table, worked out from the index's snapshot record (the
// index now-data at byte 40: open, high, low, last, volume in lots, the amount in hundreds of
// yuan, the bid and ask volumes in lots at 32 and 36) and the code table's previous close; prices
// in thousandths shown with two decimals.
std::map<std::string, std::string> ExpectedIndexCells(const foundation::CStockRecord& index) {
  std::array<std::byte, marketdata::kSnapshotRecordBytes> record{};
  std::map<std::string, std::string> out;
  if (!marketdata::ReadStockSnapshot(index.Code(), record)) return out;
  const auto i32 = [&](std::size_t at) {
    std::int32_t v = 0;
    std::memcpy(&v, record.data() + 40 + at, 4);
    return v;
  };
  float amount = 0;
  std::memcpy(&amount, record.data() + 40 + 20, 4);
  const double u = 1000.0;
  const std::int32_t p = index.PreviousClose();
  const std::int32_t open = i32(0), high = i32(4), low = i32(8), last = i32(12), volume = i32(16);
  out["成交"] = Fixed(last / u, 2);
  out["涨跌"] = Fixed(std::abs(last - p) / u, 2);
  out["涨幅"] = (last < p ? "-" : "") + Fixed(std::abs(last - p) * 100.0 / p, 2) + "%";
  out["总手"] = volume > 100000000 ? Fixed(volume / 1e8, 2) + "亿"
                : volume > 10000   ? Fixed(std::trunc(volume / 1e4), 0) + "万"
                                   : std::to_string(volume);
  out["金额"] = amount > 1e6 ? Fixed(amount / 1e6, 2) + "亿" : amount > 100 ? Fixed(std::trunc(amount / 100), 0) + "万"
                                                                           : Fixed(amount * 100, 0);
  out["昨收"] = Fixed(p / u, 2);
  out["开盘"] = Fixed(open / u, 2);
  out["最高"] = Fixed(high / u, 2);
  out["最低"] = Fixed(low / u, 2);
  out["振幅"] = Fixed((high - low) * 100.0 / p, 2) + "%";
  // The bid and ask volumes in lots: their ratio in per cent of their sum and their difference.
  const std::int64_t bid = i32(32), ask = i32(36);
  const double ratio = bid + ask == 0 ? 0.0 : std::round(static_cast<double>(bid - ask) * 10000.0 / static_cast<double>(bid + ask));
  out["委比"] = bid == ask || bid + ask == 0 ? "－" : (ratio < 0 ? "-" : "") + Fixed(std::abs(ratio) / 100.0, 2) + "%";
  out["委差"] = bid == ask ? "－" : (bid < ask ? "-" : "") + std::to_string(bid > ask ? bid - ask : ask - bid);
  return out;
}

// The sample market's Shanghai composite index and its expected cells.
struct IndexUnderTest {
  foundation::CStockRecord stock;
  std::map<std::string, std::string> cells;
};

IndexUnderTest ShanghaiComposite() {
  IndexUnderTest out;
  e2e::FolderData data;
  std::vector<foundation::CStockRecord*> indices;
  marketdata::GetStocksOfType(0x1100, indices);
  for (const foundation::CStockRecord* index : indices) {
    if (index->GetCodeText() != "000001") continue;
    out.stock.CopyFrom(index);
    marketdata::OpenAllMarketStores();
    out.cells = ExpectedIndexCells(*index);
  }
  return out;
}

// The member list of the Shanghai composite's detail panel as the probe reports it: each other
// Shanghai index with its name, its last price and its distance from its previous close, worked out
// from the store's snapshot records and the code table.
std::string ExpectedMemberCells() {
  e2e::FolderData data;
  marketdata::OpenAllMarketStores();
  std::vector<foundation::CStockRecord*> indices;
  marketdata::GetStocksOfType(0x1100, indices);
  std::string cells;
  for (const foundation::CStockRecord* member : indices) {
    if (member->GetCodeText() == "000001") continue;
    std::array<std::byte, marketdata::kSnapshotRecordBytes> record{};
    if (!marketdata::ReadStockSnapshot(member->Code(), record)) return "";
    std::int32_t last = 0;
    std::memcpy(&last, record.data() + 40 + 12, 4);
    cells += (cells.empty() ? "" : "|") + std::string("名称=") + member->GetName() + "|最新价=" + Fixed(last / 1000.0, 2) +
             "|涨跌=" + Fixed(std::abs(last - member->PreviousClose()) / 1000.0, 2);
  }
  return cells;
}

// "indexpanel CODE PANEL BOX STRAY CHART CLASS WIDTH CUT cells" taken apart.
struct IndexPanel {
  std::string code, panel, box, chart, table;
  int stray = -1, cut = -1;
  std::map<std::string, std::string> cells;
};

IndexPanel ParseIndexPanel(const std::string& line) {
  IndexPanel out;
  std::istringstream words(line);
  std::string verb, width, rest;
  words >> verb >> out.code >> out.panel >> out.box >> out.stray >> out.chart >> out.table >> width >> out.cut;
  std::getline(words, rest);
  std::istringstream pairs(rest);
  std::string pair;
  while (std::getline(pairs, pair, '|')) {
    const std::size_t start = pair.find_first_not_of(' ');
    const std::size_t equals = pair.find('=');
    if (start != std::string::npos && equals != std::string::npos) out.cells[pair.substr(start, equals - start)] = pair.substr(equals + 1);
  }
  return out;
}

// "l,t,r,b" as numbers.
std::array<int, 4> BoxOf(const std::string& text) {
  std::array<int, 4> box{};
  std::sscanf(text.c_str(), "%d,%d,%d,%d", &box[0], &box[1], &box[2], &box[3]);
  return box;
}

// The panel once its information table holds the index's last price.
IndexPanel AwaitIndexPanel(e2e::TerminalProcess& terminal, const IndexUnderTest& index) {
  const std::string line = terminal.Ask("await indexpanel =成交=" + index.cells.at("成交"), "indexpanel ");
  return ParseIndexPanel(line);
}

void ExpectStoreValues(const IndexPanel& panel, const IndexUnderTest& index, const std::string& where) {
  EXPECT_EQ(panel.code, "000001") << where;
  EXPECT_EQ(panel.cut, 0) << where;
  for (const auto& [caption, text] : index.cells) {
    const auto shown = panel.cells.find(caption);
    ASSERT_NE(shown, panel.cells.end()) << where << ": " << caption;
    EXPECT_EQ(shown->second, text) << where << ": " << caption;
  }
  // No object of a panel not shown now paints on the side page.
  EXPECT_EQ(panel.stray, 0) << where;
}

// The small intraday chart of the trend panel: filled with the store's minutes, its panes inside
// the panel's box.
void ExpectSmallChartFilledAndWhole(const IndexPanel& panel, const std::string& where) {
  const std::size_t colon = panel.chart.find(':');
  ASSERT_NE(colon, std::string::npos) << where << ": " << panel.chart;
  EXPECT_GT(std::stoi(panel.chart.substr(0, colon)), 0) << where << ": " << panel.chart;
  const std::array<int, 4> box = BoxOf(panel.box);
  const std::array<int, 4> spread = BoxOf(panel.chart.substr(panel.chart.rfind(':') + 1));
  EXPECT_GE(spread[0], box[0]) << where << ": " << panel.chart << " in " << panel.box;
  EXPECT_LE(spread[2], box[2]) << where << ": " << panel.chart << " in " << panel.box;
  EXPECT_LE(spread[3], box[3]) << where << ": " << panel.chart << " in " << panel.box;
}

// The list's row 000001 opened with a double click shows the index's intraday page beside the
// index panel, as a share's row shows its page beside the stock panel (an index's intraday page has
// no page tool bar of its own); Esc goes back to the list. The technical-analysis page then opens on
// the index's day bars beside the index panel with its small intraday chart, both filled from the
// store; a share's bars and F3 show the leading index page beside a panel of another kind, which
// the small chart of the first panel no longer paints over.
TEST_F(TerminalTest, AnIndexFromTheQuoteListShowsItsWholePageAndThePanelsTheStoresValues) {
  const IndexUnderTest index = ShanghaiComposite();
  ASSERT_GT(index.cells.size(), 8u);
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab 指数"));
  ASSERT_TRUE(ClickAt(terminal, "double", "quoterow 0"));
  std::string page = terminal.Ask("page");
  for (e2e::Deadline patience; page.find("CCutMajorIndexTrend") == std::string::npos && patience.Pending();) page = terminal.Ask("page");
  const std::vector<std::string> words = Words(page);
  ASSERT_EQ(words.size(), 6u) << page;
  EXPECT_EQ(words[1], "CViewCutPage") << "the index's chart page, not the list's: " << page;
  EXPECT_EQ(words[4], "000001");
  const IndexPanel intraday = AwaitIndexPanel(terminal, index);
  ExpectStoreValues(intraday, index, "intraday page");
  // The detail panel's member list holds the other indices of the market, answered by the store.
  const std::string members = ExpectedMemberCells();
  ASSERT_NE(members, "");
  const std::string memberLine = terminal.Ask("await indexmembers", "indexmembers ");
  EXPECT_EQ(memberLine, "indexmembers 000001 CDrawRTickDetail " + Words(memberLine).at(3) + " 0 " + members);
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(e2e::PageKind(terminal.Ask("page")), "130 0 000001 -");

  // 技术分析 on the main tool bar: the list's index on its day bars.
  ASSERT_TRUE(ClickAt(terminal, "left", "tool 技术分析"));
  page = terminal.Ask("page");
  for (e2e::Deadline patience; page.find("CCutTechAnalysis") == std::string::npos && patience.Pending();) page = terminal.Ask("page");
  ASSERT_EQ(e2e::PageKind(page), "36 6 000001 CCutTechAnalysis") << page;
  IndexPanel kline = AwaitIndexPanel(terminal, index);
  ExpectStoreValues(kline, index, "K-line page");
  EXPECT_EQ(kline.panel, "CCutRIndexTrend");
  // The small chart is filled once the store's answer is in.
  for (e2e::Deadline patience; kline.chart.rfind("0:", 0) == 0 && patience.Pending();) kline = AwaitIndexPanel(terminal, index);
  ExpectSmallChartFilledAndWhole(kline, "K-line page");

  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("key F3"));
  page = terminal.Ask("page");
  for (e2e::Deadline patience; page.find("CCutMajorIndexTrend") == std::string::npos && patience.Pending();) page = terminal.Ask("page");
  EXPECT_NE(page.find(" 000001 CCutMajorIndexTrend"), std::string::npos) << page;
  const IndexPanel leading = AwaitIndexPanel(terminal, index);
  EXPECT_NE(leading.panel, "CCutRIndexTrend");
  ExpectStoreValues(leading, index, "leading index page");
  Quit(terminal);
}

// The list's row menu acts on the row the right button chose, not on the instrument the page
// showed before: on the tab 指数, 技术分析 of the row 000001 opens that index's day bars, and
// 分时走势 of the next row (000002) that index's intraday page.
TEST_F(TerminalTest, TheListsRowMenuOpensTheIndexOfTheRowClicked) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab 指数"));
  ASSERT_NE(terminal.Ask("await quotelist =1100", "quotelist "), "");
  const auto openFromRowMenu = [&](const std::string& item, int row, const std::string& pageClass) {
    EXPECT_TRUE(terminal.Do("pick " + item));
    EXPECT_TRUE(ClickAt(terminal, "right", "quoterow " + std::to_string(row)));
    EXPECT_EQ(terminal.WaitForLine("chose "), "chose " + item);
    std::string page = terminal.Ask("page");
    for (e2e::Deadline patience; page.find(pageClass) == std::string::npos && patience.Pending();) page = terminal.Ask("page");
    return e2e::PageKind(page);
  };
  EXPECT_EQ(openFromRowMenu("技术分析", 0, "CCutTechAnalysis"), "36 6 000001 CCutTechAnalysis");
  ASSERT_TRUE(terminal.Do("key Escape"));
  std::string page = terminal.Ask("page");
  for (e2e::Deadline patience; page.find(" 130 ") == std::string::npos && patience.Pending();) page = terminal.Ask("page");
  ASSERT_EQ(e2e::PageKind(page).rfind("130 0 ", 0), 0u) << page;
  const std::string intraday = openFromRowMenu("分时走势", 1, "CCutMajorIndexTrend");
  EXPECT_NE(intraday.find(" 000002 CCutMajorIndexTrend"), std::string::npos) << intraday;
  Quit(terminal);
}

}  // namespace
