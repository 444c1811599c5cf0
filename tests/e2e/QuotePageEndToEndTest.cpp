// The quote page of one instrument reached as a user does: a stock opened from the quote list,
// 分析 → 日线 opens the quote page on its day bars with the "指标"/"模板" strip under the chart and
// the right-hand page beside it, whose tab 价 chooses the price table and after a click on which a
// typed code still opens its instrument; the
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

// F5 flips the quote page between its day bars and its intraday chart also when the right-hand
// page beside the chart has the keys (a click on its panels gave them to it); each chart shows the
// strip of its kind, the intraday indicators under the trend.
TEST_F(TerminalTest, F5TypedOnTheRightHandPageFlipsTheChartBesideIt) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("menu 分析>日线"));
  ASSERT_EQ(PageKind(terminal.Ask("await page =CViewQuote", "page ")).rfind("105 6 600000", 0), 0u);
  ASSERT_TRUE(ClickAt(terminal, "left", "side"));
  ASSERT_TRUE(terminal.Do("key F5"));
  const std::string trend = terminal.Ask("page");
  EXPECT_EQ(PageKind(trend).rfind("96 ", 0), 0u) << trend;
  const std::string tabs = terminal.Ask("await quotetabs =96", "quotetabs ");
  EXPECT_EQ(tabs.rfind("quotetabs 96 ~ ", 0), 0u) << tabs;
  EXPECT_NE(tabs.find("MACD"), std::string::npos) << tabs;
  // The one strip under the chart is the page's indicator strip.
  const std::string indicators = terminal.Ask("indicatortabs");
  EXPECT_EQ(indicators, "indicatortabs ~ " + e2e::Words(tabs).back()) << indicators;
  ASSERT_TRUE(terminal.Do("key F5"));
  const std::string kline = terminal.Ask("page");
  EXPECT_EQ(PageKind(kline).rfind("105 6 600000", 0), 0u) << kline;
  Quit(terminal);
}

// On the Level-2 quote page (报价 → LEVEL2走势) F5 opens the technical analysis of the instrument, and
// on its day bars F5 keeps them (no flip back to the intraday chart).
TEST_F(TerminalTest, F5OnTheLevel2PageOpensTheTechnicalAnalysisAlsoOnAKLine) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("menu 报价>LEVEL2走势"));
  const std::string level2 = terminal.Ask("await page =CViewLevel2Quote", "page ");
  ASSERT_EQ(PageClass(level2), "CViewLevel2Quote") << level2;
  ASSERT_TRUE(terminal.Do("key F5"));
  const std::string kline = terminal.Ask("await page =105", "page ");
  EXPECT_EQ(PageKind(kline).rfind("105 6 600000", 0), 0u) << kline;
  // The page's own F5 would flip back to the intraday chart here.
  ASSERT_TRUE(terminal.Do("key F5"));
  terminal.Ask("focus");
  const std::string again = terminal.Ask("page");
  EXPECT_EQ(PageKind(again).rfind("105 6 600000", 0), 0u) << again;
  Quit(terminal);
}

// A unit of a split page showing the right-hand page on its price table (插入内容 → 股票信息 → 分价表),
// saved to a page file, reopens on the price table.
TEST_F(TerminalTest, ARightHandPageSavedOnThePriceTableReopensOnIt) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
  ASSERT_TRUE(terminal.Do("pick 插入内容>股票信息>分价表"));
  ASSERT_TRUE(ClickAt(terminal, "right", "unit 0"));
  ASSERT_EQ(terminal.WaitForLine("chose "), "chose 插入内容>股票信息>分价表");
  ASSERT_EQ(terminal.Ask("await rightpictures =40002", "rightpictures "), "rightpictures 40002");
  const std::string saved = folder + "SelfDir/RIGHTPRICE.qte";
  ASSERT_NO_FATAL_FAILURE(SavePageAs(terminal, saved));
  ASSERT_TRUE(terminal.Do("menu 系统>关闭页面"));
  ASSERT_NE(terminal.Ask("rightpictures"), "rightpictures 40002");
  ASSERT_NO_FATAL_FAILURE(OpenPageFile(terminal, saved));
  EXPECT_EQ(terminal.Ask("await rightpictures =40002", "rightpictures "), "rightpictures 40002");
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

// A click on the right-hand page beside the intraday chart (a tab of its strip, its panels, its
// HTML page) leaves the typed keys to the page: a code opens the keyboard entry and Enter shows its
// instrument. The option "右边小图只显示ie页面" written while the page shows is taken at the next
// instrument: the one tab 网 with the page "right.htm"; written off, the tabs of the market again.
TEST_F(TerminalTest, ACodeTypedAfterAClickOnTheRightHandPageOpensItsInstrument) {
  ASSERT_TRUE(platform::WriteFileAtomically(folder + "right.htm", "<html><body><p>right</p></body></html>"));
  const std::string options = folder + "Setting/FilterMenu.cfg";
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("menu 分析>日线"));
  ASSERT_TRUE(terminal.Do("key F5"));
  ASSERT_EQ(PageKind(terminal.Ask("await page =CCutStockTrend", "page ")).rfind("96 48 600000", 0), 0u);
  const auto typeCode = [&terminal](const std::string& code) {
    ASSERT_TRUE(terminal.Do("type " + code));
    const std::string entry = terminal.Ask("entrylist");
    EXPECT_EQ(entry.rfind("entrylist " + code + " ", 0), 0u) << entry;
    ASSERT_TRUE(terminal.Do("key Return"));
    const std::string page = terminal.Ask("page");
    EXPECT_EQ(PageKind(page).rfind("96 48 " + code, 0), 0u) << page;
  };

  ASSERT_TRUE(ClickAt(terminal, "left", "tab 价"));
  ASSERT_NE(terminal.Ask("await rtabs =价*", "rtabs ").find("价*"), std::string::npos);
  ASSERT_TRUE(platform::WriteProfileString(options, "选项", "右边小图只显示ie页面", "1"));
  ASSERT_NO_FATAL_FAILURE(typeCode("600003"));
  EXPECT_EQ(terminal.Ask("await rtabs =网", "rtabs "), "rtabs 网*");
  EXPECT_EQ(terminal.Ask("await righthtml =right.htm", "righthtml "), "righthtml right.htm shown:1 clear:1");

  ASSERT_TRUE(ClickAt(terminal, "left", "tab 网"));
  ASSERT_NO_FATAL_FAILURE(typeCode("600002"));
  EXPECT_EQ(terminal.Ask("await righthtml =right.htm", "righthtml "), "righthtml right.htm shown:1 clear:1");
  // The HTML page itself has the keys after a click on it.
  ASSERT_TRUE(ClickAt(terminal, "left", "side"));
  ASSERT_NO_FATAL_FAILURE(typeCode("600004"));

  ASSERT_TRUE(platform::WriteProfileString(options, "选项", "右边小图只显示ie页面", "0"));
  ASSERT_TRUE(ClickAt(terminal, "left", "side"));
  ASSERT_NO_FATAL_FAILURE(typeCode("600001"));
  const std::string tabs = terminal.Ask("await rtabs =报*", "rtabs ");
  EXPECT_EQ(tabs.rfind("rtabs 报*|笔|价|", 0), 0u) << tabs;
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
