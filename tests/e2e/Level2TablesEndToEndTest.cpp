// The stock tables of the Level-2 page reached as a user does (报价 → LEVEL2走势 on a stock's page,
// beside the test quote server): the simple bar's stock information table with the server's
// Level-2 totals as two bars, and the full bar's ten-level book whose levels 6 to 10 come from the
// server's Level-2 records.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::OpenInstrument;
using e2e::TerminalTest;

// The value a report shows after "caption=", up to the next "|"; "(none)" without the caption.
std::string CellOf(const std::string& report, const std::string& caption) {
  const std::string key = caption + "=";
  std::size_t at = report.find(" " + key);
  if (at == std::string::npos) at = report.find("|" + key);
  if (at == std::string::npos) return "(none)";
  const std::size_t from = at + 1 + key.size();
  return report.substr(from, report.find('|', from) - from);
}

bool Shown(const std::string& value) { return value != "(none)" && !value.empty() && value != "－"; }

TEST_F(TerminalTest, TheLevel2PageShowsTheStockTablesFromTheServer) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  EXPECT_EQ(terminal.Ask("lvl2info", "lvl2info"), "lvl2info -");
  ASSERT_TRUE(terminal.Do("menu 报价>LEVEL2走势"));

  // The stock information table: the day's figures, the trade count of the Level-2 record, and the
  // larger of the two totals filling its bar.
  const std::vector<std::string> info = e2e::Words(terminal.Ask("await lvl2info", "lvl2info "));
  ASSERT_GE(info.size(), 6u);
  EXPECT_EQ(info[1], "600000");
  const int bid = std::stoi(info[2]);
  const int ask = std::stoi(info[3]);
  EXPECT_EQ(std::max(bid, ask), 100) << "the larger total fills its cell";
  EXPECT_GT(std::min(bid, ask), 0);
  const std::string line = terminal.Ask("lvl2info", "lvl2info ");
  for (const char* caption : {"最新", "总手", "总额", "总笔", "每笔", "均价", "涨停", "跌停"}) {
    EXPECT_TRUE(Shown(CellOf(line, caption))) << caption << ": " << line;
  }

  // The ten-level book: every level of both sides, the deep ones from the Level-2 record.
  const std::vector<std::string> book = e2e::Words(terminal.Ask("await lvl2book", "lvl2book "));
  ASSERT_GE(book.size(), 3u);
  EXPECT_EQ(book[1], "600000");
  EXPECT_EQ(book[2], "20") << "price and volume of levels 6 to 10 on both sides";
  const std::string levels = terminal.Ask("lvl2book", "lvl2book ");
  for (const char* caption : {"卖十", "卖一", "买一", "买十"}) {
    EXPECT_TRUE(Shown(CellOf(levels, caption))) << caption << ": " << levels;
  }
  ASSERT_TRUE(terminal.Do("menu 系统>关闭页面"));
  Quit(terminal);
}

}  // namespace
