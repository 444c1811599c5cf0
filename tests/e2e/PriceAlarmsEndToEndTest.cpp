// The price alarms reached as the user reaches them, beside the test quote server: 功能 → 预警设置
// with two stocks typed into the keyboard entry of its stock page, one's upper break price set
// 0.05 above its price with 修改, the pop-up option on, 确定; 功能 → 预警开关 starts the alarms.
// The server walks the first stock's price up and down through the break price with its pushed
// rows and serves the second without a price (before its open): the list pops up with the first
// stock's crossings only, again after each fall, and the code typed meanwhile reaches the
// keyboard entry of the page, not the pop-up.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

class PriceAlarmsEndToEnd : public e2e::TerminalTest {};

struct HitRow {
  std::string code;
  double price = 0;
  std::string reasons;
};

// The rows of a "listrows 预警列表" report: code:name:HH:MM:price:hands:reasons, the reasons
// themselves joined by "|".
std::vector<HitRow> HitRows(const std::string& report) {
  std::vector<HitRow> rows;
  const std::vector<std::string> words = e2e::Words(report);
  if (words.size() < 4) return rows;
  std::string rest = report.substr(report.find(words[3]));
  std::size_t at = 0;
  while (at <= rest.size()) {
    const std::size_t end = rest.find('|', at);
    const std::string part = rest.substr(at, end == std::string::npos ? std::string::npos : end - at);
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t colon = part.find(':'); colon != std::string::npos; colon = part.find(':', from)) {
      fields.push_back(part.substr(from, colon - from));
      from = colon + 1;
    }
    fields.push_back(part.substr(from));
    if (fields.size() >= 7) {
      rows.push_back(HitRow{fields[0], std::stod(fields[4]), fields[6]});
    } else if (!rows.empty()) {
      rows.back().reasons += "|" + part;
    }
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return rows;
}

TEST_F(PriceAlarmsEndToEnd, PushedQuotesCrossingTheBreakPriceRaiseHitsAndUnpricedOnesNone) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--push-ms", "1000", "--unpriced", "600001"}));
  // The server's code table names its day and the previous close its prices walk around (the
  // store's last close).
  std::vector<std::string> day;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs);
  while ((day.size() < 4 || day[2] == "20241231") && std::chrono::steady_clock::now() < deadline) {
    day = e2e::Words(terminal.Ask("marketdate 600000", "marketdate "));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_EQ(day.size(), 4u);
  ASSERT_NE(day[2], "20241231") << "the server's day";
  const double close = std::stod(day[3]) / 1000.0;
  ASSERT_GT(close, 1.0);

  ASSERT_TRUE(terminal.Do("menu 功能>预警设置"));
  const std::string sheet = terminal.Ask("dialog 预警设置", "dialog 预警设置 ");
  EXPECT_NE(sheet.find("1:确定|2:取消"), std::string::npos) << sheet;
  // Ctrl+Tab turns to the stock page, whose list takes the focus: each code typed opens the
  // keyboard entry, Enter adds its stock (and selects it).
  ASSERT_TRUE(terminal.Do("key ctrl+Tab"));
  ASSERT_TRUE(terminal.Do("type 600001"));
  ASSERT_TRUE(terminal.Do("key Return"));
  const std::string first = terminal.Ask("await listrows 预警设置 =600001", "listrows ");
  ASSERT_NE(first.find(" 1 600001:"), std::string::npos) << first;
  ASSERT_TRUE(terminal.Do("type 600000"));
  ASSERT_TRUE(terminal.Do("key Return"));
  const std::string stocks = terminal.Ask("await listrows 预警设置 =600000", "listrows ");
  EXPECT_NE(stocks.find(" 2 600001:"), std::string::npos) << stocks;

  // 修改 on the selected 600000 sets the upper break price 0.05 above that close.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 6"));
  ASSERT_EQ(terminal.Ask("await window 修改绝对预警条件", "window "), "window 修改绝对预警条件 1");
  const std::string change = terminal.Ask("dialog 修改绝对预警条件", "dialog ");
  EXPECT_NE(e2e::ControlText(change, 10168).find("600000"), std::string::npos) << change;
  char upper[32];
  std::snprintf(upper, sizeof upper, "%.3f", close + 0.05);
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10169"));
  ASSERT_TRUE(terminal.Do("key ctrl+a"));
  ASSERT_TRUE(terminal.Do(std::string("type ") + upper));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 1"));
  ASSERT_EQ(terminal.Ask("await window 修改绝对预警条件 !1", "window "), "window 修改绝对预警条件 0");
  const std::string changed = terminal.Ask("listrows 预警设置", "listrows ");
  EXPECT_NE(changed.find(std::string(":") + upper + ":"), std::string::npos) << changed << " " << upper;
  // The pop-up option on, then 确定.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10177"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 1"));
  EXPECT_EQ(terminal.Ask("await window 预警设置 !1", "window "), "window 预警设置 0");
  EXPECT_EQ(terminal.Ask("window 预警列表"), "window 预警列表 0");

  // The stock's page is shown, so the server pushes its rows.
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("menu 功能>预警开关"));
  // The list pops up with the first crossing: shown, it leaves the keys with the page.
  ASSERT_EQ(terminal.Ask("await window 预警列表", "window "), "window 预警列表 1");
  const std::string focus = terminal.Ask("focus", "focus ");
  EXPECT_FALSE(focus.ends_with(" 预警列表")) << focus;
  ASSERT_TRUE(terminal.Do("type 600001"));
  const std::string entry = terminal.Ask("await entrylist =600001", "entrylist ");
  EXPECT_NE(entry.find("600001"), std::string::npos) << entry;
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_NE(e2e::AwaitPageReport(terminal, "600001").find("600001"), std::string::npos);

  // The price rises through the break price, falls below it and rises again: three crossings
  // (no three steps of the walk in a row lie above it) within a minute of pushes.
  std::vector<HitRow> rows;
  int crossings = 0;
  std::string report;
  for (e2e::Deadline patience; crossings < 3 && patience.Pending();) {
    report = terminal.Ask("listrows 预警列表", "listrows ");
    rows = HitRows(report);
    crossings = 0;
    for (const HitRow& row : rows) crossings += row.reasons.find("冲破上破价预警") != std::string::npos ? 1 : 0;
    if (crossings < 3) std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  EXPECT_GE(crossings, 3) << report;
  for (const HitRow& row : rows) {
    SCOPED_TRACE(row.code + " " + row.reasons);
    // Every hit is of the priced stock; the quotes without a price raised nothing.
    EXPECT_EQ(row.code, "600000");
    EXPECT_GT(row.price, 0.0);
    EXPECT_EQ(row.reasons.find("冲破下破价预警"), std::string::npos);
    if (row.reasons.find("冲破上破价预警") != std::string::npos) EXPECT_GT(row.price, std::stod(upper));
  }
  // The menu item is marked while the alarms run; 功能 → 预警列表 shows the list.
  const std::string items = terminal.Ask("menuitems 功能", "menuitems ");
  EXPECT_NE(items.find("预警开关(&O)*"), std::string::npos) << items;
  ASSERT_TRUE(terminal.Do("menu 功能>预警列表"));
  EXPECT_EQ(terminal.Ask("await window 预警列表", "window "), "window 预警列表 1");
  Quit(terminal);
}

}  // namespace
