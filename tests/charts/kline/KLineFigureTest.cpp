// The K-line figure: bar layout and zoom, the window and its scrolling, live updates of the last
// bar, replay, tips and markers, the scale menu and the statistics over a range of bars.

#include <gtest/gtest.h>

#include <QtCore/QDate>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "charts/draw/CChartDC.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CKLineData.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "charts/kline/TechAnalysisKinds.h"
#include "charts/model/ChartTipInfo.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaValue.h"
#include "platform/PopupMenu.h"
#include "settings/CSysConfig.h"
#include "tests/platform/EventPump.h"
#include "tests/charts/kline/KLineTestBars.h"
#include "views/CZQView.h"

namespace charts {
namespace {

using marketdata::DayRecord;
using testbars::MakeBar;

// n day bars on consecutive calendar days from 2010-01-04, prices around 10.000 (unit 1000).
std::vector<DayRecord> DayBars(int n) {
  std::vector<DayRecord> bars;
  QDate day(2010, 1, 4);
  for (int i = 0; i < n; ++i) {
    const auto date = static_cast<std::uint32_t>(day.year() * 10000 + day.month() * 100 + day.day());
    const int base = 10000 + (i % 17) * 50;
    bars.push_back(MakeBar(date, base, base + 300, base - 200, base + 100, 1000 + i, 500 + i));
    day = day.addDays(1);
  }
  return bars;
}

// A price figure of the given width (its drawing area) over the bars, at a zoom step.
struct PriceFigure {
  PriceFigure(int width, int step, const std::vector<DayRecord>& input, int rightMargin = 0)
      : bars(input), figure(QRect(0, 0, width + rightMargin, 314), QMargins(0, 0, rightMargin, 0), "KLINE", step, nullptr, nullptr) {
    Feed(0);
  }
  // A full data set from the first new bar.
  void Feed(int firstNew) {
    BarDataUpdate update;
    update.count = static_cast<std::int32_t>(bars.size());
    update.firstNew = firstNew;
    update.bars = bars.data();
    figure.SetBarData(update, nullptr, false, -1);
  }
  void Live() {
    BarDataUpdate update;
    update.kind = kLiveBarUpdate;
    update.count = static_cast<std::int32_t>(bars.size());
    update.firstNew = update.count - 1;
    update.bars = bars.data();
    figure.SetBarData(update, nullptr, false, -1);
  }
  std::vector<DayRecord> bars;
  CDrawTechKLine figure;
};

TEST(KLineFigure, LayoutFollowsTheZoomTables) {
  struct Case {
    const char* label;
    int width;
    int step;
    bool wide;
    int bars;
    float barWidth;
    float bodyWidth;
    int visible;
  };
  const Case cases[] = {
      // Show all: more than 10,000 bars show the last 10,000.
      {"show all, many bars", 1000, 0, false, 25000, 998.0f / 10000, 998.0f / 10000 - 1, 10000},
      {"show all, few bars", 1000, 0, false, 499, 2.0f, 1.0f, 499},
      // A body of 4 loses a pixel for the wick's middle; 5 stays.
      {"width 5", 600, 5, false, 300, 5.0f, 3.0f, 119},
      {"width 6", 600, 6, false, 300, 6.0f, 5.0f, 99},
      {"wide step 11", 1000, 11, true, 300, 123.0f, 91.25f, 8},
      // A one-pixel area keeps one bar and no positions.
      {"one pixel", 1, 8, false, 300, 8.0f, 7.0f, 1},
  };
  for (const Case& c : cases) {
    PriceFigure pane(c.width, -1, DayBars(c.bars));
    pane.figure.SetWideZoom(c.wide);
    pane.figure.SetBarWidth(c.step, nullptr, nullptr, -1);
    EXPECT_FLOAT_EQ(pane.figure.GetBarWidth(), c.barWidth) << c.label;
    EXPECT_FLOAT_EQ(pane.figure.GetBodyWidth(), c.bodyWidth) << c.label;
    EXPECT_EQ(pane.figure.GetVisibleCount(), c.visible) << c.label;
    EXPECT_EQ(pane.figure.GetEndIndex(), c.visible > 1 ? c.bars : pane.figure.GetEndIndex()) << c.label;
    if (c.visible > 1) {
      // The window ends at the last bar and every visible bar has its x, one bar width apart.
      EXPECT_EQ(pane.figure.GetStartIndex(), c.bars - c.visible) << c.label;
      const int last = c.bars - 1;
      EXPECT_NEAR(pane.figure.GetBarX(last) - pane.figure.GetBarX(last - 1), c.barWidth, 1.0) << c.label;
      EXPECT_EQ(pane.figure.GetBarX(c.bars - c.visible - 1), -1) << c.label;
    } else {
      EXPECT_EQ(pane.figure.GetBarX(c.bars - 1), -1) << c.label;
    }
  }
}

TEST(KLineFigure, ApplyZoomSnapsToTheTableAndRefusesWhatLeavesIt) {
  struct Case {
    ZoomRequest request;
    float width;
    int step;
  };
  const Case cases[] = {
      // 30 bars on 602 pixels ask for 20, which snaps to 30 (step 12).
      {{1, 30, 99}, 30.0f, 12},
      {{2, 7.5f, 99}, 8.0f, 8},
      {{2, 85.0f, 99}, 80.0f, 16},
      // Step zooms: past the widest entry or no change is refused.
      {{3, 1000000.0f, 99}, 6.0f, 6},
      {{3, 0.0f, 99}, 6.0f, 6},
  };
  for (const Case& c : cases) {
    PriceFigure pane(602, 6, DayBars(100));
    int step = -1;
    EXPECT_EQ(pane.figure.ApplyZoom(&c.request, &step), 0);
    EXPECT_FLOAT_EQ(pane.figure.GetBarWidth(), c.width) << c.request.kind << " " << c.request.a;
    EXPECT_EQ(pane.figure.GetZoomStep(), c.step) << c.request.kind << " " << c.request.a;
    if (c.request.kind == 1) {
      // The cursor bar of the request ends the window.
      EXPECT_EQ(pane.figure.GetEndIndex(), 100);
      EXPECT_EQ(pane.figure.CursorIndex(), 99);
    }
  }
  // A step zoom by 40 pixels over 20 bars widens every bar by 2, the anchor bar last.
  PriceFigure pane(202, 10, DayBars(100));
  ASSERT_EQ(pane.figure.GetVisibleCount(), 20);
  const ZoomRequest step{3, 40.0f, 60.0f};
  pane.figure.ApplyZoom(&step, nullptr);
  EXPECT_FLOAT_EQ(pane.figure.GetBarWidth(), 12.0f);
  EXPECT_EQ(pane.figure.GetStartIndex(), 60 - pane.figure.GetVisibleCount());
  EXPECT_EQ(pane.figure.ApplyZoom(nullptr, nullptr), 0);
}

TEST(KLineFigure, RequestZoomFillsTheRangeUnderTheMouse) {
  PriceFigure pane(202, 10, DayBars(100));
  const int first = pane.figure.GetStartIndex();
  // From the bar under x2 back to the bar under x1, either way round.
  ASSERT_TRUE(pane.figure.RequestZoom(pane.figure.GetBarX(first + 12), pane.figure.GetBarX(first + 3), kScrollNone));
  EXPECT_EQ(pane.figure.GetZoomRequest().kind, 1);
  EXPECT_EQ(pane.figure.GetZoomRequest().a, 10.0f);
  EXPECT_EQ(pane.figure.GetZoomRequest().b, static_cast<float>(first + 12));
  EXPECT_EQ(pane.figure.GetZoomBack().kind, 2);
  // A single bar is no range; a step zoom left of bar 0 is refused.
  EXPECT_FALSE(pane.figure.RequestZoom(pane.figure.GetBarX(first + 3), pane.figure.GetBarX(first + 3), kScrollNone));
  pane.figure.SetStartIndex(nullptr, 0, true);
  EXPECT_FALSE(pane.figure.RequestZoom(0, 0, 9, -4));
  EXPECT_TRUE(pane.figure.RequestZoom(0, 0, 9, 4));
  EXPECT_EQ(pane.figure.GetZoomRequest().kind, 3);
}

TEST(KLineFigure, WindowMovesWithinTheBars) {
  // No bars: the start becomes -1.
  CDrawTechKLine empty(QRect(0, 0, 200, 300), QMargins(), "KLINE", 8, nullptr, nullptr);
  empty.SetStartIndex(nullptr, 5, true);
  EXPECT_EQ(empty.GetStartIndex(), -1);

  PriceFigure pane(202, 10, DayBars(100));  // 20 visible, window 80 .. 99
  ASSERT_EQ(pane.figure.GetStartIndex(), 80);
  pane.figure.SetStartIndex(nullptr, 500, true);
  EXPECT_EQ(pane.figure.GetStartIndex(), 99);
  pane.figure.SetStartIndex(nullptr, 80, true);

  // Paging right on a window that ends at the last bar does nothing and clears the pending steps.
  EXPECT_FALSE(pane.figure.PageScroll(1, false));
  EXPECT_EQ(pane.figure.GetStartIndex(), 80);
  EXPECT_EQ(pane.figure.PendingPageScroll(), 0);

  // Paging left from a window near the start reaches bar 0.
  pane.figure.SetStartIndex(nullptr, 3, true);
  pane.figure.PageScroll(-20, false);
  pane.figure.PageScroll(-1, false);
  EXPECT_EQ(pane.figure.GetStartIndex(), 0);
  // Finishing after pending steps jumps to the last page.
  pane.figure.PageScroll(-3, false);
  EXPECT_TRUE(pane.figure.PageScroll(0, true));
  EXPECT_EQ(pane.figure.GetStartIndex(), 80);

  // A drag by whole bars moves the window; one that would reach bar 0 is refused.
  pane.figure.SetStartIndex(nullptr, 10, true);
  const int x5 = pane.figure.GetBarX(15);
  const int x8 = pane.figure.GetBarX(18);
  EXPECT_TRUE(pane.figure.OnDragScroll(0, x5, 50, x8, 50, 0));
  EXPECT_EQ(pane.figure.GetStartIndex(), 7);
  EXPECT_FALSE(pane.figure.OnDragScroll(0, pane.figure.GetBarX(7), 50, pane.figure.GetBarX(14), 50, 0));
  EXPECT_EQ(pane.figure.GetStartIndex(), 7);

  // The cursor pulls the window along.
  pane.figure.SetCurrentBar(2, nullptr, nullptr);
  EXPECT_EQ(pane.figure.GetStartIndex(), 2);
  pane.figure.SetCurrentBar(60, nullptr, nullptr);
  EXPECT_EQ(pane.figure.GetEndIndex(), 61);
}

// A price chart that counts its calculations.
class CountingKind : public CTechAnalysisKLine {
 public:
  void Calculate(std::span<const DayRecord> bars, int first, int end, int& mode, CDrawTechKLine* figure,
                 formula::CZQDataSource* data) override {
    calls.push_back({first, end});
    CTechAnalysisKLine::Calculate(bars, first, end, mode, figure, data);
  }
  std::vector<std::pair<int, int>> calls;
};

TEST(KLineFigure, LiveUpdatesRecalculateAtMostEveryThreeSecondsAndCatchUp) {
  PriceFigure pane(202, 10, DayBars(200));
  std::int64_t now = 1000;
  pane.figure.SetClock([&now] { return now; });
  auto owned = std::make_unique<CountingKind>();
  CountingKind* kind = owned.get();
  kind->SetKindId(28724);
  pane.figure.SetMainKind(std::move(owned), nullptr);
  kind->calls.clear();
  const double max = pane.figure.RangeMax();
  const double min = pane.figure.RangeMin();

  // The first live update recalculates the last 120 bars.
  pane.Live();
  ASSERT_EQ(kind->calls.size(), 1u);
  EXPECT_EQ(kind->calls.back(), std::make_pair(80, 200));

  // Within three seconds the updates wait; the newest one is not lost.
  now = 1001;
  pane.bars.back().high += 5000;
  pane.Live();
  now = 1002;
  pane.bars.back().high += 1000;
  pane.Live();
  EXPECT_EQ(kind->calls.size(), 1u);
  EXPECT_TRUE(pane.figure.IsLiveRefreshPending());
  EXPECT_EQ(pane.figure.RangeMax(), max);
  // The interval's end runs the recalculation the waiting updates left.
  now = 1003;
  EXPECT_TRUE(testpump::PumpUntil([&pane] { return !pane.figure.IsLiveRefreshPending(); }));
  EXPECT_EQ(kind->calls.size(), 2u);
  EXPECT_FALSE(pane.figure.FlushLiveRefresh(nullptr));
  // The scale widened to the new high.
  EXPECT_GE(pane.figure.RangeMax(), pane.bars.back().high);
  EXPECT_LE(pane.figure.RangeMin(), min);

  // A fall back does not shrink the scale.
  const double widened = pane.figure.RangeMax();
  now = 1010;
  pane.bars.back().high -= 6000;
  pane.Live();
  EXPECT_EQ(kind->calls.size(), 3u);
  EXPECT_EQ(pane.figure.RangeMax(), widened);

  // A new bar is taken at once and calculated from the first new bar.
  pane.bars.push_back(pane.bars.back());
  pane.bars.back().date += 1;
  pane.Live();
  EXPECT_EQ(pane.figure.GetTotalCount(), 201);
  EXPECT_EQ(kind->calls.back(), std::make_pair(200, 201));
}

TEST(KLineFigure, ReplayStepsThroughTheBars) {
  PriceFigure pane(242, 0, DayBars(100));
  ASSERT_EQ(pane.figure.GetVisibleCount(), 100);
  pane.figure.BeginReplay();
  EXPECT_TRUE(pane.figure.IsReplaying());
  EXPECT_EQ(pane.figure.GetZoomStep(), 6);
  ASSERT_EQ(pane.figure.GetVisibleCount(), 40);
  EXPECT_EQ(pane.figure.GetStartIndex(), 0);
  EXPECT_EQ(pane.figure.GetReplayEnd(), 100);

  pane.figure.StepReplay(-5);
  EXPECT_EQ(pane.figure.GetReplayPos(), 0);
  pane.figure.StepReplay(40);
  EXPECT_EQ(pane.figure.GetStartIndex(), 0);
  // The 41st bar moves the window one bar to the right.
  pane.figure.StepReplay(1);
  EXPECT_EQ(pane.figure.GetStartIndex(), 1);
  pane.figure.StepReplay(1000);
  EXPECT_EQ(pane.figure.GetReplayPos(), 100);
  EXPECT_EQ(pane.figure.GetStartIndex(), 60);
  pane.figure.StepReplay(-100);
  EXPECT_EQ(pane.figure.GetStartIndex(), 0);

  ReplayTime time;
  ASSERT_TRUE(pane.figure.GetReplayBarTime(3, &time));
  EXPECT_EQ(time.year, 2010);
  EXPECT_EQ(time.month, 1);
  EXPECT_EQ(time.day, 7);
  EXPECT_FALSE(pane.figure.GetReplayBarTime(100, &time));

  pane.figure.EndReplay();
  EXPECT_FALSE(pane.figure.IsReplaying());
  EXPECT_EQ(pane.figure.GetZoomStep(), 0);
  EXPECT_EQ(pane.figure.GetEndIndex(), 100);
}

TEST(KLineFigure, FindBarByTimeAnswersTheNearerBarAndTheEarlierOnATie) {
  std::vector<DayRecord> bars = {MakeBar(20100104, 1, 2, 1, 1), MakeBar(20100106, 1, 2, 1, 1),
                                 MakeBar(20100111, 1, 2, 1, 1)};
  PriceFigure pane(202, 8, bars);
  pane.figure.BeginReplay();
  struct Case {
    std::uint16_t day;
    int offset;
  };
  for (const Case& c : {Case{4, 0}, Case{5, 0}, Case{6, 1}, Case{8, 1}, Case{9, 2}, Case{30, 2}}) {
    ReplayTime time;
    time.year = 2010;
    time.month = 1;
    time.day = c.day;
    EXPECT_EQ(pane.figure.FindBarByTime(time), c.offset) << c.day;
  }
  // Minute keys convert both ways.
  ReplayTime minute;
  ASSERT_TRUE(CDrawTechKLine::BarDateToTime(2012121030u, 1, minute));
  EXPECT_EQ(minute.year, 2010);
  EXPECT_EQ(minute.month, 12);
  EXPECT_EQ(minute.day, 12);
  EXPECT_EQ(minute.hour, 10);
  EXPECT_EQ(minute.minute, 30);
  EXPECT_EQ(CDrawTechKLine::TimeToBarDate(minute, 1), 2012121030u);
  EXPECT_FALSE(CDrawTechKLine::BarDateToTime(20100104u, 10, minute));
}

TEST(KLineFigure, PriceTipShowsTheBarAndItsChange) {
  std::vector<DayRecord> bars = {MakeBar(20100617, 10000, 10500, 9900, 10200, 20000, 5678),
                                 MakeBar(20100618, 10200, 10800, 10100, 10710, 20000, 5678)};
  PriceFigure pane(202, 10, bars);
  pane.figure.SetMarkerSource({.capital = [] { return 1000000.0; }});
  ChartTipInfo tip;
  const QPoint onSecond(pane.figure.GetBarX(1), pane.figure.ValueToY(10500));
  ASSERT_TRUE(pane.figure.GetTipInfo(tip, 1, onSecond));
  EXPECT_EQ(tip.title, "Ｋ线图");
  EXPECT_EQ(tip.timeText, "20100618");
  EXPECT_EQ(tip.valueText,
            "日   期:20100618 \r\n"
            "开   盘: 10.20       \r\n"
            "最   高: 10.80       \r\n"
            "最   低: 10.10       \r\n"
            "收   盘: 10.71       \r\n"
            "成交量: 20000  \r\n"
            "成交额(万): 567  \r\n"
            "涨跌幅: 5.00  \r\n"
            "换手率: 2.000%  ");
  // The first bar has no change; a minute chart shows the date modulo 1000000.
  pane.figure.SetPeriodType(1);
  ASSERT_TRUE(pane.figure.GetTipInfo(tip, 0, QPoint(pane.figure.GetBarX(0), pane.figure.ValueToY(10000))));
  EXPECT_NE(tip.valueText.find("日   期:100617 \r\n"), std::string::npos) << tip.valueText;
  EXPECT_NE(tip.valueText.find("涨跌幅: 0.00  \r\n"), std::string::npos) << tip.valueText;
  // Away from every bar, or past the bars, no tip.
  EXPECT_FALSE(pane.figure.GetTipInfo(tip, 1, QPoint(pane.figure.GetBarX(1), 2)));
  EXPECT_FALSE(pane.figure.GetTipInfo(tip, 5, onSecond));
}

TEST(KLineFigure, MarkersGiveTipsAndDoubleClicksWithinThreeBars) {
  std::vector<DayRecord> bars = DayBars(30);
  bars[10].date = 20100618;
  bars[10].flags = kMarkerExRights;
  bars[20].flags = kMarkerMemo;
  bars[25].flags = kMarkerInformation;
  PriceFigure pane(202, 10, bars);  // bars 10 wide, window 10 .. 29
  KLineMarkerSource source;
  source.exRights = [](const DayRecord& bar, ExRightsMarker& out) {
    out = {static_cast<std::int32_t>(bar.date), 0.3f, 0.0f, 0.0f, 0.25f};
    return true;
  };
  source.memos = [](std::uint32_t) { return std::vector<std::string>{"first", "second"}; };
  source.information = [](const DayRecord&) { return std::vector<std::string>{"  news one ", "news two"}; };
  pane.figure.SetMarkerSource(source);
  const QRect area = pane.figure.GetPainterRect();
  const int bottom = area.top() + area.height();

  ChartTipInfo tip;
  struct Case {
    int bar;
    int y;
    const char* title;
    const char* text;
  };
  const Case cases[] = {
      {10, bottom - 5, "除权日提示", "2010年06月18日除权(每十股:送3股,红利2.5元)"},
      {13, bottom - 5, "除权日提示", "2010年06月18日除权(每十股:送3股,红利2.5元)"},
      {14, bottom - 5, nullptr, nullptr},
      {20, bottom - 20, "备忘录提示", "1、first\r\n2、second\r\n"},
      {21, bottom - 20, nullptr, nullptr},
      {23, area.top() + 4, "", "1、news one\r\n2、news two"},
  };
  for (const Case& c : cases) {
    const bool found = pane.figure.GetMarkerTip(tip, c.bar, pane.figure.GetBarX(c.bar), c.y);
    ASSERT_EQ(found, c.title != nullptr) << c.bar;
    if (!found) continue;
    EXPECT_EQ(tip.title, c.title) << c.bar;
    EXPECT_EQ(tip.valueText, c.text) << c.bar;
  }

  // Double clicks reach the finance command two bars away, not four.
  std::vector<int> commands;
  int memos = 0;
  std::string browsed;
  InstallKLineFigureHooks({.pageCommand = [&commands](CDrawTechKLine*, int command, int) { commands.push_back(command); },
                           .memo = [&memos](CDrawTechKLine*) { ++memos; },
                           .informationBrowser = [&browsed](CDrawTechKLine*, const std::string& title) { browsed = title; }});
  EXPECT_EQ(pane.figure.OnLButtonDblClk(0, pane.figure.GetBarX(12), bottom - 5, nullptr), 1);
  EXPECT_EQ(pane.figure.OnLButtonDblClk(0, pane.figure.GetBarX(14), bottom - 5, nullptr), 0);
  EXPECT_EQ(commands, std::vector<int>{30019});
  EXPECT_EQ(pane.figure.OnLButtonDblClk(0, pane.figure.GetBarX(20), bottom - 20, nullptr), 1);
  EXPECT_EQ(memos, 1);
  EXPECT_EQ(pane.figure.OnLButtonDblClk(0, pane.figure.GetBarX(27), area.top() + 4, nullptr), 1);
  EXPECT_EQ(browsed, "  news one ");
  InstallKLineFigureHooks({});
}

TEST(KLineFigure, ScaleMenuOffersTheScaleKindsOnlyForPrices) {
  struct Case {
    const char* kind;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"KLINE", {"普通坐标", "百分比坐标", "等比坐标", "等分坐标", "对数坐标", "黄金分割坐标", "坐标翻转", "增加副图"}},
      {"MACD", {"增加副图", "删除副图"}},
  };
  for (const Case& c : cases) {
    views::CZQView view;
    CDrawTechKLine figure(QRect(0, 0, 260, 300), QMargins(0, 0, 60, 0), c.kind, 8, nullptr, nullptr);
    figure.SetView(&view);
    std::vector<std::string> shown;
    const platform::PopupMenuAnswerer previous = platform::SetPopupMenuAnswerer([&shown](const QMenu& menu, QPoint) {
      for (const QAction* action : menu.actions()) shown.push_back(action->text().toStdString());
      return 28740u;
    });
    std::vector<std::pair<int, int>> chosen;
    InstallKLineFigureHooks({.menuCommand = [&chosen](CDrawTechKLine*, int menu, int command) { chosen.push_back({menu, command}); }});
    int action = kScrollNone;
    EXPECT_EQ(figure.HitTestAreas(2, 230, 150, action), 1) << c.kind;
    EXPECT_EQ(action, 0x0E);
    EXPECT_EQ(shown, c.items) << c.kind;
    EXPECT_EQ(chosen, (std::vector<std::pair<int, int>>{{26010, 28740}})) << c.kind;
    // Inside the bars no area answers.
    EXPECT_EQ(figure.HitTestAreas(2, 100, 150, action), 0);
    platform::SetPopupMenuAnswerer(previous);
    InstallKLineFigureHooks({});
  }
}

TEST(KLineFigure, StatisticsOverTheChosenRange) {
  std::vector<DayRecord> bars = DayBars(40);
  PriceFigure pane(202, 10, bars);  // window 20 .. 39
  EXPECT_EQ(pane.figure.FindBarByDate(bars[25].date, nullptr), 25);
  int lower = 7;
  EXPECT_EQ(pane.figure.FindBarByDate(20000101, &lower), -1);
  EXPECT_EQ(lower, -1);
  EXPECT_EQ(pane.figure.FindBarByDate(20101231, &lower), -1);
  EXPECT_EQ(lower, 39);
  EXPECT_EQ(pane.figure.CountBarsBetween(bars[22].date, bars[30].date), 9);
  CDrawTechKLine empty(QRect(0, 0, 200, 300), QMargins(), "KLINE", 8, nullptr, nullptr);
  EXPECT_EQ(empty.FindBarByDate(20100104, nullptr), -2);
  EXPECT_EQ(empty.CountBarsBetween(20100104, 20100105), 0);

  // Bars 22 .. 25 chosen with the mouse.
  ASSERT_TRUE(pane.figure.RequestZoom(pane.figure.GetBarX(22), pane.figure.GetBarX(25), kScrollNone));
  StatisticsControls controls;
  pane.figure.FillStatistics(&controls);
  EXPECT_EQ(controls.texts[0], "10.25");
  EXPECT_EQ(controls.texts[19], "共4组数据");
  EXPECT_EQ(controls.texts[13], "2010-01-26");
  EXPECT_EQ(controls.firstDate, static_cast<std::int32_t>(bars[22].date));
  EXPECT_EQ(controls.lastDate, static_cast<std::int32_t>(bars[25].date));
  EXPECT_EQ(controls.texts[4], std::to_string(1022 + 1023 + 1024 + 1025));

  IntervalRecord record;
  ASSERT_TRUE(pane.figure.FillIntervalRecord(&record));
  EXPECT_EQ(record.first, 22);
  EXPECT_EQ(record.end, 26);
  EXPECT_EQ(record.count, 4);
  EXPECT_EQ(record.reference, bars[21].close);
  EXPECT_EQ(record.highest, std::max({bars[22].high, bars[23].high, bars[24].high, bars[25].high}));
  EXPECT_DOUBLE_EQ(record.volumeSum, 1022 + 1023 + 1024 + 1025);
  EXPECT_EQ(record.startDate, static_cast<std::int32_t>(bars[22].date));

  // The visible window, and dates that lie outside the window.
  IntervalRecord visible;
  visible.useVisibleWindow = 1;
  ASSERT_TRUE(pane.figure.FillIntervalRecord(&visible));
  EXPECT_EQ(visible.first, 20);
  EXPECT_EQ(visible.count, 20);
  IntervalRecord backwards;
  backwards.startDate = static_cast<std::int32_t>(bars[30].date);
  backwards.endDate = static_cast<std::int32_t>(bars[24].date);
  EXPECT_FALSE(pane.figure.FillIntervalRecord(&backwards));
  EXPECT_FALSE(empty.FillIntervalRecord(&record));
}

TEST(KLineFigure, ValueRangeAlignsToTheRowsAndMapsToPixels) {
  PriceFigure pane(202, 10, DayBars(40));
  ASSERT_GT(pane.figure.RowCount(), 0);
  pane.figure.SetRange(10950.7, 9700.2);
  EXPECT_DOUBLE_EQ(pane.figure.RangeMax(), 9700.2 + 1250);
  EXPECT_DOUBLE_EQ(pane.figure.ValuePerRow(), 1250.0 / pane.figure.RowCount());
  // An indicator's range keeps its span, also below one unit.
  CDrawTechKLine indicator(QRect(0, 0, 202, 314), QMargins(), "MACD", 10, nullptr, nullptr);
  indicator.SetRange(0.4, 0.1);
  EXPECT_NEAR(indicator.RangeMax(), 0.4, 1e-12);
  const QRect indicatorArea = indicator.GetPainterRect();
  EXPECT_EQ(indicator.ValueToY(0.1), indicatorArea.top() + indicatorArea.height() - 1);
  EXPECT_EQ(indicator.ValueToY(0.4), indicatorArea.top() + 1);
  const QRect area = pane.figure.GetPainterRect();
  const int bottom = area.top() + area.height();
  // A single value maps to the bottom margin; upside down the maximum is at the bottom.
  pane.figure.SetRange(5, 5);
  EXPECT_EQ(pane.figure.ValueToY(9), bottom - 1);
  pane.figure.SetRange(200, 100);
  pane.figure.SetAxisUpsideDown(true);
  EXPECT_EQ(pane.figure.ValueToY(200), bottom - 1);

  double high = 0;
  double low = 0;
  EXPECT_TRUE(pane.figure.GetPercentRange(high, low));
  std::vector<DayRecord> zeroOpen = DayBars(40);
  for (DayRecord& bar : zeroOpen) bar.open = 0;
  PriceFigure flat(202, 10, zeroOpen);
  EXPECT_FALSE(flat.figure.GetPercentRange(high, low));
  EXPECT_EQ(high, 0);
  EXPECT_EQ(low, 0);
}

TEST(KLineFigure, TrendPanesDivideTheirAxisIntoSections) {
  // 241 minutes at 30 per section: 8 sections (a remainder of 1 makes none more).
  CDrawTechKLine pane(QRect(0, 0, 242, 100), QMargins(), -1, 2);
  pane.SetTimeAxis(241);
  const std::vector<float>& sections = pane.SectionList();
  ASSERT_EQ(sections.size(), 9u);
  EXPECT_EQ(sections.front(), 0.0f);
  EXPECT_EQ(sections[1], static_cast<float>(pane.GetPointX(30)));
  EXPECT_EQ(sections[7], static_cast<float>(pane.GetPointX(210)));
  EXPECT_EQ(sections.back(), 242.0f);
}

// A page whose period sections begin at every fourth bar.
class FourBarPage : public KLinePage {
 public:
  int PeriodType() const override { return 6; }
  std::uint32_t DataSourceFlags() const override { return 0; }
  void TakeBars(CKLineData&, std::span<const DayRecord>) override {}
  void InvalidatePage() override {}
  int NextTimeLabel(int from, int end) const override {
    const int next = (from + 3) / 4 * 4;
    return next < end ? next : -1;
  }
};

TEST(KLineFigure, PeriodSeparatorsKeepTwentyPixelsApart) {
  settings::CSysConfig config;
  config.LoadDefaults();
  settings::ScopedSysConfig scope(&config);
  config.SetFlags(4, 0);
  FourBarPage page;
  CKLineData data;
  data.Init(&page, 0, nullptr);
  PriceFigure pane(302, 3, DayBars(100));  // bars 3 wide: sections 12 pixels apart
  pane.figure.SetKLineData(&data);
  QImage image(400, 400, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    CChartDC dc(painter);
    pane.figure.DrawPeriodSeparators(dc);
  }
  const QRect area = pane.figure.GetPainterRect();
  std::vector<int> columns;
  for (int x = 0; x < image.width(); ++x) {
    for (int y = area.top(); y < area.top() + area.height(); ++y) {
      if ((image.pixel(x, y) & 0xFFFFFF) != 0) {
        columns.push_back(x);
        break;
      }
    }
  }
  ASSERT_GT(columns.size(), 3u);
  for (std::size_t i = 1; i < columns.size(); ++i) EXPECT_EQ(columns[i] - columns[i - 1], 24) << i;
  // Without a page nothing is drawn.
  PriceFigure alone(302, 3, DayBars(100));
  QImage empty(400, 400, QImage::Format_RGB32);
  empty.fill(Qt::black);
  {
    QPainter painter(&empty);
    CChartDC dc(painter);
    alone.figure.DrawPeriodSeparators(dc);
  }
  QImage black(400, 400, QImage::Format_RGB32);
  black.fill(Qt::black);
  EXPECT_EQ(empty, black);
}

TEST(KLineFigure, SnapshotLeavesTheFigureAsItWas) {
  PriceFigure pane(202, 10, DayBars(100));
  pane.figure.SetStartIndex(nullptr, 40, true);
  const int visible = pane.figure.GetVisibleCount();
  QImage image(300, 200, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    CChartDC dc(painter);
    pane.figure.DrawSnapshot(dc, 70, QRect(10, 10, 90, 80));
  }
  // The snapshot's marker line at the bar, inside its rectangle only.
  std::set<int> markedColumns;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFF00) markedColumns.insert(x);
    }
  }
  ASSERT_EQ(markedColumns.size(), 1u);
  EXPECT_GE(*markedColumns.begin(), 10);
  EXPECT_LT(*markedColumns.begin(), 100);
  EXPECT_EQ(pane.figure.GetStartIndex(), 40);
  EXPECT_EQ(pane.figure.GetVisibleCount(), visible);
  EXPECT_EQ(pane.figure.GetBarWidth(), 10.0f);
  EXPECT_EQ(pane.figure.GetZoomStep(), 10);
  // 20 bars visible of 100: the main kind's parameters add nothing.
  EXPECT_EQ(pane.figure.GetMissingBarCount(), -80);
}

// A study's time coordinate on the bar figure: the position list starts at the first visible bar,
// so a scrolled window must still put each date on the x of its own bar.
TEST(KLineFigure, StudyDatesLandOnTheirBarsInAScrolledWindow) {
  PriceFigure pane(202, 10, DayBars(100));  // 20 visible, window 80 .. 99
  CKLineData series;
  for (const DayRecord& bar : pane.bars) series.AppendBar(bar);
  pane.figure.SetKLineData(&series);
  ASSERT_EQ(pane.figure.GetStartIndex(), 80);
  for (int index : {80, 85, 99}) {
    const std::uint32_t date = pane.bars[static_cast<std::size_t>(index)].date;
    const std::optional<int> x = pane.figure.XOfTime(date);
    ASSERT_TRUE(x.has_value()) << index;
    EXPECT_EQ(*x, pane.figure.GetBarX(index)) << index;
    EXPECT_EQ(pane.figure.TimeAtX(pane.figure.GetBarX(index)), static_cast<double>(date)) << index;
  }
  // A bar left of the window lies whole bars left of the first visible one.
  const std::optional<int> left = pane.figure.XOfTime(pane.bars[78].date);
  ASSERT_TRUE(left.has_value());
  EXPECT_EQ(*left, pane.figure.GetBarX(80) - 2 * static_cast<int>(pane.figure.GetBarWidth()));
  pane.figure.SetKLineData(nullptr);
}

// A data source whose circulating capital (in hundreds of shares) is given.
class CapitalOnlySource : public formula::CZQDataSource {
 public:
  explicit CapitalOnlySource(double hundreds) : m_hundreds(hundreds) {}
  double GetCapital() override { return m_hundreds; }

 private:
  double m_hundreds;
};

// Fault pinned: the cost distribution's "流通盘" and turnover period took the total share count
// (总股本) for the circulating capital. It is the data source's circulating shares.
TEST(KLineFigure, TheCostDistributionTakesTheCirculatingShares) {
  struct Case {
    double hundreds;
    double shares;
  };
  for (const Case c : {Case{25180000.0, 2518000000.0}, Case{formula::LowestValue, -1.0}, Case{-5.0, -1.0}}) {
    CapitalOnlySource source(c.hundreds);
    CDrawTechKLine figure(QRect(0, 0, 200, 300), QMargins(), "KLINE", 8, nullptr, nullptr);
    figure.SetDataSource(&source);
    EXPECT_DOUBLE_EQ(figure.CostCapitalShares(), c.shares) << c.hundreds;
  }
}

}  // namespace
}  // namespace charts
