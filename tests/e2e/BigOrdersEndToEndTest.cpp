// The big orders of the market reached as a user does: the stock's code typed, 大单 chosen on the
// side pane's tab strip menu, then "报价>大单..." chosen for the window. Alone the rows come from
// the local store's day of big orders; beside the test quote server its pushed trades are added as
// they come.

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::OpenInstrument;
using e2e::TerminalTest;

// The rows of a report "VERB CLASS-OR-BAND COUNT row|row|…".
int MassRowCount(const std::string& report) {
  const std::vector<std::string> words = e2e::Words(report);
  return words.size() >= 3 ? std::atoi(words[2].c_str()) : -1;
}

std::vector<std::string> MassRows(const std::string& report) {
  std::vector<std::string> rows;
  std::size_t at = 0;
  for (int word = 0; word < 3 && at != std::string::npos; ++word) {
    at = report.find(' ', at);
    if (at != std::string::npos) ++at;
  }
  if (at == std::string::npos || at >= report.size()) return rows;
  const std::string all = report.substr(at);
  std::size_t from = 0;
  while (true) {
    const std::size_t bar = all.find('|', from);
    rows.push_back(all.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
    if (bar == std::string::npos) return rows;
    from = bar + 1;
  }
}

std::vector<std::string> MassCells(const std::string& row) {
  std::vector<std::string> cells;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = row.find('=', from);
    cells.push_back(row.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return cells;
    from = at + 1;
  }
}

bool IsMassClock(const std::string& text) {
  return text.size() == 5 && text[2] == ':' && std::isdigit(static_cast<unsigned char>(text[0])) &&
         std::isdigit(static_cast<unsigned char>(text[4]));
}

// Every row of the report filled: a name and a time, and for the window's rows a price (a row is
// listed before its cells are filled on a loaded machine).
bool MassRowsFilled(const std::string& report, std::size_t cellCount) {
  if (MassRowCount(report) < 1) return false;
  for (const std::string& row : MassRows(report)) {
    const std::vector<std::string> cells = MassCells(row);
    if (cells.size() != cellCount || cells[0].empty() || !IsMassClock(cells[1])) return false;
    if (cellCount == 5 && cells[2].find('.') == std::string::npos) return false;
  }
  return true;
}

// Asks the report again until its rows are filled, up to the end-to-end wait.
std::string AwaitMassRows(e2e::TerminalProcess& terminal, std::string report, const std::string& verb, std::size_t cellCount) {
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs);
       !MassRowsFilled(report, cellCount) && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    report = terminal.Ask(verb, verb + " ");
  }
  return report;
}

// The panel's rows: each a stock's name (the table's fixed column) and a time. 单 is on the tab
// strip's menu: the item armed, then the strip's right click.
std::string AwaitMassPanelRows(e2e::TerminalProcess& terminal) {
  EXPECT_TRUE(terminal.Do("pick 大单"));
  EXPECT_TRUE(ClickAt(terminal, "right", "tab 财"));
  const std::string panel = AwaitMassRows(terminal, terminal.Ask("await rgrid =CDefMassData", "rgrid "), "rgrid", 2);
  EXPECT_EQ(panel.rfind("rgrid CDefMassData ", 0), 0u) << panel;
  EXPECT_GT(MassRowCount(panel), 0) << panel;
  for (const std::string& row : MassRows(panel)) {
    const std::vector<std::string> cells = MassCells(row);
    EXPECT_EQ(cells.size(), 2u) << row;
    if (cells.size() != 2) continue;
    EXPECT_FALSE(cells[0].empty()) << row;
    EXPECT_TRUE(IsMassClock(cells[1])) << row;
  }
  return panel;
}

// The window's rows: name, time, price, volume in the band, the underlying trades.
void ExpectMassWindowRows(const std::string& report, int lower, int upper) {
  EXPECT_GT(MassRowCount(report), 0) << report;
  for (const std::string& row : MassRows(report)) {
    const std::vector<std::string> cells = MassCells(row);
    EXPECT_EQ(cells.size(), 5u) << row;
    if (cells.size() != 5) continue;
    EXPECT_FALSE(cells[0].empty()) << row;
    EXPECT_TRUE(IsMassClock(cells[1])) << row;
    EXPECT_NE(cells[2].find('.'), std::string::npos) << row;
    const int lots = std::atoi(cells[3].c_str() + 1);
    EXPECT_GE(lots, lower * 100) << row;
    EXPECT_LT(lots, upper * 100) << row;
  }
}

TEST_F(TerminalTest, TheBigOrdersOfTheMarketInThePanelAndTheirWindow) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  EXPECT_NE(terminal.Ask("await rtabs =财", "rtabs ").find("财"), std::string::npos);
  AwaitMassPanelRows(terminal);

  // 报价>大单...: the window with the default band and the store's rows; the command again shows
  // the same window.
  ASSERT_TRUE(terminal.Do("menu 报价>大单"));
  ASSERT_EQ(terminal.Ask("await window 大单", "window "), "window 大单 1");
  const std::string dialog = terminal.Ask("dialog 大单", "dialog 大单 ");
  EXPECT_NE(dialog.find("10266:4"), std::string::npos) << dialog;
  EXPECT_NE(dialog.find("10267:8"), std::string::npos) << dialog;
  const std::string window = AwaitMassRows(terminal, terminal.Ask("await massdata =4/8", "massdata "), "massdata", 5);
  ExpectMassWindowRows(window, 4, 8);
  ASSERT_TRUE(terminal.Do("menu 报价>大单"));
  EXPECT_EQ(terminal.Ask("await window 大单", "window "), "window 大单 1") << "one window for the program";

  // A wider band typed and applied: asked again, the rows lie in it.
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10267"));
  ASSERT_TRUE(terminal.Do("key ctrl+A"));
  ASSERT_TRUE(terminal.Do("type 10"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10314"));
  std::string wider = terminal.Ask("await massdata =4/10", "massdata ");
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs);
       (wider.rfind("massdata 4/10 ", 0) != 0 || !MassRowsFilled(wider, 5)) && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    wider = terminal.Ask("massdata", "massdata ");
  }
  EXPECT_EQ(wider.rfind("massdata 4/10 ", 0), 0u) << wider;
  ExpectMassWindowRows(wider, 4, 10);
  Quit(terminal);
}

TEST_F(TerminalTest, TheBigOrderPanelGrowsWithTheServersTrades) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--push-ms", "200"}));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_NE(terminal.Ask("await rtabs =财", "rtabs ").find("财"), std::string::npos);
  const std::string first = AwaitMassPanelRows(terminal);
  // The server pushes one trade of 350 to 849 lots a second for the stock: those in the band join.
  std::string later = first;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs);
       MassRowCount(later) <= MassRowCount(first) && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    later = terminal.Ask("rgrid", "rgrid ");
  }
  EXPECT_GT(MassRowCount(later), MassRowCount(first)) << later;
  Quit(terminal);
}

}  // namespace
