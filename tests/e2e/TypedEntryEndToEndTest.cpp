// A code typed quickly on a page and Enter at once, without waiting for the keyboard entry box to
// list it: the page shows the instrument of the whole typed text, on the quote list (whose row
// the code moves to) and on a chart page, also once a tool window has come and gone, after which
// the list's table window takes the focus while the main window is not active, so that the focus
// does not move on to its table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::PageKind;
using e2e::TerminalTest;

// The code typed and Enter with no wait in between; the page kind that then shows.
std::string TypeAndEnter(e2e::TerminalProcess& terminal, const std::string& typed, const std::string& code) {
  if (!terminal.Do("type " + typed) || !terminal.Do("key Return")) return "";
  return PageKind(e2e::AwaitPageReport(terminal, " " + code + " "));
}

// 工具 → 公式管理 and Esc: the tool window comes and goes over the page.
void ToolWindowComesAndGoes(e2e::TerminalProcess& terminal) {
  ASSERT_TRUE(terminal.Do("menu 工具>公式管理"));
  ASSERT_EQ(terminal.Ask("await window 公式管理", "window 公式管理"), "window 公式管理 1");
  ASSERT_TRUE(terminal.Do("key Escape"));
  ASSERT_EQ(terminal.Ask("window 公式管理", "window 公式管理"), "window 公式管理 0");
}

// The list's first row opened by its menu's chart item, the tool window over the chart, and Esc back
// to the list: the list's table window takes the focus while the main window is not active.
void ListAfterAChartAndAToolWindow(e2e::TerminalProcess& terminal) {
  // The menu offers the chart that is not the one the list opens first.
  std::string chose;
  for (const char* item : {"分时走势", "技术分析"}) {
    ASSERT_TRUE(terminal.Do(std::string("pick ") + item));
    ASSERT_TRUE(e2e::ClickAt(terminal, "right", "quoterow 0"));
    chose = terminal.WaitForLine("chose ").value_or("");
    if (chose != "chose -") break;
  }
  ASSERT_NE(chose, "chose -");
  ASSERT_NE(e2e::AwaitPageReport(terminal, "CCut").find("CCut"), std::string::npos) << terminal.Ask("page");
  ASSERT_NO_FATAL_FAILURE(ToolWindowComesAndGoes(terminal));
  ASSERT_TRUE(terminal.Do("key Escape"));
  ASSERT_NE(e2e::AwaitPageReport(terminal, "CViewReport").find("CViewReport"), std::string::npos) << terminal.Ask("page");
}

TEST_F(TerminalTest, ACodeTypedAndEnterAtOnceShowsTheInstrumentOfTheWholeText) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  // The start list is the indices', led by 上证指数: an Enter that misses the entry box opens a row
  // of the list instead of the typed code.

  struct Case {
    const char* typed;
    const char* code;
  };
  // Codes, a code whose first digits are those of the focused row, and a name's initials.
  const Case onTheList[] = {{"600000", "600000"}, {"000001", "000001"}, {"pfyh", "600000"}, {"600001", "600001"}};
  // On the chart of the instrument last chosen.
  const Case onAChart[] = {{"600002", "600002"}, {"600000", "600000"}, {"pfyh", "600000"}};

  // Each round on the list, then on the chart, types every code of its table, the second half
  // of the rounds right after the tool window.
  constexpr int kRounds = 8;
  for (int round = 0; round < kRounds; ++round) {
    const bool afterAToolWindow = round >= kRounds / 2;
    if (afterAToolWindow) ASSERT_NO_FATAL_FAILURE(ListAfterAChartAndAToolWindow(terminal));
    for (const Case& c : onTheList) {
      EXPECT_EQ(TypeAndEnter(terminal, c.typed, c.code), std::string("130 0 ") + c.code + " -")
          << c.typed << " on the list, round " << round << (afterAToolWindow ? " after the tool window" : "");
    }
  }
  // 分析 → 日线 opens the daily chart of the list's instrument.
  ASSERT_TRUE(terminal.Do("menu 分析>日线"));
  const std::vector<std::string> chart = e2e::Words(PageKind(e2e::AwaitPageReport(terminal, " 600001 CCut")));
  ASSERT_EQ(chart.size(), 4u) << terminal.Ask("page");
  ASSERT_EQ(chart[2], "600001");
  for (int round = 0; round < kRounds; ++round) {
    const bool afterAToolWindow = round >= kRounds / 2;
    if (afterAToolWindow) ASSERT_NO_FATAL_FAILURE(ToolWindowComesAndGoes(terminal));
    for (const Case& c : onAChart) {
      EXPECT_EQ(TypeAndEnter(terminal, c.typed, c.code), chart[0] + " " + chart[1] + " " + c.code + " " + chart[3])
          << c.typed << " on the chart, round " << round << (afterAToolWindow ? " after the tool window" : "");
    }
  }
  // Each code opened one entry box: every key after the first went into it.
  const std::size_t typedCodes = kRounds * (std::size(onTheList) + std::size(onAChart));
  std::size_t opened = 0;
  for (const std::string& line : terminal.Lines()) opened += line.starts_with("entry ") ? 1 : 0;
  EXPECT_EQ(opened, typedCodes);
  Quit(terminal);
}

}  // namespace
