// The right-hand page beside the charts reached as a user does. Its tab strip follows the one rule
// of the right-hand strips (the Level-2 bar's too), after the quote picture of the instrument's
// class: the tabs and their order for an A share, an index, a Hong Kong stock, a futures contract
// and an exchange rate of the sample. Its tab 成 (the cost distribution) makes the K-line chart
// beside read its indicators and marks again: a memo written meanwhile into the memo book's files
// is marked on its day.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

using e2e::ClickAt;
using e2e::OpenInstrument;
using e2e::TerminalTest;

// The tab texts of the right-hand strip, without the mark of the current one.
std::string StripTabs(e2e::TerminalProcess& terminal) {
  std::string tabs = terminal.Ask("await rtabs", "rtabs ");
  std::erase(tabs, '*');
  return tabs;
}

TEST_F(TerminalTest, TheRightHandStripOfEachMarketKindShowsTheTabsOfTheOneRule) {
  struct Case {
    const char* open;  // a code typed, or a key
    const char* tabs;
  };
  const Case cases[] = {
      {"600000", "rtabs 报|笔|价|势|指|配|财|值|成"},
      // The Shanghai index (F3): an index shows its trend only.
      {"key F3", "rtabs 报|势"},
      {"00011", "rtabs 报|笔|价|势|买|卖|关|值"},
      {"a2503", "rtabs 报|笔|价|势"},
      {"eurusd", "rtabs 报|笔|势"},
  };
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    const std::string open = c.open;
    if (open.rfind("key ", 0) == 0) {
      ASSERT_TRUE(terminal.Do(open));
      ASSERT_NE(terminal.Ask("await page =000001", "page "), "");
    } else {
      ASSERT_NE(OpenInstrument(terminal, open), "");
    }
    std::string tabs = StripTabs(terminal);
    // The strip follows the instrument shown: it may still show the former one's tabs a moment.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs);
    while (tabs != c.tabs && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      tabs = StripTabs(terminal);
    }
    EXPECT_EQ(tabs, c.tabs);
  }
  Quit(terminal);
}

// The memo marks of the K-line page: "klinemarks BARS MARKED TICKS READS" (READS: how often the
// page read its memo book).
struct Marks {
  int marked = -1;
  int reads = -1;
};
Marks MarksOf(e2e::TerminalProcess& terminal) {
  const std::string line = terminal.Ask("klinemarks");
  int bars = 0, ticks = 0;
  Marks marks;
  if (std::sscanf(line.c_str(), "klinemarks %d %d %d %d", &bars, &marks.marked, &ticks, &marks.reads) != 4) return Marks{};
  return marks;
}
int MarkedBars(e2e::TerminalProcess& terminal) { return MarksOf(terminal).marked; }

TEST_F(TerminalTest, TheCostTabOfTheRightHandPageReloadsTheKLineChartBesideIt) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  ASSERT_NE(terminal.Ask("await kline", "kline "), "");
  ASSERT_EQ(MarkedBars(terminal), 0);
  // A memo of the sample's last day, written into the memo book's files as another terminal on
  // the folder would: the page does not know of it yet.
  std::string record(335, '\0');
  const std::string title = "年报预告";
  record.replace(5, title.size(), title);
  const std::uint32_t date = 20241231;
  const std::uint32_t stamp = 1735600000u;
  for (int i = 0; i < 4; ++i) {
    record[195 + i] = static_cast<char>((date >> (8 * i)) & 0xFF);
    record[199 + i] = static_cast<char>((stamp >> (8 * i)) & 0xFF);
  }
  testsupport::WriteFile("Memo/600000/" + std::to_string(stamp) + ".cnt", "净利润同比增长");
  testsupport::WriteFile("Memo/600000/600000.idx", record);
  // The page may read its book again of its own (a notice that its data changed): the click must
  // make it read again whatever happened before.
  const Marks before = MarksOf(terminal);
  ASSERT_GE(before.reads, 1);

  ASSERT_TRUE(ClickAt(terminal, "left", "tab 成"));
  EXPECT_NE(terminal.Ask("await rtabs =成*", "rtabs ").find("成*"), std::string::npos);
  Marks marks = MarksOf(terminal);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs);
  while ((marks.marked != 1 || marks.reads <= before.reads) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    marks = MarksOf(terminal);
  }
  EXPECT_GT(marks.reads, before.reads) << "the chart read its marks again";
  EXPECT_EQ(marks.marked, 1);
  Quit(terminal);
}

}  // namespace
