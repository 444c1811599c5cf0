// The terminal started as the README starts it, through tools/quoteserver/run-with-server.sh (what
// tools/run.sh runs after its build): beside the test quote server, which serves the terminal's
// own market a day on; as root with the browser engine's sandbox off; on another port where the
// one asked for is taken. And a terminal whose browser engine cannot start runs on without its
// HTML pages.

#include <gtest/gtest.h>

#include <chrono>

#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "foundation/StockCode.h"
#include "marketdata/CByteBlock.h"
#include "marketdata/CMarketStore.h"
#include "marketdata/DayRecord.h"
#include "marketdata/LocalDataPaths.h"
#include "marketdata/MarketStores.h"
#include "platform/ProgramFolder.h"
#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

using e2e::ClickAt;
using e2e::TerminalTest;
using e2e::Words;

const std::string kSource = TERMINAL_SOURCE_DIR;

// A loopback port that another program holds while this lives.
class TakenPort {
 public:
  TakenPort() : m_socket(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(m_socket, 1) == 0 && ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      m_port = ntohs(address.sin_port);
    }
  }
  ~TakenPort() {
    if (m_socket >= 0) ::close(m_socket);
  }
  int Port() const { return m_port; }

 private:
  int m_socket;
  int m_port = 0;
};

// The text without the blanks that the probe writes as "_".
std::string Trimmed(std::string text) {
  std::erase(text, '_');
  return text;
}

// The field of a "|"-separated list at the caption's place in the other list.
std::string FieldOf(const std::string& titles, const std::string& row, const std::string& caption) {
  const QStringList names = QString::fromStdString(titles).split(u'|');
  const QStringList cells = QString::fromStdString(row).split(u',');
  const qsizetype at = names.indexOf(QString::fromStdString(caption));
  return at >= 0 && at < cells.size() ? cells[at].toStdString() : std::string();
}

// run-with-server.sh on the terminal's folder with the quote port taken by another program: the
// script says so and starts the server on a free port; as root it turns the engine's sandbox off
// (and says so), for anyone else it leaves the engine's flags alone. The terminal reaches its first
// page beside the server, whose market continues the store: on the quote list's Ａ股 600000's 昨收
// is the store's last close, and its intraday page shows the trading day after the store's last.
TEST_F(TerminalTest, TheRoadStartsTheTerminalBesideTheServerOfItsOwnMarket) {
  // The tools the script runs from the program folder, as in the release build's.
  for (const char* tool : {"quoteserver", "prepare-program-folder", "SamplePlugin.so", "Nesper.so"}) {
    std::error_code ec;
    fs::create_hard_link(fs::path(TERMINAL_BIN_DIR) / tool, fs::path(folder) / tool, ec);
    if (ec) ASSERT_TRUE(fs::copy_file(fs::path(TERMINAL_BIN_DIR) / tool, fs::path(folder) / tool, ec)) << tool;
  }
  std::vector<marketdata::DayRecord> bars;
  {
    e2e::FolderData data;
    const foundation::StockCode code(0x1101, "600000");
    ASSERT_GT(marketdata::ReadBarFile(marketdata::GetDataFilePath(&code, marketdata::kKindDayBars), bars), 2u);
  }
  const marketdata::DayRecord last = bars.back();
  ASSERT_EQ(last.date, 20241231u);

  const TakenPort other;
  ASSERT_GT(other.Port(), 0);
  const std::string taken = std::to_string(other.Port());
  e2e::TerminalProcess terminal(folder);
  terminal.SetEnvironment("QUOTESERVER_PORT", taken);
  terminal.SetEnvironment("NEWS_HTTP_PORT", "0");
  // The engine's flags as a user has them: the script alone turns the sandbox off.
  terminal.SetEnvironment("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-dev-shm-usage");
  terminal.UnsetEnvironment("QTWEBENGINE_DISABLE_SANDBOX");
  terminal.UnsetEnvironment("TERMINAL_ENGINE_FLAGS_SET");
  ASSERT_TRUE(terminal.StartThroughScript(kSource + "/tools/quoteserver/run-with-server.sh", {"--probe"}));
  if (::geteuid() == 0) {
    const std::string root = terminal.WaitForLine("running as root").value_or("");
    EXPECT_NE(root.find("--no-sandbox"), std::string::npos) << root;
  }
  const std::string notice = terminal.WaitForLine("port " + taken + " is taken").value_or("");
  EXPECT_NE(notice.find("QUOTESERVER_PORT="), std::string::npos) << notice;
  const std::string listening = terminal.WaitForLine("the test quote server: listening on 127.0.0.1:").value_or("");
  const std::string port = listening.substr(listening.rfind(':') + 1);
  ASSERT_FALSE(port.empty()) << listening;
  EXPECT_NE(port, taken);
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  const std::string source = terminal.WaitForLine("source 行情来源：服务器").value_or("");
  EXPECT_NE(source.find("127.0.0.1:" + port + ")"), std::string::npos) << source;
  for (const std::string& line : terminal.Lines()) {
    EXPECT_EQ(line.find("超文本页面不可用"), std::string::npos) << line;
    if (::geteuid() != 0) EXPECT_EQ(line.rfind("running as root", 0), std::string::npos) << line;
  }

  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
  std::string list = terminal.Ask("await quotelist =1101", "quotelist ");
  const std::string titles = terminal.Ask("quotetitles").substr(std::string("quotetitles ").size());
  char close[32];
  std::snprintf(close, sizeof close, "%.2f", last.close / 1000.0);
  // The first row (600000) once the server's code tables and rows are in: until then the list
  // shows the store's own day, whose previous close is the close before the last.
  const auto firstRow = [&list] {
    const std::vector<std::string> words = Words(list);
    return words.size() >= 6 ? words[5] : std::string();
  };
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs); std::chrono::steady_clock::now() < until && Trimmed(FieldOf(titles, firstRow(), "昨收")) != close;) {
    list = terminal.Ask("quotelist");
  }
  ASSERT_EQ(Trimmed(FieldOf(titles, firstRow(), "代码")), "600000") << titles << "\n" << list;
  EXPECT_EQ(Trimmed(FieldOf(titles, firstRow(), "昨收")), close) << titles << "\n" << list;
  EXPECT_NE(Trimmed(FieldOf(titles, firstRow(), "现价")).find_first_of("0123456789"), std::string::npos) << list;

  // The server's code table, which names its trading day, follows its rows.
  const std::string day = terminal.Ask("await marketdate 600000 =20250102", "marketdate ");
  ASSERT_NE(day.find(" 20250102 "), std::string::npos) << day;
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  ASSERT_NE(terminal.Ask("await trend", "trend "), "");
  ASSERT_TRUE(terminal.Do("key Left"));
  const std::string cursor = terminal.Ask("datawindow");
  EXPECT_EQ(cursor.rfind("datawindow 2 日期=0102|", 0), 0u) << cursor;
  Quit(terminal);
}

// The day bars of an instrument in a program folder's store.
std::vector<marketdata::DayRecord> DayBarsOf(const std::string& programFolder, const foundation::StockCode& code) {
  std::vector<marketdata::DayRecord> bars;
  platform::SetProgramFolder(programFolder);
  {
    e2e::FolderData data;
    marketdata::ReadBarFile(marketdata::GetDataFilePath(&code, marketdata::kKindDayBars), bars);
  }
  return bars;
}

// The day's trend of an instrument in a program folder's store: each point's price.
std::vector<std::int32_t> TrendPricesOf(const std::string& programFolder, const foundation::StockCode& code) {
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
  return prices;
}

// A shown number without its colour mark (+, - or _), its blanks and its "%"; NaN where it holds none.
double Number(std::string text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-' || text[0] == '_')) text.erase(0, 1);
  std::erase(text, '_');
  std::erase(text, '%');
  if (text.find_first_of("0123456789") == std::string::npos) return std::nan("");
  return std::atof(text.c_str());
}

// The rows of a "quoterows" report, each its cells by the column titles of "quotetitles".
std::vector<std::map<std::string, std::string>> ShownRows(e2e::TerminalProcess& terminal) {
  const QStringList titles = QString::fromStdString(terminal.Ask("quotetitles", "quotetitles ")).section(u' ', 1).split(u'|');
  const QString report = QString::fromStdString(terminal.Ask("quoterows", "quoterows ")).section(u' ', 1);
  std::vector<std::map<std::string, std::string>> rows;
  if (report == QStringLiteral("-")) return rows;
  for (const QString& row : report.split(u';')) {
    const QStringList cells = row.split(u',');
    std::map<std::string, std::string> named;
    for (qsizetype i = 0; i < titles.size() && i < cells.size(); ++i) named[titles[i].toStdString()] = cells[i].toStdString();
    rows.push_back(std::move(named));
  }
  return rows;
}

// The signed 涨跌 of a row: the cell's number, negative where the cell is marked as a fall.
double SignedCell(const std::string& cell) {
  const double value = Number(cell);
  return !cell.empty() && cell[0] == '-' ? -std::fabs(value) : value;
}

// The newcomer's road, by keys, clicks and menus only, beside the test quote server as the README's
// run command starts it (the terminal's own market a trading day on, pushing its moving prices),
// each step checked against the store and the market the server serves (the same seed made a day
// on, prepared here as the script prepares it): the first page's index rows priced, their changes
// counted from the store's last closes, as the status bar counts them; the Ａ股 list sorted by
// 涨跌幅% both ways, every row's figure its price against its previous close; 81's rise ranking in
// order with the same figures; 600000's intraday page with the server's points of the day; its
// K-line with today's bar from today's quote after the store's last bar; Page Down to the next
// instrument's bars and scale; Esc back to the list as it was.
TEST_F(TerminalTest, TheNewcomersRoadByKeysClicksAndMenus) {
  for (const char* tool : {"quoteserver", "prepare-program-folder", "SamplePlugin.so", "Nesper.so"}) {
    std::error_code ec;
    fs::create_hard_link(fs::path(TERMINAL_BIN_DIR) / tool, fs::path(folder) / tool, ec);
    if (ec) ASSERT_TRUE(fs::copy_file(fs::path(TERMINAL_BIN_DIR) / tool, fs::path(folder) / tool, ec)) << tool;
  }
  // The market the script's server serves: the same sample a trading day on.
  const std::string served = folder + "served/";
  std::string error;
  ASSERT_TRUE(e2e::PrepareProgramFolder(served, e2e::kTerminalSeed, &error, e2e::kServerMarketOptions)) << error;
  const foundation::StockCode share(0x1101, "600000");
  const std::vector<marketdata::DayRecord> stored = DayBarsOf(folder, share);
  const std::vector<marketdata::DayRecord> servedBars = DayBarsOf(served, share);
  const std::vector<std::int32_t> servedTrend = TrendPricesOf(served, share);
  platform::SetProgramFolder(folder);
  ASSERT_GT(stored.size(), 2u);
  ASSERT_EQ(servedBars.back().date, 20250102u);
  ASSERT_FALSE(servedTrend.empty());
  // The previous close of each instrument the road meets: its store's last close.
  std::map<std::string, double> closes;
  for (const auto& [market, code] : std::vector<std::pair<std::uint16_t, std::string>>{
           {0x1100, "000001"}, {0x1100, "000002"}, {0x1100, "000003"}}) {
    const std::vector<marketdata::DayRecord> bars = DayBarsOf(folder, foundation::StockCode(market, code));
    ASSERT_FALSE(bars.empty()) << code;
    closes[code] = bars.back().close / 1000.0;
  }
  platform::SetProgramFolder(folder);

  e2e::TerminalProcess terminal(folder);
  terminal.SetEnvironment("QUOTESERVER_PORT", "0");
  terminal.SetEnvironment("NEWS_HTTP_PORT", "0");
  ASSERT_TRUE(terminal.StartThroughScript(kSource + "/tools/quoteserver/run-with-server.sh", {"--probe"}));
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  ASSERT_TRUE(terminal.WaitForLine("source 行情来源：服务器").has_value()) << terminal.StandardError();
  const std::string day = terminal.Ask("await marketdate 600000 =20250102", "marketdate ");
  ASSERT_NE(day.find(" 20250102 "), std::string::npos) << day;

  // The first page: the Shanghai indices, each priced by the server, its 昨收 the store's last close
  // and its 涨跌 the price less it.
  ASSERT_NE(terminal.Ask("await quotelist =1100", "quotelist "), "");
  std::vector<std::map<std::string, std::string>> rows = ShownRows(terminal);
  const auto priced = [&closes](const std::vector<std::map<std::string, std::string>>& shown) {
    if (shown.size() < 3) return false;
    for (const auto& row : shown) {
      const auto code = row.find("代码");
      if (code == row.end() || !closes.count(Trimmed(code->second))) return false;
      if (std::isnan(Number(row.at("现价"))) || std::fabs(Number(row.at("昨收")) - closes.at(Trimmed(code->second))) > 0.001) return false;
    }
    return true;
  };
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs); !priced(rows) && std::chrono::steady_clock::now() < until;) rows = ShownRows(terminal);
  ASSERT_TRUE(priced(rows)) << terminal.Ask("quoterows");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.at("代码"));
    EXPECT_NEAR(SignedCell(row.at("涨跌")), Number(row.at("现价")) - Number(row.at("昨收")), 0.006) << terminal.Ask("quoterows");
  }
  // The status bar's 上证指数 cell: its change counted from the same previous close.
  const auto counted = [&closes](const std::string& report) {
    const QString cells = QString::fromStdString(report).section(u' ', 1);
    for (const QString& cell : cells.split(u'|')) {
      const QStringList words = cell.split(u' ', Qt::SkipEmptyParts);
      if (words.size() != 5 || words[0] != QStringLiteral("上证指数")) continue;
      const double price = words[2].toDouble();
      const double change = words[3].toDouble();
      return price > 0 && std::fabs(price - closes.at("000001") - change) < 0.006;
    }
    return false;
  };
  std::string bar = terminal.Ask("indexbar", "indexbar ");
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs); !counted(bar) && std::chrono::steady_clock::now() < until;) bar = terminal.Ask("indexbar", "indexbar ");
  EXPECT_TRUE(counted(bar)) << bar;

  // Ａ股 sorted by 涨跌幅% both ways: the rows in the arrow's order, each row's figure its price
  // against its previous close.
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
  // Once the server's rows have all come, as a reader sees the list filled.
  std::vector<std::string> filling = Words(terminal.Ask("await quotelist =1101", "quotelist "));
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs); filling.size() == 6 && filling[3] != filling[2] && std::chrono::steady_clock::now() < until;) {
    filling = Words(terminal.Ask("quotelist", "quotelist "));
  }
  ASSERT_EQ(filling.size(), 6u);
  ASSERT_EQ(filling[3], filling[2]) << terminal.Ask("quotelist");
  // The sample's column file shows 涨幅% as "涨跌幅%" on the Shanghai A shares: the title is clicked
  // by what it shows, the cells read by the column's own caption.
  const std::string kChange = "涨幅%";
  for (const char* mark : {"-", "+"}) {
    SCOPED_TRACE(mark);
    ASSERT_TRUE(ClickAt(terminal, "left", "quotetitle 涨跌幅%"));
    const auto inOrder = [mark, &kChange](const std::vector<std::map<std::string, std::string>>& shown) {
      if (shown.size() < 3) return false;
      for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!shown[i].count(kChange) || std::isnan(Number(shown[i].at(kChange)))) return false;
        if (i == 0) continue;
        const double before = SignedCell(shown[i - 1].at(kChange));
        const double now = SignedCell(shown[i].at(kChange));
        if (*mark == '-' ? now > before : now < before) return false;
      }
      return true;
    };
    std::string order = terminal.Ask("quoteorder");
    rows = ShownRows(terminal);
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs); (order.find(std::string(" 涨跌幅%") + mark + " ") == std::string::npos || !inOrder(rows)) && std::chrono::steady_clock::now() < until;) {
      order = terminal.Ask("quoteorder");
      rows = ShownRows(terminal);
    }
    ASSERT_NE(order.find(std::string(" 涨跌幅%") + mark + " "), std::string::npos) << order;
    ASSERT_TRUE(inOrder(rows)) << terminal.Ask("quoterows");
    for (const auto& row : rows) {
      SCOPED_TRACE(row.at("代码"));
      const double previous = Number(row.at("昨收"));
      ASSERT_GT(previous, 0);
      EXPECT_NEAR(SignedCell(row.at(kChange)), (Number(row.at("现价")) / previous - 1.0) * 100.0, 0.011);
    }
  }
  const std::vector<std::string> sortedList = Words(terminal.Ask("quotelist"));

  // 81: the Shanghai A shares' rise ranking, the largest first, each figure its price against the
  // share's previous close in the store.
  ASSERT_TRUE(terminal.Do("type 81"));
  ASSERT_TRUE(terminal.Do("key Return"));
  std::string ranked = terminal.Ask("await rankrows 1", "rankrows ");
  const auto rankingHolds = [&](const std::string& line, std::string* why) {
    const std::vector<std::string> words = Words(line);
    if (words.size() < 4 || words[3] == "-") return false;
    double before = 1e9;
    int count = 0;
    for (const QString& row : QString::fromStdString(words[3]).split(u',')) {
      const QStringList parts = row.split(u'=');
      if (parts.size() != 3) return false;
      const std::string code = parts[0].toStdString();
      const std::vector<marketdata::DayRecord> bars = DayBarsOf(folder, foundation::StockCode(0x1101, code));
      platform::SetProgramFolder(folder);
      if (bars.empty()) return false;
      const double price = Number(parts[1].toStdString());
      const double value = SignedCell(parts[2].toStdString());
      const double expected = (price / (bars.back().close / 1000.0) - 1.0) * 100.0;
      if (std::isnan(price) || std::fabs(value - expected) > 0.011 || value > before + 1e-9) {
        *why = code + " " + parts[1].toStdString() + " " + parts[2].toStdString() + " against " + std::to_string(expected);
        return false;
      }
      before = value;
      ++count;
    }
    return count >= 3;
  };
  std::string why;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs); !rankingHolds(ranked, &why) && std::chrono::steady_clock::now() < until;) ranked = terminal.Ask("rankrows 1", "rankrows ");
  EXPECT_TRUE(rankingHolds(ranked, &why)) << ranked << "\n" << why;
  ASSERT_TRUE(terminal.Do("menu 系统>关闭页面"));

  // 600000's intraday page: the server's points of the day, drawn within the pane's range, its
  // reference price the store's last close.
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  const auto trendHolds = [&](const std::vector<std::string>& words) {
    return words.size() == 11 && words[1] == "600000" && std::stoi(words[2]) == static_cast<int>(servedTrend.size()) &&
           std::stoi(words[5]) == stored.back().close;
  };
  std::vector<std::string> trend = Words(terminal.Ask("trendline"));
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs); !trendHolds(trend) && std::chrono::steady_clock::now() < until;) trend = Words(terminal.Ask("trendline"));
  ASSERT_TRUE(trendHolds(trend)) << terminal.Ask("trendline") << " against " << servedTrend.size() << " points";
  EXPECT_EQ(std::stoi(trend[9]), servedTrend.front());
  const auto [lowest, highest] = std::minmax_element(servedTrend.begin(), servedTrend.end());
  EXPECT_LE(std::stoll(trend[7]), *lowest) << terminal.Ask("trendline");
  EXPECT_GE(std::stoll(trend[8]), *highest) << terminal.Ask("trendline");

  // F5: its day bars, the store's up to 2024-12-31, then today's bar from today's quote.
  ASSERT_TRUE(terminal.Do("key F5"));
  ASSERT_EQ(e2e::PageKind(terminal.Ask("await page =CCutTechAnalysis", "page ")).rfind("105 6 600000", 0), 0u);
  std::vector<std::string> last = Words(terminal.Ask("lastbar 0"));
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs); (last.size() < 8 || last[3] != "20250102") && std::chrono::steady_clock::now() < until;) last = Words(terminal.Ask("lastbar 0"));
  ASSERT_EQ(last.size(), 9u) << terminal.Ask("lastbar 0");
  EXPECT_EQ(last[3], "20250102");
  const int open = std::stoi(last[4]);
  const int high = std::stoi(last[5]);
  const int low = std::stoi(last[6]);
  const int close = std::stoi(last[7]);
  EXPECT_EQ(open, servedBars.back().open) << "today's open";
  EXPECT_LE(low, open);
  EXPECT_LE(open, high);
  EXPECT_LE(low, close);
  EXPECT_LE(close, high);
  const std::vector<std::string> before = Words(terminal.Ask("lastbar 1"));
  ASSERT_EQ(before.size(), 9u);
  EXPECT_EQ(before[3], std::to_string(stored.back().date));
  EXPECT_EQ(before[4] + " " + before[5] + " " + before[6] + " " + before[7],
            std::to_string(stored.back().open) + " " + std::to_string(stored.back().high) + " " + std::to_string(stored.back().low) +
                " " + std::to_string(stored.back().close));
  const std::vector<std::string> scale = Words(terminal.Ask("klinescale"));
  ASSERT_EQ(scale.size(), 7u);
  EXPECT_LE(std::stoll(scale[3]), std::stoll(scale[5])) << terminal.Ask("klinescale");
  EXPECT_GE(std::stoll(scale[4]), std::stoll(scale[6])) << terminal.Ask("klinescale");

  // Page Down: the next instrument, with its own bars and a scale around them.
  ASSERT_TRUE(terminal.Do("key PageDown"));
  std::vector<std::string> next = Words(terminal.Ask("klinescale"));
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs); (next.size() != 7 || next[1] == "600000" || next[5] == "-") && std::chrono::steady_clock::now() < until;) {
    next = Words(terminal.Ask("klinescale"));
  }
  ASSERT_EQ(next.size(), 7u) << terminal.Ask("klinescale");
  ASSERT_NE(next[1], "600000");
  const std::vector<marketdata::DayRecord> nextStored = DayBarsOf(folder, foundation::StockCode(0x1101, next[1]));
  platform::SetProgramFolder(folder);
  ASSERT_FALSE(nextStored.empty()) << next[1];
  EXPECT_GE(std::stoi(next[2]), static_cast<int>(nextStored.size())) << "its stored bars and today's";
  EXPECT_LE(std::stoll(next[3]), std::stoll(next[5])) << terminal.Ask("klinescale");
  EXPECT_GE(std::stoll(next[4]), std::stoll(next[6])) << terminal.Ask("klinescale");
  EXPECT_NE(next[5] + " " + next[6], scale[5] + " " + scale[6]) << "the next instrument's own prices";

  // Esc back: the list as it was, under its tab, sorted as it was.
  ASSERT_TRUE(terminal.Do("key Escape"));
  std::vector<std::string> list = Words(terminal.Ask("await quotelist =1101", "quotelist "));
  ASSERT_EQ(list.size(), 6u);
  ASSERT_EQ(sortedList.size(), 6u);
  EXPECT_EQ(list[2], sortedList[2]) << "the same rows";
  EXPECT_EQ(list[4], sortedList[4]) << "the same tabs";
  EXPECT_NE(terminal.Ask("quoteorder").find(" 涨跌幅%+ "), std::string::npos) << terminal.Ask("quoteorder");
  Quit(terminal);
}

// 600000's intraday page opened at once at start-up, before the server's code table has named its
// trading day: once it has, the page shows the server's day (the data window's date) and its trend
// (every point of the server's day, from its first price, about the store's last close).
TEST_F(TerminalTest, AnIntradayPageOpenedBeforeTheCodeTableTurnsToTheServersDay) {
  const std::string served = folder + "server/";
  std::string error;
  ASSERT_TRUE(e2e::PrepareProgramFolder(served, e2e::kTerminalSeed, &error, e2e::kServerMarketOptions)) << error;
  const foundation::StockCode share(0x1101, "600000");
  const std::vector<marketdata::DayRecord> stored = DayBarsOf(folder, share);
  const std::vector<std::int32_t> servedTrend = TrendPricesOf(served, share);
  platform::SetProgramFolder(folder);
  ASSERT_FALSE(stored.empty());
  ASSERT_FALSE(servedTrend.empty());

  e2e::QuoteServerProcess server;
  ASSERT_GT(server.Start(served, folder), 0);
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  ASSERT_NE(terminal.Ask("await marketdate 600000 =20250102", "marketdate ").find(" 20250102 "), std::string::npos);
  const auto trendHolds = [&](const std::vector<std::string>& words) {
    return words.size() == 11 && words[1] == "600000" && std::stoi(words[2]) == static_cast<int>(servedTrend.size()) &&
           std::stoi(words[5]) == stored.back().close && std::stoi(words[9]) == servedTrend.front() &&
           std::stoi(words[10]) == servedTrend.back();
  };
  std::vector<std::string> trend = Words(terminal.Ask("trendline"));
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs); !trendHolds(trend) && std::chrono::steady_clock::now() < until;) trend = Words(terminal.Ask("trendline"));
  EXPECT_TRUE(trendHolds(trend)) << terminal.Ask("trendline") << " against " << servedTrend.size() << " points from "
                                 << servedTrend.front() << " to " << servedTrend.back() << " about " << stored.back().close;
  ASSERT_TRUE(terminal.Do("key Left"));
  const std::string cursor = terminal.Ask("datawindow");
  EXPECT_EQ(cursor.rfind("datawindow 2 日期=0102|", 0), 0u) << cursor;
  Quit(terminal);
}

// On the road the server's login grants every market it holds: EURUSD (外汇) typed and Enter shows
// the server's day of the rate, its 1441 points at the server's prices (its intraday chart once
// drew an empty frame: nobody held a forex rate's minutes, and the server was not asked for them).
TEST_F(TerminalTest, TheRoadsForexRateChartDrawsTheServersMinutes) {
  for (const char* tool : {"quoteserver", "prepare-program-folder", "SamplePlugin.so", "Nesper.so"}) {
    std::error_code ec;
    fs::create_hard_link(fs::path(TERMINAL_BIN_DIR) / tool, fs::path(folder) / tool, ec);
    if (ec) ASSERT_TRUE(fs::copy_file(fs::path(TERMINAL_BIN_DIR) / tool, fs::path(folder) / tool, ec)) << tool;
  }
  const std::string served = folder + "served/";
  std::string error;
  ASSERT_TRUE(e2e::PrepareProgramFolder(served, e2e::kTerminalSeed, &error, e2e::kServerMarketOptions)) << error;
  const foundation::StockCode rate(0x8101, "EURUSD");
  const std::vector<std::int32_t> servedTrend = TrendPricesOf(served, rate);
  const std::vector<std::int32_t> storedTrend = TrendPricesOf(folder, rate);
  platform::SetProgramFolder(folder);
  // A forex market trades around the clock: the open and a point for each of its 1440 minutes.
  ASSERT_EQ(servedTrend.size(), 1441u);
  ASSERT_NE(servedTrend, storedTrend) << "the served day and the stored one differ, so that the chart tells which it shows";

  e2e::TerminalProcess terminal(folder);
  terminal.SetEnvironment("QUOTESERVER_PORT", "0");
  terminal.SetEnvironment("NEWS_HTTP_PORT", "0");
  ASSERT_TRUE(terminal.StartThroughScript(kSource + "/tools/quoteserver/run-with-server.sh", {"--probe"}));
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  ASSERT_TRUE(terminal.WaitForLine("source 行情来源：服务器").has_value()) << terminal.StandardError();
  ASSERT_NE(e2e::OpenInstrument(terminal, "eurusd"), "");
  const std::string first = std::to_string(servedTrend.front());
  const std::string last = std::to_string(servedTrend.back());
  std::vector<std::string> line;
  for (e2e::Deadline patience; patience.Pending();) {
    line = Words(terminal.Ask("trendline"));
    if (line.size() == 11 && line[1] == "EURUSD" && line[2] == "1441" && line[9] == first && line[10] == last) break;
  }
  ASSERT_EQ(line.size(), 11u) << terminal.Ask("trendline");
  EXPECT_EQ(line[2], "1441") << terminal.Ask("trendline");
  EXPECT_EQ(line[6], "1441") << "the price pane draws every point";
  EXPECT_EQ(line[9], first);
  EXPECT_EQ(line[10], last);
  const auto [lowest, highest] = std::minmax_element(servedTrend.begin(), servedTrend.end());
  EXPECT_LE(std::stoll(line[7]), *lowest);
  EXPECT_GE(std::stoll(line[8]), *highest);
  for (const int point : {1, 360, 720, 1080, 1440}) {
    const std::vector<std::string> shown = Words(terminal.Ask("trendpt " + std::to_string(point)));
    ASSERT_EQ(shown.size(), 5u) << point;
    EXPECT_EQ(std::stoi(shown[2]), servedTrend[static_cast<std::size_t>(point)]) << "point " << point;
  }
  Quit(terminal);
}

// With its engine's helper process missing (the engine would abort the program when the first
// page is made), the terminal starts all the same, without its HTML pages, and says why once: a
// message box and a line of the run log.
TEST_F(TerminalTest, WithoutItsBrowserEngineTheTerminalRunsOnAndSaysWhy) {
  e2e::TerminalProcess terminal(folder);
  terminal.SetEnvironment("QTWEBENGINEPROCESS_PATH", folder + "missing/QtWebEngineProcess");
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  const std::string box = terminal.WaitForLine("box 找不到浏览器组件的进程程序").value_or("");
  EXPECT_NE(box.find("QtWebEngineProcess（查找过：" + folder + "missing/QtWebEngineProcess）"), std::string::npos) << box;
  EXPECT_NE(box.find("超文本页面不可用"), std::string::npos) << box;
  // The browser page (Ctrl+F10) opens and takes an address, showing no page; the program goes on.
  ASSERT_TRUE(terminal.Do("key ctrl+F10"));
  EXPECT_NE(terminal.Ask("await pagetabsel =浏览器", "pagetabsel ").find("浏览器"), std::string::npos);
  ASSERT_TRUE(terminal.Do("type " + folder + "/SelfMenu/browser.htm"));
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_EQ(terminal.Ask("browser").rfind("browser tabs:", 0), 0u);
  Quit(terminal);
  int boxes = 0;
  for (const std::string& line : terminal.Lines()) boxes += line.find("超文本页面不可用") != std::string::npos ? 1 : 0;
  EXPECT_EQ(boxes, 1);
  const std::string log = RunLog();
  EXPECT_NE(log.find("找不到浏览器组件的进程程序"), std::string::npos) << log;
}

}  // namespace
