// The small quote box over the K-line and index intraday charts: Left puts the cross cursor on the
// last bar or minute and the box floats over the chart with its values (the bar's date, prices and
// volume; the minute's time, index, change and volume); on the K-line page Escape takes it away
// with the cursor. Wherever the page comes back from, the box stays a narrow column over the price
// pane's value axis and leaves the pane its height.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::TerminalTest;

TEST_F(TerminalTest, TheKLineChartFloatsItsSmallQuoteBoxWithTheCursor) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  ASSERT_NE(terminal.Ask("await kline", "kline "), "");
  // No box before the cursor.
  const std::string before = terminal.Ask("floatbox");
  EXPECT_TRUE(before == "floatbox -" || before.rfind("floatbox 4 0 ", 0) == 0) << before;
  ASSERT_TRUE(terminal.Do("key Left"));
  const std::string box = terminal.Ask("await floatbox", "floatbox ");
  EXPECT_EQ(box.rfind("floatbox 4 1 日期=", 0), 0u) << box;
  for (const char* item : {"|开盘=", "|最高=", "|最低=", "|收盘=", "|成交=", "|金额=", "|涨跌=", "|换手=", "|振幅="}) {
    EXPECT_NE(box.find(item), std::string::npos) << item << " in " << box;
  }
  // The values of the bar: its close has digits.
  const std::size_t close = box.find("|收盘=");
  ASSERT_NE(close, std::string::npos);
  EXPECT_NE(box.find_first_of("0123456789", close), box.find('|', close + 1)) << box;
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask("floatbox").rfind("floatbox 4 0 ", 0), 0u) << terminal.Ask("floatbox");
  Quit(terminal);
}

TEST_F(TerminalTest, TheIndexIntradayChartFloatsItsSmallQuoteBoxWithTheCursor) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_TRUE(terminal.Do("key F3"));
  ASSERT_NE(terminal.Ask("await indextrend", "indextrend "), "");
  ASSERT_TRUE(terminal.Do("key Left"));
  const std::string box = terminal.Ask("await floatbox", "floatbox ");
  EXPECT_EQ(box.rfind("floatbox 1 1 时间=", 0), 0u) << box;
  for (const char* item : {"|指数=", "|涨跌=", "|成交="}) EXPECT_NE(box.find(item), std::string::npos) << item << " in " << box;
  EXPECT_EQ(box.find("日期="), std::string::npos) << box;
  // The minute's index has digits.
  const std::size_t index = box.find("|指数=");
  ASSERT_NE(index, std::string::npos);
  EXPECT_LT(box.find_first_of("0123456789", index), box.find('|', index + 1)) << box;
  Quit(terminal);
}


// The rectangles of "floatboxrect": the box, its price pane and the pane's plot.
struct BoxPlace {
  int visible = -1;
  int x = 0, y = 0, w = 0, h = 0;
  int paneX = 0, paneY = 0, paneW = 0, paneH = 0;
  int plotX = 0, plotY = 0, plotW = 0, plotH = 0;
};

bool ReadBoxPlace(const std::string& line, BoxPlace& place) {
  return std::sscanf(line.c_str(), "floatboxrect %d %d %d %d %d ; pane %d %d %d %d ; plot %d %d %d %d", &place.visible,
                     &place.x, &place.y, &place.w, &place.h, &place.paneX, &place.paneY, &place.paneW, &place.paneH,
                     &place.plotX, &place.plotY, &place.plotW, &place.plotH) == 13;
}

// The box over the price pane's left value axis: inside the pane, no wider than the axis and a
// few characters, never reaching across the plot where the candles are.
void ExpectNarrowOverTheAxis(const BoxPlace& place, const std::string& line) {
  EXPECT_GE(place.x, place.paneX) << line;
  EXPECT_LE(place.x + place.w, place.plotX + 40) << line;
  EXPECT_LT(place.w, place.paneW / 4) << line;
  EXPECT_GE(place.y, place.paneY) << line;
  EXPECT_GT(place.h, 0) << line;
}

// The K-line page reached again after the history-day intraday page that its key cursor opened
// (the walk a user takes: intraday page, F5, Left Left Enter, then the code typed again): the box
// does not stretch over the whole price pane, and the pane keeps the height it had.
TEST_F(TerminalTest, TheKLineBoxStaysOverTheValueAxisAfterTheHistoryDayPage) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_NE(terminal.Ask("await trend", "trend "), "");
  ASSERT_TRUE(terminal.Do("key F5"));
  ASSERT_NE(terminal.Ask("await kline", "kline "), "");
  BoxPlace first;
  ASSERT_TRUE(ReadBoxPlace(terminal.Ask("await floatboxrect", "floatboxrect "), first) ||
              terminal.Ask("floatboxrect") == "floatboxrect -");
  ASSERT_TRUE(terminal.Do("key Left"));
  ASSERT_TRUE(terminal.Do("key Left"));
  const std::string cursor = terminal.Ask("floatboxrect");
  BoxPlace onCursor;
  ASSERT_TRUE(ReadBoxPlace(cursor, onCursor)) << cursor;
  EXPECT_EQ(onCursor.visible, 1) << cursor;
  ExpectNarrowOverTheAxis(onCursor, cursor);
  ASSERT_TRUE(terminal.Do("key Return"));
  ASSERT_NE(terminal.Ask("await shownday", "shownday "), "");
  // The code typed again: the K-line page of the same stock.
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  if (PageKind(terminal.Ask("page")).rfind("105 ", 0) != 0) ASSERT_TRUE(terminal.Do("key F5"));
  ASSERT_EQ(PageKind(terminal.Ask("page")).rfind("105 6 600000", 0), 0u) << terminal.Ask("page");
  ASSERT_NE(terminal.Ask("await kline", "kline "), "");
  const std::string back = terminal.Ask("floatboxrect");
  BoxPlace again;
  ASSERT_TRUE(ReadBoxPlace(back, again)) << back;
  EXPECT_EQ(again.paneH, onCursor.paneH) << back << " after " << cursor;
  EXPECT_EQ(again.plotH, onCursor.plotH) << back << " after " << cursor;
  // The cursor went with the bars it stood on, and so did the box with their values; where it
  // waits, it stays over the axis.
  EXPECT_EQ(terminal.Ask("cursorlabels"), "cursorlabels -");
  EXPECT_EQ(again.visible, 0) << back;
  ExpectNarrowOverTheAxis(again, back);
  // The cursor brought back shows the box over the axis again.
  ASSERT_TRUE(terminal.Do("key Left"));
  const std::string shown = terminal.Ask("floatboxrect");
  BoxPlace cursorAgain;
  ASSERT_TRUE(ReadBoxPlace(shown, cursorAgain)) << shown;
  EXPECT_EQ(cursorAgain.visible, 1) << shown;
  ExpectNarrowOverTheAxis(cursorAgain, shown);
  EXPECT_EQ(cursorAgain.paneH, onCursor.paneH) << shown;
  Quit(terminal);
}

}  // namespace
