// The alarm, screening and movement lists beside a stock's intraday page, reached as a user does:
// chosen on the menu of the side pane's tab strip. Beside the test quote server, 异动 lists the
// server's abnormal movements and the ones it pushes after them; the list's own menu turns a kind
// off (the list is asked for again without it) and exports the rows; a double click on a row shows
// the row's stock.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::OpenInstrument;
using e2e::TerminalTest;

struct ListRow {
  std::string code, name, condition, price;
  bool rising = false;
};

// The rows of an "alarmlist KIND COUNT ROWS" report.
std::vector<ListRow> Rows(const std::string& report, int* kind = nullptr) {
  const std::vector<std::string> words = e2e::Words(report);
  if (kind != nullptr) *kind = words.size() >= 2 ? std::stoi(words[1]) : 0;
  std::vector<ListRow> rows;
  if (words.size() < 4) return rows;
  std::size_t at = report.find(' ', report.find(' ', report.find(' ') + 1) + 1);
  std::string rest = report.substr(at + 1);
  std::size_t start = 0;
  while (start <= rest.size()) {
    const std::size_t end = std::min(rest.find('|', start), rest.size());
    const std::string cell = rest.substr(start, end - start);
    start = end + 1;
    std::smatch m;
    static const std::regex kRow(R"(([^/]+)/([^=]*)=([^=]*)=([^=^]*)(\^?))");
    if (!std::regex_match(cell, m, kRow)) {
      ADD_FAILURE() << "row " << cell;
      continue;
    }
    rows.push_back({m[1], m[2], m[3], m[4], m[5].length() > 0});
  }
  return rows;
}

// The list beside the chart shows every name, condition and price whole: each column is as wide as
// its rows and caption need ("alarmfit ROOM TOTAL WIDTHS NEEDS PIXELS"), and all fit the panel.
void ExpectTextsWhole(e2e::TerminalProcess& terminal) {
  const std::string report = terminal.Ask("alarmfit", "alarmfit ");
  int room = 0, total = 0, pixels = 0;
  int widths[3] = {}, needs[3] = {};
  ASSERT_EQ(std::sscanf(report.c_str(), "alarmfit %d %d %d,%d,%d %d,%d,%d %d", &room, &total, &widths[0], &widths[1],
                        &widths[2], &needs[0], &needs[1], &needs[2], &pixels),
            9)
      << report;
  for (int column = 0; column < 3; ++column) EXPECT_GE(widths[column], needs[column]) << column << ": " << report;
  EXPECT_LE(total, room) << report;
  EXPECT_GE(pixels, 9) << report;
}

// Asks the report until the list holds at least `count` rows, for at most 20 seconds.
std::string AwaitRows(e2e::TerminalProcess& terminal, std::size_t count) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::string report = terminal.Ask("alarmlist", "alarmlist ");
  while (Rows(report).size() < count && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    report = terminal.Ask("alarmlist", "alarmlist ");
  }
  return report;
}

bool StartsWithKind(const std::string& condition) {
  static const char* const kKinds[] = {"大幅放量", "巨额买入", "巨额卖出", "巨额成交", "大单买入", "大单卖出",
                                       "大单成交", "封涨停板", "封跌停板", "涨停打开", "跌停打开", "高台跳水",
                                       "火箭发射", "早盘攻击", "午盘攻击", "尾盘攻击"};
  for (const char* kind : kKinds) {
    if (condition.rfind(kind, 0) == 0) return true;
  }
  return false;
}

TEST_F(TerminalTest, TheMovementListBesideTheQuoteServer) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  // A server that pushes: new movements follow the list.
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--push-ms", "1000"}));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_NE(terminal.Ask("await rtabs", "rtabs ").find("笔"), std::string::npos);
  EXPECT_EQ(terminal.Ask("alarmlist", "alarmlist"), "alarmlist -");

  // 异动 on the strip's menu: the server's list of movements, each row a served stock with the
  // movement's text and its price in thousandths.
  ASSERT_TRUE(terminal.Do("pick 异动"));
  ASSERT_TRUE(ClickAt(terminal, "right", "tab 笔"));
  int kind = 0;
  const std::string listed = terminal.Ask("await alarmlist =40038", "alarmlist ");
  std::vector<ListRow> rows = Rows(listed, &kind);
  EXPECT_EQ(kind, 40038);
  ASSERT_GE(rows.size(), 8u) << listed;
  const std::regex price(R"(\d+\.\d{3})");
  for (const ListRow& row : rows) {
    EXPECT_EQ(row.code.size(), 6u) << row.code;
    EXPECT_FALSE(row.name.empty()) << row.code;
    EXPECT_TRUE(StartsWithKind(row.condition)) << row.condition;
    EXPECT_TRUE(std::regex_match(row.price, price)) << row.price;
  }
  EXPECT_EQ(rows[0].condition.rfind("大幅放量:", 0), 0u) << rows[0].condition;

  // New movements are pushed after the list, every few seconds.
  const std::string pushed = AwaitRows(terminal, rows.size() + 2);
  EXPECT_GE(Rows(pushed).size(), rows.size() + 2) << pushed;
  ExpectTextsWhole(terminal);

  // The list's menu: 大单买入 ticked off empties the list and asks for it again without that kind.
  ASSERT_TRUE(terminal.Do("pick 大单买入"));
  ASSERT_TRUE(ClickAt(terminal, "right", "alarmrow 0"));
  const std::string filtered = AwaitRows(terminal, 8);
  rows = Rows(filtered);
  ASSERT_GE(rows.size(), 8u) << filtered;
  // A push already on its way when the kind went off may still bring its two rows first.
  for (std::size_t i = 2; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].condition.find("大单买入"), std::string::npos) << filtered;
  }
  bool otherLots = false;
  for (const ListRow& row : rows) otherLots = otherLots || row.condition.rfind("大单卖出", 0) == 0;
  EXPECT_TRUE(otherLots) << filtered;

  // 数据导出 to a name that already ends in .txt: one line per row in "<name>.txt".
  const std::string chosen = folder + "movements.txt";
  ASSERT_TRUE(terminal.Do("file " + chosen));
  ASSERT_TRUE(terminal.Do("box 1"));
  ASSERT_TRUE(terminal.Do("pick 数据导出"));
  const ListRow first = rows[0];
  ASSERT_TRUE(ClickAt(terminal, "right", "alarmrow 0"));
  EXPECT_EQ(terminal.WaitForLine("box ").value_or(""), "box 成功导出到：" + chosen + ".txt");
  std::string bytes;
  EXPECT_EQ(platform::ReadWholeFile(chosen + ".txt", bytes), platform::FileReadResult::kOk);
  const std::string text = platform::GbkToUtf8(bytes);
  EXPECT_EQ(text.rfind(first.code + "\t" + first.name + "\t" + first.condition + "\t" + first.price + "\r\n", 0), 0u)
      << text;
  std::size_t lines = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  EXPECT_GE(lines, rows.size()) << text;

  // A double click on a row: the page shows that row's stock.
  ASSERT_TRUE(ClickAt(terminal, "double", "alarmrow 1"));
  const std::string page = terminal.Ask("await page =" + rows[1].code, "page ");
  EXPECT_NE(page.find(rows[1].code), std::string::npos) << page;
  Quit(terminal);
}

// 预 and 选股 on the strip's menu: each an empty list of its own kind until signals come.
TEST_F(TerminalTest, TheAlarmAndScreeningListsAreOnTheStripMenu) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_NE(terminal.Ask("await rtabs", "rtabs ").find("笔"), std::string::npos);
  for (const auto& [title, kind] : {std::pair<std::string, std::string>{"预警", "40036"}, {"选股", "40037"}}) {
    ASSERT_TRUE(terminal.Do("pick " + title));
    ASSERT_TRUE(ClickAt(terminal, "right", "tab 笔"));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string report = terminal.Ask("alarmlist", "alarmlist");
    while (report.rfind("alarmlist " + kind, 0) != 0 && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      report = terminal.Ask("alarmlist", "alarmlist");
    }
    EXPECT_EQ(report.rfind("alarmlist " + kind + " 0", 0), 0u) << report;
  }
  Quit(terminal);
}

}  // namespace
