// The ranking pages reached as a user does, beside the test quote server: 报价 → 沪深综合排名 → Ａ股
// opens the nine rankings; a split page's unit with 插入内容 → 排名报价表 → 快速涨幅排名 shows the sort
// report page, whose 周期 box chooses 5 minutes; 功能 → 多股票组合 (Ctrl+M) and 多周期组合 lay out the
// current instrument in the multi-chart page's grids; 报价 → 选择合约 asks for a market and opens its
// nine rankings; F5 on the multi-stock grid switches every pane; F3 leaves the multi-period grid for
// the default page; 插入内容 → 排名报价表 → 联动板块 puts the linked-sector ranking in a unit, ranked
// by the server or, without one, by the local data.

#include <gtest/gtest.h>

#include <QtCore/QRect>
#include <QtCore/QSize>

#include <array>
#include <cctype>
#include <cstring>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <map>
#include <thread>
#include <string>
#include <vector>

#include "foundation/CStockRecord.h"
#include "marketdata/CMarketStore.h"
#include "marketdata/MarketStores.h"
#include "marketdata/StockLookup.h"
#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::OpenInstrument;
using e2e::TerminalTest;

bool RankingLineHolds(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

std::vector<std::string> SplitOn(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  for (const char c : text + separator) {
    if (c == separator) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  return parts;
}

// One row of a "rankrows" report: the code, the mark of its price cell and its signed value.
struct RankedRow {
  std::string code;
  char priceMark = ' ';
  double price = 0;
  double value = 0;
};

std::vector<RankedRow> RankedRows(const std::string& line) {
  std::vector<RankedRow> rows;
  const std::vector<std::string> words = e2e::Words(line);
  if (words.size() < 4) return rows;
  std::string all = words[3] + ",";
  for (std::size_t start = 0, comma = all.find(','); comma != std::string::npos; start = comma + 1, comma = all.find(',', start)) {
    const std::string row = all.substr(start, comma - start);
    const std::size_t first = row.find('=');
    const std::size_t second = row.find('=', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    RankedRow ranked;
    ranked.code = row.substr(0, first);
    const std::string price = row.substr(first + 1, second - first - 1);
    ranked.priceMark = price.empty() ? ' ' : price[0];
    ranked.price = price.size() > 1 ? std::atof(price.c_str() + 1) : 0.0;
    // The value's text: its colour mark, then the signed number.
    const std::string value = row.substr(second + 1);
    ranked.value = value.size() > 1 ? std::atof(value.c_str() + 1) : 0.0;
    rows.push_back(ranked);
  }
  return rows;
}

TEST_F(TerminalTest, RankingPagesFillFromTheServerAndTheGridsShowTheInstrument) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));

  // The nine rankings, one table per kind, each filled from the one comprehensive answer.
  ASSERT_TRUE(terminal.Do("menu 报价>沪深综合排名>上海Ａ股"));
  std::string nine = terminal.Ask("await rankings =综合排名", "rankings ");
  EXPECT_TRUE(RankingLineHolds(nine, "rankings 256 ")) << nine;
  nine = terminal.Ask("await rankings !排名:0", "rankings ");
  for (const char* kind : {" 1:今日涨幅排名:", " 4:快速涨幅排名:", " 16:今日委比前几名:", " 256:今日总金额排名:"}) {
    EXPECT_TRUE(RankingLineHolds(nine, kind)) << kind << " in " << nine;
  }
  EXPECT_FALSE(RankingLineHolds(nine, "排名:0 ")) << nine;
  ASSERT_TRUE(terminal.Do("menu 系统>关闭页面"));

  // 81 with Enter: the Shanghai A shares' nine rankings on the multi-chart page. The day's rises
  // come the largest first and the falls the largest fall first, each value with its sign, which
  // agrees with its price against the previous close (the mark of the price cell).
  // The Ａ股 list first: its 涨跌幅% by code, the server's rows (the server's prices are another
  // sample's than the store's, and it pushes nothing here).
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
  ASSERT_NE(terminal.Ask("await quotelist =1101", "quotelist "), "");
  std::map<std::string, double> listed;
  e2e::Deadline patience;
  for (int tries = 0; patience.Pending(); ++tries) {
    listed.clear();
    // quoteorder has no sort: the list's rows; quotelist gives only the first row, so the rise
    // comes from a sort by it, the order of which does not matter here.
    const std::vector<std::string> order = e2e::Words(terminal.Ask("quoteorder", "quoteorder "));
    if (order.size() == 3 && order[1] == "涨跌幅%-") {
      bool whole = true;
      for (const std::string& row : SplitOn(order[2], ',')) {
        const std::size_t equals = row.find('=');
        whole = whole && equals != std::string::npos && equals + 1 < row.size();
        if (!whole) break;
        const std::string text = row.substr(equals + 1);
        listed[row.substr(0, equals)] = (text[0] == '-' ? -1.0 : 1.0) * std::atof(text.c_str() + 1);
      }
      if (whole) break;
      listed.clear();
    }
    if (tries == 0) ASSERT_TRUE(ClickAt(terminal, "left", "quotetitle 涨跌幅%"));
  }
  ASSERT_GT(listed.size(), 2u) << terminal.Ask("quoteorder");
  ASSERT_TRUE(terminal.Do("type 81"));
  ASSERT_TRUE(terminal.Do("key Return"));
  nine = terminal.Ask("await rankings =综合排名", "rankings ");
  EXPECT_TRUE(RankingLineHolds(nine, "rankings 256 ")) << nine;
  nine = terminal.Ask("await rankings !排名:0", "rankings ");
  for (const int flag : {1, 2}) {
    SCOPED_TRACE(flag);
    std::vector<RankedRow> rows = RankedRows(terminal.Ask("rankrows " + std::to_string(flag), "rankrows "));
    ASSERT_GT(rows.size(), 2u) << terminal.Ask("rankrows " + std::to_string(flag));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].priceMark == '-', rows[i].value < 0) << rows[i].code;
      EXPECT_EQ(rows[i].priceMark == '+', rows[i].value > 0) << rows[i].code;
      EXPECT_EQ(rows[i].code.size(), 6u) << rows[i].code;
      if (i > 0 && flag == 1) EXPECT_LE(rows[i].value, rows[i - 1].value) << rows[i].code;
      if (i > 0 && flag == 2) EXPECT_GE(rows[i].value, rows[i - 1].value) << rows[i].code;
      // The same rise as the list shows for the code (to the hundredth both show).
      ASSERT_EQ(listed.count(rows[i].code), 1u) << rows[i].code;
      EXPECT_NEAR(rows[i].value, listed[rows[i].code], 0.011) << rows[i].code;
    }
  }
  ASSERT_TRUE(terminal.Do("menu 系统>关闭页面"));

  // One N-minute ranking in an analysis unit, paged by the server; its period box chooses 5 minutes.
  ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
  ASSERT_TRUE(terminal.Do("pick 插入内容>排名报价表>快速涨幅排名"));
  ASSERT_TRUE(ClickAt(terminal, "left", "unit 0"));
  ASSERT_TRUE(ClickAt(terminal, "right", "unit 0"));
  EXPECT_EQ(terminal.WaitForLine("chose "), "chose 插入内容>排名报价表>快速涨幅排名");
  std::string fast = terminal.Ask("await rankings =快速涨幅排名:", "rankings ");
  fast = terminal.Ask("await rankings !排名:0", "rankings ");
  EXPECT_TRUE(RankingLineHolds(fast, " 4:快速涨幅排名:")) << fast;
  ASSERT_TRUE(terminal.Do("pick 5分钟"));
  ASSERT_TRUE(ClickAt(terminal, "left", "rankbox period"));
  EXPECT_EQ(terminal.WaitForLine("chose "), "chose 5分钟");
  fast = terminal.Ask("await rankings =5分钟涨幅排名", "rankings ");
  EXPECT_TRUE(RankingLineHolds(fast, " 4:5分钟涨幅排名:")) << fast;
  ASSERT_TRUE(terminal.Do("menu 系统>关闭页面"));

  // The multi-stock grid of the instrument's page, then the same instrument in eight periods.
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("key ctrl+m"));
  const std::string stocks = terminal.Ask("await rankings =多股票组合", "rankings ");
  EXPECT_TRUE(RankingLineHolds(stocks, "rankings 512 多股票组合 panes=")) << stocks;
  EXPECT_TRUE(RankingLineHolds(stocks, "/600000")) << stocks;
  ASSERT_TRUE(terminal.Do("menu 功能>多周期组合"));
  const std::string periods = terminal.Ask("await rankings =多周期组合", "rankings ");
  EXPECT_TRUE(RankingLineHolds(periods, "rankings 2048 多周期组合 panes=8 96/")) << periods;
  EXPECT_TRUE(RankingLineHolds(periods, "105/8/600000")) << "the last pane shows months: " << periods;
  Quit(terminal);
}

// The kind of every pane the rankings line lists ("kind/period/code").
std::vector<std::string> PaneKinds(const std::string& line) {
  std::vector<std::string> kinds;
  for (const std::string& word : e2e::Words(line)) {
    const std::size_t slash = word.find('/');
    if (slash != std::string::npos && slash > 0 && std::isdigit(static_cast<unsigned char>(word[0])) != 0) {
      kinds.push_back(word.substr(0, slash));
    }
  }
  return kinds;
}

TEST_F(TerminalTest, ChoosingAMarketOpensItsNineRankingsAndTheGridsTakeTheirKeys) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));

  // 报价 → 选择合约: the chooser lists the markets; a double click on one opens its nine rankings.
  ASSERT_TRUE(terminal.Do("menu 报价>选择合约"));
  ASSERT_EQ(terminal.Ask("await window 选择股票", "window "), "window 选择股票 1");
  // The Shanghai A shares' row (the first row naming A shares).
  const std::string rows = terminal.Ask("listrows 选择股票");
  const std::size_t shares = rows.find("Ａ股");
  ASSERT_NE(shares, std::string::npos) << rows;
  const std::size_t start = rows.find_last_of(" |", shares) + 1;
  const std::string row = rows.substr(start, rows.find_first_of(":|", shares) - start);
  ASSERT_TRUE(ClickAt(terminal, "double", "listrow " + row)) << rows;
  std::string nine = terminal.Ask("await rankings =综合排名", "rankings ");
  EXPECT_TRUE(RankingLineHolds(nine, "rankings 256 ")) << nine;
  nine = terminal.Ask("await rankings !排名:0", "rankings ");
  EXPECT_TRUE(RankingLineHolds(nine, " 1:今日涨幅排名:")) << nine;
  EXPECT_TRUE(RankingLineHolds(nine, " 256:今日总金额排名:")) << nine;
  ASSERT_TRUE(terminal.Do("menu 系统>关闭页面"));

  // 报价 → 分类打开...: the same chooser; the category chosen is listed in the quote page.
  ASSERT_TRUE(terminal.Do("menu 报价>分类打开..."));
  ASSERT_EQ(terminal.Ask("await window 选择股票", "window "), "window 选择股票 1");
  ASSERT_TRUE(ClickAt(terminal, "double", "listrow " + row));
  const std::string listed = terminal.Ask("await page =CViewReport", "page ");
  EXPECT_TRUE(RankingLineHolds(listed, "page CViewReport 130 ")) << listed;

  // F5 on the multi-stock grid: every pane switches between trend and K-line.
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("key ctrl+m"));
  const std::string before = terminal.Ask("await rankings =多股票组合", "rankings ");
  const std::vector<std::string> kinds = PaneKinds(before);
  ASSERT_FALSE(kinds.empty()) << before;
  ASSERT_TRUE(ClickAt(terminal, "left", "pane 1"));
  ASSERT_TRUE(terminal.Do("key F5"));
  const std::string after = terminal.Ask("rankings");
  const std::vector<std::string> switched = PaneKinds(after);
  ASSERT_EQ(switched.size(), kinds.size()) << after;
  for (std::size_t n = 0; n < kinds.size(); ++n) EXPECT_NE(switched[n], kinds[n]) << before << " / " << after;

  // F3 on the multi-period grid goes to the default page.
  ASSERT_TRUE(terminal.Do("menu 功能>多周期组合"));
  terminal.Ask("await rankings =多周期组合", "rankings ");
  ASSERT_TRUE(ClickAt(terminal, "left", "pane 2"));
  ASSERT_TRUE(terminal.Do("key F3"));
  const std::string page = terminal.Ask("await page !CViewMulti", "page ");
  EXPECT_FALSE(RankingLineHolds(page, "CViewMulti")) << page;
  Quit(terminal);
}

// One pane of the "gridpanes" line: its rectangle in the page, its chart's bars and the colours it shows.
struct GridPane {
  QRect rect;
  int bars = 0;
  int colours = 0;
};

std::vector<GridPane> GridPanes(const std::string& line, QSize& page) {
  std::vector<GridPane> panes;
  const std::vector<std::string> words = e2e::Words(line);
  if (words.size() < 2) return panes;
  std::sscanf(words[1].c_str(), "%dx%d", &page.rwidth(), &page.rheight());
  for (std::size_t n = 2; n < words.size(); ++n) {
    int x = 0, y = 0, width = 0, height = 0;
    GridPane pane;
    if (std::sscanf(words[n].c_str(), "%d,%d,%d,%d:%d:%d", &x, &y, &width, &height, &pane.bars, &pane.colours) != 6) continue;
    pane.rect = QRect(x, y, width, height);
    panes.push_back(pane);
  }
  return panes;
}

// Every pane of the grid lies in the page beside the others and draws its chart of bars.
void ExpectGridPanesDrawn(e2e::TerminalProcess& terminal, std::size_t count) {
  const std::string line = terminal.Ask("await gridpanes !:0:", "gridpanes ");
  QSize page;
  const std::vector<GridPane> panes = GridPanes(line, page);
  ASSERT_EQ(panes.size(), count) << line;
  const QRect inside(QPoint(0, 0), page);
  for (std::size_t n = 0; n < panes.size(); ++n) {
    const GridPane& pane = panes[n];
    EXPECT_GE(pane.rect.width(), page.width() / 5) << "pane " << n << ": " << line;
    EXPECT_GE(pane.rect.height(), page.height() / 3) << "pane " << n << ": " << line;
    EXPECT_TRUE(inside.contains(pane.rect)) << "pane " << n << ": " << line;
    for (std::size_t other = n + 1; other < panes.size(); ++other) {
      EXPECT_FALSE(pane.rect.intersects(panes[other].rect)) << n << " and " << other << ": " << line;
    }
    EXPECT_GT(pane.bars, 0) << "pane " << n << ": " << line;
    // The chart's body below its title: axes, texts, lines and bars, far more than the background.
    EXPECT_GE(pane.colours, 4) << "pane " << n << ": " << line;
  }
}

// Fault pinned: the panes of both grids had no code-list provider, so none built its chart and
// the whole page stayed black.
TEST_F(TerminalTest, EveryPaneOfTheMultiChartGridsDrawsItsChart) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));

  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("key ctrl+m"));
  const std::string stocks = terminal.Ask("await rankings =多股票组合", "rankings ");
  ASSERT_TRUE(RankingLineHolds(stocks, "rankings 512 多股票组合 panes=4")) << stocks;
  ExpectGridPanesDrawn(terminal, 4);

  ASSERT_TRUE(terminal.Do("menu 功能>多周期组合"));
  const std::string periods = terminal.Ask("await rankings =多周期组合", "rankings ");
  ASSERT_TRUE(RankingLineHolds(periods, "rankings 2048 多周期组合 panes=8")) << periods;
  ExpectGridPanesDrawn(terminal, 8);
  Quit(terminal);
}

TEST_F(TerminalTest, TheLinkedSectorUnitRanksItsSectorsMembersFromTheServer) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
  ASSERT_TRUE(terminal.Do("pick 插入内容>排名报价表>联动板块"));
  ASSERT_TRUE(ClickAt(terminal, "left", "unit 0"));
  ASSERT_TRUE(ClickAt(terminal, "right", "unit 0"));
  EXPECT_EQ(terminal.WaitForLine("chose "), "chose 插入内容>排名报价表>联动板块");
  // The unit starts on the catalogue's sector (market 0x110E): its members ranked by the day's rise,
  // asked for from the server.
  std::string table = terminal.Ask("await rankings =今日涨幅排名", "rankings ");
  table = terminal.Ask("await rankings !排名:0", "rankings ");
  EXPECT_TRUE(RankingLineHolds(table, " 1:今日涨幅排名:")) << table;
  EXPECT_FALSE(RankingLineHolds(table, "排名:0")) << table;
  Quit(terminal);
}

TEST_F(TerminalTest, TheLinkedSectorUnitRanksItsSectorsMembersFromTheLocalData) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  EXPECT_EQ(terminal.WaitForLine("source "), "source 行情来源：本地数据");
  ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
  ASSERT_TRUE(terminal.Do("pick 插入内容>排名报价表>联动板块"));
  ASSERT_TRUE(ClickAt(terminal, "left", "unit 0"));
  ASSERT_TRUE(ClickAt(terminal, "right", "unit 0"));
  EXPECT_EQ(terminal.WaitForLine("chose "), "chose 插入内容>排名报价表>联动板块");
  // The local data provider ranks the members: rows arrive without a server.
  std::string table = terminal.Ask("await rankings =今日涨幅排名", "rankings ");
  table = terminal.Ask("await rankings !排名:0", "rankings ");
  EXPECT_TRUE(RankingLineHolds(table, " 1:今日涨幅排名:")) << table;
  EXPECT_FALSE(RankingLineHolds(table, "排名:0")) << table;
  Quit(terminal);
}

// The arrow keys cross from one ranking to the next: Down on the last row of the first table goes
// to the first row of the second, Up there comes back to the last row of the first.
TEST_F(TerminalTest, TheArrowKeysMoveBetweenTheNineRankings) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_TRUE(terminal.Do("menu 报价>沪深综合排名>上海Ａ股"));
  ASSERT_NE(terminal.Ask("await rankings !排名:0", "rankings "), "");
  ASSERT_TRUE(ClickAt(terminal, "left", "rankrow 0 -1"));
  const std::vector<std::string> last = e2e::Words(terminal.Ask("rankfocus"));
  ASSERT_EQ(last.size(), 5u) << terminal.Ask("rankfocus");
  EXPECT_EQ(last[1], "0");
  EXPECT_EQ(std::stoi(last[2]), std::stoi(last[3]) - 1) << "the click chose the last row";
  // The row the focus is on is the one drawn as the focus row, in that table alone.
  EXPECT_EQ(last[4], "0:" + last[2]);
  ASSERT_TRUE(terminal.Do("key Down"));
  const std::vector<std::string> next = e2e::Words(terminal.Ask("rankfocus"));
  ASSERT_EQ(next.size(), 5u);
  EXPECT_EQ(next[1], "1");
  EXPECT_EQ(next[2], "0");
  EXPECT_EQ(next[4], "1:0") << "the first table's row no longer shows the focus";
  ASSERT_TRUE(terminal.Do("key Down"));
  const std::vector<std::string> within = e2e::Words(terminal.Ask("rankfocus"));
  ASSERT_EQ(within.size(), 5u);
  EXPECT_EQ(within[2], "1") << "within a table Down moves a row";
  EXPECT_EQ(within[4], "1:1");
  ASSERT_TRUE(terminal.Do("key Up"));
  ASSERT_TRUE(terminal.Do("key Up"));
  EXPECT_EQ(e2e::Words(terminal.Ask("rankfocus")), last);
  Quit(terminal);
}

// The store's Shanghai A shares: each one's price and previous close (in thousandths), read
// before the terminal starts.
struct StoredQuote {
  std::int32_t price = 0;
  std::int32_t close = 0;
};
std::map<std::string, StoredQuote> StoredShanghaiQuotes() {
  std::map<std::string, StoredQuote> quotes;
  e2e::FolderData data;
  marketdata::OpenAllMarketStores();
  std::vector<foundation::CStockRecord*> stocks;
  marketdata::GetStocksOfType(0x1101, stocks);
  for (const foundation::CStockRecord* stock : stocks) {
    std::array<std::byte, marketdata::kSnapshotRecordBytes> record{};
    if (stock == nullptr || !marketdata::ReadStockSnapshot(stock->Code(), record)) continue;
    StoredQuote quote;
    std::memcpy(&quote.close, record.data() + marketdata::kCommonBlockOffset + 16, sizeof quote.close);
    std::memcpy(&quote.price, record.data() + marketdata::kTypeBlockOffset + 12, sizeof quote.price);
    quotes[stock->GetCodeText()] = quote;
  }
  return quotes;
}

// Without a server the rankings come from the store: 81 with Enter shows the Shanghai A shares'
// nine rankings, the day's rises each at its stored price with its rise against the stored
// previous close, the largest first; the sort report page of a split unit (快速涨幅排名) fills
// its rows with the stored prices too.
TEST_F(TerminalTest, WithoutAServerTheRankingsAreTheStoresOwn) {
  const std::map<std::string, StoredQuote> stored = StoredShanghaiQuotes();
  ASSERT_GT(stored.size(), 2u);
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  EXPECT_EQ(terminal.WaitForLine("source "), "source 行情来源：本地数据");

  ASSERT_TRUE(terminal.Do("type 81"));
  ASSERT_TRUE(terminal.Do("key Return"));
  std::string nine = terminal.Ask("await rankings =综合排名", "rankings ");
  nine = terminal.Ask("await rankings !排名:0", "rankings ");
  EXPECT_FALSE(RankingLineHolds(nine, "排名:0 ")) << nine;
  std::vector<RankedRow> rows = RankedRows(terminal.Ask("rankrows 1", "rankrows "));
  ASSERT_GT(rows.size(), 2u) << terminal.Ask("rankrows 1");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].code);
    ASSERT_EQ(stored.count(rows[i].code), 1u);
    const StoredQuote& quote = stored.at(rows[i].code);
    EXPECT_NEAR(rows[i].price, quote.price / 1000.0, 0.0051);
    ASSERT_GT(quote.close, 0);
    EXPECT_NEAR(rows[i].value, (quote.price - quote.close) * 100.0 / quote.close, 0.011);
    if (i > 0) EXPECT_LE(rows[i].value, rows[i - 1].value);
  }
  ASSERT_TRUE(terminal.Do("menu 系统>关闭页面"));

  ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
  ASSERT_TRUE(terminal.Do("pick 插入内容>排名报价表>快速涨幅排名"));
  ASSERT_TRUE(ClickAt(terminal, "left", "unit 0"));
  ASSERT_TRUE(ClickAt(terminal, "right", "unit 0"));
  EXPECT_EQ(terminal.WaitForLine("chose "), "chose 插入内容>排名报价表>快速涨幅排名");
  std::string fast = terminal.Ask("await rankings =快速涨幅排名:", "rankings ");
  fast = terminal.Ask("await rankings !排名:0", "rankings ");
  EXPECT_TRUE(RankingLineHolds(fast, " 4:快速涨幅排名:")) << fast;
  EXPECT_FALSE(RankingLineHolds(fast, "排名:0")) << fast;
  rows = RankedRows(terminal.Ask("rankrows 4", "rankrows "));
  ASSERT_GT(rows.size(), 2u) << terminal.Ask("rankrows 4");
  for (const RankedRow& row : rows) {
    SCOPED_TRACE(row.code);
    ASSERT_EQ(stored.count(row.code), 1u) << "a stock of the unit's market";
    EXPECT_NEAR(row.price, stored.at(row.code).price / 1000.0, 0.0051);
  }
  Quit(terminal);
}

// The nine rankings keep refreshing before the market's close (the time of day counts, whatever
// the code table's day) after the quote list was sorted by 涨跌幅% on the server: the page asks
// every 5 s, and the server counts its requests.
TEST_F(TerminalTest, TheNineRankingsKeepRefreshingAfterASortedList) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  // The page refreshes only before the market's close: the terminal's clock reads mid-morning.
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  int east = 10 - utc.tm_hour;
  if (east < -12) east += 24;
  if (east > 14) east -= 24;
  terminal.SetEnvironment("TZ", "XXX" + std::to_string(-east));
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
  ASSERT_NE(terminal.Ask("await quotelist =1101", "quotelist "), "");
  std::string order;
  const auto sortBy = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int tries = 0; order.find("涨跌幅%") == std::string::npos && std::chrono::steady_clock::now() < sortBy; ++tries) {
    if (tries % 40 == 0) ASSERT_TRUE(ClickAt(terminal, "left", "quotetitle 涨跌幅%"));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    order = terminal.Ask("quoteorder", "quoteorder ");
  }
  ASSERT_NE(order.find("涨跌幅%"), std::string::npos) << order;
  ASSERT_TRUE(terminal.Do("menu 报价>沪深综合排名>上海Ａ股"));
  std::string nine = terminal.Ask("await rankings =综合排名", "rankings ");
  nine = terminal.Ask("await rankings !排名:0", "rankings ");
  EXPECT_FALSE(RankingLineHolds(nine, "排名:0 ")) << nine;
  // The server counts the rankings asked for (0x0205): the page asks every 5 s, however often
  // the sorted list asks for its pages.
  const auto asked = [&server] {
    const std::vector<std::string> words = e2e::Words(server.Command("received 0x0205", "received ").value_or(""));
    return words.size() >= 3 ? std::stoi(words[2]) : 0;
  };
  const int first = asked();
  ASSERT_GT(first, 0);
  std::this_thread::sleep_for(std::chrono::seconds(31));
  EXPECT_GE(asked() - first, 5) << "the rankings kept asking";
  nine = terminal.Ask("rankings", "rankings ");
  EXPECT_FALSE(RankingLineHolds(nine, "排名:0 ")) << nine;
  Quit(terminal);
}

}  // namespace
