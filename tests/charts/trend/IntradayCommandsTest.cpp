// The intraday page as a user sees it (value and percentage scales, the cursor's price label,
// the points over the plot, the title strip) and its menus, commands and day keys.

#include <gtest/gtest.h>

#include <QtWidgets/QMenu>
#include <vector>

#include "charts/trend/CCutStockTrend.h"
#include "platform/PopupMenu.h"
#include "tests/charts/trend/IntradayAnswers.h"
#include "tests/charts/trend/IntradayCutFixture.h"
#include "tests/controls/Pictures.h"

namespace {

using charts::CCutStockTrend;
using intraday_answers::Point;

class IntradayPageTest : public IntradayCutTest {
 protected:
  // A full-page cut on the view with the day's points (prices around 9.90 .. 10.19).
  void Fill(CCutStockTrend& cut, int count) {
    cut.AttachToView(&view, true);
    view.SetMainObject(&cut);
    cut.SetRectInView(QRect(0, 0, 640, 480), &view);
    std::vector<Point> points;
    for (int minute = 0; minute < count; ++minute) {
      points.push_back({10000 + (minute % 30) * 10 - 100, 1000u * static_cast<std::uint32_t>(minute + 1)});
    }
    const auto today = intraday_answers::TodayAnswer(0x0E06, cut.RequestKey(), stock.Code(), points, 10000);
    const CommEvent event = IntradayAnswer(today);
    cut.OnCommData(&event, &view);
  }
  QImage Picture() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  void TearDown() override {
    platform::SetPopupMenuAnswerer({});
    view.SetMainObject(nullptr);
    view.RemoveAllObjects();
    settings::GetSysConfig()->ClearFlags(charts::kCrossCursorOn, 0);
    IntradayCutTest::TearDown();
  }
};

TEST_F(IntradayPageTest, ThePriceScaleCursorLabelAndPointsFollowThePlot) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &view, &stock, 0);
  Fill(cut, 241);
  const QImage picture = Picture();
  testpictures::Keep(picture, "intraday-page");
  charts::CDrawTStockTrend* trend = cut.TrendPane();
  // The value axis is the drawing range around the previous close, in the price unit.
  EXPECT_GT(trend->AxisTop(), 10190.0);
  EXPECT_LT(trend->AxisBottom(), 9900.0);
  EXPECT_NEAR(trend->AxisTop() - 10000.0, 10000.0 - trend->AxisBottom(), 1.0);
  EXPECT_EQ(trend->ScaleBase(), 10000.0);
  // Once painted, the points start at the plot's left edge in both panes.
  for (const charts::CDrawTechKLine* pane : {static_cast<const charts::CDrawTechKLine*>(trend),
                                             static_cast<const charts::CDrawTechKLine*>(cut.VolumePane())}) {
    EXPECT_EQ(static_cast<int>(pane->GetPointX(0)), pane->GetPainterRect().x());
    EXPECT_LT(pane->GetPointX(240), pane->GetPainterRect().x() + pane->GetPainterRect().width());
  }
  // The cursor's value label reads the point's price in currency units.
  ASSERT_EQ(cut.Series().Points()[25].price, 10150);
  cut.SetCursorPoint(25, -1, &view);
  EXPECT_EQ(cut.ValueLabelText(), "10.15");
  ASSERT_EQ(cut.Series().Points()[5].price, 9950);
  cut.SetCursorPoint(5, -1, &view);
  EXPECT_EQ(cut.ValueLabelText(), "9.95");
  // The title strip ends right of the plot's left edge.
  Picture();
  EXPECT_GT(cut.TitleRight(), trend->GetPainterRect().x() + 100);
}

TEST_F(IntradayPageTest, CommandsAndDayKeysChangeTheMode) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &view, &stock, 0);
  Fill(cut, 60);
  struct Step {
    const char* what;
    bool isKey;
    int code;
    int argument;
    int result;
    int dayCount;
    bool multiDay;
    bool tick;
  };
  const Step script[] = {
      {"Down", true, charts::kTrendKeyDown, 0, 0, 1, true, false},
      {"Down", true, charts::kTrendKeyDown, 0, 0, 2, true, false},
      {"Up", true, charts::kTrendKeyUp, 0, 0, 1, true, false},
      {"Up back to today", true, charts::kTrendKeyUp, 0, 0, 0, false, false},
      {"five days", false, 29940, 0, 1, 4, true, false},
      {"today", false, charts::kCmdOneDay, 0, 1, 0, false, false},
      {"Tab to ticks", true, 9, 0, 1, 0, false, true},
      {"Alt day accelerator", true, 18, 29938, 0, 2, true, false},
      {"Alt with another command", true, 18, 28000, 0, 2, true, false},
      {"Tab from days", true, 9, 0, 1, 0, false, true},
      {"Tab back", true, 9, 0, 1, 0, false, false},
  };
  for (const Step& s : script) {
    const int result = s.isKey ? cut.OnKeyDown(s.code, s.argument, &view)
                               : cut.OnCommand(static_cast<std::uint32_t>(s.code), 0);
    EXPECT_EQ(result, s.result) << s.what;
    EXPECT_EQ(cut.DayCount(), s.dayCount) << s.what;
    EXPECT_EQ(cut.HasStyle(charts::kTrendStyleMultiDay), s.multiDay) << s.what;
    EXPECT_EQ(cut.HasStyle(charts::kTrendStyleTick), s.tick) << s.what;
  }
  // Down stops at nine earlier days.
  cut.OnCommand(charts::kCmdDaysBase + 9, 0);
  EXPECT_EQ(cut.OnKeyDown(charts::kTrendKeyDown, 0, &view), 0);
  EXPECT_EQ(cut.DayCount(), 9);

  // The fixed 10 % scale toggles, and the query only answers.
  EXPECT_EQ(cut.OnCommand(charts::kCmdTenPercentScale, charts::kCmdTenPercentScale), 0);
  EXPECT_EQ(cut.OnCommand(charts::kCmdTenPercentScale, 0), 1);
  EXPECT_EQ(cut.OnCommand(charts::kCmdTenPercentScale, charts::kCmdTenPercentScale), 1);
  cut.OnCommand(charts::kCmdTenPercentScale, 0);
  EXPECT_EQ(cut.OnCommand(charts::kCmdTenPercentScale, charts::kCmdTenPercentScale), 0);
  // The lower-kind commands choose the pane below.
  EXPECT_EQ(cut.OnCommand(charts::kCmdLowerVolumeRatio, 0), 1);
  EXPECT_EQ(cut.LowerKind(), charts::kLowerVolumeRatio);
  EXPECT_EQ(cut.OnCommand(12345, 0), 0);
}

TEST_F(IntradayPageTest, MenusOfferTheIntervalStatisticsAndTheLineSet) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &view, &stock, 0);
  Fill(cut, 60);
  std::vector<std::uint32_t> offered;
  std::uint32_t answer = 0;
  platform::SetPopupMenuAnswerer([&](const QMenu& menu, QPoint) -> std::uint32_t {
    offered.clear();
    for (const QAction* action : menu.actions()) {
      if (!action->isSeparator()) offered.push_back(platform::CommandIdOf(action));
    }
    return answer;
  });
  EXPECT_EQ(cut.OnContextMenu(charts::kContextInterval, 100, 100, &view), 1);
  EXPECT_EQ(offered, std::vector<std::uint32_t>{charts::kCmdRangeStatistics});
  EXPECT_EQ(cut.OnContextMenu(0, 100, 100, &view), 0);
  EXPECT_EQ(cut.GetContextMenuId(), charts::kMenuStockPage);

  // With the second trend pane the menu is the line set's: a chosen line comes and goes.
  cut.SetLowerKind(charts::kLowerSecondTrend, false);
  answer = charts::kCmdLineSetFirst + 5;
  EXPECT_EQ(cut.GetContextMenuId(), charts::kMenuAlreadyRun);
  EXPECT_EQ(offered.size(), static_cast<std::size_t>(charts::kEtfLineStyleCount + 1));
  EXPECT_TRUE(cut.Series().LineSet(1).HasLine(5));
  EXPECT_EQ(cut.Series().LineSet(1).Line(5)->values.size(), static_cast<std::size_t>(cut.Series().Capacity()));
  cut.GetContextMenuId();
  EXPECT_FALSE(cut.Series().LineSet(1).HasLine(5));
  answer = 0;
  EXPECT_EQ(cut.RunLineSetMenu(QPoint()), 0u);
}

}  // namespace
