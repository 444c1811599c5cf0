// The total-holdings and long/short panes: the range of the day (the first block of a day starts
// it at its first value, a new low rescales the pane like a new high), the titles at the cursor,
// the holdings over the volume bars without a title, and a long/short series of equal values that
// draws its grid alone.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <string>
#include <vector>

#include "charts/draw/CChartDC.h"
#include "charts/trend/CDrawTTotalHold.h"
#include "settings/CSysConfig.h"
#include "tests/controls/Pictures.h"
#include "views/CZQView.h"

namespace {

using charts::TrendDataBlock;

const QRect kHoldPaneRect(0, 0, 400, 200);
const QMargins kHoldPaneMargins(40, 18, 40, 0);

class CHoldPaneView : public views::CZQView {
 public:
  void InvalidateObject(views::CViewObject* object) override {
    if (object != nullptr) repainted = object->GetOldRect();
  }
  QRect repainted;
};

TrendDataBlock HoldBlock(const std::vector<std::int32_t>& values, int firstIndex) {
  TrendDataBlock block;
  block.pointCount = static_cast<int>(values.size());
  block.firstIndex = firstIndex;
  block.values = values;
  return block;
}

std::vector<std::string> Texts(const charts::CMinuteSeriesPane& pane) {
  std::vector<std::string> out;
  for (const auto& item : pane.LegendItems()) out.push_back(item.text);
  return out;
}

class HoldPanesTest : public ::testing::Test {
 protected:
  HoldPanesTest() { settings::GetSysConfig()->LoadDefaults(); }
};

TEST_F(HoldPanesTest, TheHoldingsRangeFollowsTheDay) {
  CHoldPaneView view;
  charts::CDrawTTotalHold pane(kHoldPaneRect, kHoldPaneMargins);
  pane.SetTimeAxis(241);
  std::vector<std::int32_t> holds;
  struct Step {
    const char* what;
    std::vector<std::int32_t> added;
    bool newDay;
    std::int32_t max, min;
    bool wholePane;
  };
  const Step steps[] = {
      {"the first block starts the range at its first value", {50000, 50200, 49800}, true, 50200, 49800, true},
      {"a value inside the range repaints the plot alone", {50100}, false, 50200, 49800, false},
      {"a missing value never moves the range", {charts::kMissingPoint}, false, 50200, 49800, false},
      {"a new low rescales the whole pane", {49500}, false, 50200, 49500, true},
      {"a new high too", {50900}, false, 50900, 49500, true},
      {"the next day starts again from its first value", {61000, 61200}, true, 61200, 61000, true},
  };
  for (const Step& step : steps) {
    if (step.newDay) holds.clear();
    const int first = static_cast<int>(holds.size());
    holds.insert(holds.end(), step.added.begin(), step.added.end());
    view.repainted = QRect();
    pane.OnUpdate(HoldBlock(holds, first), &view);
    EXPECT_EQ(pane.RangeMax(), step.max) << step.what;
    EXPECT_EQ(pane.RangeMin(), step.min) << step.what;
    EXPECT_EQ(view.repainted, step.wholePane ? pane.GetObjectRect() : pane.GetPainterRect()) << step.what;
  }
  EXPECT_DOUBLE_EQ(pane.RangeStep(), 200.0 / pane.AxisHeight());
}

TEST_F(HoldPanesTest, TitlesShowTheValueAtTheCursor) {
  charts::CDrawTTotalHold hold(kHoldPaneRect, kHoldPaneMargins);
  hold.SetTimeAxis(241);
  const std::vector<std::int32_t> holds = {50000, 0, 50200};
  hold.OnUpdate(HoldBlock(holds, 0), nullptr);
  charts::CDrawTLongShort longShort(kHoldPaneRect, kHoldPaneMargins);
  longShort.SetTimeAxis(241);
  longShort.SetPriceUnit(1000, 0, false);
  const std::vector<std::int32_t> values = {2500, -1400, 0};
  longShort.OnUpdate(HoldBlock(values, 0), nullptr);
  using Lines = std::vector<std::string>;
  struct Case {
    int cursor;
    Lines hold, longShort;
  };
  const Case cases[] = {
      {0, {"总持指标", "总持:50000"}, {"多空指标   ", " 多空：3"}},
      // A value of 0 shows its label alone.
      {1, {"总持指标", "总持:"}, {"多空指标   ", " 多空：-1"}},
      {2, {"总持指标", "总持:50200"}, {"多空指标   ", " 多空："}},
      // Off the chart the holdings show the last value; the long/short pane shows no title.
      {-1, {"总持指标", "总持:50200"}, {}},
  };
  for (const Case& c : cases) {
    hold.MoveCursor(c.cursor, nullptr);
    longShort.MoveCursor(c.cursor, nullptr);
    EXPECT_EQ(Texts(hold), c.hold) << c.cursor;
    EXPECT_EQ(Texts(longShort), c.longShort) << c.cursor;
  }
}

TEST_F(HoldPanesTest, AFlatLongShortSeriesDrawsNoLine) {
  const QRgb line = settings::GetSysConfig()->Color(37).GetQColor().rgb() & 0xFFFFFF;
  struct Case {
    const char* what;
    std::vector<std::int32_t> values;
    bool lined;
  } const cases[] = {
      {"values that differ", {100, -300, 500, 200}, true},
      {"equal values", {0, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    charts::CDrawTLongShort pane(kHoldPaneRect, kHoldPaneMargins);
    pane.SetTimeAxis(4);
    pane.OnUpdate(HoldBlock(c.values, 0), nullptr);
    const QImage picture = testpictures::Paint(QSize(400, 200), [&](QPainter& painter) {
      charts::CChartDC dc(painter);
      pane.OnDraw(dc, kHoldPaneRect);
    }, Qt::black);
    int lit = 0;
    const QRect area = pane.GetPainterRect().adjusted(2, 2, -2, -2);
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) lit += (picture.pixel(x, y) & 0xFFFFFF) == line ? 1 : 0;
    }
    EXPECT_EQ(lit > 0, c.lined) << c.what << " " << lit;
  }
}

// Laid over the volume bars of a futures chart the holdings draw their line but no title, which
// would fall on the volume pane's "成交量"; as a lower pane of their own they draw it.
TEST_F(HoldPanesTest, OverTheVolumeBarsTheHoldingsDrawNoTitle) {
  for (const bool over : {false, true}) {
    charts::CDrawTTotalHold pane(kHoldPaneRect, kHoldPaneMargins);
    pane.SetTimeAxis(4);
    pane.SetOverVolume(over);
    const std::vector<std::int32_t> holds = {50000, 50100, 50300, 50200};
    pane.OnUpdate(HoldBlock(holds, 0), nullptr);
    const QImage picture = testpictures::Paint(QSize(400, 200), [&](QPainter& painter) {
      charts::CChartDC dc(painter);
      pane.OnDraw(dc, kHoldPaneRect);
    }, Qt::black);
    const QRgb background = picture.pixel(pane.GetPainterRect().center()) & 0xFFFFFF;
    // The title line: the band above the data, inside the frame.
    const QRect plot = pane.GetPainterRect();
    const QRect band(plot.left() + 2, kHoldPaneRect.top() + 2, plot.width() - 4, plot.top() - kHoldPaneRect.top() - 4);
    ASSERT_GT(band.height(), 4);
    int lit = 0;
    for (int y = band.top(); y <= band.bottom(); ++y) {
      for (int x = band.left(); x <= band.right(); ++x) lit += (picture.pixel(x, y) & 0xFFFFFF) != background ? 1 : 0;
    }
    EXPECT_EQ(lit > 0, !over) << "over the volume " << over << ": " << lit;
    EXPECT_EQ(pane.IsOverVolume(), over);
  }
}

}  // namespace
