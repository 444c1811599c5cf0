// The whole terminal, started as a user starts it: FennoStar in a fresh program folder made by
// prepare-program-folder, alone and beside the test quote server. The tests drive it as a user
// does, through its start-up probe: keys, typed text, mouse clicks and drags, menu items chosen by
// their text; the probe reports what the program then shows.

#include <gtest/gtest.h>

#include <QtCore/QDate>
#include <QtCore/QFile>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "foundation/CStockRecord.h"
#include "foundation/StockCode.h"
#include "marketdata/DayRecord.h"
#include "marketdata/FinanceData.h"
#include "marketdata/LocalDataPaths.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "marketdata/RealTimeRows.h"
#include "marketdata/StockFiles.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "tests/e2e/TerminalTest.h"

namespace e2e {

std::string ControlText(const std::string& report, int id) {
  const std::string key = std::to_string(id) + ":";
  std::size_t at = report.find(" " + key);
  if (at == std::string::npos) at = report.find("|" + key);
  if (at == std::string::npos) return {};
  at += 1 + key.size();
  const std::size_t end = report.find('|', at);
  return report.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

std::string Hex(std::span<const std::byte> bytes) {
  static const char* kDigits = "0123456789abcdef";
  std::string text;
  for (std::byte b : bytes) {
    text += kDigits[std::to_integer<int>(b) >> 4];
    text += kDigits[std::to_integer<int>(b) & 0xF];
  }
  return text;
}

FolderData::FolderData() { marketdata::LoadStockFiles(""); }

FolderData::~FolderData() {
  marketdata::ReleaseMarketStores();
  marketdata::DestroyAllTables();
}

std::vector<foundation::CStockRecord*> FolderData::Instruments() const {
  std::vector<foundation::CStockRecord*> shanghai;
  std::vector<foundation::CStockRecord*> shenzhen;
  marketdata::GetStocksOfType(0x1101, shanghai);
  marketdata::GetStocksOfType(0x1201, shenzhen);
  if (shanghai.size() < 2 || shenzhen.empty()) return {};
  return {shanghai[0], shanghai[1], shenzhen[0]};
}

RowMap FolderData::StoreRows(const std::vector<foundation::CStockRecord*>& stocks) {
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

std::optional<Point> Where(TerminalProcess& terminal, const std::string& what, bool await) {
  const std::string line = terminal.Ask((await ? "await where " : "where ") + what, "where " + what + " ");
  Point point;
  if (std::sscanf(line.c_str() + 7 + what.size(), "%d %d", &point.x, &point.y) != 2) return std::nullopt;
  return point;
}

bool ClickAt(TerminalProcess& terminal, const std::string& how, const std::string& what) {
  const std::optional<Point> point = Where(terminal, what, true);
  return point.has_value() && terminal.Do("click " + how + " " + point->Text());
}

std::string OpenInstrument(TerminalProcess& terminal, const std::string& code) {
  if (!terminal.Do("type " + code) || !terminal.Do("key Return")) return "";
  return OpenListRow(terminal, terminal.Ask("page"));
}

std::string OpenListRow(TerminalProcess& terminal, const std::string& page) {
  // On the quote list (a report page showing its table, no chart) a chosen code moves the list to
  // its row; Enter again opens the row's instrument.
  const std::vector<std::string> words = Words(page);
  if (words.size() < 2 || words[1] != "CViewReport" || words.back() != "-") return page;
  if (!terminal.Do("key Return")) return "";
  return terminal.Ask("page");
}

std::string AwaitPageReport(TerminalProcess& terminal, const std::string& text) {
  std::string line = terminal.Ask("page");
  for (Deadline patience; line.find(text) == std::string::npos && patience.Pending();) line = terminal.Ask("page");
  return line;
}

std::string PageKind(const std::string& line) {
  const std::vector<std::string> words = Words(line);
  std::string kind;
  for (std::size_t i = 2; i < words.size(); ++i) kind += (i == 2 ? "" : " ") + words[i];
  return kind;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

void TerminalTest::SetUp() {
  std::string error;
  ASSERT_TRUE(PrepareProgramFolder(folder, kTerminalSeed, &error)) << error;
}

std::string TerminalTest::RunLog() const {
  return platform::GbkToUtf8(testsupport::ReadFile(folder + "Setting/runlog.dat"));
}

void TerminalTest::Quit(TerminalProcess& terminal) {
  EXPECT_TRUE(terminal.Do("menu 系统>退出系统"));
  EXPECT_TRUE(terminal.WaitForLine("box 是否退出系统？").has_value());
  EXPECT_EQ(terminal.WaitForExit(), 0) << terminal.StandardError();
}

void TerminalTest::StartAlone(TerminalProcess& terminal) {
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
}

void TerminalTest::StartBesideServer(QuoteServerProcess& server, TerminalProcess& terminal,
                                     const std::vector<std::string>& serverOptions) {
  const std::string serverFolder = folder + "server/";
  std::string error;
  ASSERT_TRUE(PrepareProgramFolder(serverFolder, kTerminalSeed, &error, kServerMarketOptions)) << error;
  ASSERT_GT(server.Start(serverFolder, folder, serverOptions), 0);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  ASSERT_TRUE(terminal.WaitForLine("source 行情来源：服务器").has_value()) << terminal.StandardError();
}

void TerminalTest::OpenKLine(TerminalProcess& terminal, const std::string& code) {
  ASSERT_NE(OpenInstrument(terminal, code), "");
  ASSERT_TRUE(terminal.Do("key F5"));
  ASSERT_EQ(PageKind(terminal.Ask("page")).rfind("105 6 " + code, 0), 0u) << terminal.StandardError();
}

void TerminalTest::DragFormulaOntoArea(TerminalProcess& terminal, const std::string& name, int area) {
  // 工具 → 公式管理 opens the formula lists; the formula's name typed into its search box brings
  // its row into view; the row is dragged over the area and let go.
  ASSERT_TRUE(terminal.Do("menu 工具>公式管理"));
  ASSERT_EQ(terminal.Ask("await window 公式管理", "window 公式管理"), "window 公式管理 1");
  ASSERT_TRUE(terminal.Do("type " + name));
  const std::optional<Point> row = Where(terminal, "formula " + name, true);
  ASSERT_TRUE(row.has_value()) << name;
  // Near the area's left end: the formula window lies over the middle of the page.
  const std::optional<Point> target = Where(terminal, "area " + std::to_string(area) + " left", true);
  ASSERT_TRUE(target.has_value());
  ASSERT_TRUE(terminal.Do("press " + row->Text()));
  ASSERT_TRUE(terminal.Do("move " + Point{row->x + 10, row->y + 10}.Text()));
  ASSERT_TRUE(terminal.Do("move " + target->Text()));
  EXPECT_EQ(terminal.Ask("dropoutline"), "dropoutline " + std::to_string(area));
  ASSERT_TRUE(terminal.Do("release " + target->Text()));
  // The formula window goes again (Esc), and the page has the keys.
  ASSERT_TRUE(terminal.Do("key Escape"));
  ASSERT_EQ(terminal.Ask("window 公式管理", "window 公式管理"), "window 公式管理 0");
}

void TerminalTest::SavePageAs(TerminalProcess& terminal, const std::string& path) const {
  // The naming dialog of 页面另存为 writes the page to SelfDir/<name>.qte: the name is the file's
  // stem (the name box takes Latin letters as capitals), its hot key the stem's first letters.
  const std::filesystem::path file(path);
  const std::string stem = file.stem().string();
  ASSERT_EQ(file.parent_path().string(), folder + "SelfDir") << path;
  ASSERT_TRUE(std::none_of(stem.begin(), stem.end(), [](char c) { return c >= 'a' && c <= 'z'; })) << path;
  std::string hotKey;
  for (char c : stem) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0 && hotKey.size() < 6) hotKey += c;
  }
  ASSERT_TRUE(terminal.Do("menu 系统>页面另存为"));
  ASSERT_EQ(terminal.Ask("await window 版面另保存为...", "window "), "window 版面另保存为... 1");
  for (const std::string& input : {"type " + stem, std::string("key Tab"), "type " + hotKey, std::string("key Return")}) {
    ASSERT_TRUE(terminal.Do(input)) << input;
  }
  // The saved page joins the current work space as a tab of its name.
  const std::string tabs = terminal.Ask("await pagetabs =" + stem, "pagetabs ");
  ASSERT_NE(tabs.find(stem + ":"), std::string::npos) << tabs;
  ASSERT_TRUE(testsupport::FileExists(path)) << path;
}

void TerminalTest::OpenPageFile(TerminalProcess& terminal, const std::string& path) {
  ASSERT_TRUE(terminal.Do("file " + path));
  ASSERT_TRUE(terminal.Do("menu 系统>打开页面文件"));
  ASSERT_TRUE(terminal.WaitForLine("picker ").has_value());
}

// The rows of a report line whose rows are separated by "|".
static std::vector<std::string> SplitRows(const std::string& text) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('|', start)) != std::string::npos; start = end + 1) rows.push_back(text.substr(start, end - start));
  rows.push_back(text.substr(start));
  return rows;
}

// The code typed on the page, the instrument's row chosen among the matches of the entry box with
// Down (an index and a share may share a code) and Enter: the "page" report after it, "" when the
// instrument is not listed.
std::string ChooseInstrument(TerminalProcess& terminal, const std::string& code, const std::string& name) {
  if (!terminal.Do("type " + code)) return "";
  const std::string matches = terminal.Ask("entrylist");
  const std::vector<std::string> rows = SplitRows(matches.substr(std::min(matches.size(), std::string("entrylist ").size())));
  const auto row = std::find_if(rows.begin(), rows.end(), [&](const std::string& text) { return text.rfind(code + "  " + name, 0) == 0; });
  if (row == rows.end()) {
    ADD_FAILURE() << code << " " << name << " not in " << matches;
    terminal.Do("key Escape");
    return "";
  }
  // Down from the current row (none: above the first) to the instrument's.
  const auto current = std::find_if(rows.begin(), rows.end(), [](const std::string& text) { return text.ends_with('*'); });
  for (long step = current == rows.end() ? -1 : current - rows.begin(); step < row - rows.begin(); ++step) {
    if (!terminal.Do("key Down")) return "";
  }
  if (!terminal.Do("key Return")) return "";
  return OpenListRow(terminal, terminal.Ask("page"));
}

}  // namespace e2e

namespace {

using e2e::ChooseInstrument;
using e2e::ClickAt;
using e2e::SplitRows;
using e2e::OpenInstrument;
using e2e::Point;
using e2e::PageKind;
using e2e::TerminalTest;
using e2e::Where;
using e2e::Words;

// With no server the page is answered from the local store: the status bar says so, the
// configuration has its defaults, the keyboard look-up finds an instrument by its initials and the
// standard formulas are compiled. A code typed quickly opens one keyboard entry box that takes
// every key; Enter shows the intraday page with its right-hand panel filled from the store, F5
// its day bars, F8 the weeks, F7 back; a code nobody knows changes nothing.
TEST_F(TerminalTest, StartsOnTheLocalStoreAlone) {
  e2e::FolderData data;
  const std::vector<foundation::CStockRecord*> stocks = data.Instruments();
  ASSERT_EQ(stocks.size(), 3u);
  const foundation::CStockRecord* byInitials = marketdata::FindStockByText(
      stocks[0]->GetSecondName(), 0, marketdata::kFindByAbbreviation | marketdata::kFindNoDefault, false);
  ASSERT_NE(byInitials, nullptr);

  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  EXPECT_EQ(terminal.WaitForLine("source "), "source 行情来源：本地数据");
  // The start page opens without a box saying that something is not available.
  for (const std::string& line : terminal.Lines()) EXPECT_EQ(line.find("暂不可用"), std::string::npos) << line;
  EXPECT_EQ(terminal.Ask("color 5"), "color 5 229 229 229");
  EXPECT_EQ(terminal.Ask("pinyin " + stocks[0]->GetSecondName()),
            "pinyin " + stocks[0]->GetSecondName() + " " + byInitials->GetCodeText() + " " + byInitials->GetName());
  EXPECT_EQ(terminal.Ask("formula MACD"), "formula MACD 3");
  // Six digits typed in quick succession: the first opens the entry box, the others go into it.
  ASSERT_TRUE(terminal.Do("type 600000"));
  EXPECT_EQ(terminal.Ask("focus").rfind("focus QLineEdit", 0), 0u);
  ASSERT_TRUE(terminal.Do("key Return"));
  const auto entries = std::count_if(terminal.Lines().begin(), terminal.Lines().end(),
                                     [](const std::string& line) { return line.starts_with("entry "); });
  EXPECT_EQ(entries, 1) << "one entry box for six keys";
  // The first page is the quote list: the code moves it to its Shanghai A row, Enter opens the row.
  EXPECT_EQ(PageKind(terminal.Ask("page")), "130 0 600000 -");
  const std::vector<std::string> list = Words(terminal.Ask("quotelist"));
  ASSERT_GE(list.size(), 6u);
  EXPECT_EQ(list[1], "1101");
  EXPECT_NE(list[4].find("Ａ股*"), std::string::npos) << list[4];
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_EQ(PageKind(terminal.Ask("page")), "96 48 600000 CCutStockTrend");
  const std::string panel = terminal.Ask("await rpanel", "rpanel ");
  const std::vector<std::string> words = Words(panel);
  ASSERT_GE(words.size(), 8u) << panel;
  EXPECT_EQ(words[1], "600000") << panel;
  EXPECT_GT(std::stoi(words[5]), 4) << "the quote table is filled from the store: " << panel;
  // The page menus of the intraday and the K-line page open with the menu key.
  ASSERT_TRUE(terminal.Do("key Menu"));
  EXPECT_EQ(terminal.WaitForLine("popup "),
            "popup 技术分析|TICK分笔图|个股资料|-|成交明细|分价表|大单...|-|分时走势*|量比指标|买卖力道|-|阶段统计|区间统计|-|"
            "加入到自选板块|加入到板块>[自选板块]");
  ASSERT_TRUE(terminal.Do("key F5"));
  EXPECT_EQ(PageKind(terminal.Ask("page")), "105 6 600000 CCutTechAnalysis");
  // The main chart's kinds and the scale's kinds, the ones shown marked.
  const std::string kinds = "主图类型>[Ｋ线图*|收盘价线|美国线|宝塔线|压缩线|~圈叉线]|"
                            "坐标类型>[普通坐标*|百分比坐标|等比坐标|等分坐标|对数坐标|黄金分割坐标|-|坐标翻转]|";
  const std::string klineMenu = "popup 返回(&B)|-|分时走势|TICK分笔图|个股资料|-|常用指标>[设置常用指标...]|均线组切换>[均线组*]|"
                                "指标图选择>[-|缺省]|" + kinds + "-|阶段统计|隐藏指标|~删除指示|平移画面|放大|缩小|左移|右移|-|区间统计|修改数据|-|"
                                "前复权|后复权|不复权*|-|";
  // The page menu ends with the favourites item, then 画线工具条 and the line-study tools.
  const auto menuOpens = [&terminal, &klineMenu](const std::string& favourites) {
    ASSERT_TRUE(terminal.Do("key Menu"));
    const std::string popup = terminal.WaitForLine("popup ").value_or("");
    EXPECT_EQ(popup.rfind(klineMenu + favourites + "|加入到板块>[自选板块]|-|画线工具条|画线>[阻速线|上下甘线|线段|", 0), 0u)
        << popup;
  };
  menuOpens("加入到自选板块");
  // Insert puts the stock in the favourites; the menu then offers to take it out, Insert again does.
  ASSERT_TRUE(terminal.Do("key Insert"));
  menuOpens("从自选板块删除");
  ASSERT_TRUE(terminal.Do("key Insert"));
  menuOpens("加入到自选板块");
  // 加入到板块 lists the user's sectors (the favourites first): choosing one puts the stock in it.
  ASSERT_TRUE(terminal.Do("pick 加入到板块>自选板块"));
  menuOpens("加入到自选板块");
  menuOpens("从自选板块删除");
  ASSERT_TRUE(terminal.Do("key Insert"));
  menuOpens("加入到自选板块");
  // F7 steps back through every period: the day, 180 minutes, 60 minutes.
  for (const auto& [key, page] : {std::pair{"F8", "105 7 600000"}, std::pair{"F7", "105 6 600000"},
                                  std::pair{"F7", "105 10 600000"}, std::pair{"F7", "105 5 600000"}}) {
    ASSERT_TRUE(terminal.Do(std::string("key ") + key));
    EXPECT_EQ(PageKind(terminal.Ask("page")).rfind(page, 0), 0u) << key;
  }
  ASSERT_NE(OpenInstrument(terminal, "999999"), "");
  EXPECT_EQ(PageKind(terminal.Ask("page")).rfind("105 5 600000", 0), 0u);
  Quit(terminal);
  EXPECT_EQ(RunLog().find("已损坏"), std::string::npos) << RunLog();
}

// Beside the test quote server the quotes come from the server and are kept: the status bar
// names the server, the right-hand panel shows the server's quotes, they land in the local store,
// and once the server is gone the page shows them from the store.
TEST_F(TerminalTest, TakesQuotesFromTheServerAndKeepsThem) {
  e2e::FolderData data;
  const std::vector<foundation::CStockRecord*> stocks = data.Instruments();
  ASSERT_EQ(stocks.size(), 3u);
  const e2e::RowMap before = data.StoreRows(stocks);

  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  const std::string code = stocks[0]->GetCodeText();
  ASSERT_NE(OpenInstrument(terminal, code), "");
  EXPECT_EQ(terminal.Ask("await rpanel", "rpanel ").rfind("rpanel " + code + " ", 0), 0u);
  ASSERT_TRUE(server.Stop());
  ASSERT_TRUE(terminal.WaitForLine("source 行情来源：本地数据").has_value());
  // The page asked again: the quotes come from the store now.
  ASSERT_NE(OpenInstrument(terminal, stocks[1]->GetCodeText()), "");
  ASSERT_NE(OpenInstrument(terminal, code), "");
  std::vector<std::string> shown = Words(terminal.Ask("await rpanel", "rpanel "));
  // The store's answer may come after the panel is first there: asked again until its rows came.
  for (e2e::Deadline patience; shown.size() >= 8 && std::stoi(shown[5]) <= 4 && patience.Pending();) {
    shown = Words(terminal.Ask("rpanel"));
  }
  ASSERT_GE(shown.size(), 8u);
  EXPECT_GT(std::stoi(shown[5]), 4);
  Quit(terminal);
  EXPECT_NE(data.StoreRows(stocks), before) << "the server's rows were written to the store files";
}

// The intraday trend page of a stock and of an index beside the server: the day's points come from
// the server's trend answer, the server's pushes reach the cut, the divider under the trend pane
// follows the mouse, and 星空图 from the menu shows the stock's class.
TEST_F(TerminalTest, ShowsTheIntradayTrendOfAStockAndAnIndex) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  for (const std::string code : {"600000", "000001"}) {
    ASSERT_NE(OpenInstrument(terminal, code), "") << code;
    if (code == "600000") {
      const std::vector<std::string> trend = Words(terminal.Ask("await trend", "trend "));
      ASSERT_GE(trend.size(), 4u) << code;
      EXPECT_EQ(trend[1], code);
      EXPECT_GT(std::stoi(trend[2]), 0) << code;
      EXPECT_LE(std::stoi(trend[2]), 241) << code;
      EXPECT_GT(std::stoi(trend[3]), 0) << code;
    } else {
      // The index shows on the intraday page of a major index.
      const std::vector<std::string> index = Words(terminal.Ask("await indextrend", "indextrend "));
      ASSERT_EQ(index.size(), 3u) << code;
      EXPECT_EQ(index[1], code);
      EXPECT_GT(std::stoi(index[2]), 0);
    }
    // The divider under the trend pane, dragged 30 pixels down with the mouse.
    const std::optional<Point> divider = Where(terminal, "divider 0");
    ASSERT_TRUE(divider.has_value()) << code;
    ASSERT_TRUE(terminal.Do("drag " + divider->Text() + " " + Point{divider->x, divider->y + 30}.Text()));
    const std::optional<Point> moved = Where(terminal, "divider 0");
    ASSERT_TRUE(moved.has_value());
    EXPECT_GT(moved->y, divider->y + 20) << code;
  }
  ASSERT_NE(OpenInstrument(terminal, "999999"), "");
  EXPECT_EQ(terminal.Ask("indextrend").rfind("indextrend 000001 ", 0), 0u);
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  // 分析 → 自动换页 on a chart page, relabelled "停止自动换页" while it runs.
  EXPECT_NE(terminal.Ask("menuitems 分析").find("|自动换页|"), std::string::npos);
  ASSERT_TRUE(terminal.Do("menu 分析>自动换页"));
  EXPECT_NE(terminal.Ask("menuitems 分析").find("|停止自动换页|"), std::string::npos);
  ASSERT_TRUE(terminal.Do("menu 分析>停止自动换页"));
  // 星空图 over the stock's class: one star per A share the server answered for.
  ASSERT_TRUE(terminal.Do("menu 功能>星空图"));
  const std::string stars = terminal.Ask("await starfield", "starfield ");
  int count = 0;
  ASSERT_EQ(std::sscanf(stars.c_str(), "starfield %d", &count), 1) << stars;
  EXPECT_GT(count, 1) << stars;
  EXPECT_NE(stars.find("所有A股"), std::string::npos) << stars;
  // A right click on the page reaches the star field, which opens its menu.
  ASSERT_TRUE(ClickAt(terminal, "right", "view"));
  EXPECT_EQ(terminal.WaitForLine("popup ").value_or("").rfind("popup 选择X轴>[", 0), 0u);
  Quit(terminal);
}

// The intraday page's data window, its volume pane's button and its history-day page, driven in
// the running terminal beside the server.
TEST_F(TerminalTest, TheIntradayPageShowsItsDataWindowButtonAndHistoryDay) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_NE(terminal.Ask("await trend", "trend "), "");
  // Left puts the cross cursor on the last minute: the data window lists its captions.
  ASSERT_TRUE(terminal.Do("key Left"));
  const std::string cursor = terminal.Ask("datawindow");
  EXPECT_EQ(cursor.rfind("datawindow 2 日期=", 0), 0u) << cursor;
  for (const char* part : {"|时间=", "|价格=", "|涨跌=", "|均价=", "|成交量="}) {
    EXPECT_NE(cursor.find(part), std::string::npos) << part << " in " << cursor;
  }
  ASSERT_TRUE(terminal.Do("key Escape"));
  // The volume pane's button opens the lower-pane menu; 量比指标 shows the volume ratio (50).
  ASSERT_TRUE(terminal.Do("pick 量比指标"));
  ASSERT_TRUE(ClickAt(terminal, "left", "volbutton"));
  EXPECT_EQ(terminal.WaitForLine("popup "), "popup 分时走势*|量比指标|买卖力道|行业新闻");
  EXPECT_EQ(terminal.WaitForLine("chose "), "chose 量比指标");
  EXPECT_EQ(Words(terminal.Ask("trend"))[4], "50");
  // The history-day page of the day before: Enter on the K-line page's last but one bar.
  ASSERT_TRUE(terminal.Do("key F5"));
  for (const char* key : {"key Left", "key Left", "key Return"}) ASSERT_TRUE(terminal.Do(key));
  const std::string history = terminal.Ask("shownday");
  int day = 0;
  ASSERT_EQ(std::sscanf(history.c_str(), "shownday %d", &day), 1) << history;
  EXPECT_GT(day, 19900101) << history;
  EXPECT_NE(history.find("浦发银行 600000  "), std::string::npos) << history;
  EXPECT_NE(history.find("  历史分时"), std::string::npos) << history;
  // The day's minutes from the server fill the chart, and the quote panel beside it shows that
  // day's close, high and low (it showed today's quote).
  const std::vector<std::string> minutes = Words(terminal.Ask("await trend =" + std::to_string(day), "trend "));
  ASSERT_GE(minutes.size(), 3u);
  EXPECT_EQ(minutes[2], "241");
  // The day's bar of the server's store (the terminal's store has the same files in its folder).
  std::vector<marketdata::DayRecord> bars;
  {
    e2e::FolderData data;
    const foundation::StockCode code(0x1101, "600000");
    std::string path = marketdata::GetDataFilePath(&code, marketdata::kKindDayBars);
    ASSERT_EQ(path.rfind(folder, 0), 0u) << path;
    path = folder + "server/" + path.substr(folder.size());
    ASSERT_GT(marketdata::ReadBarFile(path, bars), 2u) << path;
  }
  const auto bar = std::find_if(bars.begin(), bars.end(), [day](const marketdata::DayRecord& d) { return d.date == static_cast<std::uint32_t>(day); });
  ASSERT_NE(bar, bars.end()) << day;
  terminal.Send("panelcells");
  const std::string cells = terminal.WaitForLine("panelcells ").value_or("");
  const auto price = [](std::int32_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value / 1000.0);
    return std::string(text);
  };
  for (const auto& [caption, value] : {std::pair{"成交=", bar->close}, std::pair{"最高=", bar->high}, std::pair{"最低=", bar->low}}) {
    EXPECT_NE(cells.find(std::string("|") + caption + price(value) + "|"), std::string::npos) << caption << price(value) << " in " << cells;
  }
  // A past day's volume pane offers no choice of the lower pane.
  if (Where(terminal, "volbutton").has_value()) {
    const std::size_t before = terminal.Lines().size();
    ASSERT_TRUE(ClickAt(terminal, "left", "volbutton"));
    EXPECT_EQ(Words(terminal.Ask("trend"))[4], "48");
    EXPECT_EQ(std::count_if(terminal.Lines().begin() + static_cast<std::ptrdiff_t>(before), terminal.Lines().end(),
                            [](const std::string& line) { return line.starts_with("popup "); }),
              0);
  }
  Quit(terminal);
}

// The wheel over the side pane beside the intraday page pages the chart to the next instrument and
// back; on a past day it pages nothing.
TEST_F(TerminalTest, TheWheelPagesTheChartBesideItsSidePaneButNotAPastDay) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_NE(terminal.Ask("await rpanel", "rpanel "), "");
  const std::optional<Point> side = Where(terminal, "side");
  const std::optional<Point> chart = Where(terminal, "view");
  ASSERT_TRUE(side.has_value() && chart.has_value());
  // Down over the side pane: the chart beside it shows the next instrument, and so do the panels.
  ASSERT_TRUE(terminal.Do("wheel " + side->Text() + " -120"));
  const std::vector<std::string> down = Words(terminal.Ask("await wheelstate !600000", "wheelstate "));
  ASSERT_EQ(down.size(), 4u);
  EXPECT_NE(down[1], "600000");
  EXPECT_EQ(down[2], "0");
  EXPECT_EQ(terminal.Ask("await pvlink", "pvlink ").find(" panel 1101:600000"), std::string::npos);
  // Up over the chart itself: back to the first one.
  ASSERT_TRUE(terminal.Do("wheel " + chart->Text() + " 120"));
  const std::vector<std::string> up = Words(terminal.Ask("await wheelstate =600000", "wheelstate "));
  ASSERT_EQ(up.size(), 4u);
  EXPECT_EQ(up[1], "600000");
  // A past day of the instrument (Enter on the K-line page's last but one bar) does not page.
  ASSERT_TRUE(terminal.Do("key F5"));
  for (const char* key : {"key Left", "key Left", "key Return"}) ASSERT_TRUE(terminal.Do(key));
  const std::optional<Point> past = Where(terminal, "view");
  ASSERT_TRUE(past.has_value());
  ASSERT_TRUE(terminal.Do("wheel " + past->Text() + " -120"));
  const std::vector<std::string> stays = Words(terminal.Ask("wheelstate"));
  ASSERT_EQ(stays.size(), 4u);
  EXPECT_EQ(stays[1], "600000");
  EXPECT_EQ(stays[2], "1");
  Quit(terminal);
}

// The intraday page splits off its right-hand side pane: the stock panel of a stock in its first
// mode (quote and tick detail) and, chosen on the panel's tab strip, in the quote mode, each
// filled from the server's answers beside a filled intraday chart.
TEST_F(TerminalTest, TheIntradayPageShowsItsRightHandPanelFilledFromTheServer) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  const auto check = [&terminal](const std::string& mode, const std::string& top, bool ticks) {
    const std::string line = terminal.Ask("await rpanel", "rpanel ");
    const std::vector<std::string> words = Words(line);
    ASSERT_EQ(words.size(), 8u) << line;
    EXPECT_EQ(words[2], "3") << line;
    EXPECT_EQ(words[3], mode) << line;
    EXPECT_EQ(words[4], top) << line;
    EXPECT_GT(std::stoi(words[5]), 4) << line;
    EXPECT_EQ(std::stoi(words[6]) > 0, ticks) << line;
    EXPECT_GT(std::stoi(words[7]), 0) << "the chart beside the panel is filled too: " << line;
  };
  check("40001", "CDrawRStockQuote", true);
  ASSERT_TRUE(ClickAt(terminal, "left", "tab 报"));
  check("40000", "CDrawRStockQuote", false);
  Quit(terminal);
}

// The right-hand "成本分布" picture beside the daily K-line page, chosen on the panel's tab strip,
// shows the distribution at the page's cursor bar and follows it; beside the weekly page it says
// that it needs day bars.
TEST_F(TerminalTest, TheCostPictureFollowsTheKLinePageCursor) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  ASSERT_TRUE(ClickAt(terminal, "left", "tab 成"));
  for (int back : {10, 60}) {
    // The first Left puts the cursor on the last bar.
    while (true) {
      const std::vector<std::string> nav = Words(terminal.Ask("klinenav"));
      ASSERT_EQ(nav.size(), 7u);
      if (std::stoi(nav[3]) >= 0 && std::stoi(nav[6]) - 1 - std::stoi(nav[3]) >= back) break;
      ASSERT_TRUE(terminal.Do("key Left"));
    }
    const std::vector<std::string> cost = Words(terminal.Ask("costpane"));
    ASSERT_EQ(cost.size(), 6u);
    EXPECT_EQ(cost[1], "1");
    EXPECT_EQ(cost[2], "0");
    EXPECT_EQ(cost[3], "1");
    EXPECT_EQ(cost[4], cost[5]) << "computed at the cursor bar";
  }
  ASSERT_TRUE(terminal.Do("key F8"));
  ASSERT_TRUE(terminal.Do("key Left"));
  const std::vector<std::string> weekly = Words(terminal.Ask("costpane"));
  ASSERT_EQ(weekly.size(), 6u);
  EXPECT_EQ(weekly[1], "1");
  EXPECT_EQ(weekly[2], "1");
  EXPECT_EQ(weekly[3], "0");
  Quit(terminal);
}

// The K-line page of a stock beside the server: its bars come from the server's K-line answer and
// the server's pushed rows reach the page's last bar.
TEST_F(TerminalTest, ShowsTheDailyPageOfAStockFromTheServer) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  const std::string line = terminal.Ask("await klinelive", "klinelive ");
  int bars = 0, start = 0, rows = 0;
  ASSERT_EQ(std::sscanf(line.c_str(), "klinelive %d %d %d", &bars, &start, &rows), 3) << line;
  EXPECT_GT(start, 0) << line;
  EXPECT_GE(bars, start) << line;
  EXPECT_GT(rows, 0) << line;
  Quit(terminal);
}

// The daily K-line page of a stock from the local day files: its bars are there before any answer,
// in the price, volume and first indicator areas; the price pane's menu changes the chart kind.
TEST_F(TerminalTest, ShowsTheDailyKLinePageFromTheLocalBars) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  const std::string line = terminal.Ask("kline");
  int bars = 0;
  char areas[64] = {};
  ASSERT_EQ(std::sscanf(line.c_str(), "kline 600000 %d %63s", &bars, areas), 2) << line;
  EXPECT_GT(bars, 100) << line;
  EXPECT_STREQ(areas, "KLINE,VOL,MACD");
  // A right click on the price pane opens its menu of price-chart kinds: 美国线, then the K-lines again.
  for (const auto& [kind, id] : {std::pair{"美国线", "28726"}, std::pair{"Ｋ线图", "28724"}}) {
    ASSERT_TRUE(terminal.Do(std::string("pick ") + kind));
    ASSERT_TRUE(ClickAt(terminal, "right", "area 0"));
    const std::string popup = terminal.WaitForLine("popup ").value_or("");
    EXPECT_EQ(popup.rfind("popup Ｋ线图", 0), 0u) << popup;
    EXPECT_NE(popup.find("|收盘价线|美国线"), std::string::npos) << popup;
    EXPECT_EQ(terminal.WaitForLine("chose "), std::string("chose ") + kind);
    EXPECT_EQ(terminal.Ask("klinekind"), std::string("klinekind ") + id);
  }
  ASSERT_NE(OpenInstrument(terminal, "999999"), "");
  EXPECT_EQ(terminal.Ask("kline").rfind("kline 600000 ", 0), 0u);
  Quit(terminal);
}

// Page Down and Page Up on the K-line page step through the instruments as the page gives them:
// the next one after the current and back again; the page shows a chart.
TEST_F(TerminalTest, TheKLinePageStepsToTheNextInstrumentAndBack) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  const std::vector<std::string> start = Words(terminal.Ask("pvlink"));
  ASSERT_EQ(start.size(), 10u);
  EXPECT_EQ(start[1], "1101:600000");
  EXPECT_EQ(start[3], "0");
  EXPECT_EQ(start[5], "0");
  ASSERT_TRUE(terminal.Do("key PageDown"));
  const std::vector<std::string> next = Words(terminal.Ask("pvlink"));
  ASSERT_EQ(next.size(), 10u);
  EXPECT_NE(next[1], start[1]);
  ASSERT_TRUE(terminal.Do("key PageUp"));
  EXPECT_EQ(Words(terminal.Ask("pvlink"))[1], start[1]);
  Quit(terminal);
}

// On the local store the K-line page's quote panel showed "－" in every value after Page Down and
// Page Up: the panel of each instrument the page steps to is filled with that instrument's values.
TEST_F(TerminalTest, TheKLinePagesQuotePanelFollowsPageDownOnTheLocalStore) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  const auto filled = [&](const std::string& code) {
    const std::vector<std::string> panel = Words(terminal.Ask("await rpanel =" + code, "rpanel "));
    EXPECT_TRUE(panel.size() >= 2 && panel[1] == code) << code;
    const std::string cells = terminal.Ask("await panelcells !成交=－", "panelcells ");
    for (const char* caption : {"|成交=", "|开盘=", "|最高=", "|最低=", "|总手="}) {
      const std::size_t at = cells.find(caption);
      ASSERT_NE(at, std::string::npos) << caption << " in " << cells;
      const std::string value = cells.substr(at + std::strlen(caption), cells.find('|', at + 1) - at - std::strlen(caption));
      EXPECT_NE(value, "－") << code << " " << caption << " in " << cells;
      EXPECT_FALSE(value.empty()) << code << " " << caption << " in " << cells;
    }
  };
  filled("600000");
  ASSERT_TRUE(terminal.Do("key PageDown"));
  const std::vector<std::string> next = Words(terminal.Ask("await pvlink !1101:600000", "pvlink "));
  ASSERT_EQ(next.size(), 10u);
  const std::string nextCode = next[1].substr(next[1].find(':') + 1);
  ASSERT_NE(nextCode, "600000");
  filled(nextCode);
  ASSERT_TRUE(terminal.Do("key PageUp"));
  filled("600000");
  // The week bars keep the panel's values.
  ASSERT_TRUE(terminal.Do("key F8"));
  filled("600000");
  Quit(terminal);
}

// Beside the server, the intraday page's right-hand panels follow Page Down to the next instrument.
TEST_F(TerminalTest, TheRightHandPanelsFollowPageDownOnTheIntradayPage) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  const std::vector<std::string> start = Words(terminal.Ask("await pvlink", "pvlink "));
  ASSERT_EQ(start.size(), 10u);
  EXPECT_EQ(start[1], "1101:600000");
  EXPECT_EQ(start[7], "CViewRight");
  ASSERT_TRUE(terminal.Do("key PageDown"));
  const std::vector<std::string> after = Words(terminal.Ask("await pvlink", "pvlink "));
  ASSERT_EQ(after.size(), 10u);
  EXPECT_NE(after[1], start[1]);
  EXPECT_EQ(after[9], after[1]);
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
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  const std::string line = terminal.Ask("klinemarks");
  int bars = 0, marked = 0, ticks = 0;
  ASSERT_EQ(std::sscanf(line.c_str(), "klinemarks %d %d %d", &bars, &marked, &ticks), 3) << line;
  EXPECT_GT(bars, 100) << line;
  EXPECT_EQ(marked, bars) << line;
  EXPECT_EQ(ticks, 1) << line;
  Quit(terminal);
}

// A formula dragged from the formula lists onto the K-line page takes the place of the area's
// formula; the page saved to a page file reopens as another page with the same instrument and
// areas, and a damaged chart record is refused with its reason.
TEST_F(TerminalTest, SavesAndReopensAChangedKLinePage) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  EXPECT_NE(terminal.Ask("kline").find(" KLINE,VOL,MACD "), std::string::npos);
  ASSERT_NO_FATAL_FAILURE(DragFormulaOntoArea(terminal, "KDJ", 1));
  EXPECT_NE(terminal.Ask("kline").find(" KLINE,KDJ,MACD "), std::string::npos);
  const std::string saved = folder + "SelfDir/KLINE.qte";
  ASSERT_NO_FATAL_FAILURE(SavePageAs(terminal, saved));
  // The page moves on to another instrument; the page file brings the saved one back.
  ASSERT_NE(OpenInstrument(terminal, "600001"), "");
  ASSERT_NO_FATAL_FAILURE(OpenPageFile(terminal, saved));
  EXPECT_EQ(terminal.Ask("pages"), "pages 2");
  EXPECT_NE(terminal.Ask("kline").find("kline 600000 "), std::string::npos);
  EXPECT_NE(terminal.Ask("kline").find(" KLINE,KDJ,MACD "), std::string::npos);
  // The chart record cut short: refused with its reason, the pages as they were.
  const std::string page = testsupport::ReadFile(saved);
  const std::size_t placement = 44;
  ASSERT_GT(page.size(), placement + 8);
  testsupport::WriteFile("SelfDir/short.qte", page.substr(0, page.size() - placement - 8));
  ASSERT_TRUE(terminal.Do("file " + folder + "SelfDir/short.qte"));
  ASSERT_TRUE(terminal.Do("menu 系统>打开页面文件"));
  const std::optional<std::string> refused = terminal.WaitForLine("box ");
  ASSERT_TRUE(refused.has_value());
  EXPECT_NE(refused->find("图表记录"), std::string::npos) << *refused;
  EXPECT_EQ(terminal.Ask("pages"), "pages 2");
  Quit(terminal);
}

// A chart page alone in its frame, saved to a page file, comes back after a restart as a plain page
// with its chart: the K-line page with its changed areas, the intraday page with its instrument.
// A page file cut short is refused and the open pages stay as they were.
TEST_F(TerminalTest, APlainChartPageReopensFromItsPageFileAfterARestart) {
  const std::string kline = folder + "SelfDir/PLAIN-KLINE.qte";
  const std::string intraday = folder + "SelfDir/PLAIN-TREND.qte";
  {
    e2e::TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
    ASSERT_NO_FATAL_FAILURE(DragFormulaOntoArea(terminal, "KDJ", 1));
    EXPECT_EQ(terminal.Ask("pageshows"), "pageshows plain kline 600000");
    ASSERT_NO_FATAL_FAILURE(SavePageAs(terminal, kline));
    ASSERT_NE(OpenInstrument(terminal, "600001"), "");
    ASSERT_TRUE(terminal.Do("key F5"));
    EXPECT_EQ(terminal.Ask("pageshows"), "pageshows plain trend 600001");
    ASSERT_NO_FATAL_FAILURE(SavePageAs(terminal, intraday));
    Quit(terminal);
  }
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  for (const auto& [file, shows] : {std::pair{kline, "pageshows plain kline 600000"}, std::pair{intraday, "pageshows plain trend 600001"}}) {
    ASSERT_NO_FATAL_FAILURE(OpenPageFile(terminal, file));
    EXPECT_EQ(terminal.Ask("pageshows"), shows);
    if (file == kline) EXPECT_NE(terminal.Ask("kline").find(" KLINE,KDJ,MACD "), std::string::npos);
  }
  const std::string opened = terminal.Ask("pages");
  const std::string page = testsupport::ReadFile(kline);
  testsupport::WriteFile("SelfDir/plain-short.qte", page.substr(0, page.size() / 2));
  ASSERT_TRUE(terminal.Do("file " + folder + "SelfDir/plain-short.qte"));
  ASSERT_TRUE(terminal.Do("menu 系统>打开页面文件"));
  EXPECT_TRUE(terminal.WaitForLine("box ").has_value());
  EXPECT_EQ(terminal.Ask("pages"), opened);
  EXPECT_EQ(terminal.Ask("pageshows"), "pageshows plain trend 600001");
  Quit(terminal);
}

// A chart page that split off its right-hand side pane shows its chart in the chart pane: the page
// file keeps that chart's areas, and the page opened from it hands them to its new chart pane.
TEST_F(TerminalTest, AChartPageWithItsSidePaneReopensWithItsAreas) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  EXPECT_NE(terminal.Ask("pvlink").find(" linked CViewRight "), std::string::npos);
  ASSERT_NO_FATAL_FAILURE(DragFormulaOntoArea(terminal, "KDJ", 1));
  const std::string saved = folder + "SelfDir/SIDE-PANE.qte";
  ASSERT_NO_FATAL_FAILURE(SavePageAs(terminal, saved));
  ASSERT_NO_FATAL_FAILURE(OpenPageFile(terminal, saved));
  EXPECT_EQ(terminal.Ask("pageshows"), "pageshows plain kline 600000");
  EXPECT_NE(terminal.Ask("kline").find(" KLINE,KDJ,MACD "), std::string::npos);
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
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
    EXPECT_EQ(terminal.Ask("klineshares"), run.shown);
    const std::string panes = terminal.Ask("klinepanes");
    EXPECT_NE(panes.find(run.area), std::string::npos) << panes;
    EXPECT_EQ(panes.find(run.notShown), std::string::npos) << panes;
    if (run.save) {
      ASSERT_NO_FATAL_FAILURE(DragFormulaOntoArea(terminal, "KDJ", 1));
      ASSERT_NO_FATAL_FAILURE(SavePageAs(terminal, folder + "SelfDir/DEFAULTS.qte"));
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
// bar, Up zooms in (fewer bars in the window), Esc puts the cursor away.
TEST_F(TerminalTest, TheKLinePageTakesItsCursorAndZoomKeys) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  struct State {
    int level = 0, saved = 0, cursor = 0, first = 0, end = 0, bars = 0;
  };
  const auto read = [&terminal]() {
    const std::string line = terminal.Ask("klinenav");
    State state;
    EXPECT_EQ(std::sscanf(line.c_str(), "klinenav %d %d %d %d %d %d", &state.level, &state.saved, &state.cursor,
                          &state.first, &state.end, &state.bars),
              6)
        << line;
    return state;
  };
  const State shown = read();
  ASSERT_GT(shown.bars, 100);
  EXPECT_EQ(shown.cursor, -1);
  ASSERT_TRUE(terminal.Do("key Left"));
  const State cursor = read();
  EXPECT_EQ(cursor.cursor, cursor.end - 1);
  ASSERT_TRUE(terminal.Do("key Up"));
  const State zoomed = read();
  EXPECT_GT(zoomed.level, shown.level);
  EXPECT_LT(zoomed.end - zoomed.first, cursor.end - cursor.first);
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(read().cursor, -1);
  Quit(terminal);
}

// Enter and "/" on the K-line page in the running terminal: a formula typed into the keyboard entry
// takes the lowest area, "/" steps the volume pane to the indicator before VOL in the published
// list (BBI), and the mouse over a candle shows the K-line tip; Enter on a past day bar shows that
// day's intraday trend.
TEST_F(TerminalTest, TheKLinePageTakesEnterAndSlash) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  const std::string before = terminal.Ask("klinepanes");
  ASSERT_NE(before.find(";VOL;MACD;"), std::string::npos) << before;
  ASSERT_TRUE(terminal.Do("key Slash"));
  const std::string stepped = terminal.Ask("klinepanes");
  EXPECT_NE(stepped.find(";BBI;"), std::string::npos) << stepped;
  EXPECT_EQ(stepped.find(";VOL;"), std::string::npos) << stepped;
  // A formula's name typed into the keyboard entry and Enter: the page shows it.
  ASSERT_TRUE(terminal.Do("type BOLL"));
  ASSERT_TRUE(terminal.Do("key Return"));
  const std::string entered = terminal.Ask("klinepanes");
  EXPECT_NE(entered.find(";BOLL;"), std::string::npos) << entered;
  const std::optional<Point> bar = Where(terminal, "bar 1");
  ASSERT_TRUE(bar.has_value());
  ASSERT_TRUE(terminal.Do("move " + Point{bar->x - 1, bar->y}.Text()));
  ASSERT_TRUE(terminal.Do("move " + bar->Text()));
  EXPECT_NE(terminal.Ask("await klinetip =Ｋ线图", "klinetip ").find("Ｋ线图"), std::string::npos);
  for (const char* key : {"key Left", "key Left", "key Return"}) ASSERT_TRUE(terminal.Do(key));
  const std::string shown = terminal.Ask("shownday");
  int day = 0;
  ASSERT_EQ(std::sscanf(shown.c_str(), "shownday %d", &day), 1) << shown;
  EXPECT_GT(day, 19900101) << shown;
  Quit(terminal);
}

// The K-line figure in the running terminal: the indicator areas carry their buttons (添加,
// 最大化/最小化, 删除指标图; the price area has the page's own, 快速预警), whose clicks show an area alone and
// bring the others back, delete a pane and add one.
TEST_F(TerminalTest, TheChartPanesTakeTheirButtonClicks) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  EXPECT_EQ(terminal.Ask("panebuttons"), "panebuttons 1,3,3 KLINE,VOL,MACD");
  for (const auto& [button, after] : {std::pair{"13", "panebuttons 1,2 KLINE,MACD"}, std::pair{"13", "panebuttons 1,3,3 KLINE,VOL,MACD"},
                                      std::pair{"12", "panebuttons 1,3 KLINE,VOL"}, std::pair{"11", "panebuttons 1,3,3 KLINE,VOL,VOL"}}) {
    ASSERT_TRUE(ClickAt(terminal, "left", std::string("panebutton ") + button)) << button;
    EXPECT_EQ(terminal.Ask("panebuttons"), after) << button;
  }
  Quit(terminal);
}

// The index pages of 报价 → 大盘分析 (the multi-index page among them) are offered only for the
// indices the code tables hold: the small sample set holds none of the built-in indices, so the
// items are greyed (the pictures show the pages from a full market).
TEST_F(TerminalTest, OffersTheIndexPagesOfTheIndicesItHolds) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  const std::string items = terminal.Ask("menuitems 报价>大盘分析");
  EXPECT_NE(items.find("~上证分类指数走势"), std::string::npos) << items;
  EXPECT_EQ(terminal.Ask("menu 报价>大盘分析>上证分类指数走势", "menu "), "menu 报价>大盘分析>上证分类指数走势 disabled");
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
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  EXPECT_EQ(terminal.WaitForLine("source "), "source 行情来源：本地数据");
  // The instruments of the file with the bad tag are there all the same: its first one opens.
  constexpr std::size_t kFirstRecord = 4 + 6272 + 4 + 4;
  const std::string firstCode = tagged.substr(kFirstRecord + 2, 6);
  const std::vector<std::string> page = Words(OpenInstrument(terminal, firstCode));
  ASSERT_GE(page.size(), 5u);
  EXPECT_EQ(page[4], firstCode);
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
// board) and, for a page kind that is not there yet, says why in the run log; that page saves to a page file, and a damaged page file is refused with the reason.
TEST_F(TerminalTest, OpensItsStartPagesAndSavesItsPage) {
  const std::string cfg = platform::GbkToUtf8(testsupport::ReadFile(folder + "Setting/FilterMenu.cfg"));
  EXPECT_NE(cfg.find("[启动首页]"), std::string::npos) << cfg;
  testsupport::WriteFile("Setting/FilterMenu.cfg", platform::Utf8ToGbk("[启动首页]\n定制页面=多图组合\n报价类别=1100\n"));
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  EXPECT_EQ(terminal.Ask("pages"), "pages 1");
  const std::string saved = folder + "SelfDir/FIRST.qte";
  ASSERT_NO_FATAL_FAILURE(SavePageAs(terminal, saved));
  const std::string page = testsupport::ReadFile(saved);
  ASSERT_GE(page.size(), 4u);
  EXPECT_EQ(page.substr(0, 4), std::string("\x01\x00\x07\x00", 4));
  testsupport::WriteFile("SelfDir/cut.qte", page.substr(0, 3));
  ASSERT_TRUE(terminal.Do("file " + folder + "SelfDir/cut.qte"));
  ASSERT_TRUE(terminal.Do("menu 系统>打开页面文件"));
  const std::optional<std::string> refused = terminal.WaitForLine("box ");
  ASSERT_TRUE(refused.has_value());
  EXPECT_NE(refused->find("页面文件不完整"), std::string::npos) << *refused;
  EXPECT_EQ(terminal.Ask("pages"), "pages 1");
  // The whole page file opens again as a second page.
  ASSERT_NO_FATAL_FAILURE(OpenPageFile(terminal, saved));
  EXPECT_EQ(terminal.Ask("pages"), "pages 2");
  Quit(terminal);
  const std::string log = RunLog();
  // The named page, the multi-chart page, opens.
  EXPECT_EQ(log.find("「多图组合」页面暂不可用"), std::string::npos) << log;
}

// Menu items reach their work through the active page: 系统股票池 lists the pool in the page's
// quote list (empty without a server), the enabling pass decides the items from the display
// switches and the connections, and the menus built from the code tables list the sample markets
// (期货 lists the futures market the sample does not hold: it is not offered).
TEST_F(TerminalTest, RoutesMenuCommandsThroughThePage) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 功能>系统股票池"));
  EXPECT_NE(terminal.Ask("quotelist").find("|系统股票池*"), std::string::npos) << terminal.Ask("quotelist");
  EXPECT_NE(terminal.Ask("menuitems 分析").find("|全屏显示|"), std::string::npos);
  EXPECT_NE(terminal.Ask("menuitems 系统").find("|~断开连接"), std::string::npos);
  EXPECT_EQ(terminal.Ask("menuitems 报价>沪深综合排名"), "menuitems 报价>沪深综合排名 上海Ａ股|上海Ｂ股|上海债券|上海基金|-|深圳Ａ股|深圳Ｂ股|深圳债券|深圳基金");
  EXPECT_EQ(terminal.Ask("menuitems 报价>期货"), "menuitems 报价>期货 -");
  EXPECT_EQ(terminal.Ask("menuitems 报价").find("|期货"), std::string::npos);
  // 工具 → 公式管理 opens the formula library's management window.
  EXPECT_EQ(terminal.Ask("window 公式管理"), "window 公式管理 0");
  ASSERT_TRUE(terminal.Do("menu 工具>公式管理"));
  EXPECT_EQ(terminal.Ask("await window 公式管理", "window 公式管理"), "window 公式管理 1");
  Quit(terminal);
}

// A split page divides into analysis units from the unit menu of a right click, and the units come
// back with the page file.
TEST_F(TerminalTest, SplitsAPageIntoUnitsThatComeBackWithItsFile) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
  EXPECT_EQ(terminal.Ask("units"), "units 1");
  for (const auto& [item, units] : {std::pair{"单元操作>右插入", "units 2"}, std::pair{"单元操作>下插入", "units 3"}}) {
    ASSERT_TRUE(terminal.Do(std::string("pick ") + item));
    ASSERT_TRUE(ClickAt(terminal, "right", "unit 0"));
    EXPECT_EQ(terminal.WaitForLine("chose "), std::string("chose ") + item);
    EXPECT_EQ(terminal.Ask("units"), units) << item;
  }
  const std::string saved = folder + "SelfDir/UNITS.qte";
  ASSERT_NO_FATAL_FAILURE(SavePageAs(terminal, saved));
  ASSERT_TRUE(terminal.Do("pick 单元操作>删除单元"));
  ASSERT_TRUE(ClickAt(terminal, "right", "unit 0"));
  EXPECT_EQ(terminal.WaitForLine("chose "), "chose 单元操作>删除单元");
  EXPECT_EQ(terminal.Ask("units"), "units 2");
  ASSERT_NO_FATAL_FAILURE(OpenPageFile(terminal, saved));
  EXPECT_EQ(terminal.Ask("units"), "units 3");
  Quit(terminal);
}

// The start page is a page view: 系统 → 页面分割 splits it into two rows of analysis units, which
// the unit menu splits further and deletes again; 单元放大 gives one unit the whole page.
TEST_F(TerminalTest, SplitsAPageIntoUnitsFromTheMenu) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  // The first page is the quote list, which does not split: 系统 → 拆分页面 makes a split page of one
  // unit, and the unit menu inserts and deletes units.
  EXPECT_EQ(terminal.Ask("menuitems 系统>页面分割"), "menuitems 系统>页面分割 ~单元放大|~左右分割|~上下分割");
  ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
  EXPECT_EQ(terminal.Ask("units"), "units 1");
  ASSERT_TRUE(terminal.Do("pick 单元操作>右插入"));
  ASSERT_TRUE(ClickAt(terminal, "right", "unit 0"));
  EXPECT_EQ(terminal.WaitForLine("chose "), "chose 单元操作>右插入");
  EXPECT_EQ(terminal.Ask("units"), "units 2");
  ASSERT_TRUE(terminal.Do("pick 单元操作>右插入"));
  ASSERT_TRUE(ClickAt(terminal, "right", "unit 0"));
  EXPECT_EQ(terminal.WaitForLine("chose "), "chose 单元操作>右插入");
  EXPECT_EQ(terminal.Ask("units"), "units 3");
  ASSERT_TRUE(terminal.Do("pick 单元操作>删除单元"));
  ASSERT_TRUE(ClickAt(terminal, "right", "unit 0"));
  EXPECT_EQ(terminal.Ask("units"), "units 2");
  EXPECT_EQ(terminal.Ask("unitroom"), "unitroom 2/2");
  ASSERT_TRUE(terminal.Do("menu 系统>页面分割>单元放大"));
  EXPECT_EQ(terminal.Ask("unitroom"), "unitroom 1/2");
  // 多股票组合 lays out the multi-chart page's grid.
  ASSERT_TRUE(terminal.Do("key ctrl+M"));
  const std::string grid = terminal.Ask("await rankings =多股票组合", "rankings ");
  EXPECT_EQ(grid.rfind("rankings 512 多股票组合 panes=", 0), 0u) << grid;
  Quit(terminal);
}

// 系统 → 页面分割 acts on an empty page: 拆分页面 opens a page of one empty unit, where 左右分割 and
// 上下分割 are offered and split the empty unit into two (the quote list, which is no empty page,
// offers neither: SplitsAPageIntoUnitsFromTheMenu).
TEST_F(TerminalTest, SplitsTheEmptyUnitOfANewSplitPageFromThePageSplitMenu) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
  ASSERT_EQ(terminal.Ask("units"), "units 1");
  EXPECT_EQ(terminal.Ask("menuitems 系统>页面分割"), "menuitems 系统>页面分割 ~单元放大|左右分割|上下分割");
  ASSERT_TRUE(terminal.Do("menu 系统>页面分割>左右分割"));
  EXPECT_EQ(terminal.Ask("units"), "units 2");
  EXPECT_EQ(terminal.Ask("unitroom"), "unitroom 2/2");
  ASSERT_TRUE(terminal.Do("menu 系统>页面分割>上下分割"));
  EXPECT_EQ(terminal.Ask("units"), "units 3");
  EXPECT_EQ(terminal.Ask("menuitems 系统>页面分割"), "menuitems 系统>页面分割 单元放大|左右分割|上下分割");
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
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    EXPECT_EQ(terminal.Ask("pagetabs"), "pagetabs 我的页面:0|技术分析:1");
    if (run == 0) {
      // 600000 typed, Enter and F5: its K-line page; KDJ dragged from the formula list onto the
      // second area.
      ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
      ASSERT_NO_FATAL_FAILURE(DragFormulaOntoArea(terminal, "KDJ", 1));
      EXPECT_NE(terminal.Ask("kline").find(" KLINE,KDJ,MACD "), std::string::npos);
    } else {
      // The K-line page left at the first exit, with the area the user changed.
      EXPECT_EQ(terminal.Ask("pageshows"), "pageshows plain kline 600000");
      const std::string kline = terminal.Ask("kline");
      EXPECT_EQ(kline.rfind("kline 600000 ", 0), 0u) << kline;
      EXPECT_NE(kline.find(" KLINE,KDJ,MACD "), std::string::npos) << kline;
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
  std::string shareName, indexName;
  {
    e2e::FolderData data;
    const foundation::StockCode share(0x1201, "000001");
    const foundation::StockCode index(0x1100, "000001");
    const foundation::CStockRecord* record = marketdata::FindStock(&share, false);
    const foundation::CStockRecord* indexRecord = marketdata::FindStock(&index, false);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(indexRecord, nullptr);
    shareName = record->Name();
    indexName = indexRecord->Name();
  }
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  // The counts of bars with a value and of bars whose value is not 0, per line of the indicator.
  const auto lines = [&terminal](const std::string& name) {
    std::map<std::string, std::pair<int, int>> counts;
    std::istringstream words(terminal.Ask("klinelines " + name, "klinelines "));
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
  // The keyboard entry lists the Shenzhen share before the Shanghai index.
  ASSERT_TRUE(terminal.Do("type 000001"));
  const std::vector<std::string> listed = SplitRows(terminal.Ask("entrylist").substr(std::string("entrylist ").size()));
  ASSERT_GE(listed.size(), 2u);
  EXPECT_EQ(listed[0].rfind("000001  " + shareName, 0), 0u) << listed[0];
  EXPECT_EQ(listed[1].rfind("000001  ", 0), 0u) << listed[1];
  ASSERT_TRUE(terminal.Do("key Escape"));
  // The index chosen in the entry box, F5 its K-line page, EXRCHK dragged onto its second area.
  const std::vector<std::string> indexPage = Words(ChooseInstrument(terminal, "000001", indexName));
  ASSERT_GE(indexPage.size(), 5u);
  EXPECT_EQ(indexPage[4], "000001");
  ASSERT_TRUE(terminal.Do("key F5"));
  EXPECT_EQ(PageKind(terminal.Ask("page")).rfind("36 6 000001", 0), 0u);
  ASSERT_NO_FATAL_FAILURE(DragFormulaOntoArea(terminal, "EXRCHK", 1));
  EXPECT_NE(terminal.Ask("kline").find(" KLINE,EXRCHK,MACD "), std::string::npos);
  auto index = lines("EXRCHK");
  EXPECT_GT(index["D"].first, 100) << "the index has its bars";
  EXPECT_EQ(index["D"].second, 0) << "the index took another instrument's events";
  // The share chosen on the K-line page: its K-line page with the same areas.
  EXPECT_EQ(PageKind(ChooseInstrument(terminal, "000001", shareName)).rfind("105 6 000001", 0), 0u);
  const std::string shareAreas = terminal.Ask("kline");
  if (shareAreas.find(" KLINE,EXRCHK,") == std::string::npos) ASSERT_NO_FATAL_FAILURE(DragFormulaOntoArea(terminal, "EXRCHK", 1));
  auto share = lines("EXRCHK");
  EXPECT_GT(share["D"].first, 100);
  EXPECT_GT(share["D"].second, 0) << "the share's bars before its events are adjusted";
  ASSERT_NO_FATAL_FAILURE(DragFormulaOntoArea(terminal, "CHIPS", 2));
  EXPECT_NE(terminal.Ask("kline").find(" KLINE,EXRCHK,CHIPS "), std::string::npos);
  auto chips = lines("CHIPS");
  EXPECT_GT(chips["COST50"].first, 100);
  EXPECT_GT(chips["WIN"].first, 100);
  Quit(terminal);
}

// The report column table: built at the start from the built-in columns, written whole to the
// user's "ColProperty.cfg" when the terminal closes, and read from it at the next start, where a
// line the user changed shows and every other line comes back as it was.
TEST_F(TerminalTest, KeepsItsReportColumnsInTheUsersColumnFile) {
  const std::string path = folder + "Setting/ColProperty.cfg";
  // Whether the first page's list has filled its rows (and so fitted its columns to its names).
  const auto listFilled = [](e2e::TerminalProcess& terminal) {
    std::istringstream words(terminal.Ask("quotelist"));
    std::string head, market;
    int rows = 0, filled = -1;
    words >> head >> market >> rows >> filled;
    return rows > 0 && filled == rows;
  };
  {
    e2e::TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    const std::string columns = terminal.Ask("columns");
    EXPECT_EQ(columns.rfind("columns 547 ", 0), 0u) << columns;
    // The name column as delivered (the list on the first page may give it its colour and format).
    const std::string name = terminal.Ask("columns 10047", "columns 10047");
    EXPECT_EQ(name.rfind("columns 10047 名称;117;39;", 0), 0u) << name;
    // The delivered width, unless the list fitted the column before the question was answered.
    EXPECT_TRUE(name.ends_with(";8") || listFilled(terminal)) << name;
    Quit(terminal);
  }
  std::size_t lines = 0;
  for (const std::string& section : platform::ReadProfileSectionNames(path)) {
    lines += platform::ReadProfileKeyNames(path, section).size();
  }
  EXPECT_EQ(lines, 547u);
  ASSERT_TRUE(platform::WriteProfileString(path, "股票行情字段", "10047", "我的名称;117;39;-1;-1;-1;10"));
  const std::string changed = testsupport::ReadFile(path);
  std::string shown;
  {
    e2e::TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    const std::string name = terminal.Ask("columns 10047", "columns 10047");
    EXPECT_EQ(name.rfind("columns 10047 我的名称;117;39;", 0), 0u) << name;
    EXPECT_TRUE(name.ends_with(";10") || listFilled(terminal)) << name;
    EXPECT_EQ(terminal.Ask("columns 11762", "columns 11762"), "columns 11762 60日DDZ;117;38;-1;-1;-1;8");
    // The quote list on the first page fits its columns to the names it shows once its rows are
    // filled; the file then keeps what the table holds when the terminal closes.
    for (e2e::Deadline patience; !listFilled(terminal) && patience.Pending();) {
    }
    shown = terminal.Ask("columns 10047", "columns 10047");
    Quit(terminal);
  }
  // The user's name stays; the width is the one the table held at the close.
  const std::string kept = platform::ReadProfileString(path, "股票行情字段", "10047", "");
  EXPECT_EQ(kept.rfind("我的名称;117;39;", 0), 0u) << kept;
  EXPECT_EQ("columns 10047 " + kept, shown);
  EXPECT_EQ(platform::ReadProfileString(path, "DDE决策系统", "11762", ""), "60日DDZ;117;38;-1;-1;-1;8");
  (void)changed;
}

// Ctrl+P opens the print dialog of the page, 系统 → 打印预览 its preview; Esc closes either.
TEST_F(TerminalTest, PrintsAndPreviewsThePageFromTheMenuAndKeys) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  for (const auto& [action, window] : {std::pair{"key ctrl+P", "打印"}, std::pair{"menu 系统>打印预览", "打印预览"}}) {
    ASSERT_TRUE(terminal.Do(action));
    EXPECT_EQ(terminal.Ask(std::string("await window ") + window, std::string("window ") + window),
              std::string("window ") + window + " 1");
    ASSERT_TRUE(terminal.Do("key Escape"));
    EXPECT_EQ(terminal.Ask(std::string("window ") + window), std::string("window ") + window + " 0");
  }
  Quit(terminal);
}

// The titles of the windows shown now ("windows" report).
std::set<std::string> ShownWindows(e2e::TerminalProcess& terminal) {
  std::set<std::string> titles;
  const std::string line = terminal.Ask("windows", "windows ");
  for (std::size_t from = std::string("windows ").size(); from < line.size();) {
    const std::size_t bar = std::min(line.find('|', from), line.size());
    if (bar > from && line.substr(from, bar - from) != "-") titles.insert(line.substr(from, bar - from));
    from = bar + 1;
  }
  return titles;
}

// 系统 → 打印预览 of a K-line page showed a blank sheet with its header and footer only: the sheet
// shows the page, whose colour covers most of it as it covers most of the page on the screen, and
// the picture on the sheet follows the page's own (its grey levels on a small grid correlate).
TEST_F(TerminalTest, ThePrintPreviewOfAKLinePageShowsTheChart) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  const std::vector<std::string> page = Words(terminal.Ask("pageimage"));
  ASSERT_EQ(page.size(), 4u) << terminal.Ask("pageimage");
  ASSERT_TRUE(terminal.Do("menu 系统>打印预览"));
  ASSERT_EQ(terminal.Ask("await window 打印预览", "window 打印预览"), "window 打印预览 1");
  // The sheet is drawn once the preview has laid out its page.
  std::vector<std::string> preview = Words(terminal.Ask("printpreview"));
  for (e2e::Deadline patience; (preview.size() != 5 || std::stoi(preview[4]) < 300) && patience.Pending();) {
    preview = Words(terminal.Ask("printpreview"));
  }
  ASSERT_EQ(preview.size(), 5u) << terminal.Ask("printpreview");
  EXPECT_EQ(std::vector<std::string>(preview.begin() + 1, preview.begin() + 4),
            std::vector<std::string>(page.begin() + 1, page.end()))
      << terminal.Ask("printpreview") << " / " << terminal.Ask("pageimage");
  EXPECT_GT(std::stoi(preview[4]), 300) << "the sheet is drawn on, not blank";
  // The sheet draws the page itself: the page's panes, bars and lines where the screen has them.
  const std::vector<std::string> match = Words(terminal.Ask("previewmatch"));
  ASSERT_EQ(match.size(), 3u) << terminal.Ask("previewmatch");
  EXPECT_GT(std::stoi(match[1]), 60) << terminal.Ask("previewmatch");
  ASSERT_TRUE(terminal.Do("key Escape"));
  Quit(terminal);
}

// Every item of the main menu, chosen in turn on a fresh program folder with a stock's intraday
// page open, acts (a window, page, bar, mark or chart changes, or a box says what it found); none
// does nothing, and none says "暂不可用" but the items named below with the reason. The few
// items whose work has nothing to act on in this run are named with the reason too.
TEST_F(TerminalTest, EveryMainMenuItemActsOrSaysItIsNotAvailable) {
  // What this platform cannot do (the README names each): nothing now.
  const std::map<std::string, std::string> notAvailable = {};
  const std::map<std::string, std::string> quiet = {
      {"分析>删除系统指示及股票叠加", "the page holds no system indicator and no overlay"},
      {"分析>历史同步回忆", "the intraday page has no past day under a cursor to recall"},
  };
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  const std::string listed = terminal.Ask("menupaths");
  std::vector<std::string> paths;
  for (std::size_t from = std::string("menupaths ").size(); from <= listed.size();) {
    const std::size_t bar = std::min(listed.find('|', from), listed.size());
    paths.push_back(listed.substr(from, bar - from));
    from = bar + 1;
  }
  ASSERT_GT(paths.size(), 200u) << listed;
  int acted = 0;
  std::set<std::string> saidNotAvailable;
  for (const std::string& path : paths) {
    if (path == "系统>退出系统") continue;  // Quit chooses it
    const std::string before = terminal.Ask("state");
    const std::set<std::string> shownBefore = ShownWindows(terminal);
    const std::size_t seen = terminal.Lines().size();
    terminal.Send("menu " + path);
    const std::string chosen = terminal.WaitForLine("menu ").value_or("");
    const std::string after = terminal.Ask("state");
    ASSERT_EQ(chosen.rfind("menu " + path, 0), 0u) << chosen;
    if (chosen.ends_with(" disabled")) continue;
    bool said = false;
    for (std::size_t line = seen; line < terminal.Lines().size(); ++line) {
      const std::string& text = terminal.Lines()[line];
      said = said || text.starts_with("box ") || text.starts_with("picker") || text.starts_with("popup ");
      if (text.starts_with("box ") && text.find("暂不可用") != std::string::npos) {
        EXPECT_TRUE(notAvailable.contains(path)) << path << ": " << text;
        saidNotAvailable.insert(path);
      }
    }
    if (said || after != before) {
      ++acted;
    } else {
      EXPECT_TRUE(quiet.contains(path)) << path << " did nothing: " << after;
    }
    // Every window the item opened shows its texts whole, in Chinese and without "&" markers.
    for (const std::string& title : ShownWindows(terminal)) {
      if (title == "FennoStar" || shownBefore.contains(title)) continue;
      const std::string fit = terminal.Ask("textfit " + title, "textfit ");
      EXPECT_TRUE(fit.ends_with(" ok") || fit.ends_with(" -")) << path << ": " << fit;
    }
    // A window the item opened closes again; the interval statistics keep Esc and close by 关闭;
    // the grade wizard asks before it closes.
    if (terminal.Ask("windows").find("用户等级申请向导") != std::string::npos) ASSERT_TRUE(terminal.Do("box 6"));
    ASSERT_TRUE(terminal.Do("key Escape"));
    if (terminal.Ask("windows").find("区间统计") != std::string::npos) {
      ASSERT_TRUE(ClickAt(terminal, "left", "control 2"));
    }
  }
  EXPECT_GT(acted, 100);
  // The list names only what still says so.
  for (const auto& [path, reason] : notAvailable) EXPECT_TRUE(saidNotAvailable.contains(path)) << path << " acts now";
  Quit(terminal);
}

// A page saved under a name of its own through 系统 → 页面另存为 joins the current work space: after
// each restart it is still a tab of the page tab bar and a key of "WindowTab.ini", with its record
// and hot key in the page store, and its hot key typed on another page opens it. The start page
// takes the quote board's start command.
TEST_F(TerminalTest, AUserPageStaysInItsWorkSpaceAfterRestarts) {
  {
    e2e::TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    EXPECT_EQ(terminal.Ask("lastfunction"), "lastfunction 26203");
    ASSERT_TRUE(terminal.Do("menu 系统>页面另存为"));
    ASSERT_EQ(terminal.Ask("await window 版面另保存为...", "window "), "window 版面另保存为... 1");
    // The name, then the hot key (Tab selects the one the name suggested), then OK.
    for (const char* input : {"type 我的页面", "key Tab", "type wdym", "key Return"}) ASSERT_TRUE(terminal.Do(input)) << input;
    const std::string tabs = terminal.Ask("await pagetabs =我的页面", "pagetabs ");
    EXPECT_NE(tabs.find("我的页面:1"), std::string::npos) << tabs;
    EXPECT_EQ(terminal.Ask("window 版面另保存为..."), "window 版面另保存为... 0");
    Quit(terminal);
  }
  const std::string store = platform::GbkToUtf8(testsupport::ReadFile(folder + "SelfDir/页面设置.cfg"));
  EXPECT_NE(store.find("[我的页面]"), std::string::npos) << store;
  EXPECT_NE(store.find("快键=WDYM"), std::string::npos) << store;
  EXPECT_TRUE(testsupport::FileExists(folder + "SelfDir/我的页面.qte"));
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const std::string spaces = platform::GbkToUtf8(testsupport::ReadFile(folder + "Setting/WindowTab.ini"));
    EXPECT_NE(spaces.find("我的页面=我的页面"), std::string::npos) << spaces;
    e2e::TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    const std::string tabs = terminal.Ask("await pagetabs =我的页面", "pagetabs ");
    EXPECT_NE(tabs.find("我的页面:1"), std::string::npos) << tabs;
    // Its hot key typed on another page: the keyboard entry lists the page first, Enter opens it.
    // Typed again on the other page, it shows the open page instead of a second window of it.
    ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
    ASSERT_EQ(terminal.Ask("await pagetabsel =拆分页面", "pagetabsel "), "pagetabsel 拆分页面");
    const std::string before = terminal.Ask("pages");
    for (int time = 0; time < 2; ++time) {
      SCOPED_TRACE(time);
      ASSERT_TRUE(terminal.Do("type wdym"));
      EXPECT_EQ(terminal.Ask("await entrylist =[页面]", "entrylist ").rfind("entrylist [页面]  我的页面*", 0), 0u);
      ASSERT_TRUE(terminal.Do("key Return"));
      EXPECT_EQ(terminal.Ask("await pagetabsel =我的页面", "pagetabsel "), "pagetabsel 我的页面");
      EXPECT_EQ(terminal.Ask("entrylist"), "entrylist -");
      EXPECT_EQ(terminal.Ask("pages"), "pages " + std::to_string(std::stoi(before.substr(6)) + 1));
      ASSERT_TRUE(ClickAt(terminal, "left", "pagetab 拆分页面"));
      ASSERT_EQ(terminal.Ask("await pagetabsel =拆分页面", "pagetabsel "), "pagetabsel 拆分页面");
    }
    Quit(terminal);
  }
  const std::string spaces = platform::GbkToUtf8(testsupport::ReadFile(folder + "Setting/WindowTab.ini"));
  EXPECT_NE(spaces.find("我的页面=我的页面"), std::string::npos) << spaces;
}

// The settings windows a user reaches on the K-line page: a double click on a drawn segment opens
// its property sheet "属性" with the page 线条风格; 分析 → 多日线图 first asks for the period's
// length; the page menu's 指标图选择 lists the combinations of 我的收藏夹, and a chosen one
// becomes the page's indicator panes.
TEST_F(TerminalTest, LineStudyPropertiesOpenWithADoubleClickOnTheStudy) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  ASSERT_TRUE(terminal.Do("key ctrl+X"));
  ASSERT_TRUE(ClickAt(terminal, "left", "tool 线段"));
  const std::optional<Point> from = Where(terminal, "bar 30");
  const std::optional<Point> to = Where(terminal, "bar 5");
  ASSERT_TRUE(from.has_value() && to.has_value());
  ASSERT_TRUE(terminal.Do("drag " + from->Text() + " " + to->Text()));
  ASSERT_EQ(terminal.Ask("studies"), "studies 1 30084");
  // The segment's ends as they lie once the page's layout has settled: the page may lay its chart
  // out anew after the drag (its side pane shown), and the segment moves with its bars. The ends
  // are found again until two looks a moment apart agree, up to the end-to-end wait.
  std::optional<Point> start = Where(terminal, "bar 30");
  std::optional<Point> end = Where(terminal, "bar 5");
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs);
       std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::optional<Point> startAgain = Where(terminal, "bar 30");
    const std::optional<Point> endAgain = Where(terminal, "bar 5");
    const bool settled = start && end && startAgain && endAgain && start->x == startAgain->x && start->y == startAgain->y &&
                         end->x == endAgain->x && end->y == endAgain->y;
    start = startAgain;
    end = endAgain;
    if (settled) break;
  }
  ASSERT_TRUE(start.has_value() && end.has_value());
  const Point middle{(start->x + end->x) / 2, (start->y + end->y) / 2};
  ASSERT_TRUE(terminal.Do("click double " + middle.Text()));
  EXPECT_EQ(terminal.Ask("await window 属性", "window 属性"), "window 属性 1");
  EXPECT_EQ(terminal.Ask("dialogtabs 属性"), "dialogtabs 属性 线条风格*");
  // Cancel leaves the segment as it was.
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask("window 属性"), "window 属性 0");
  EXPECT_EQ(terminal.Ask("studies"), "studies 1 30084");
  Quit(terminal);
}

TEST_F(TerminalTest, MultiDayChartAsksForItsPeriodFirst) {
  const std::string profile = folder + "Setting/FennoStar.ini";
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  const std::string before = terminal.Ask("page");
  // Escape drops the command: the page keeps its period.
  ASSERT_TRUE(terminal.Do("menu 分析>多日线图"));
  EXPECT_EQ(terminal.Ask("await window 请输入分析周期", "window 请输入分析周期"), "window 请输入分析周期 1");
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask("window 请输入分析周期"), "window 请输入分析周期 0");
  EXPECT_EQ(terminal.Ask("page"), before);
  // A period of 0 days is refused with a message; 7 is taken and kept in the profile.
  ASSERT_TRUE(terminal.Do("menu 分析>多日线图"));
  EXPECT_EQ(terminal.Ask("await window 请输入分析周期", "window 请输入分析周期"), "window 请输入分析周期 1");
  for (const char* input : {"key ctrl+A", "type 0", "key Return"}) ASSERT_TRUE(terminal.Do(input));
  EXPECT_EQ(terminal.WaitForLine("box "), "box 请输入一个大于0的整数。");
  EXPECT_EQ(terminal.Ask("window 请输入分析周期"), "window 请输入分析周期 1");
  for (const char* input : {"key ctrl+A", "type 7", "key Return"}) ASSERT_TRUE(terminal.Do(input));
  EXPECT_EQ(terminal.Ask("await window 请输入分析周期 !1", "window 请输入分析周期"), "window 请输入分析周期 0");
  EXPECT_NE(terminal.Ask("page"), before);
  EXPECT_EQ(platform::ReadProfileString(profile, "多日线天数", "多日线天数", ""), "7");
  Quit(terminal);
}

TEST_F(TerminalTest, PageMenuListsTheFavouriteCombinations) {
  const std::string profile = folder + "Setting/FennoStar.ini";
  ASSERT_TRUE(platform::WriteProfileString(profile, "我的收藏夹", "缺省", "VOL;MACD"));
  ASSERT_TRUE(platform::WriteProfileString(profile, "我的收藏夹", "趋势组合", "KDJ;RSI"));
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  const std::string before = terminal.Ask("klinepanes");
  EXPECT_EQ(before.find("KDJ"), std::string::npos) << before;
  ASSERT_TRUE(terminal.Do("pick 指标图选择>趋势组合"));
  ASSERT_TRUE(terminal.Do("key Menu"));
  const std::string popup = terminal.WaitForLine("popup ").value_or("");
  EXPECT_NE(popup.find("指标图选择>[-|缺省|趋势组合]"), std::string::npos) << popup;
  EXPECT_EQ(terminal.WaitForLine("chose "), "chose 指标图选择>趋势组合");
  // The chosen combination's panes take the place of the page's own under the price pane.
  const std::string after = terminal.Ask("await klinepanes =KDJ", "klinepanes ");
  EXPECT_EQ(after.rfind("klinepanes KLINE", 0), 0u) << after;
  EXPECT_NE(after.find(";KDJ;RSI"), std::string::npos) << after;
  // 缺省 brings its own pair back.
  ASSERT_TRUE(terminal.Do("pick 指标图选择>缺省"));
  ASSERT_TRUE(terminal.Do("key Menu"));
  EXPECT_EQ(terminal.WaitForLine("chose "), "chose 指标图选择>缺省");
  const std::string back = terminal.Ask("await klinepanes !KDJ", "klinepanes ");
  EXPECT_NE(back.find(";VOL;MACD"), std::string::npos) << back;
  Quit(terminal);
}

}  // namespace

// ---- The quote panels' values against the store ----

// The quote panel beside the intraday page of three stocks and a fund, filled from a server that
// serves the terminal's own sample market: every field as the panel shows it equals the value
// worked out here from the store's own files (the code table's previous close and five-day
// volume, the snapshot row, the finance record), in the market's units (prices in thousandths,
// volumes in shares shown in lots of 100). An index opens on the index page, which has no quote
// panel; the index table's values are checked where the table is built.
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
    const bool fund = (stock.Code().marketType & 0xF) == 4;
    const double u = 1000.0;
    const int decimals = fund ? 3 : 2;
    const std::int32_t p = stock.PreviousClose();
    const std::int32_t open = i32(now, 0), high = i32(now, 4), low = i32(now, 8), last = i32(now, 12);
    const auto price = [&](std::int32_t v) { return v == 0 ? std::string("－") : Fixed(std::abs(v) / u, decimals); };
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
    e2e::FolderData data;
    std::vector<foundation::CStockRecord*> stocks = data.Instruments();
    ASSERT_EQ(stocks.size(), 3u);
    std::vector<foundation::CStockRecord*> funds;
    marketdata::GetStocksOfType(0x1104, funds);
    ASSERT_FALSE(funds.empty()) << "the sample market's funds are of sub-type 4";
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
  // The server serves the very day the terminal's store holds (not the day after it, as beside the
  // road's server): its values are the store's.
  e2e::QuoteServerProcess server;
  const std::string serverFolder = folder + "server/";
  std::string error;
  ASSERT_TRUE(e2e::PrepareProgramFolder(serverFolder, e2e::kTerminalSeed, &error)) << error;
  ASSERT_GT(server.Start(serverFolder, folder), 0);
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  ASSERT_TRUE(terminal.WaitForLine("source 行情来源：服务器").has_value()) << terminal.StandardError();
  for (std::size_t i = 0; i < instruments.size(); ++i) {
    // The instrument's code typed on the page, its row chosen among the matches (an index and a
    // stock may share a code) and Enter: its intraday page with the quote panel.
    const std::string code = instruments[i].GetCodeText();
    const std::vector<std::string> page = Words(ChooseInstrument(terminal, code, instruments[i].GetName()));
    ASSERT_GE(page.size(), 5u) << code;
    ASSERT_EQ(page[4], code);
    // Once its values are in.
    const std::string shownPanel = terminal.Ask("await rpanel =" + code, "rpanel ");
    ASSERT_EQ(shownPanel.rfind("rpanel " + code + " ", 0), 0u) << code << ": " << shownPanel;
    terminal.Send("panelcells");
    const std::optional<std::string> line = terminal.WaitForLine("panelcells ");
    ASSERT_TRUE(line.has_value()) << code;
    std::string table;
    int width = 0, cut = -1;
    const std::map<std::string, std::string> shown = QuotePanelValues::Shown(*line, &table, &width, &cut);
    EXPECT_EQ(cut, 0) << *line;
    EXPECT_EQ(table, "CDrawRStockQuote") << *line;
    for (const auto& [caption, text] : expected[i]) {
      const auto found = shown.find(caption);
      ASSERT_NE(found, shown.end()) << code << " " << caption << " in " << *line;
      EXPECT_EQ(found->second, text) << code << " " << caption << " in " << *line;
    }
  }
  Quit(terminal);
}

namespace {

// 功能 → 选股系统... opens the formula library's selection window over the page frame, with 执行
// focused; Return runs MACD's DIF 上穿 DEA over the A shares of the sample store's last three
// months and the hits arrive in the window's list.
TEST_F(TerminalTest, TheFunctionMenuOpensTheSelectionWindow) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  EXPECT_EQ(terminal.Ask("window 条件选股"), "window 条件选股 0");
  ASSERT_TRUE(terminal.Do("menu 功能>选股系统..."));
  ASSERT_EQ(terminal.Ask("await window 条件选股", "window 条件选股"), "window 条件选股 1");
  EXPECT_EQ(terminal.Ask("focus"), "focus QPushButton 条件选股");
  EXPECT_EQ(terminal.Ask("listrows 条件选股"), "listrows 条件选股 0");
  ASSERT_TRUE(terminal.Do("key Return"));
  // "listrows 条件选股 N CODE:NAME:信号数:首个信号日:当日收盘:当日涨幅%|…"
  const std::vector<std::string> hits = Words(terminal.Ask("await listrows 条件选股", "listrows 条件选股"));
  ASSERT_GE(hits.size(), 4u);
  EXPECT_GT(std::stoi(hits[2]), 0) << hits[2];
  const QStringList first = QString::fromStdString(hits[3]).section(u'|', 0, 0).split(u':');
  ASSERT_EQ(first.size(), 6) << hits[3];
  EXPECT_EQ(first[0].size(), 6) << hits[3];
  EXPECT_FALSE(first[1].isEmpty()) << hits[3];
  EXPECT_GT(first[2].toInt(), 0) << hits[3];
  EXPECT_TRUE(QDate::fromString(first[3], QStringLiteral("yyyy-MM-dd")).isValid()) << hits[3];
  EXPECT_GT(first[4].toDouble(), 0.0) << hits[3];
  Quit(terminal);
}

}  // namespace
