// The quote page of one instrument reached as a user does: a stock opened from the quote list,
// 分析 → 日线 opens the quote page on its day bars with the "指标"/"模板" strip under the chart and
// the right-hand page beside it, whose tab 价 chooses the price table; the
// star field (功能 → 星空图) shows its own strip of markets and chart commands. 功能 → 套利分析, with a
// second contract chosen in its dialog, opens the arbitrage page on the day bars of the stock shown.

#include <gtest/gtest.h>

#include <string>

#include "platform/AtomicFile.h"
#include "platform/Profile.h"
#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::OpenInstrument;
using e2e::PageKind;
using e2e::TerminalTest;
using e2e::Words;

std::string PageClass(const std::string& line) {
  const std::vector<std::string> words = Words(line);
  return words.size() > 1 ? words[1] : "";
}

TEST_F(TerminalTest, QuotePageShowsTheStripOfItsChartKind) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("menu 分析>日线"));
  const std::string page = terminal.Ask("page");
  EXPECT_EQ(PageClass(page), "CViewQuote") << page;
  EXPECT_EQ(PageKind(page).rfind("105 6 600000", 0), 0u) << page;
  EXPECT_EQ(terminal.Ask("await quotetabs =105", "quotetabs "), "quotetabs 105 指标|模板 ~");

  // The right-hand page beside the chart: its tab 价 chooses the price table.
  ASSERT_TRUE(ClickAt(terminal, "left", "tab 价"));
  const std::string tabs = terminal.Ask("await rtabs =价*", "rtabs ");
  EXPECT_NE(tabs.find("价*"), std::string::npos) << tabs;

  // The star field: the markets and the chart commands; a chart command tab leaves it again.
  ASSERT_TRUE(terminal.Do("menu 功能>星空图"));
  const std::string star = terminal.Ask("await quotetabs =114", "quotetabs ");
  EXPECT_EQ(star, "quotetabs 114 沪深|板块|自定 星空图|江恩正方|江恩六角|技术分析|分时走势") << star;
  Quit(terminal);
}

// 分析 → 两股对比 opens the comparison page on the day bars of the instrument shown: the index K-line
// of an index, the K-line of a stock (typed on the comparison page itself).
TEST_F(TerminalTest, ComparePageOpensOnTheDayBarsOfTheInstrumentShown) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  struct Case {
    const char* code;
    const char* kind;
  };
  for (const Case& c : {Case{"999999", "36 6 000001"}, Case{"600000", "105 6 600000"}}) {
    const std::string before = OpenInstrument(terminal, c.code);
    ASSERT_NE(before, "") << c.code;
    ASSERT_TRUE(terminal.Do("menu 分析>两股对比"));
    terminal.Ask("await page =CViewCompare", "page ");
    const std::string page = terminal.Ask(std::string("await page =") + Words(c.kind).back(), "page ");
    EXPECT_EQ(PageClass(page), "CViewCompare") << before << " / " << page;
    EXPECT_EQ(PageKind(page).rfind(c.kind, 0), 0u) << before << " / " << page;
  }
  Quit(terminal);
}

// With "右边小图只显示ie页面" the right-hand page beside the quote page keeps the HTML page only.
TEST_F(TerminalTest, RightPageWithTheHtmlOnlyOptionKeepsTheHtmlPage) {
  ASSERT_TRUE(platform::WriteProfileString(folder + "Setting/FilterMenu.cfg", "选项", "右边小图只显示ie页面", "1"));
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("menu 分析>日线"));
  const std::string tabs = terminal.Ask("await rtabs =网", "rtabs ");
  EXPECT_EQ(tabs.rfind("rtabs 网", 0), 0u) << tabs;
  EXPECT_EQ(tabs.find('|'), std::string::npos) << "one tab: " << tabs;
  Quit(terminal);
}

// The tab 网 shows the small HTML page that the chart page makes for the right-hand panel: the page
// "right.htm" of the program folder while the option "右边小图htm" is unset.
TEST_F(TerminalTest, RightPageHtmlTabShowsTheSmallPageOfTheProgramFolder) {
  ASSERT_TRUE(platform::WriteProfileString(folder + "Setting/FilterMenu.cfg", "选项", "右边小图只显示ie页面", "1"));
  ASSERT_TRUE(platform::WriteFileAtomically(folder + "right.htm", "<html><body><p>right</p></body></html>"));
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("menu 分析>日线"));
  terminal.Ask("await rtabs =网", "rtabs ");
  const std::string shown = terminal.Ask("await righthtml =right.htm", "righthtml ");
  EXPECT_EQ(shown, "righthtml right.htm shown:1 clear:1");
  Quit(terminal);
}

TEST_F(TerminalTest, ArbitragePageShowsTheDayBarsOfTheStockShown) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("menu 功能>套利分析"));
  // The dialog asks for the second contract; OK opens the page on the first.
  ASSERT_EQ(terminal.Ask("await window 套利分析", "window "), "window 套利分析 1");
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10064"));
  ASSERT_TRUE(terminal.Do("type au2506"));
  ASSERT_TRUE(terminal.Do("key Return"));
  ASSERT_NE(terminal.Ask("await dialog 套利分析 =10037:au2506", "dialog "), "");
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
  const std::string page = terminal.Ask("await page =CViewTLFX", "page ");
  EXPECT_EQ(PageClass(page), "CViewTLFX") << page;
  EXPECT_EQ(PageKind(page).rfind("105 6 600000", 0), 0u) << page;
  Quit(terminal);
}

}  // namespace
