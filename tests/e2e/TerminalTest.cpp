// The whole terminal, started as a user starts it: FennoStar in a fresh program folder made by
// prepare-program-folder, driven through its start-up probe, alone and beside the test quote
// server.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "foundation/CStockRecord.h"
#include "foundation/StockCode.h"
#include "marketdata/FinanceData.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "marketdata/RealTimeRows.h"
#include "marketdata/StockFiles.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "tests/e2e/TerminalProcess.h"
#include "tests/support/TestFolder.h"

namespace {

using RowMap = std::map<std::string, std::string>;  // code text to the row's bytes in hex

constexpr std::uint64_t kTerminalSeed = 20240101;
constexpr std::uint64_t kServerSeed = 77;

std::string Hex(std::span<const std::byte> bytes) {
  static const char* kDigits = "0123456789abcdef";
  std::string text;
  for (std::byte b : bytes) {
    text += kDigits[std::to_integer<int>(b) >> 4];
    text += kDigits[std::to_integer<int>(b) & 0xF];
  }
  return text;
}

// "rows <n> <code>:<hex> ..." as a map.
RowMap ParseRows(const std::string& line) {
  RowMap rows;
  std::istringstream words(line);
  std::string word;
  words >> word >> word;
  while (words >> word) {
    const std::size_t colon = word.find(':');
    if (colon != std::string::npos) rows[word.substr(0, colon)] = word.substr(colon + 1);
  }
  return rows;
}

// What the program folder holds, read by this process: the instruments the tests ask for and
// their rows as the snapshot store keeps them.
class FolderData {
 public:
  FolderData() { marketdata::LoadStockFiles(""); }
  ~FolderData() {
    marketdata::ReleaseMarketStores();
    marketdata::DestroyAllTables();
  }
  // Two Shanghai A shares and a Shenzhen A share.
  std::vector<foundation::CStockRecord*> Instruments() const {
    std::vector<foundation::CStockRecord*> shanghai;
    std::vector<foundation::CStockRecord*> shenzhen;
    marketdata::GetStocksOfType(0x1101, shanghai);
    marketdata::GetStocksOfType(0x1201, shenzhen);
    if (shanghai.size() < 2 || shenzhen.empty()) return {};
    return {shanghai[0], shanghai[1], shenzhen[0]};
  }
  static std::string Codes(const std::vector<foundation::CStockRecord*>& stocks) {
    std::string codes;
    for (const foundation::CStockRecord* stock : stocks) {
      char type[8];
      std::snprintf(type, sizeof type, "%x:", stock->Code().marketType);
      codes += " " + std::string(type) + stock->GetCodeText();
    }
    return codes;
  }
  // The rows of the store: the code, the common block at 16 of the record, the type block at 40.
  RowMap StoreRows(const std::vector<foundation::CStockRecord*>& stocks) {
    marketdata::OpenAllMarketStores();
    RowMap rows;
    for (const foundation::CStockRecord* stock : stocks) {
      std::array<std::byte, marketdata::kSnapshotRecordBytes> record{};
      if (!marketdata::ReadStockSnapshot(stock->Code(), record)) continue;
      platform::ByteWriter row;
      foundation::WriteStockCode(row, stock->Code());
      row.WriteBytes(std::span<const std::byte>(record).subspan(16, 24));
      row.WriteBytes(std::span<const std::byte>(record).subspan(40, marketdata::GetRealTimeTypeSize(stock->Code())));
      rows[stock->GetCodeText()] = Hex(row.Bytes());
    }
    marketdata::ReleaseMarketStores();
    return rows;
  }
};

class TerminalTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(e2e::PrepareProgramFolder(folder, kTerminalSeed, &error)) << error;
  }

  // The run log, read from its GBK file.
  std::string RunLog() const { return platform::GbkToUtf8(testsupport::ReadFile(folder + "Setting/runlog.dat")); }

  // Closes the terminal as the user does: the question is answered with its default, yes.
  // A formula dragged from the formula lists onto the K-line page's volume area: KDJ takes its place.
  static void ChangeKLineAreas(e2e::TerminalProcess& terminal) {
    terminal.Send("klinedrag KDJ 1");
    EXPECT_EQ(terminal.WaitForLine("klinedrag "), "klinedrag KDJ 1 1 1");
    terminal.Send("klinedrop");
    EXPECT_EQ(terminal.WaitForLine("klinedrop"), "klinedrop KLINE,KDJ,MACD");
  }

  static void Quit(e2e::TerminalProcess& terminal) {
    terminal.Send("quit");
    EXPECT_TRUE(terminal.WaitForLine("box 是否退出系统？").has_value());
    EXPECT_EQ(terminal.WaitForExit(), 0) << terminal.StandardError();
  }

  // Starts a quote server on a program folder of its own and the terminal beside it, and waits
  // until the terminal takes its quotes from the server.
  void StartBesideServer(e2e::QuoteServerProcess& server, e2e::TerminalProcess& terminal) {
    const std::string serverFolder = folder + "server/";
    std::string error;
    ASSERT_TRUE(e2e::PrepareProgramFolder(serverFolder, kServerSeed, &error)) << error;
    ASSERT_GT(server.Start(serverFolder, folder), 0);
    ASSERT_TRUE(terminal.Start());
    ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
    ASSERT_TRUE(terminal.WaitForLine("source 行情来源：服务器").has_value()) << terminal.StandardError();
  }

  const std::string folder = testsupport::ProgramFolder();
};

// With no server the page is answered from the local store: the status bar says so, a quote
// list's request of three instruments brings the store's rows, the configuration has its
// defaults, the keyboard look-up finds an instrument by its initials and the standard formulas
// are compiled.
TEST_F(TerminalTest, StartsOnTheLocalStoreAlone) {
  FolderData data;
  const std::vector<foundation::CStockRecord*> stocks = data.Instruments();
  ASSERT_EQ(stocks.size(), 3u);
  const RowMap stored = data.StoreRows(stocks);
  ASSERT_EQ(stored.size(), 3u);
  const foundation::CStockRecord* byInitials = marketdata::FindStockByText(
      stocks[0]->GetSecondName(), 0, marketdata::kFindByAbbreviation | marketdata::kFindNoDefault, false);
  ASSERT_NE(byInitials, nullptr);

  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  EXPECT_EQ(terminal.WaitForLine("source "), "source 行情来源：本地数据");
  terminal.Send("rows" + FolderData::Codes(stocks));
  const std::optional<std::string> rows = terminal.WaitForLine("rows ");
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(ParseRows(*rows), stored);
  terminal.Send("color 5");
  EXPECT_EQ(terminal.WaitForLine("color "), "color 5 229 229 229");
  terminal.Send("pinyin " + stocks[0]->GetSecondName());
  EXPECT_EQ(terminal.WaitForLine("pinyin "),
            "pinyin " + stocks[0]->GetSecondName() + " " + byInitials->GetCodeText() + " " + byInitials->GetName());
  terminal.Send("formula MACD");
  EXPECT_EQ(terminal.WaitForLine("formula "), "formula MACD 3");
  // Typing on the page opens the keyboard entry for each character but "+".
  terminal.Send("type 6+0");
  EXPECT_EQ(terminal.WaitForLine("entry "), "entry 6");
  EXPECT_EQ(terminal.WaitForLine("entry "), "entry 0");
  EXPECT_EQ(terminal.WaitForLine("typed "), "typed 6+0");
  terminal.Send("key Escape");
  EXPECT_TRUE(terminal.WaitForLine("key Escape").has_value());
  // A code typed on the page and Enter: the intraday page of the instrument; F5 its day bars,
  // F8 the weeks, F7 back; a code nobody knows changes nothing.
  // The main chart's kinds and the scale's kinds, the ones shown marked.
  const std::string kinds = "主图类型>[Ｋ线图*|收盘价线|美国线|宝塔线|压缩线|圈叉线]|"
                            "坐标类型>[普通坐标*|百分比坐标|等比坐标|等分坐标|对数坐标|黄金分割坐标|-|坐标翻转]|";
  const struct Step {
    const char* send;
    std::string line;
  } steps[] = {{"type 600000", "typed 600000"},   {"key Return", "key Return 96 48 600000"},
               // The page menus of the intraday and the K-line page, as a right click that the
               // chart leaves opens them; the intraday page marks its lower pane and offers
               // 总持指标 only for futures.
               {"pagemenu", "pagemenu 技术分析|TICK分笔图|个股资料|-|成交明细|分价表|-|分时走势*|量比指标|买卖力道|-|加入到自选板块"},
               {"key F5", "key F5 105 6 600000"},
               // The moving-average group the K-line shows and the price adjustment carry their marks.
               {"pagemenu", "pagemenu 返回(&B)|-|分时走势|TICK分笔图|个股资料|-|常用指标>[设置常用指标...]|均线组切换>[均线组*]|"
                            "指标图选择>[-|缺省]|" + kinds + "-|阶段统计|隐藏指标|删除指示|平移画面|-|前复权|后复权|不复权*|-|加入到自选板块"},
               // The favourites item adds the stock, then offers to take it out again, which it does.
               {"command 29997", "command 29997 done"},
               {"pagemenu", "pagemenu 返回(&B)|-|分时走势|TICK分笔图|个股资料|-|常用指标>[设置常用指标...]|均线组切换>[均线组*]|"
                            "指标图选择>[-|缺省]|" + kinds + "-|阶段统计|隐藏指标|删除指示|平移画面|-|前复权|后复权|不复权*|-|从自选板块删除"},
               {"command 29997", "command 29997 done"},
               {"pagemenu", "pagemenu 返回(&B)|-|分时走势|TICK分笔图|个股资料|-|常用指标>[设置常用指标...]|均线组切换>[均线组*]|"
                            "指标图选择>[-|缺省]|" + kinds + "-|阶段统计|隐藏指标|删除指示|平移画面|-|前复权|后复权|不复权*|-|加入到自选板块"},
               // F7 steps back through every period: the day, 180 minutes, 60 minutes.
               {"key F8", "key F8 105 7 600000"},
               {"key F7", "key F7 105 6 600000"}, {"key F7", "key F7 105 10 600000"}, {"key F7", "key F7 105 5 600000"},
               {"type 999999", "typed 999999"},   {"key Return", "key Return 105 5 600000"}};
  for (const Step& step : steps) {
    terminal.Send(step.send);
    EXPECT_EQ(terminal.WaitForLine(step.line.substr(0, step.line.find(' ', 4))), step.line);
  }
  Quit(terminal);
  EXPECT_EQ(RunLog().find("已损坏"), std::string::npos) << RunLog();
}

// Beside the test quote server the quotes come from the server and are kept: the status bar
// names the server, the rows are the server's (not the local store's), they land in the local
// store, and once the server is gone the same request brings the same rows from the store.
TEST_F(TerminalTest, TakesQuotesFromTheServerAndKeepsThem) {
  const std::string serverFolder = folder + "server/";
  std::string error;
  ASSERT_TRUE(e2e::PrepareProgramFolder(serverFolder, kServerSeed, &error)) << error;
  FolderData data;
  const std::vector<foundation::CStockRecord*> stocks = data.Instruments();
  ASSERT_EQ(stocks.size(), 3u);
  const RowMap before = data.StoreRows(stocks);

  e2e::QuoteServerProcess server;
  const int port = server.Start(serverFolder, folder);
  ASSERT_GT(port, 0);
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  const std::optional<std::string> source = terminal.WaitForLine("source 行情来源：服务器");
  ASSERT_TRUE(source.has_value()) << terminal.StandardError();
  EXPECT_NE(source->find(":" + std::to_string(port)), std::string::npos) << *source;

  terminal.Send("rows" + FolderData::Codes(stocks));
  const std::optional<std::string> fromServer = terminal.WaitForLine("rows ");
  ASSERT_TRUE(fromServer.has_value());
  const RowMap served = ParseRows(*fromServer);
  ASSERT_EQ(served.size(), 3u);
  EXPECT_NE(served, before) << "the server's sample differs from the terminal's";

  ASSERT_TRUE(server.Stop());
  ASSERT_TRUE(terminal.WaitForLine("source 行情来源：本地数据").has_value());
  terminal.Send("rows" + FolderData::Codes(stocks));
  const std::optional<std::string> fromStore = terminal.WaitForLine("rows ");
  ASSERT_TRUE(fromStore.has_value());
  EXPECT_EQ(ParseRows(*fromStore), served);
  Quit(terminal);
  EXPECT_EQ(data.StoreRows(stocks), served) << "written back to the store files";
}

// The intraday trend page of a stock and of an index beside the server: the day's points come from
// the server's trend answer, and the server's pushes reach the cut.
TEST_F(TerminalTest, ShowsTheIntradayTrendOfAStockAndAnIndex) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  for (const std::string code : {"1101:600000", "1100:000001"}) {
    terminal.Send("trend " + code);
    const std::optional<std::string> line = terminal.WaitForLine("trend " + code + " ");
    ASSERT_TRUE(line.has_value()) << code;
    int points = 0, pushes = 0;
    ASSERT_EQ(std::sscanf(line->c_str() + 7 + code.size(), "%d %d", &points, &pushes), 2) << *line;
    EXPECT_GT(points, 0) << *line;
    EXPECT_LE(points, 241) << *line;
    EXPECT_GT(pushes, 0) << *line;
    // The divider under the trend pane, dragged 30 pixels down by mouse events: the pane above
    // ends at its new top, the pane below starts one row under it.
    terminal.Send("divider 0");
    const std::optional<std::string> before = terminal.WaitForLine("divider 0");
    terminal.Send("divider 0 30");
    const std::optional<std::string> after = terminal.WaitForLine("divider 0");
    ASSERT_TRUE(before.has_value() && after.has_value()) << code;
    int top = 0, end = 0, below = 0, movedTop = 0, movedEnd = 0, movedBelow = 0;
    ASSERT_EQ(std::sscanf(before->c_str(), "divider 0 %d %d %d", &top, &end, &below), 3) << *before;
    ASSERT_EQ(std::sscanf(after->c_str(), "divider 0 %d %d %d", &movedTop, &movedEnd, &movedBelow), 3) << *after;
    EXPECT_GT(movedTop, top + 20) << *before << " / " << *after;
    EXPECT_EQ(movedEnd, movedTop) << *after;
    EXPECT_EQ(movedBelow, movedTop + 1) << *after;
  }
  terminal.Send("trend 1101:999999");
  EXPECT_EQ(terminal.WaitForLine("trend 1101:999999"), "trend 1101:999999 -");
  // 星空图 over the stock's class: one star per A share the server answered for.
  terminal.Send("trend 1101:600000");
  ASSERT_TRUE(terminal.WaitForLine("trend 1101:600000 ").has_value());
  // 分析 → 自动换页 on a chart page, relabelled "停止自动换页" while it runs.
  terminal.Send("state 29803");
  EXPECT_EQ(terminal.WaitForLine("state 29803"), "state 29803 enabled 1 checked - radio - text 自动换页");
  terminal.Send("command 29803");
  ASSERT_TRUE(terminal.WaitForLine("command 29803").has_value());
  terminal.Send("state 29803");
  EXPECT_EQ(terminal.WaitForLine("state 29803"), "state 29803 enabled 1 checked - radio - text 停止自动换页");
  terminal.Send("command 29803");
  ASSERT_TRUE(terminal.WaitForLine("command 29803").has_value());
  terminal.Send("starfield");
  const std::optional<std::string> stars = terminal.WaitForLine("starfield ");
  ASSERT_TRUE(stars.has_value());
  int count = 0;
  ASSERT_EQ(std::sscanf(stars->c_str(), "starfield %d", &count), 1) << *stars;
  EXPECT_GT(count, 1) << *stars;
  EXPECT_NE(stars->find("所有A股"), std::string::npos) << *stars;
  // A right click on the page reaches the star field, which opens its menu.
  terminal.Send("rclick");
  EXPECT_EQ(terminal.WaitForLine("rclick"), "rclick 选择X轴|选择Y轴|-|价盘星空图|涨盘星空图");
  Quit(terminal);
}

// The intraday page's data window, its volume pane's button and its history-day page, driven in
// the running terminal beside the server.
TEST_F(TerminalTest, TheIntradayPageShowsItsDataWindowButtonAndHistoryDay) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  terminal.Send("trend 1101:600000");
  ASSERT_TRUE(terminal.WaitForLine("trend 1101:600000 ").has_value());
  // The cross cursor on the first minute: the view's data window lists the stock's captions.
  terminal.Send("trendcursor 0");
  const std::optional<std::string> cursor = terminal.WaitForLine("trendcursor 0");
  ASSERT_TRUE(cursor.has_value());
  EXPECT_EQ(cursor->rfind("trendcursor 0 2 日期=", 0), 0u) << *cursor;
  for (const char* part : {"|时间=", "|价格=", "|涨跌=", "|均价=", "|成交量="}) {
    EXPECT_NE(cursor->find(part), std::string::npos) << part << " in " << *cursor;
  }
  // The volume pane's button opens the lower-pane menu; 量比指标 shows the volume ratio (50).
  terminal.Send("volbutton");
  const std::optional<std::string> place = terminal.WaitForLine("volbutton");
  ASSERT_TRUE(place.has_value());
  int x = 0, y = 0;
  EXPECT_EQ(std::sscanf(place->c_str(), "volbutton %d %d", &x, &y), 2) << *place;
  terminal.Send("volbutton 28404");
  EXPECT_EQ(terminal.WaitForLine("volbutton"), "volbutton 分时走势|量比指标|买卖力道|行业新闻 50");
  // The history-day page of the day before: its date, title, and no button on its volume pane.
  terminal.Send("historyday 1101:600000 -1");
  const std::optional<std::string> history = terminal.WaitForLine("historyday 1101:600000");
  ASSERT_TRUE(history.has_value());
  int day = 0;
  ASSERT_EQ(std::sscanf(history->c_str(), "historyday 1101:600000 %d", &day), 1) << *history;
  EXPECT_GT(day, 19900101) << *history;
  EXPECT_NE(history->find("浦发银行 600000  "), std::string::npos) << *history;
  EXPECT_NE(history->find("  历史分时"), std::string::npos) << *history;
  terminal.Send("volbutton 28404");
  EXPECT_EQ(terminal.WaitForLine("volbutton"), "volbutton - 48");
  Quit(terminal);
}

// The wheel over the side pane beside the intraday page pages the chart to the next instrument and
// back; on a past day it pages nothing. The page tells the instrument and the price at a point.
TEST_F(TerminalTest, TheWheelPagesTheChartBesideItsSidePaneButNotAPastDay) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  terminal.Send("rpanel 1101:600000");
  const std::optional<std::string> shown = terminal.WaitForLine("rpanel 1101:600000 ");
  ASSERT_TRUE(shown.has_value());
  ASSERT_NE(*shown, "rpanel 1101:600000 -");
  terminal.Send("pointinfo");
  const std::optional<std::string> info = terminal.WaitForLine("pointinfo");
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->rfind("pointinfo 600000 浦发银行 ", 0), 0u) << *info;

  char receiver[64] = {}, before[16] = {}, after[16] = {}, panel[16] = {};
  int history = -1;
  const auto wheel = [&](const std::string& where, int delta) {
    terminal.Send("wheel " + where + " " + std::to_string(delta));
    const std::string head = "wheel " + where + " " + std::to_string(delta) + " ";
    const std::optional<std::string> line = terminal.WaitForLine(head);
    EXPECT_TRUE(line.has_value()) << head;
    if (!line.has_value()) return std::string();
    EXPECT_EQ(std::sscanf(line->c_str() + head.size(), "%63s %15s %15s %d %15s", receiver, before, after, &history,
                          panel),
              5)
        << *line;
    return *line;
  };
  // Down over the side pane: the chart beside it shows the next instrument, and so do the panels.
  const std::string down = wheel("side", -120);
  EXPECT_STREQ(before, "600000") << down;
  EXPECT_STRNE(after, "600000") << down;
  EXPECT_STREQ(panel, after) << down;
  EXPECT_EQ(history, 0) << down;
  // Up over the chart itself: back to the first one.
  const std::string up = wheel("chart", 120);
  EXPECT_STRNE(before, "600000") << up;
  EXPECT_STREQ(after, "600000") << up;
  EXPECT_STREQ(panel, "600000") << up;

  terminal.Send("historyday 1101:600000 -1");
  const std::optional<std::string> day = terminal.WaitForLine("historyday 1101:600000");
  ASSERT_TRUE(day.has_value());
  ASSERT_NE(*day, "historyday 1101:600000 -");
  const std::string past = wheel("chart", -120);
  EXPECT_STREQ(before, "600000") << past;
  EXPECT_STREQ(after, "600000") << past;
  EXPECT_EQ(history, 1) << past;
  Quit(terminal);
}

// The intraday page splits off its right-hand side pane: the stock panel of a stock in its first
// mode (quote and tick detail) and in the quote mode, and of an index (its information table) in
// the quote mode, each filled from the server's answers beside a filled intraday chart; an unknown
// code shows nothing.
TEST_F(TerminalTest, TheIntradayPageShowsItsRightHandPanelFilledFromTheServer) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  struct Case {
    std::string code, mode;
    int shownMode;
    std::string top;
    bool ticks;
  };
  for (const Case& c : {Case{"1101:600000", "", 40001, "CDrawRStockQuote", true},
                        Case{"1101:600000", " 40000", 40000, "CDrawRStockQuote", false},
                        Case{"1100:000001", " 40000", 40000, "CDrawRIndexInfo", false}}) {
    terminal.Send("rpanel " + c.code + c.mode);
    const std::optional<std::string> line = terminal.WaitForLine("rpanel " + c.code + " ");
    ASSERT_TRUE(line.has_value()) << c.code << c.mode;
    int kind = 0, mode = 0, values = 0, rows = 0, points = 0;
    char top[64] = {};
    ASSERT_EQ(std::sscanf(line->c_str() + 7 + c.code.size(), "%d %d %63s %d %d %d", &kind, &mode, top, &values, &rows,
                          &points),
              6)
        << *line;
    EXPECT_GT(points, 0) << "the chart beside the panel is filled too: " << *line;
    EXPECT_EQ(kind, 3) << *line;
    EXPECT_EQ(mode, c.shownMode) << *line;
    EXPECT_EQ(top, c.top) << *line;
    EXPECT_GT(values, 4) << *line;
    EXPECT_EQ(rows > 0, c.ticks) << *line;
  }
  terminal.Send("rpanel 1101:999999");
  EXPECT_EQ(terminal.WaitForLine("rpanel 1101:999999"), "rpanel 1101:999999 -");
  Quit(terminal);
}

// The right-hand "成本分布" picture beside the daily K-line page shows the distribution at the page's
// cursor bar and follows it; beside the weekly page it says that it needs day bars.
TEST_F(TerminalTest, TheCostPictureFollowsTheKLinePageCursor) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  const struct {
    const char* arguments;  // period and bars back from the last
    int fed, text, rows;
  } cases[] = {{"6 10", 1, 0, 1}, {"6 60", 1, 0, 1}, {"7 0", 1, 1, 0}};
  for (const auto& c : cases) {
    const std::string head = std::string("costpane 1101:600000 ") + c.arguments;
    terminal.Send(head);
    const std::optional<std::string> line = terminal.WaitForLine(head.substr(0, 23));
    ASSERT_TRUE(line.has_value()) << terminal.StandardError();
    int fed = 0, text = 0, rows = 0;
    unsigned date = 0, barDate = 0;
    ASSERT_EQ(std::sscanf(line->c_str() + 23, "%d %d %d %u %u", &fed, &text, &rows, &date, &barDate), 5) << *line;
    EXPECT_EQ(fed, c.fed) << *line;
    EXPECT_EQ(text, c.text) << *line;
    EXPECT_EQ(rows, c.rows) << *line;
    EXPECT_GT(barDate, 19900101u) << *line;
    // Computed at the cursor bar; beside the weekly page nothing is computed.
    EXPECT_EQ(date, c.rows == 1 ? barDate : 0u) << *line;
  }
  terminal.Send("costpane 1101:999999 6");
  EXPECT_EQ(terminal.WaitForLine("costpane 1101:999999 6"), "costpane 1101:999999 6 -");
  Quit(terminal);
}

// The K-line page of a stock beside the server: its bars come from the server's K-line answer and
// the server's pushed rows reach the page's last bar.
TEST_F(TerminalTest, ShowsTheDailyPageOfAStockFromTheServer) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  const std::string code = "1101:600000";
  terminal.Send("klinelive " + code);
  const std::optional<std::string> line = terminal.WaitForLine("klinelive " + code + " ");
  ASSERT_TRUE(line.has_value());
  int bars = 0, start = 0, rows = 0;
  ASSERT_EQ(std::sscanf(line->c_str() + 11 + code.size(), "%d %d %d", &bars, &start, &rows), 3) << *line;
  EXPECT_GT(start, 0) << *line;
  EXPECT_GE(bars, start) << *line;
  EXPECT_GT(rows, 0) << *line;
  Quit(terminal);
}

// The daily K-line page of a stock from the local day files: its bars are there before any answer,
// in the price, volume and first indicator areas; an unknown code shows nothing.
TEST_F(TerminalTest, ShowsTheDailyKLinePageFromTheLocalBars) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  terminal.Send("kline 1101:600000");
  const std::optional<std::string> line = terminal.WaitForLine("kline 1101:600000 ");
  ASSERT_TRUE(line.has_value()) << terminal.StandardError();
  int bars = 0;
  char areas[64] = {};
  ASSERT_EQ(std::sscanf(line->c_str() + 18, "%d %63s", &bars, areas), 2) << *line;
  EXPECT_GT(bars, 100) << *line;
  EXPECT_STREQ(areas, "KLINE,VOL,MACD");
  // The page's commands as its menus give them: the bar chart of "美国线", then the K-lines again;
  // 28826 names no frequent indicator and changes nothing.
  for (const auto& [command, reply] : {std::pair{"28726", "1 28726 KLINE,VOL,MACD"}, std::pair{"28724", "1 28724 KLINE,VOL,MACD"},
                                       std::pair{"28826", "0 28724 KLINE,VOL,MACD"}}) {
    terminal.Send(std::string("klinecmd ") + command);
    EXPECT_EQ(terminal.WaitForLine(std::string("klinecmd ") + command + " "), std::string("klinecmd ") + command + " " + reply);
  }
  // A right click in the middle of the page is on the price pane: its menu offers the price-chart kinds.
  terminal.Send("rclick");
  EXPECT_EQ(terminal.WaitForLine("rclick"), "rclick Ｋ线图|收盘价线|美国线|宝塔线|压缩线|圈叉线|删除|复制数据");
  terminal.Send("kline 1101:999999");
  EXPECT_EQ(terminal.WaitForLine("kline 1101:999999"), "kline 1101:999999 -");
  Quit(terminal);
}

// What the probe's "pvlink" says of the active page:
// "pvlink CURRENT next NEXT back BACK nonchart N nochart N linked CLASS panel CODE".
struct PageLinks {
  std::string current, next, back, linked, panel;
  int nonChart = -1, noChart = -1;
};
PageLinks ReadPageLinks(e2e::TerminalProcess& terminal) {
  terminal.Send("pvlink");
  const std::optional<std::string> line = terminal.WaitForLine("pvlink ");
  char current[32] = {}, next[32] = {}, back[32] = {}, linked[64] = {}, panel[32] = {};
  PageLinks links;
  if (line.has_value()) {
    std::sscanf(line->c_str(), "pvlink %31s next %31s back %31s nonchart %d nochart %d linked %63s panel %31s", current, next,
                back, &links.nonChart, &links.noChart, linked, panel);
  }
  links.current = current;
  links.next = next;
  links.back = back;
  links.linked = linked;
  links.panel = panel;
  return links;
}

// Page Down and Page Up on the K-line page step through the instruments as the page gives them:
// the next one after the current and back again; the page shows a chart.
TEST_F(TerminalTest, TheKLinePageStepsToTheNextInstrumentAndBack) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  for (const auto& [send, reply] : {std::pair{"type 600000", "typed 600000"}, std::pair{"key Return", "key Return 96"},
                                    std::pair{"key F5", "key F5 105"}}) {
    terminal.Send(send);
    const std::optional<std::string> line = terminal.WaitForLine(std::string(reply).substr(0, std::string(reply).find(' ', 4)));
    ASSERT_TRUE(line.has_value()) << send;
    EXPECT_EQ(line->rfind(reply, 0), 0u) << *line;
  }
  const PageLinks start = ReadPageLinks(terminal);
  EXPECT_EQ(start.current, "1101:600000");
  EXPECT_NE(start.next, "-");
  EXPECT_NE(start.next, start.current);
  EXPECT_EQ(start.back, start.current);
  EXPECT_EQ(start.nonChart, 0);
  EXPECT_EQ(start.noChart, 0);
  terminal.Send("key PageDown");
  ASSERT_TRUE(terminal.WaitForLine("key PageDown").has_value());
  EXPECT_EQ(ReadPageLinks(terminal).current, start.next);
  terminal.Send("key PageUp");
  ASSERT_TRUE(terminal.WaitForLine("key PageUp").has_value());
  EXPECT_EQ(ReadPageLinks(terminal).current, start.current);
  Quit(terminal);
}

// Beside the server, the intraday page's right-hand panels follow Page Down to the next instrument.
TEST_F(TerminalTest, TheRightHandPanelsFollowPageDownOnTheIntradayPage) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  terminal.Send("rpanel 1101:600000");
  ASSERT_TRUE(terminal.WaitForLine("rpanel 1101:600000 ").has_value());
  const PageLinks start = ReadPageLinks(terminal);
  EXPECT_EQ(start.current, "1101:600000");
  EXPECT_EQ(start.linked, "CViewRight");
  EXPECT_EQ(start.panel, "1101:600000");
  terminal.Send("key PageDown");
  ASSERT_TRUE(terminal.WaitForLine("key PageDown").has_value());
  const PageLinks after = ReadPageLinks(terminal);
  EXPECT_EQ(after.current, start.next);
  EXPECT_EQ(after.panel, start.next);
  Quit(terminal);
}

// The memo book marks the K-line page: a memo of every day of the sample years marks the day bars
// of those days, and the page's data source keeps a tick list for pushed ticks.
TEST_F(TerminalTest, TheKLinePageMarksTheDaysOfTheMemoBook) {
  std::string memos;
  for (int year = 2005; year <= 2030; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= 31; ++day) {
        std::string record(335, '\0');
        const std::uint32_t date = static_cast<std::uint32_t>(year * 10000 + month * 100 + day);
        record.replace(5, 4, "memo");
        std::memcpy(record.data() + 195, &date, sizeof date);
        memos += record;
      }
    }
  }
  testsupport::WriteFile("Memo/600000/600000.idx", memos);
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  terminal.Send("klinemarks 1101:600000");
  const std::optional<std::string> line = terminal.WaitForLine("klinemarks 1101:600000 ");
  ASSERT_TRUE(line.has_value()) << terminal.StandardError();
  int bars = 0, marked = 0, ticks = 0;
  ASSERT_EQ(std::sscanf(line->c_str() + 23, "%d %d %d", &bars, &marked, &ticks), 3) << *line;
  EXPECT_GT(bars, 100) << *line;
  EXPECT_EQ(marked, bars) << *line;
  EXPECT_EQ(ticks, 1) << *line;
  terminal.Send("klinemarks 1101:999999");
  EXPECT_EQ(terminal.WaitForLine("klinemarks 1101:999999"), "klinemarks 1101:999999 -");
  Quit(terminal);
}

// A memo index written and an ex-rights event added while the K-line page is open show once the
// page frame receives "Compile Update Data", as the memo book and the ex-rights editor send it.
TEST_F(TerminalTest, TheKLinePageReadsItsMarksAgainOnTheUpdateNotice) {
  std::filesystem::remove_all(folder + "Memo/600000");
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  terminal.Send("kline 1101:600000");
  ASSERT_TRUE(terminal.WaitForLine("kline 1101:600000 ").has_value()) << terminal.StandardError();
  terminal.Send("updatenotice");
  std::optional<std::string> line = terminal.WaitForLine("updatenotice ");
  ASSERT_TRUE(line.has_value()) << terminal.StandardError();
  int views = 0, bars = 0, memos = 0, exRights = 0;
  ASSERT_EQ(std::sscanf(line->c_str(), "updatenotice %d %d %d %d", &views, &bars, &memos, &exRights), 4) << *line;
  EXPECT_GE(views, 1) << *line;
  EXPECT_GT(bars, 100) << *line;
  EXPECT_EQ(memos, 0) << *line;
  // The memo book writes the instrument's index: a memo of every day of the sample years.
  std::string records;
  for (int year = 2005; year <= 2030; ++year) {
    for (int day = 0; day < 12 * 31; ++day) {
      std::string record(335, '\0');
      const std::uint32_t date = static_cast<std::uint32_t>(year * 10000 + (day / 31 + 1) * 100 + day % 31 + 1);
      record.replace(5, 4, "memo");
      std::memcpy(record.data() + 195, &date, sizeof date);
      records += record;
    }
  }
  testsupport::WriteFile("Memo/600000/600000.idx", records);
  terminal.Send("updatenotice");
  line = terminal.WaitForLine("updatenotice ");
  ASSERT_TRUE(line.has_value()) << terminal.StandardError();
  int after = 0, exRightsAfter = 0;
  ASSERT_EQ(std::sscanf(line->c_str(), "updatenotice %d %d %d %d", &views, &bars, &after, &exRightsAfter), 4) << *line;
  EXPECT_EQ(after, bars) << *line;
  EXPECT_EQ(exRightsAfter, exRights) << *line;
  // The ex-rights editor adds an event on the last bar's day and sends the notice with it.
  terminal.Send("exrightsedit 0.5");
  line = terminal.WaitForLine("exrightsedit ");
  ASSERT_TRUE(line.has_value()) << terminal.StandardError();
  int before = 0, marked = 0;
  ASSERT_EQ(std::sscanf(line->c_str(), "exrightsedit %d %d %d", &views, &before, &marked), 3) << *line;
  EXPECT_EQ(before, exRights) << *line;
  EXPECT_EQ(marked, exRights + 1) << *line;
  Quit(terminal);
  std::filesystem::remove_all(folder + "Memo/600000");
}

// A formula dragged onto the K-line page of an analysis unit takes the place of the area's formula;
// the page saved to a page file reopens as another page with the same instrument and areas, and a
// damaged chart record is refused with its reason.
TEST_F(TerminalTest, SavesAndReopensAChangedKLinePage) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  terminal.Send("pagecommand 26043");
  ASSERT_TRUE(terminal.WaitForLine("pagecommand 26043 ").has_value());
  terminal.Send("kline 1101:600000");
  const std::optional<std::string> shown = terminal.WaitForLine("kline 1101:600000 ");
  ASSERT_TRUE(shown.has_value()) << terminal.StandardError();
  ASSERT_NE(shown->find(" KLINE,VOL,MACD"), std::string::npos) << *shown;
  // Dragged over the volume area the page outlines it; let go there, KDJ takes its place.
  ChangeKLineAreas(terminal);
  const std::string saved = folder + "SelfDir/kline.qte";
  terminal.Send("savepage " + saved);
  EXPECT_EQ(terminal.WaitForLine("savepage "), "savepage 1");
  // The page moves on to another instrument; the page file brings the saved one back.
  terminal.Send("kline 1101:600001");
  ASSERT_TRUE(terminal.WaitForLine("kline 1101:600001 ").has_value());
  terminal.Send("openpage " + saved);
  EXPECT_EQ(terminal.WaitForLine("openpage "), "openpage 1");
  terminal.Send("pages");
  EXPECT_EQ(terminal.WaitForLine("pages "), "pages 3");
  terminal.Send("klinepage");
  EXPECT_EQ(terminal.WaitForLine("klinepage"), "klinepage 600000 KLINE,KDJ,MACD");
  // The chart record cut short: refused with its reason, the pages as they were.
  const std::string page = testsupport::ReadFile(saved);
  const std::size_t placement = 44;
  ASSERT_GT(page.size(), placement + 8);
  testsupport::WriteFile("SelfDir/short.qte", page.substr(0, page.size() - placement - 8));
  terminal.Send("openpage " + folder + "SelfDir/short.qte");
  const std::optional<std::string> refused = terminal.WaitForLine("openpage ");
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->rfind("openpage 0 ", 0), 0u) << *refused;
  EXPECT_NE(refused->find("图表记录"), std::string::npos) << *refused;
  terminal.Send("pages");
  EXPECT_EQ(terminal.WaitForLine("pages "), "pages 3");
  Quit(terminal);
}

// A chart page alone in its frame, saved to a page file, comes back after a restart as a plain page
// with its chart: the K-line page with its changed areas, the intraday page with its instrument.
// A page file cut short is refused and the open pages stay as they were.
TEST_F(TerminalTest, APlainChartPageReopensFromItsPageFileAfterARestart) {
  const std::string kline = folder + "SelfDir/plain-kline.qte";
  const std::string intraday = folder + "SelfDir/plain-trend.qte";
  {
    e2e::TerminalProcess terminal(folder);
    ASSERT_TRUE(terminal.Start());
    ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
    terminal.Send("kline 1101:600000");
    ASSERT_TRUE(terminal.WaitForLine("kline 1101:600000 ").has_value()) << terminal.StandardError();
    ChangeKLineAreas(terminal);
    terminal.Send("pageshows");
    EXPECT_EQ(terminal.WaitForLine("pageshows "), "pageshows plain kline 600000");
    terminal.Send("savepage " + kline);
    EXPECT_EQ(terminal.WaitForLine("savepage "), "savepage 1");
    terminal.Send("trend 1101:600001");
    ASSERT_TRUE(terminal.WaitForLine("trend 1101:600001 ").has_value());
    terminal.Send("pageshows");
    EXPECT_EQ(terminal.WaitForLine("pageshows "), "pageshows plain trend 600001");
    terminal.Send("savepage " + intraday);
    EXPECT_EQ(terminal.WaitForLine("savepage "), "savepage 1");
    Quit(terminal);
  }
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  terminal.Send("pages");
  const std::optional<std::string> before = terminal.WaitForLine("pages ");
  ASSERT_TRUE(before.has_value());
  terminal.Send("openpage " + kline);
  EXPECT_EQ(terminal.WaitForLine("openpage "), "openpage 1");
  terminal.Send("pageshows");
  EXPECT_EQ(terminal.WaitForLine("pageshows "), "pageshows plain kline 600000");
  terminal.Send("klinepage");
  EXPECT_EQ(terminal.WaitForLine("klinepage"), "klinepage 600000 KLINE,KDJ,MACD");
  terminal.Send("openpage " + intraday);
  EXPECT_EQ(terminal.WaitForLine("openpage "), "openpage 1");
  terminal.Send("pageshows");
  EXPECT_EQ(terminal.WaitForLine("pageshows "), "pageshows plain trend 600001");
  terminal.Send("pages");
  const std::optional<std::string> opened = terminal.WaitForLine("pages ");
  ASSERT_TRUE(opened.has_value());
  const std::string page = testsupport::ReadFile(kline);
  testsupport::WriteFile("SelfDir/plain-short.qte", page.substr(0, page.size() / 2));
  terminal.Send("openpage " + folder + "SelfDir/plain-short.qte");
  const std::optional<std::string> refused = terminal.WaitForLine("openpage ");
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->rfind("openpage 0 ", 0), 0u) << *refused;
  terminal.Send("pages");
  EXPECT_EQ(terminal.WaitForLine("pages "), opened);
  terminal.Send("pageshows");
  EXPECT_EQ(terminal.WaitForLine("pageshows "), "pageshows plain trend 600001");
  Quit(terminal);
}

// A chart page that split off its right-hand side pane shows its chart in the chart pane: the page
// file keeps that chart's areas, and the page opened from it hands them to its new chart pane.
TEST_F(TerminalTest, AChartPageWithItsSidePaneReopensWithItsAreas) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  terminal.Send("rpanel 1101:600000");
  ASSERT_TRUE(terminal.WaitForLine("rpanel 1101:600000 ").has_value()) << terminal.StandardError();
  terminal.Send("key F5");
  ASSERT_TRUE(terminal.WaitForLine("key F5").has_value());
  terminal.Send("klinepage");
  EXPECT_EQ(terminal.WaitForLine("klinepage"), "klinepage 600000 KLINE,VOL,MACD");
  ChangeKLineAreas(terminal);
  const std::string saved = folder + "SelfDir/side-pane.qte";
  terminal.Send("savepage " + saved);
  EXPECT_EQ(terminal.WaitForLine("savepage "), "savepage 1");
  terminal.Send("openpage " + saved);
  EXPECT_EQ(terminal.WaitForLine("openpage "), "openpage 1");
  terminal.Send("pageshows");
  EXPECT_EQ(terminal.WaitForLine("pageshows "), "pageshows plain kline 600000");
  terminal.Send("klinepage");
  EXPECT_EQ(terminal.WaitForLine("klinepage"), "klinepage 600000 KLINE,KDJ,MACD");
  Quit(terminal);
}

// The daily defaults of the profile: a new daily page takes its area shares from "日线初始比例",
// and a saved plain K-line page leaves its areas and shares there for the next one.
TEST_F(TerminalTest, TheDailyDefaultsShapeANewDailyPage) {
  const std::string profile = folder + "Setting/FennoStar.ini";
  struct Run {
    const char* shares;
    const char* shown;
    const char* area;      // an indicator the new page shows in an area of its own
    const char* notShown;  // one it does not show
    bool save;
  };
  // Shares of another area count are not used: the page takes its own. The second page starts with
  // the areas the first one saved (KDJ in place of VOL).
  for (const Run& run : {Run{"3,0.500000,0.300000,0.200000", "klineshares 3 50 30 20", ";VOL", "KDJ", true},
                         Run{"2,0.700000,0.300000", "klineshares 3 60 20 20", ";KDJ", ";VOL", false}}) {
    SCOPED_TRACE(run.shares);
    ASSERT_TRUE(platform::WriteProfileString(profile, "日线初始指标组合", "日线初始比例", run.shares));
    e2e::TerminalProcess terminal(folder);
    ASSERT_TRUE(terminal.Start());
    ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
    terminal.Send("kline 1101:600000");
    ASSERT_TRUE(terminal.WaitForLine("kline 1101:600000 ").has_value()) << terminal.StandardError();
    terminal.Send("klineshares");
    EXPECT_EQ(terminal.WaitForLine("klineshares "), run.shown);
    terminal.Send("klinepanes");
    const std::string panes = terminal.WaitForLine("klinepanes ").value_or("");
    EXPECT_NE(panes.find(run.area), std::string::npos) << panes;
    EXPECT_EQ(panes.find(run.notShown), std::string::npos) << panes;
    if (run.save) {
      ChangeKLineAreas(terminal);
      terminal.Send("savepage " + folder + "SelfDir/defaults.qte");
      EXPECT_EQ(terminal.WaitForLine("savepage "), "savepage 1");
    }
    Quit(terminal);
    // The page left at exit would come back at the next start: the next daily page is to be new.
    QFile::remove(QString::fromStdString(folder + "SelfDir/上次退出页面.qte"));
    if (!run.save) continue;
    // The saved page left its areas and shares for the next daily page.
    const std::string areas = platform::ReadProfileString(profile, "日线初始指标组合", "日线初始指标组合", "");
    EXPECT_NE(areas.find("KDJ"), std::string::npos) << areas;
    EXPECT_EQ(std::count(areas.begin(), areas.end(), ';'), 3) << areas;
    const std::string shares = platform::ReadProfileString(profile, "日线初始指标组合", "日线初始比例", "");
    EXPECT_EQ(shares.rfind("3,0.5", 0), 0u) << shares;
  }
}

// The keys of the K-line page in the running terminal: Left shows the cursor on the last visible
// bar, Up zooms in (fewer bars in the window), Esc puts the cursor away and a second Esc is the
// page's own.
TEST_F(TerminalTest, TheKLinePageTakesItsCursorAndZoomKeys) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  terminal.Send("kline 1101:600000");
  ASSERT_TRUE(terminal.WaitForLine("kline 1101:600000 ").has_value()) << terminal.StandardError();
  struct State {
    int level = 0, saved = 0, cursor = 0, first = 0, end = 0, bars = 0;
  };
  const auto read = [&terminal]() {
    terminal.Send("klinenav");
    const std::optional<std::string> line = terminal.WaitForLine("klinenav ");
    State state;
    EXPECT_TRUE(line.has_value());
    if (line.has_value()) {
      EXPECT_EQ(std::sscanf(line->c_str() + 9, "%d %d %d %d %d %d", &state.level, &state.saved, &state.cursor,
                            &state.first, &state.end, &state.bars),
                6)
          << *line;
    }
    return state;
  };
  const auto key = [&terminal](const std::string& name) {
    terminal.Send("key " + name);
    ASSERT_TRUE(terminal.WaitForLine("key " + name).has_value());
  };
  const State shown = read();
  ASSERT_GT(shown.bars, 100);
  EXPECT_EQ(shown.cursor, -1);
  key("Left");
  const State cursor = read();
  EXPECT_EQ(cursor.cursor, cursor.end - 1);
  key("Up");
  const State zoomed = read();
  EXPECT_GT(zoomed.level, shown.level);
  EXPECT_LT(zoomed.end - zoomed.first, cursor.end - cursor.first);
  key("Escape");
  EXPECT_EQ(read().cursor, -1);
  Quit(terminal);
}

// Enter, Delete and "/" on the K-line page in the running terminal: a typed colour K-line formula
// joins the price area, Delete takes it away again, "/" steps the volume pane to the indicator
// before VOL in the published list (BBI), and the mouse over a candle shows the K-line tip.
TEST_F(TerminalTest, TheKLinePageTakesEnterDeleteAndSlash) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  terminal.Send("kline 1101:600000");
  ASSERT_TRUE(terminal.WaitForLine("kline 1101:600000 ").has_value()) << terminal.StandardError();
  const auto panes = [&terminal](const std::string& command) {
    terminal.Send(command);
    const std::string verb = command.substr(0, command.find(' '));
    return terminal.WaitForLine(verb + " ").value_or("");
  };
  const std::string before = panes("klinepanes");
  ASSERT_NE(before.find(";VOL;"), std::string::npos) << before;
  const std::string entered = panes("klineenter 放量上涨");
  EXPECT_NE(entered.find("放量上涨"), std::string::npos) << entered;
  terminal.Send("key Delete");
  ASSERT_TRUE(terminal.WaitForLine("key Delete").has_value()) << terminal.StandardError();
  EXPECT_EQ(panes("klinepanes"), before);
  terminal.Send("key Slash");
  ASSERT_TRUE(terminal.WaitForLine("key Slash").has_value());
  const std::string stepped = panes("klinepanes");
  EXPECT_NE(stepped.find(";BBI;"), std::string::npos) << stepped;
  EXPECT_EQ(stepped.find(";VOL;"), std::string::npos) << stepped;
  const std::string bar = panes("klinebar");
  EXPECT_NE(bar.find(" Ｋ线图"), std::string::npos) << bar;
  // Enter on a past day bar shows that day's intraday trend on the page.
  for (const char* key : {"key Left", "key Left", "key Return"}) {
    terminal.Send(key);
    ASSERT_TRUE(terminal.WaitForLine(key).has_value()) << terminal.StandardError();
  }
  const std::string shown = panes("shownday");
  int day = 0;
  ASSERT_EQ(std::sscanf(shown.c_str(), "shownday %d", &day), 1) << shown;
  EXPECT_GT(day, 19900101) << shown;
  Quit(terminal);
}

// The K-line figure in the running terminal: the indicator areas carry their buttons (添加,
// 最大化/最小化, 删除指标图; the price area has the page's own), whose presses show an area alone and
// bring the others back, delete a pane and add one; an indicator chosen on the intraday page is
// calculated over the day's minutes on its volume pane and drawn there.
TEST_F(TerminalTest, TheChartPanesTakeTheirButtonsAndMinuteIndicators) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  terminal.Send("kline 1101:600000");
  ASSERT_TRUE(terminal.WaitForLine("kline 1101:600000 ").has_value());
  for (const auto& [command, reply] : {std::pair{"13", "0,3,3 KLINE,MACD"}, std::pair{"13", "0,2 KLINE,VOL,MACD"},
                                       std::pair{"12", "0,3,3 KLINE,VOL"}, std::pair{"11", "0,3 KLINE,VOL,VOL"}}) {
    terminal.Send(std::string("panebutton ") + command);
    EXPECT_EQ(terminal.WaitForLine(std::string("panebutton ") + command + " "),
              std::string("panebutton ") + command + " " + reply);
  }
  terminal.Send("trendind 1101:600000 MACD");
  const std::optional<std::string> line = terminal.WaitForLine("trendind 1101:600000 MACD ");
  ASSERT_TRUE(line.has_value());
  char shown[32] = {};
  int points = 0, pixels = 0;
  ASSERT_EQ(std::sscanf(line->c_str() + 26, "%31s %d %d", shown, &points, &pixels), 3) << *line;
  EXPECT_STREQ(shown, "MACD") << *line;
  EXPECT_GT(points, 0) << *line;
  EXPECT_LE(points, 241) << *line;
  EXPECT_GT(pixels, 20) << *line;
  terminal.Send("trendind 1101:600000 NOSUCHFORMULA");
  EXPECT_EQ(terminal.WaitForLine("trendind 1101:600000 NOSUCHFORMULA"), "trendind 1101:600000 NOSUCHFORMULA -");
  Quit(terminal);
}

// The multi-index page (page kind 24) opens on the page's view beside the server. The small sample
// set lists three indices per market, which the cut leaves to the market's own pages: it shows
// no index (the unit tests and the pictures fill it from a full market).
TEST_F(TerminalTest, ShowsTheMultiIndexCutOfAMarket) {
  const std::string serverFolder = folder + "server/";
  std::string error;
  ASSERT_TRUE(e2e::PrepareProgramFolder(serverFolder, kServerSeed, &error)) << error;
  e2e::QuoteServerProcess server;
  ASSERT_GT(server.Start(serverFolder, folder), 0);
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  ASSERT_TRUE(terminal.WaitForLine("source 行情来源：服务器").has_value()) << terminal.StandardError();
  terminal.Send("mulindex 1100:000001");
  EXPECT_EQ(terminal.WaitForLine("mulindex 1100:000001 "), "mulindex 1100:000001 0 0");
  terminal.Send("mulindex 1100:999999");
  EXPECT_EQ(terminal.WaitForLine("mulindex 1100:999999"), "mulindex 1100:999999 -");
  Quit(terminal);
}

// A damaged code file and a finance file of random bytes are named in the run log and skipped;
// the terminal starts all the same, on the rest of its data. A code file with one bad byte in its
// tag keeps its records (it used to be cut to 0 bytes), and no damaged file is changed.
TEST_F(TerminalTest, SkipsDamagedStartupFilesAndSaysSo) {
  const std::string codeFile = folder + "InitDat/4352.int";
  const std::string codes = testsupport::ReadFile(codeFile);
  ASSERT_GT(codes.size(), 100u);
  testsupport::WriteFile("InitDat/4352.int", codes.substr(0, codes.size() / 2));
  const std::string taggedFile = folder + "InitDat/4608.int";
  std::string tagged = testsupport::ReadFile(taggedFile);
  ASSERT_GT(tagged.size(), 100u);
  tagged[1] = static_cast<char>(tagged[1] ^ 0x10);
  testsupport::WriteFile("InitDat/4608.int", tagged);
  std::string noise(1001, '\0');
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919u + 13u) % 251u);
  testsupport::WriteFile("Setting/curfinance.fin", noise);

  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  EXPECT_EQ(terminal.WaitForLine("source "), "source 行情来源：本地数据");
  // The instruments of the file with the bad tag are there all the same: its first one answers.
  constexpr std::size_t kFirstRecord = 4 + 6272 + 4 + 4;
  const unsigned firstType = static_cast<unsigned char>(tagged[kFirstRecord]) |
                             static_cast<unsigned>(static_cast<unsigned char>(tagged[kFirstRecord + 1])) << 8;
  char firstCode[32];
  std::snprintf(firstCode, sizeof firstCode, "rows %x:%s", firstType, tagged.substr(kFirstRecord + 2, 6).c_str());
  terminal.Send(firstCode);
  const std::optional<std::string> rows = terminal.WaitForLine("rows ");
  ASSERT_TRUE(rows.has_value());
  EXPECT_NE(*rows, "rows 0");
  Quit(terminal);
  const std::string log = RunLog();
  // The first file is cut inside its head: nothing of it can be read.
  EXPECT_NE(log.find("代码文件 " + codeFile + " 已损坏，未读入"), std::string::npos) << log;
  EXPECT_NE(log.find("代码文件 " + taggedFile + " 已损坏，读入 "), std::string::npos) << log;
  EXPECT_NE(log.find("条记录，跳过 0 条"), std::string::npos) << log;
  EXPECT_EQ(testsupport::ReadFile(codeFile), codes.substr(0, codes.size() / 2));
  EXPECT_EQ(testsupport::ReadFile(taggedFile), tagged);
  EXPECT_NE(log.find("财务数据文件 " + folder + "Setting/curfinance.fin 已损坏，未读入"), std::string::npos) << log;
}

// The terminal opens its start pages from "FilterMenu.cfg" (a named page first, then the quote
// board) and, while their page kinds are not there yet, says why in the run log and shows an empty
// page; that page saves to a page file, and a damaged page file is refused with the reason.
TEST_F(TerminalTest, OpensItsStartPagesAndSavesItsPage) {
  const std::string cfg = platform::GbkToUtf8(testsupport::ReadFile(folder + "Setting/FilterMenu.cfg"));
  EXPECT_NE(cfg.find("[启动首页]"), std::string::npos) << cfg;
  testsupport::WriteFile("Setting/FilterMenu.cfg", platform::Utf8ToGbk("[启动首页]\n定制页面=多图组合\n报价类别=1100\n"));
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  terminal.Send("pages");
  EXPECT_EQ(terminal.WaitForLine("pages "), "pages 1");
  const std::string saved = folder + "SelfDir/first.qte";
  terminal.Send("savepage " + saved);
  EXPECT_EQ(terminal.WaitForLine("savepage "), "savepage 1");
  const std::string page = testsupport::ReadFile(saved);
  ASSERT_GE(page.size(), 4u);
  EXPECT_EQ(page.substr(0, 4), std::string("\x01\x00\x07\x00", 4));
  testsupport::WriteFile("SelfDir/cut.qte", page.substr(0, 3));
  terminal.Send("openpage " + folder + "SelfDir/cut.qte");
  const std::optional<std::string> refused = terminal.WaitForLine("openpage ");
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->rfind("openpage 0 ", 0), 0u) << *refused;
  EXPECT_NE(refused->find("页面文件不完整"), std::string::npos) << *refused;
  terminal.Send("pages");
  EXPECT_EQ(terminal.WaitForLine("pages "), "pages 1");
  // The whole page file opens again as a second page.
  terminal.Send("openpage " + saved);
  EXPECT_EQ(terminal.WaitForLine("openpage "), "openpage 1");
  terminal.Send("pages");
  EXPECT_EQ(terminal.WaitForLine("pages "), "pages 2");
  Quit(terminal);
  const std::string log = RunLog();
  EXPECT_NE(log.find("启动首页未能打开：「多图组合」页面暂不可用；「动态显示牌」页面暂不可用"), std::string::npos) << log;
}

// Menu commands reach their work through the active page: work that is not there yet says so,
// and the enabling pass decides the items from the display switches and the connections.
TEST_F(TerminalTest, RoutesMenuCommandsThroughThePage) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  terminal.Send("command 30059");
  EXPECT_EQ(terminal.WaitForLine("box "), "box 「浮动盈亏计算器」暂不可用");
  EXPECT_EQ(terminal.WaitForLine("command 30059"), "command 30059 done");
  terminal.Send("state 29996");
  EXPECT_EQ(terminal.WaitForLine("state 29996"), "state 29996 enabled - checked - radio - text 全屏显示\tALT+ENTER");
  terminal.Send("state 30005");
  EXPECT_EQ(terminal.WaitForLine("state 30005"), "state 30005 enabled 0 checked - radio - text -");
  // Menus built from the code tables when they pop up: the sample markets' ranking types, and no
  // futures market.
  terminal.Send("menu 30048");
  EXPECT_EQ(terminal.WaitForLine("menu 30048"), "menu 30048 Ａ股|Ｂ股|债券|基金|-|Ａ股|Ｂ股|债券|基金");
  terminal.Send("menu 30036");
  EXPECT_EQ(terminal.WaitForLine("menu 30036"), "menu 30036 无");
  // 工具 → 公式管理 opens the formula library's management window.
  terminal.Send("window 公式管理");
  EXPECT_EQ(terminal.WaitForLine("window "), "window 公式管理 0");
  terminal.Send("command 30006");
  EXPECT_EQ(terminal.WaitForLine("command 30006"), "command 30006 done");
  terminal.Send("window 公式管理");
  EXPECT_EQ(terminal.WaitForLine("window "), "window 公式管理 1");
  Quit(terminal);
}

// A split page divides into analysis units from the menu's unit commands, and the units come back
// with the page file.
TEST_F(TerminalTest, SplitsAPageIntoUnitsThatComeBackWithItsFile) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  const struct {
    const char* command;
    const char* units;
  } steps[] = {{"pagecommand 26043", "units 1"}, {"command 29984", "units 2"}, {"command 29985", "units 3"},
               {"command 29987", "units 3"}, {"command 29987", "units 3"}};
  for (const auto& step : steps) {
    terminal.Send(step.command);
    EXPECT_TRUE(terminal.WaitForLine(std::string(step.command) + " ").has_value()) << step.command;
    terminal.Send("units");
    EXPECT_EQ(terminal.WaitForLine("units "), step.units) << step.command;
  }
  const std::string saved = folder + "SelfDir/units.qte";
  terminal.Send("savepage " + saved);
  EXPECT_EQ(terminal.WaitForLine("savepage "), "savepage 1");
  terminal.Send("command 29986");
  EXPECT_TRUE(terminal.WaitForLine("command 29986 ").has_value());
  terminal.Send("units");
  EXPECT_EQ(terminal.WaitForLine("units "), "units 2");
  terminal.Send("openpage " + saved);
  EXPECT_EQ(terminal.WaitForLine("openpage "), "openpage 1");
  terminal.Send("units");
  EXPECT_EQ(terminal.WaitForLine("units "), "units 3");
  Quit(terminal);
}

// The start page is a page view: the menu's page commands split it into two rows of analysis
// units, which the unit commands split further and delete again.
TEST_F(TerminalTest, SplitsItsStartPageIntoUnitsFromTheMenu) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  terminal.Send("pageview");
  EXPECT_EQ(terminal.WaitForLine("pageview "), "pageview CViewCutPage 0");
  const struct {
    const char* command;
    const char* units;
    const char* pageview;
  } steps[] = {{"command 30003", "units 2", "pageview CViewCutPage 1"},
               {"command 30002", "units 2", "pageview CViewCutPage 1"},
               {"command 29984", "units 3", "pageview CViewCutPage 1"},
               {"command 29986", "units 2", "pageview CViewCutPage 1"}};
  for (const auto& step : steps) {
    terminal.Send(step.command);
    EXPECT_TRUE(terminal.WaitForLine(std::string(step.command) + " ").has_value()) << step.command;
    terminal.Send("units");
    EXPECT_EQ(terminal.WaitForLine("units "), step.units) << step.command;
    terminal.Send("pageview");
    EXPECT_EQ(terminal.WaitForLine("pageview "), step.pageview) << step.command;
  }
  // 30001 gives one unit the whole page.
  terminal.Send("unitroom");
  EXPECT_EQ(terminal.WaitForLine("unitroom "), "unitroom 2/2");
  terminal.Send("command 30001");
  EXPECT_TRUE(terminal.WaitForLine("command 30001 ").has_value());
  terminal.Send("unitroom");
  EXPECT_EQ(terminal.WaitForLine("unitroom "), "unitroom 1/2");
  // 多股票组合 waits for the multi-chart page and says so.
  terminal.Send("command 29856");
  EXPECT_EQ(terminal.WaitForLine("box "), "box 「多股票组合」暂不可用");
  Quit(terminal);
}

// Without its formula library the terminal does not start: it says why in the run log and on
// standard error (the file it looked for and the loader's reason), and ends with a failure.
TEST_F(TerminalTest, StopsWithAClearMessageWithoutTheFormulaLibrary) {
  // Fixed fault: the message named "Teskel.dll" for the file Teskel.so and dropped the reason.
  const struct {
    const char* name;
    bool damaged;  // a file of that name that is no library
    const char* reason;
  } rows[] = {{"missing", false, "library not found"}, {"damaged", true, "invalid ELF header"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QFile::remove(QString::fromStdString(folder + "Teskel.so"));
    QFile::remove(QString::fromStdString(folder + "Setting/runlog.dat"));
    if (row.damaged) testsupport::WriteFile("Teskel.so", std::string(4096, 'x'));
    e2e::TerminalProcess terminal(folder);
    ASSERT_TRUE(terminal.Start());
    const std::optional<int> exitCode = terminal.WaitForExit();
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_NE(*exitCode, 0);
    const std::string said = terminal.StandardError();
    EXPECT_NE(said.find("Teskel.so"), std::string::npos) << said;
    EXPECT_NE(said.find(row.reason), std::string::npos) << said;
    EXPECT_NE(RunLog().find("无法加载程序库 Teskel.so"), std::string::npos) << RunLog();
    EXPECT_NE(RunLog().find(row.reason), std::string::npos) << RunLog();
    EXPECT_EQ(RunLog().find("Teskel.dll"), std::string::npos) << RunLog();
  }
}

// ---- What the user keeps, and the facts of each instrument ----

// A user page of the current page group stays in "WindowTab.ini" and on the tab bar through
// restarts, shown disabled while no page store can open it; the page the user left at exit comes
// back at the next start; the program's own leftover temporary files go at exit, a user's file
// whose name ends in ".tmp" stays.
TEST_F(TerminalTest, TheUsersPagesAndTheSessionSurviveRestarts) {
  // Fixed faults: every user page was dropped from its group at start; the page left at exit was
  // gone after a restart; the clean-up at exit deleted any file ending in ".tmp".
  const std::string groups = platform::Utf8ToGbk("[我的分组]\r\n我的页面=我的页面\r\n技术分析=技术分析\r\n");
  testsupport::WriteFile("Setting/WindowTab.ini", groups);
  platform::WriteProfileString(folder + "Setting/FennoStar.ini", "TAB页面分组", "TAB页面分组", "我的分组");
  testsupport::WriteFile("SelfFunSouces/notes.tmp", "mine");
  const std::string leftover = testsupport::WriteFile("UserFormulas.fml.tmp-aB3dE6", "left by a killed writer");
  const timespec old[2] = {{1600000000, 0}, {1600000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, leftover.c_str(), old, 0), 0);
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    e2e::TerminalProcess terminal(folder);
    ASSERT_TRUE(terminal.Start());
    ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
    terminal.Send("pagetabs");
    EXPECT_EQ(terminal.WaitForLine("pagetabs "), "pagetabs 我的页面:0|技术分析:1");
    if (run == 0) {
      terminal.Send("kline 1101:600000");
      ASSERT_TRUE(terminal.WaitForLine("kline 1101:600000 ").has_value()) << terminal.StandardError();
      ChangeKLineAreas(terminal);
    } else {
      // The K-line page left at the first exit, with the area the user changed.
      terminal.Send("pageshows");
      EXPECT_EQ(terminal.WaitForLine("pageshows "), "pageshows plain kline 600000");
      terminal.Send("klinepage");
      EXPECT_EQ(terminal.WaitForLine("klinepage"), "klinepage 600000 KLINE,KDJ,MACD");
    }
    Quit(terminal);
    EXPECT_EQ(testsupport::ReadFile(folder + "Setting/WindowTab.ini"), groups);
  }
  EXPECT_EQ(testsupport::ReadFile(folder + "SelfFunSouces/notes.tmp"), "mine");
  EXPECT_FALSE(testsupport::FileExists(leftover));
}

// On the sample store the Shanghai index 000001 and the Shenzhen share 000001 share a code text:
// a formula that compares the close with the same close read through a period reference (which
// takes the ex-rights adjustment) sees no event on the index and the share's own events on the
// share. COST and WINNER of a share with finance data give values. The keyboard entry lists the
// markets of "KeyboardOrder.ini" first.
TEST_F(TerminalTest, EachInstrumentHasItsOwnFacts) {
  // Fixed faults: the index took the share's dividend; COST and WINNER gave nothing; the
  // keyboard order file was read by nothing.
  testsupport::WriteFile("SelfFunSouces/UserFormulas.fml",
                         platform::Utf8ToGbk("[DAYC]\r\nW:CLOSE;\r\n\r\n[EXRCHK]\r\nD:CLOSE-\"DAYC.W#DAY\";\r\n\r\n"
                                             "[CHIPS]\r\nCOST50:COST(50);\r\nWIN:WINNER(CLOSE);\r\n"));
  testsupport::WriteFile("Setting/KeyboardOrder.ini", platform::Utf8ToGbk("[市场顺序]\r\n1=1200\r\n"));
  std::string shareName;
  {
    FolderData data;
    const foundation::StockCode share(0x1201, "000001");
    const foundation::CStockRecord* record = marketdata::FindStock(&share, false);
    ASSERT_NE(record, nullptr);
    shareName = record->Name();
  }
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  // The counts of bars with a value and of bars whose value is not 0, per line of the indicator.
  const auto lines = [&terminal](const std::string& name) {
    terminal.Send("klinelines " + name);
    std::map<std::string, std::pair<int, int>> counts;
    std::istringstream words(terminal.WaitForLine("klinelines ").value_or(""));
    std::string word;
    words >> word >> word;
    while (words >> word) {
      const std::size_t first = word.find(':');
      const std::size_t second = word.find(':', first + 1);
      if (first == std::string::npos || second == std::string::npos) continue;
      counts[word.substr(0, first)] = {std::atoi(word.c_str() + first + 1), std::atoi(word.c_str() + second + 1)};
    }
    return counts;
  };
  terminal.Send("kline 1100:000001");
  ASSERT_TRUE(terminal.WaitForLine("kline 1100:000001 ").has_value()) << terminal.StandardError();
  terminal.Send("klinedrag EXRCHK 1");
  EXPECT_EQ(terminal.WaitForLine("klinedrag "), "klinedrag EXRCHK 1 1 1");
  terminal.Send("klinedrop");
  EXPECT_EQ(terminal.WaitForLine("klinedrop"), "klinedrop KLINE,EXRCHK,MACD");
  auto index = lines("EXRCHK");
  EXPECT_GT(index["D"].first, 100) << "the index has its bars";
  EXPECT_EQ(index["D"].second, 0) << "the index took another instrument's events";
  terminal.Send("kline 1201:000001");
  ASSERT_TRUE(terminal.WaitForLine("kline 1201:000001 ").has_value());
  auto share = lines("EXRCHK");
  EXPECT_GT(share["D"].first, 100);
  EXPECT_GT(share["D"].second, 0) << "the share's bars before its events are adjusted";
  terminal.Send("klinedrag CHIPS 2");
  EXPECT_EQ(terminal.WaitForLine("klinedrag "), "klinedrag CHIPS 2 1 1");
  terminal.Send("klinedrop");
  EXPECT_EQ(terminal.WaitForLine("klinedrop"), "klinedrop KLINE,EXRCHK,CHIPS");
  auto chips = lines("CHIPS");
  EXPECT_GT(chips["COST50"].first, 100);
  EXPECT_GT(chips["WIN"].first, 100);
  // The keyboard entry: the Shenzhen share before the Shanghai index.
  terminal.Send("type 000001");
  EXPECT_EQ(terminal.WaitForLine("typed "), "typed 000001");
  terminal.Send("entrylist");
  const std::string listed = terminal.WaitForLine("entrylist ").value_or("");
  EXPECT_EQ(listed.rfind("entrylist 000001  " + shareName + "|000001  ", 0), 0u) << listed;
  terminal.Send("key Escape");
  EXPECT_TRUE(terminal.WaitForLine("key Escape").has_value());
  Quit(terminal);
}

// The report column table: built at the start from the built-in columns, written whole to the
// user's "ColProperty.cfg" when the terminal closes, and read from it at the next start, where a
// line the user changed shows and every other line comes back as it was.
TEST_F(TerminalTest, KeepsItsReportColumnsInTheUsersColumnFile) {
  const std::string path = folder + "Setting/ColProperty.cfg";
  {
    e2e::TerminalProcess terminal(folder);
    ASSERT_TRUE(terminal.Start());
    ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
    terminal.Send("columns");
    const std::optional<std::string> columns = terminal.WaitForLine("columns ");
    ASSERT_TRUE(columns.has_value());
    EXPECT_EQ(columns->rfind("columns 547 ", 0), 0u) << *columns;
    terminal.Send("columns 10047");
    EXPECT_EQ(terminal.WaitForLine("columns 10047"), "columns 10047 名称;117;39;-1;-1;-1;8");
    Quit(terminal);
  }
  std::size_t lines = 0;
  for (const std::string& section : platform::ReadProfileSectionNames(path)) {
    lines += platform::ReadProfileKeyNames(path, section).size();
  }
  EXPECT_EQ(lines, 547u);
  ASSERT_TRUE(platform::WriteProfileString(path, "股票行情字段", "10047", "我的名称;117;39;-1;-1;-1;10"));
  const std::string changed = testsupport::ReadFile(path);
  {
    e2e::TerminalProcess terminal(folder);
    ASSERT_TRUE(terminal.Start());
    ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
    terminal.Send("columns 10047");
    EXPECT_EQ(terminal.WaitForLine("columns 10047"), "columns 10047 我的名称;117;39;-1;-1;-1;10");
    terminal.Send("columns 11762");
    EXPECT_EQ(terminal.WaitForLine("columns 11762"), "columns 11762 60日DDZ;117;38;-1;-1;-1;8");
    Quit(terminal);
  }
  EXPECT_EQ(testsupport::ReadFile(path), changed);
}

}  // namespace

// ---- The quote panels' values against the store ----

// The quote panel beside the intraday page of three stocks, the Shanghai index and a fund, filled
// from a server that serves the terminal's own sample market: every field as the panel shows it
// equals the value worked out here from the store's own files (the code table's previous close
// and five-day volume, the snapshot row, the finance record), in the market's units (prices in
// thousandths, a stock's volumes in shares shown in lots of 100, an index's in lots, an index's
// amount in hundreds of yuan).
class QuotePanelValues {
 public:
  // The expected "caption=text" of each checked field of the instrument's panel.
  static std::map<std::string, std::string> Expected(const foundation::CStockRecord& stock) {
    std::array<std::byte, marketdata::kSnapshotRecordBytes> record{};
    std::map<std::string, std::string> out;
    if (!marketdata::ReadStockSnapshot(stock.Code(), record)) return out;
    const std::span<const std::byte> head(record.data() + 16, 24);  // from the row's byte 8
    const std::span<const std::byte> now(record.data() + 40, 112);
    const auto i32 = [](std::span<const std::byte> bytes, std::size_t at) {
      std::int32_t v = 0;
      std::memcpy(&v, bytes.data() + at, 4);
      return v;
    };
    const auto f32 = [](std::span<const std::byte> bytes, std::size_t at) {
      float v = 0;
      std::memcpy(&v, bytes.data() + at, 4);
      return static_cast<double>(v);
    };
    const bool index = (stock.Code().marketType & 0xF) == 0;
    const bool fund = (stock.Code().marketType & 0xF) == 4;
    const double u = 1000.0;
    const int decimals = fund ? 3 : 2;
    const std::int32_t p = stock.PreviousClose();
    const std::int32_t open = i32(now, 0), high = i32(now, 4), low = i32(now, 8), last = i32(now, 12);
    const auto price = [&](std::int32_t v) { return v == 0 ? std::string("－") : Fixed(std::abs(v) / u, decimals); };
    if (index) {
      const std::int32_t volume = i32(now, 16);
      const double amount = f32(now, 20);
      out["成交"] = price(last);
      out["涨跌"] = last == p ? "－" : Fixed(std::abs(last - p) / u, 2);
      out["涨幅"] = Fixed(std::abs(last - p) * 100.0 / p, 2) + "%";
      out["总手"] = volume > 100000000 ? Fixed(volume / 1e8, 2) + "亿"
                    : volume > 10000   ? std::to_string(volume / 10000) + "万"
                                       : std::to_string(volume);
      out["金额"] = amount > 1e6 ? Fixed(amount / 1e6, 2) + "亿"
                    : amount > 100 ? std::to_string(static_cast<long long>(amount / 100)) + "万"
                                   : std::to_string(static_cast<long long>(amount * 100));
      out["昨收"] = price(p);
      out["开盘"] = price(open);
      out["最高"] = price(high);
      out["最低"] = price(low);
      out["振幅"] = Fixed((high - low) * 100.0 / p, 2) + "%";
      return out;
    }
    const std::uint32_t total = static_cast<std::uint32_t>(i32(now, 16));
    const double amount = f32(now, 20);
    const int lot = i32(now, 104) > 0 ? i32(now, 104) : 100;
    std::int64_t bids = 0, asks = 0;
    for (std::size_t k = 0; k < 5; ++k) {
      bids += i32(now, 28 + 8 * k);
      asks += i32(now, 68 + 8 * k);
    }
    const auto volume = [](std::uint32_t lots) {
      return lots < 10001 ? std::to_string(lots) : Fixed(lots / 1e4, 2) + "万";
    };
    out["成交"] = price(last);
    out["涨跌"] = last == p ? "0.00" : Fixed(std::abs(last - p) / u, decimals);
    out["幅度"] = last == p ? "0.00" : (last < p ? "-" : "") + Fixed(std::abs(last - p) * 100.0 / p, 2) + "%";
    out["总手"] = volume(total / static_cast<std::uint32_t>(lot));
    out["外盘"] = volume(static_cast<std::uint32_t>(i32(head, 8)) / static_cast<std::uint32_t>(lot));
    out["内盘"] = volume(static_cast<std::uint32_t>(i32(head, 12)) / static_cast<std::uint32_t>(lot));
    const double ratio = std::round(static_cast<double>(bids - asks) * 10000.0 / static_cast<double>(bids + asks));
    out["委比"] = bids == asks ? "－" : (ratio < 0 ? "-" : "") + Fixed(std::abs(ratio) / 100.0, 2) + "%";
    out["委差"] = bids == asks ? "－" : Fixed(std::abs(static_cast<double>(bids - asks)) / lot, 0);
    out["均价"] = price(static_cast<std::int32_t>(std::trunc(amount * u / (static_cast<double>(total) * 100.0 / lot))));
    out["开盘"] = price(open);
    out["最高"] = price(high);
    out["最低"] = price(low);
    // The day's points (240 trading minutes + 1) over the points elapsed, against the five-day
    // average day in lots.
    const int elapsed = static_cast<std::uint16_t>(i32(head, 0) & 0xFFFF);
    out["量比"] = Fixed(std::round(static_cast<double>(total) * 241.0 / (static_cast<double>(stock.BaseVolume()) * (elapsed + 1))) / 100.0, 2);
    if (fund) {
      out["净值"] = Fixed(i32(now, 108) / 10000.0, 2);
      return out;
    }
    out["现手"] = i32(head, 4) == 0 ? "－" : Fixed(i32(head, 4) / static_cast<double>(lot), 0);
    out["总额"] = amount > 1e8 ? Fixed(amount / 1e8, 2) + "亿" : std::to_string(static_cast<long long>(amount / 1e4)) + "万";
    // Turnover: the day's shares over the tradable shares (the finance record's field 11157, in
    // ten thousands of shares).
    const marketdata::FinanceRecord* finance = marketdata::FindFinanceRecord(&stock.Code());
    const double tradable = finance != nullptr ? marketdata::GetFinanceFloat(finance, 11157) : 0.0;
    out["换手"] = tradable > 0 ? Fixed(total / (tradable * 1e4) * 100.0, 2) + "%" : "－";
    return out;
  }

  // "panelcells CLASS WIDTH CUT caption=text|…" as a map, with the class, width and cut count.
  static std::map<std::string, std::string> Shown(const std::string& line, std::string* table, int* width, int* cut) {
    std::istringstream words(line);
    std::string verb, cells;
    words >> verb >> *table >> *width >> *cut;
    std::getline(words, cells);
    std::map<std::string, std::string> out;
    std::size_t start = cells.find_first_not_of(' ');
    while (start != std::string::npos && start < cells.size()) {
      const std::size_t end = cells.find('|', start);
      const std::string pair = cells.substr(start, end == std::string::npos ? std::string::npos : end - start);
      const std::size_t equals = pair.find('=');
      if (equals != std::string::npos) out[pair.substr(0, equals)] = pair.substr(equals + 1);
      start = end == std::string::npos ? end : end + 1;
    }
    return out;
  }

 private:
  static std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
  }
};

TEST_F(TerminalTest, TheQuotePanelsShowTheStoresValuesInTheirMarketsUnits) {
  std::vector<foundation::CStockRecord> instruments;
  std::vector<std::map<std::string, std::string>> expected;
  {
    FolderData data;
    std::vector<foundation::CStockRecord*> stocks = data.Instruments();
    ASSERT_EQ(stocks.size(), 3u);
    std::vector<foundation::CStockRecord*> indices, funds;
    marketdata::GetStocksOfType(0x1100, indices);
    marketdata::GetStocksOfType(0x1104, funds);
    ASSERT_FALSE(indices.empty());
    ASSERT_FALSE(funds.empty()) << "the sample market's funds are of sub-type 4";
    stocks.push_back(indices[0]);
    stocks.push_back(funds[0]);
    marketdata::OpenAllMarketStores();
    marketdata::LoadCurrentFinance("");
    for (const foundation::CStockRecord* stock : stocks) {
      foundation::CStockRecord copy;
      copy.CopyFrom(stock);
      instruments.push_back(copy);
      expected.push_back(QuotePanelValues::Expected(*stock));
      ASSERT_GT(expected.back().size(), 8u) << stock->GetCodeText();
    }
    marketdata::ReleaseCurrentFinance(true);
    marketdata::ReleaseMarketStores();
  }
  // The server serves the same sample market as the terminal holds.
  e2e::QuoteServerProcess server;
  const std::string serverFolder = folder + "server/";
  std::string error;
  ASSERT_TRUE(e2e::PrepareProgramFolder(serverFolder, kTerminalSeed, &error)) << error;
  ASSERT_GT(server.Start(serverFolder, folder), 0);
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  ASSERT_TRUE(terminal.WaitForLine("source 行情来源：服务器").has_value()) << terminal.StandardError();
  for (std::size_t i = 0; i < instruments.size(); ++i) {
    char type[8];
    std::snprintf(type, sizeof type, "%x:", instruments[i].Code().marketType);
    const std::string code = type + instruments[i].GetCodeText();
    terminal.Send("rpanel " + code + " 40000");
    const std::optional<std::string> shownPanel = terminal.WaitForLine("rpanel " + code + " ");
    ASSERT_TRUE(shownPanel.has_value()) << code;
    ASSERT_NE(*shownPanel, "rpanel " + code + " -");
    terminal.Send("panelcells");
    const std::optional<std::string> line = terminal.WaitForLine("panelcells ");
    ASSERT_TRUE(line.has_value()) << code;
    std::string table;
    int width = 0, cut = -1;
    const std::map<std::string, std::string> shown = QuotePanelValues::Shown(*line, &table, &width, &cut);
    EXPECT_EQ(cut, 0) << *line;
    EXPECT_EQ(table, i == 3 ? "CDrawRIndexInfo" : "CDrawRStockQuote") << *line;
    for (const auto& [caption, text] : expected[i]) {
      const auto found = shown.find(caption);
      ASSERT_NE(found, shown.end()) << code << " " << caption << " in " << *line;
      EXPECT_EQ(found->second, text) << code << " " << caption << " in " << *line;
    }
  }
  Quit(terminal);
}
