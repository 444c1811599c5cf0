// The chart pages as a user reaches them on the local store: the index intraday page shown again
// after F3 F5 F5, the folded periods of the K-line page stepped through with F7 and F8, a pane's
// "+" button, line studies drawn on the K-line and the intraday chart that come back after a
// restart, and the pages opened by a typed code and by F5 timed to their paints.

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::OpenInstrument;
using e2e::Point;
using e2e::PageKind;
using e2e::TerminalTest;
using e2e::Where;
using e2e::Words;

// The K-line page of 600000 with the period's kind: its bar count, -1 when the page says none.
int KLineBars(e2e::TerminalProcess& terminal, const std::string& period) {
  const std::string page = terminal.Ask("page");
  EXPECT_EQ(PageKind(page).rfind("105 " + period + " 600000", 0), 0u) << page;
  const std::vector<std::string> kline = Words(terminal.Ask("kline"));
  return kline.size() >= 3 ? std::stoi(kline[2]) : -1;
}

// F3 opens the intraday page of the Shanghai index; F5 twice goes to its K-line page and back,
// which shows its day again. On the K-line page of 600000, F7 steps from the days to the
// 180-minute bars and on to the 60-minute bars, F8 back through the days to the 10-day bars: each
// period shows its own folded bars, two 60-minute bars to each 180-minute bar of the sample's
// four-hour days, one 10-day bar to ten days. The "+" of the last pane (MACD) adds a MACD pane.
// The milliseconds of a "painted" line and its report; -1 when the report was not painted.
double PaintedMs(const std::string& line, std::string& report) {
  const std::vector<std::string> words = Words(line);
  if (words.size() < 3 || words[0] != "painted" || words[1] == "-") return -1;
  report = line.substr(line.find(' ', 8) + 1);
  return std::stod(words[1]);
}

// A code typed on an intraday page and Enter, then F5 there, each timed from the mark to the paint
// that shows it: the intraday page of the new instrument is painted before its points, which come
// with the answer to its deferred request; the K-line page is painted with the instrument's bars.
TEST_F(TerminalTest, PagesOpenedByACodeAndByF5AreTimedToTheirPaints) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_NE(terminal.Ask("await trend =600000", "trend "), "");

  ASSERT_EQ(terminal.Ask("mark pageshows =600001 ; trend =600001", "mark "), "mark pageshows =600001 ; trend =600001");
  ASSERT_TRUE(terminal.Do("type 600001"));
  ASSERT_TRUE(terminal.Do("key Return"));
  std::string page, points;
  const double pageMs = PaintedMs(terminal.Ask("painted", "painted "), page);
  const double pointsMs = PaintedMs(terminal.WaitForLine("painted ").value_or(""), points);
  ASSERT_GE(pageMs, 0) << page;
  EXPECT_EQ(page, "pageshows plain trend 600001");
  ASSERT_GE(pointsMs, pageMs) << points;
  EXPECT_EQ(points.rfind("trend 600001 ", 0), 0u) << points;

  ASSERT_EQ(terminal.Ask("mark kline =600001", "mark "), "mark kline =600001");
  ASSERT_TRUE(terminal.Do("key F5"));
  std::string kline;
  ASSERT_GE(PaintedMs(terminal.Ask("painted", "painted "), kline), 0) << kline;
  const std::vector<std::string> words = Words(kline);
  ASSERT_GE(words.size(), 3u) << kline;
  EXPECT_EQ(words[1], "600001");
  EXPECT_GT(std::stoi(words[2]), 0) << kline;
  // A mark of a report the probe does not have is refused, and "painted" then has nothing.
  EXPECT_EQ(terminal.Ask("mark nosuchreport", "unknown "), "unknown mark nosuchreport");
  EXPECT_EQ(terminal.Ask("painted", "painted "), "painted -");
}

TEST_F(TerminalTest, ChartsShownAgainOrFoldedShowTheirOwnBars) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("key F3"));
  ASSERT_EQ(PageKind(terminal.Ask("page")).rfind("18 ", 0), 0u);
  ASSERT_TRUE(terminal.Do("key F5"));
  ASSERT_TRUE(terminal.Do("key F5"));
  const std::vector<std::string> index = Words(terminal.Ask("await indextrend", "indextrend "));
  ASSERT_EQ(index.size(), 3u);
  EXPECT_GT(std::stoi(index[2]), 0);

  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  const int days = KLineBars(terminal, "6");
  ASSERT_TRUE(terminal.Do("key F7"));
  const int threeHours = KLineBars(terminal, "10");
  ASSERT_TRUE(terminal.Do("key F7"));
  const int hours = KLineBars(terminal, "5");
  EXPECT_GT(threeHours, 0);
  EXPECT_EQ(hours, 2 * threeHours);
  // F8 runs the cycle the other way: 180 minutes, days, weeks, months, 10 days.
  for (const char* period : {"10", "6", "7", "8", "9"}) {
    ASSERT_TRUE(terminal.Do("key F8"));
    EXPECT_GT(KLineBars(terminal, period), 0) << period;
  }
  const int tenDays = KLineBars(terminal, "9");
  EXPECT_NEAR(tenDays * 10, days, 10) << tenDays << " against " << days;
  EXPECT_LT(tenDays, days);

  // The first area shows the page's own quick-alarm button, the others their three pane buttons.
  ASSERT_EQ(terminal.Ask("panebuttons"), "panebuttons 1,3,3 KLINE,VOL,MACD");
  ASSERT_TRUE(ClickAt(terminal, "left", "panebutton 11"));
  EXPECT_EQ(terminal.Ask("panebuttons").rfind("panebuttons 1,3,3,3 KLINE,VOL,MACD,MACD", 0), 0u) << terminal.Ask("panebuttons");
  Quit(terminal);
}

// Line studies drawn as the user draws them: Ctrl+X shows the line-study tool bar, its 线段 button
// and a drag between two points of the chart draw a segment, saved with the instrument; after a
// restart without the page left at exit, the same page of the instrument opened anew shows it again.
class LineStudyTest : public TerminalTest {
 protected:
  void DrawsASegmentThatComesBack(void (*open)(e2e::TerminalProcess&), const std::string& from, const std::string& to) {
    {
      e2e::TerminalProcess terminal(folder);
      ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
      ASSERT_NO_FATAL_FAILURE(open(terminal));
      ASSERT_EQ(terminal.Ask("studies"), "studies 0");
      EXPECT_EQ(terminal.Ask("toolbars").rfind("toolbars 主工具条:1 画线工具条:0", 0), 0u);
      ASSERT_TRUE(terminal.Do("key ctrl+X"));
      EXPECT_EQ(terminal.Ask("toolbars").rfind("toolbars 主工具条:1 画线工具条:1", 0), 0u);
      ASSERT_TRUE(ClickAt(terminal, "left", "tool 线段"));
      const std::optional<Point> first = Where(terminal, from, true);
      const std::optional<Point> second = Where(terminal, to, true);
      ASSERT_TRUE(first.has_value() && second.has_value());
      ASSERT_TRUE(terminal.Do("drag " + first->Text() + " " + second->Text()));
      EXPECT_EQ(terminal.Ask("studies"), "studies 1 30084");
      Quit(terminal);
    }
    QFile::remove(QString::fromStdString(folder + "SelfDir/上次退出页面.qte"));
    e2e::TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    ASSERT_NO_FATAL_FAILURE(open(terminal));
    EXPECT_EQ(terminal.Ask("studies"), "studies 1 30084");
    EXPECT_EQ(terminal.Ask("toolbars").rfind("toolbars 主工具条:1 画线工具条:1", 0), 0u);
    Quit(terminal);
  }
};

// Over the K-line chart of 600000, from the close of the bar 30 bars before the last in view to
// that of the bar 5 before it.
TEST_F(LineStudyTest, OnTheKLineChart) {
  DrawsASegmentThatComesBack([](e2e::TerminalProcess& terminal) { ASSERT_NO_FATAL_FAILURE(TerminalTest::OpenKLine(terminal, "600000")); },
                             "bar 30", "bar 5");
}

// Over the intraday chart of 600000, from the price of minute 10 to that of minute 100.
TEST_F(LineStudyTest, OnTheIntradayChart) {
  DrawsASegmentThatComesBack(
      [](e2e::TerminalProcess& terminal) { ASSERT_EQ(PageKind(OpenInstrument(terminal, "600000")).rfind("", 0), 0u); },
      "trendpoint 10", "trendpoint 100");
}

}  // namespace
