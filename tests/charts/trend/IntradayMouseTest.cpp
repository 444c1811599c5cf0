// The intraday page under the mouse and the cursor: the point the hover, a drag and a press put
// the cursor on, the information markers' tip and browser, the data window, the interval
// statistics, the history day, overlay pushes and labels, the detail keys and the view's notices.

#include <gtest/gtest.h>

#include <QtCore/QDate>
#include <QtWidgets/QMenu>
#include <vector>

#include "charts/trend/CCutStockTrend.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "tests/charts/trend/IntradayAnswers.h"
#include "tests/charts/trend/IntradayCutFixture.h"
#include "tests/controls/Pictures.h"

namespace {

using charts::CCutStockTrend;
using intraday_answers::Point;

// A page view that records the tips and the data window lines the cut hands it.
class CRecordingTrendView : public views::CZQBaseView {
 public:
  int ShowChartTip(int id, const std::string& title, const std::string&, const std::string& value) override {
    tips.push_back(std::to_string(id) + "|" + title + "|" + value);
    return 1;
  }
  void ShowCursorValues(const std::vector<std::string>& texts, int flag) override {
    lines = texts;
    kind = flag;
  }
  std::vector<std::string> tips;
  std::vector<std::string> lines;
  int kind = -1;
};

class IntradayMouseTest : public IntradayCutTest {
 protected:
  void SetUp() override {
    IntradayCutTest::SetUp();
    page.resize(640, 480);
    page.show();
  }
  void TearDown() override {
    platform::SetPopupMenuAnswerer({});
    charts::InstallTrendPageCommand({});
    charts::InstallTrendInfoBrowser({});
    page.SetMainObject(nullptr);
    page.RemoveAllObjects();
    settings::GetSysConfig()->ClearFlags(charts::kCrossCursorOn, 0);
    IntradayCutTest::TearDown();
  }
  // The cut over the page with the day's first points, painted once so that the points lie over
  // the plot.
  void Fill(CCutStockTrend& cut, int count) {
    FillDay(cut, count, QRect(0, 0, 640, 480), &page);
    page.grab();
  }
  static QPoint At(const charts::CDrawTechKLine* pane, int point) {
    return QPoint(static_cast<int>(pane->GetPointX(point)), pane->GetPainterRect().center().y());
  }
  static void CrossCursor(bool on) {
    if (on) settings::GetSysConfig()->SetFlags(charts::kCrossCursorOn, 0);
    else settings::GetSysConfig()->ClearFlags(charts::kCrossCursorOn, 0);
  }
  std::int32_t MarketDay() const {
    const marketdata::CMarketTable* table = marketdata::GetMarketTable(stock.Code().marketType);
    return table != nullptr ? table->Head().date : 0;
  }

  CRecordingTrendView page;
};

TEST_F(IntradayMouseTest, TheHoverADragAndAPressPutTheCursorOnThePointUnderTheMouse) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &page, &stock, 0);
  Fill(cut, 241);
  const charts::CDrawTechKLine* trend = cut.TrendPane();
  const charts::CDrawTechKLine* volume = cut.VolumePane();
  enum class Action { kHover, kDrag, kPress };
  struct Step {
    const char* what;
    bool crossOn;
    Action action;
    const charts::CDrawTechKLine* pane;
    int point;
    int cursor;
  };
  const Step steps[] = {
      {"a hover without the cross cursor", false, Action::kHover, trend, 10, -1},
      {"a hover with it", true, Action::kHover, trend, 10, 10},
      {"a drag", true, Action::kDrag, trend, 20, 20},
      {"a hover over the volume", true, Action::kHover, volume, 30, 30},
      {"a press that switches it on", false, Action::kPress, trend, 40, 40},
      {"the last point", true, Action::kHover, trend, 240, 240},
  };
  for (const Step& s : steps) {
    CrossCursor(s.crossOn);
    if (!s.crossOn) cut.SetCursorPoint(-1, -1, &page);
    const QPoint at = At(s.pane, s.point);
    switch (s.action) {
      case Action::kHover: cut.HitTest(at, &page, false, 0); break;
      case Action::kDrag: EXPECT_EQ(cut.MoveHandle(1, at, &page), 1) << s.what; break;
      case Action::kPress: cut.HitTest(at, &page, true, 0); break;
    }
    EXPECT_EQ(cut.CursorBar(), s.cursor) << s.what;
    EXPECT_EQ(cut.ActivePane(), s.pane) << s.what;
  }
  // The time label reads the cursor point's minute.
  cut.HitTest(At(trend, 10), &page, false, 0);
  EXPECT_NE(cut.TimeLabelText().find("09:40"), std::string::npos) << cut.TimeLabelText();
}

// The click that switches the cross cursor on: the cursor line, its time label and the data
// window all read the one minute under the mouse.
TEST_F(IntradayMouseTest, TheClickThatSwitchesTheCursorOnShowsOneMinuteEverywhere) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &page, &stock, 0);
  Fill(cut, 241);
  const charts::CDrawTechKLine* trend = cut.TrendPane();
  for (const auto& [point, time] : {std::pair{60, "10:30"}, std::pair{1, "09:31"}}) {
    CrossCursor(false);
    cut.SetCursorPoint(-1, -1, &page);
    page.lines.clear();
    const QPoint at = At(trend, point);
    cut.HitTest(at, &page, true, 0);
    cut.OnLButtonDown(0, at.x(), at.y(), &page);
    EXPECT_EQ(cut.CursorBar(), point);
    EXPECT_NE(cut.TimeLabelText().find(time), std::string::npos) << cut.TimeLabelText();
    ASSERT_GE(page.lines.size(), 2u) << time;
    EXPECT_EQ(page.lines[1], std::string("+") + time);
  }
}

TEST_F(IntradayMouseTest, TheDataWindowShowsTheCursorPointByInstrumentKind) {
  struct Case {
    const char* what;
    bool index;
    int kind;
    std::size_t lines;
  };
  const Case cases[] = {{"a stock", false, 2, 6}, {"an index", true, 1, 4}};
  for (const Case& c : cases) {
    CCutStockTrend cut(QRect(0, 0, 640, 480), &page, c.index ? &index : &stock, 0);
    cut.AttachToView(&page, true);
    page.SetMainObject(&cut);
    cut.SetRectInView(QRect(0, 0, 640, 480), &page);
    std::vector<Point> points;
    for (int minute = 0; minute < 20; ++minute) points.push_back({10000 + minute, 1000u * (minute + 1)});
    const auto today = intraday_answers::TodayAnswer(0x0E06, cut.RequestKey(), c.index ? kIndex : kStock, points, 10000);
    const CommEvent event = IntradayAnswer(today);
    cut.OnCommData(&event, &page);
    page.lines.clear();
    cut.SetCursorPoint(10, -1, &page);
    EXPECT_EQ(page.kind, c.kind) << c.what;
    ASSERT_EQ(page.lines.size(), c.lines) << c.what;
    // Today's minute reads "+hh:mm"; a stock's lines start with the day.
    EXPECT_EQ(page.lines[c.index ? 0 : 1], "+09:40") << c.what;
    if (!c.index) EXPECT_EQ(std::stoi(page.lines[0]), MarketDay() % 10000) << c.what;
    int kind = 0;
    EXPECT_TRUE(cut.CursorDataValues(20, kind).empty()) << c.what << ": past the points";
    EXPECT_TRUE(cut.CursorDataValues(-1, kind).empty()) << c.what;
    page.SetMainObject(nullptr);
    page.RemoveAllObjects();
  }
}

TEST_F(IntradayMouseTest, InformationMarkersShowTheirTipAndOpenTheBrowser) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &page, &stock, 0);
  Fill(cut, 60);
  // 09:32 and 10:00 are minutes 2 and 30.
  const auto info = minuterows::InfoAnswer(kStock, {{93200, "  早盘快讯 "}, {93210, "成交放大"}, {100000, "午间要闻"}});
  const CommEvent event = IntradayAnswer(info);
  cut.OnCommData(&event, &page);
  ASSERT_TRUE(cut.HasInfoMarkers());
  testpictures::Keep(page.grab().toImage(), "intraday-markers");
  EXPECT_EQ(cut.MarkerTipText(4), "1、早盘快讯\r\n2、成交放大");
  EXPECT_EQ(cut.Series().Points()[2].mark & 1, 1);
  struct Hover {
    int point;
    std::string tip;
  };
  const Hover hovers[] = {{28, "1、午间要闻"}, {32, "1、午间要闻"}, {26, ""}, {34, ""}};
  const QRect strip = cut.MarkerStrip();
  for (const Hover& h : hovers) {
    page.tips.clear();
    const QPoint at(static_cast<int>(cut.TrendPane()->GetPointX(h.point)), strip.center().y());
    EXPECT_EQ(cut.OnMouseOverMarker(0, at, &page), h.tip.empty() ? 0 : 1) << h.point;
    EXPECT_EQ(page.tips, h.tip.empty() ? std::vector<std::string>{}
                                       : std::vector<std::string>{"30010|个股信息地雷|" + h.tip})
        << h.point;
  }
  // The hover of the view reaches the tip too; below the strip there is none.
  page.tips.clear();
  cut.HitTest(QPoint(static_cast<int>(cut.TrendPane()->GetPointX(29)), strip.center().y()), &page, false, 0);
  EXPECT_EQ(page.tips.size(), 1u);
  EXPECT_EQ(cut.OnMouseOverMarker(0, QPoint(strip.center().x(), strip.bottom() + 20), &page), 0);

  // A double click in the strip opens the browser on the group's first item.
  std::string opened;
  charts::InstallTrendInfoBrowser([&](const foundation::InfoRecord* item, const foundation::StockCode& code, views::CZQView*) {
    opened = foundation::InfoRecordTitle(*item) + "@" + code.GetCodeText();
    return 1;
  });
  cut.SetCursorPoint(31, -1, &page);
  EXPECT_EQ(cut.OnLButtonDblClk(0, strip.center().x(), strip.center().y(), &page), 1);
  EXPECT_NE(opened.find("@600000"), std::string::npos) << opened;
  EXPECT_EQ(cut.OnLButtonDblClk(0, strip.center().x(), strip.bottom() + 40, &page), 0);
  // The view's double click comes at the point of its press.
  opened.clear();
  cut.HitTest(QPoint(strip.center().x(), strip.center().y()), &page, true, 0);
  cut.OnHandleDoubleClick(0, &page);
  EXPECT_NE(opened.find("@600000"), std::string::npos) << opened;

  // A new list replaces the old marks; a new series keeps the list's.
  const auto later = minuterows::InfoAnswer(kStock, {{94000, "新的公告"}});
  const CommEvent replaced = IntradayAnswer(later);
  cut.OnCommData(&replaced, &page);
  EXPECT_EQ(cut.MarkerTipText(4), "");
  EXPECT_EQ(cut.MarkerTipText(10), "1、新的公告");
  EXPECT_EQ(cut.Series().Points()[2].mark & 1, 0);
  Fill(cut, 60);
  EXPECT_EQ(cut.MarkerTipText(10), "1、新的公告");
}

TEST_F(IntradayMouseTest, TheIntervalStatisticsTakeTheChosenMinutes) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &page, &stock, 0);
  Fill(cut, 60);
  charts::IntervalRecord none;
  EXPECT_EQ(cut.CalcIntervalStats(none, -1, -1), 0) << "no pane under the mouse yet";
  cut.HitTest(At(cut.TrendPane(), 5), &page, false, 0);
  // Prices 9.90 + 0.01 a minute, 1000 shares a minute.
  charts::IntervalRecord chosen;
  chosen.startDate = chosen.endDate = MarketDay();
  ASSERT_EQ(cut.CalcIntervalStats(chosen, 931, 940), 1);
  EXPECT_EQ(chosen.first, 1);
  EXPECT_EQ(chosen.end, 11);
  EXPECT_EQ(chosen.count, 10);
  EXPECT_EQ(chosen.code, stock.Code());
  EXPECT_EQ(chosen.firstOpen, 9910);
  EXPECT_EQ(chosen.lastClose, 10000);
  EXPECT_EQ(chosen.highest, 10000);
  EXPECT_EQ(chosen.lowest, 9910);
  EXPECT_EQ(chosen.reference, cut.Series().Points()[0].price) << "the price before the interval";
  EXPECT_DOUBLE_EQ(chosen.volumeSum, 10000.0);
  EXPECT_DOUBLE_EQ(chosen.amountSum, (9910.0 + 10000.0) * 5 * 1000 / 10000);
  EXPECT_LT(chosen.firstTime, chosen.highestTime);
  EXPECT_EQ(chosen.lastTime - chosen.firstTime, 9 * 60);
  // The window the pane shows; an empty or inverted interval gives nothing.
  charts::IntervalRecord window;
  ASSERT_EQ(cut.CalcIntervalStats(window, -1, -1), 1);
  EXPECT_EQ(window.first, 0);
  EXPECT_EQ(window.count, 60);
  EXPECT_EQ(window.reference, 10000) << "the previous close before the first point";
  charts::IntervalRecord inverted;
  inverted.startDate = inverted.endDate = MarketDay();
  EXPECT_EQ(cut.CalcIntervalStats(inverted, 1000, 940), 0);

  // "阶段统计" asks the page, which reads the interval back.
  int asked = 0;
  charts::InstallTrendPageCommand([&](views::CZQView*, const charts::TrendPageRequest& request) {
    charts::IntervalRecord record;
    asked = request.command == charts::kCmdRangeStatistics ? request.cut->CalcIntervalStats(record, -1, -1) : -1;
    return 1;
  });
  EXPECT_EQ(cut.OnCommand(charts::kCmdRangeStatistics, 0), 1);
  EXPECT_EQ(asked, 1);
}

TEST_F(IntradayMouseTest, AHistoryDayTakesItsDateAndTitle) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &page, &stock, charts::kTrendStyleHistory);
  charts::TrendDayInfo day;
  day.date = 20241213;
  day.preClose = 9800;
  day.pointCount = 241;
  cut.SetHistoryDay(&day);
  EXPECT_EQ(cut.HistoryDay(), 20241213);
  EXPECT_EQ(cut.Title(), "2024/12/13 五");
  EXPECT_EQ(cut.DayInfo().preClose, 9800);
  EXPECT_EQ(cut.DayInfo().pointCount, 241);
  // Days back count weekdays from the market's date.
  day.date = -3;
  cut.SetHistoryDay(&day);
  QDate expected(MarketDay() / 10000, MarketDay() / 100 % 100, MarketDay() % 100);
  for (int back = 3; back > 0;) {
    expected = expected.addDays(-1);
    if (expected.dayOfWeek() <= 5) --back;
  }
  EXPECT_EQ(cut.HistoryDay(), expected.year() * 10000 + expected.month() * 100 + expected.day());
  cut.SetHistoryDay(nullptr);
  EXPECT_EQ(cut.HistoryDay(), MarketDay());
}

TEST_F(IntradayMouseTest, PushesExtendEveryOverlayThatHasItsSeries) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &page, &stock, 0);
  Fill(cut, 60);
  const foundation::CStockRecord a = OverlayStock("600001", "甲"), b = OverlayStock("600002", "乙");
  ASSERT_NE(cut.AddOverlay(&a, &page), nullptr);
  charts::CDrawTOverlayTrend* second = cut.AddOverlay(&b, &page);
  ASSERT_NE(second, nullptr);
  // The overlays' rows are asked to be pushed with the cut's own.
  childframe::RequestList requests;
  childframe::StockItemList items;
  cut.BuildRequests(nullptr, 1, 0, &requests, &items);
  EXPECT_EQ(items.size(), 3u);
  // The second has three minutes; the first has none yet and is passed over.
  const auto minutes = intraday_answers::TodayAnswer(charts::kTrendMinutes, second->RequestKey(), b.Code(),
                                                     {{20010, 100}, {20020, 300}, {20030, 600}}, 20000);
  const CommEvent taken = IntradayAnswer(minutes);
  cut.OnCommData(&taken, &page);
  ASSERT_EQ(second->Filled().count, 3);
  const auto push = intraday_answers::RealTimeAnswer(b.Code(), 8, 20100, 1000);
  const CommEvent pushed = IntradayAnswer(push);
  cut.OnCommData(&pushed, &page);
  EXPECT_EQ(second->Filled().count, 9);
  for (int n = 3; n < 8; ++n) {
    EXPECT_EQ(second->Records()[static_cast<std::size_t>(n)].price, 20030) << n;
    EXPECT_EQ(second->Volumes()[static_cast<std::size_t>(n)], 0) << n;
  }
  EXPECT_EQ(second->Records()[8].price, 20100);
  EXPECT_EQ(second->Volumes()[8], 400);
  // A push within the minutes held changes the last one.
  const auto again = intraday_answers::RealTimeAnswer(b.Code(), 5, 20200, 1100);
  const CommEvent within = IntradayAnswer(again);
  cut.OnCommData(&within, &page);
  EXPECT_EQ(second->Filled().count, 9);
  EXPECT_EQ(second->Records()[8].price, 20200);
  EXPECT_EQ(second->Volumes()[8], 500);
  EXPECT_EQ(cut.FindOverlay(&a)->Filled().count, 0);
}

TEST_F(IntradayMouseTest, AnOverlaysNameLabelSelectsItAndOffersItsRemoval) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &page, &stock, 0);
  Fill(cut, 60);
  const foundation::CStockRecord a = OverlayStock("600001", "甲乙丙"), b = OverlayStock("600002", "丁戊己");
  cut.AddOverlay(&a, &page);
  cut.AddOverlay(&b, &page);
  testpictures::Keep(page.grab().toImage(), "intraday-overlay-labels");
  const QRect first = cut.OverlayLabelRect(0), second = cut.OverlayLabelRect(1);
  ASSERT_FALSE(first.isEmpty());
  ASSERT_FALSE(second.isEmpty());
  EXPECT_GE(second.x(), first.x() + first.width());
  const int y = cut.TrendPane()->GetObjectRect().y() + 5;
  EXPECT_EQ(cut.OverlayLabelAt(QPoint(second.center().x(), y)), 1);
  EXPECT_EQ(cut.OverlayLabelAt(QPoint(second.center().x(), y + 40)), -1);
  // A press on a label selects that overlay.
  EXPECT_EQ(cut.OnLButtonDown(0, first.center().x(), y, &page), 1);
  EXPECT_TRUE(cut.Overlays()[0]->IsSelected());
  // A right click on a label offers its removal alone, which removes that overlay.
  std::vector<std::uint32_t> offered;
  platform::SetPopupMenuAnswerer([&](const QMenu& menu, QPoint) -> std::uint32_t {
    offered.clear();
    for (const QAction* action : menu.actions()) offered.push_back(platform::CommandIdOf(action));
    return charts::kCmdRemoveOverlay;
  });
  EXPECT_EQ(cut.OnContextMenu(0, second.center().x(), y, &page), 1);
  EXPECT_EQ(offered, std::vector<std::uint32_t>{charts::kCmdRemoveOverlay});
  ASSERT_EQ(cut.Overlays().size(), 1u);
  EXPECT_EQ(cut.Overlays()[0]->GetStockRecord()->GetCodeText(), "600001");
  EXPECT_EQ(cut.OnContextMenu(0, 5, y + 100, &page), 0) << "away from the labels";
  cut.AddStyle(charts::kTrendStyleMultiDay);
  EXPECT_EQ(cut.OnContextMenu(0, first.center().x(), y, &page), 0) << "never in multi-day mode";
}

TEST_F(IntradayMouseTest, DetailKeysAndNoticesReachThePage) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &page, &stock, 0);
  Fill(cut, 30);
  std::vector<charts::TrendPageRequest> asked;
  charts::InstallTrendPageCommand([&](views::CZQView*, const charts::TrendPageRequest& request) {
    asked.push_back(request);
    return 1;
  });
  EXPECT_EQ(cut.OnKeyDown(112, 0, &page), 1);
  EXPECT_EQ(cut.OnKeyDown(113, 0, &page), 1);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].command, settings::OrvOpenDetailReportMessage());
  EXPECT_EQ(asked[0].detail, charts::kTrendDetailTicks);
  EXPECT_EQ(asked[1].detail, charts::kTrendDetailPrices);
  EXPECT_EQ(asked[1].stock, cut.GetStockRecord());

  // Notices: the record kind answers whether a record came; an instrument is laid over the trend.
  charts::TrendViewNotice notice;
  EXPECT_EQ(cut.OnViewNotify(charts::kNoticeCodeRecord, reinterpret_cast<std::intptr_t>(&notice)), 1);
  EXPECT_EQ(cut.OnViewNotify(charts::kNoticeCodeRecord, 0), 0);
  const foundation::CStockRecord a = OverlayStock("600001", "甲");
  notice.kind = charts::kNoticeOverlay;
  notice.stock = &a;
  EXPECT_EQ(cut.OnTrendNotice(0, &notice), 0);
  EXPECT_NE(cut.FindOverlay(&a), nullptr);
  // A tick cut takes no notices.
  CCutStockTrend ticks(QRect(0, 0, 640, 480), &page, &stock, charts::kTrendStyleTick);
  EXPECT_EQ(ticks.OnTrendNotice(charts::kNoticeCodeRecord, &notice), 0);
  ticks.OnTrendNotice(0, &notice);
  EXPECT_FALSE(ticks.HasOverlays());
}

TEST_F(IntradayMouseTest, MinuteBarsAndTheTimeWindowFollowTheSeries) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &page, &stock, 0);
  Fill(cut, 60);
  EXPECT_EQ(cut.FirstVisiblePage(), 0) << "applied once the day arrived";
  EXPECT_EQ(cut.TrendPane()->VisibleCount(), cut.Series().Capacity());
  ASSERT_EQ(cut.BuildMinuteBars(60, 0), 1);
  ASSERT_EQ(cut.MinuteBars().size(), 60u);
  const marketdata::DayRecord& bar = cut.MinuteBars()[10];
  EXPECT_EQ(bar.date % 10000, 940u);
  EXPECT_EQ(bar.open, 10000);
  EXPECT_EQ(bar.close, 10000);
  EXPECT_EQ(bar.volume, 1000u);
  EXPECT_EQ(cut.BuildMinuteBars(0, 0), 0);
  EXPECT_EQ(cut.BuildMinuteBars(10, -1), 0);
  // The title mode gives the trend pane its left scale and fixed title band, and takes them back.
  cut.SetDisplayMode(1);
  EXPECT_EQ(cut.TrendPane()->Painter()->State() & 0x20020u, 0x20020u);
  cut.SetDisplayMode(0);
  EXPECT_EQ(cut.TrendPane()->Painter()->State() & 0x20020u, 0u);
}

}  // namespace

namespace {

// A formula data block: kind at 16, the stated length at 32, then `held` bytes of block.
std::vector<std::byte> DataBlock(std::uint16_t type, std::int16_t kind, std::int32_t length, std::size_t held) {
  std::vector<std::byte> answer(36 + held, std::byte{0x5A});
  platform::ByteWriter writer(answer);
  writer.WriteU16LE(type);
  writer.WriteI8(childframe::AdvanceRequestTag(0));
  writer.Seek(16);
  writer.WriteI16LE(kind);
  writer.Seek(32);
  writer.WriteI32LE(length);
  return answer;
}

TEST_F(IntradayMouseTest, FormulaDataBlocksGoIntoTheDataSourceWithinTheirBytes) {
  struct Case {
    const char* what;
    std::uint16_t type;
    std::int16_t kind;
    std::int32_t length;
    std::size_t held;
    std::size_t kept;
  };
  const Case cases[] = {
      {"a block", 0x0B0A, 'g', 8, 8, 8},
      {"the other type", 0x0509, 'i', 4, 6, 4},
      {"a length past the answer", 0x0B0A, 'h', 64, 8, 0},
      {"an empty block", 0x0B0A, 'h', 0, 8, 0},
      {"a negative length", 0x0B0A, 'h', -4, 8, 0},
      {"another kind", 0x0B0A, 'x', 4, 8, 0},
  };
  for (const Case& c : cases) {
    CCutStockTrend cut(QRect(0, 0, 640, 480), &page, &stock, 0);
    const auto answer = DataBlock(c.type, c.kind, c.length, c.held);
    const CommEvent event = IntradayAnswer(answer);
    cut.OnCommData(&event, &page);
    EXPECT_EQ(cut.DataSource().FindSeriesRecord(static_cast<std::uint16_t>(c.kind)).size(), c.kept) << c.what;
  }
  // The minute bars reach the data source.
  CCutStockTrend cut(QRect(0, 0, 640, 480), &page, &stock, 0);
  Fill(cut, 30);
  ASSERT_EQ(cut.BuildMinuteBars(30, 0), 1);
  EXPECT_EQ(cut.DataSource().GetBarCount(), 30);
}

}  // namespace
