// The buy/sell-force and volume-ratio panes: the range that only widens, the repaint of a block,
// the zero line of the difference sticks, the legends at the cursor, the labels of their scales,
// and the news pane hosting its article list window.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "charts/draw/CChartDC.h"
#include "charts/painter/CIndicatorPainter.h"
#include "charts/trend/CDrawTBuySellForce.h"
#include "charts/trend/CDrawTVolumeRatio.h"
#include "settings/CSysConfig.h"
#include "tests/controls/DrawnTexts.h"
#include "tests/controls/Pictures.h"
#include "views/CZQView.h"

namespace {

using charts::TrendDataBlock;

// A pane 220 pixels high; the legend takes 15 (or 17) pixels under the 18-pixel top margin.
const QRect kSeriesPaneRect(0, 0, 400, 220);
const QMargins kSeriesPaneMargins(40, 18, 40, 0);

// A view that notes what it was asked to repaint.
class CSeriesPaneView : public views::CZQView {
 public:
  void InvalidateObject(views::CViewObject* object) override {
    ++redraws;
    if (object != nullptr) repainted = object->GetOldRect();
  }
  int redraws = 0;
  QRect repainted;
};

TrendDataBlock SeriesBlock(const std::vector<std::int32_t>& first, const std::vector<std::int32_t>& second,
                           int firstIndex = 0, int count = -1) {
  TrendDataBlock block;
  block.pointCount = count < 0 ? static_cast<int>(first.size()) : count;
  block.firstIndex = firstIndex;
  block.values = first;
  block.second = second;
  return block;
}

class SeriesPaneTest : public ::testing::Test {
 protected:
  SeriesPaneTest() { settings::GetSysConfig()->LoadDefaults(); }
};

TEST_F(SeriesPaneTest, TheRangeOnlyWidensAndTheRepaintFollowsIt) {
  CSeriesPaneView view;
  charts::CDrawTBuySellForce pane(kSeriesPaneRect, kSeriesPaneMargins);
  pane.SetTimeAxis(241);
  std::vector<std::int32_t> buy = {500, 800, 300};
  std::vector<std::int32_t> sell = {400, 200, 900};
  pane.OnUpdate(SeriesBlock(buy, sell), &view);
  EXPECT_EQ(pane.RangeMax(), 900);
  EXPECT_EQ(pane.RangeMin(), 0);
  EXPECT_EQ(pane.LegendPoint(), 2);
  EXPECT_EQ(view.repainted, pane.GetObjectRect()) << "a new range repaints the whole pane";
  EXPECT_DOUBLE_EQ(pane.RangeStep(), 900.0 / pane.AxisHeight());

  struct Step {
    const char* what;
    std::int32_t buy, sell;
    std::int32_t max;
    bool wholePane;
  };
  const Step steps[] = {
      {"a point inside the range repaints the plot alone", 600, 700, 900, false},
      {"a missing value never widens the range", charts::kMissingPoint, 100, 900, false},
      {"a larger value widens it and repaints the pane", 1200, 100, 1200, true},
      {"a smaller one later leaves it wide", 10, 20, 1200, false},
  };
  for (const Step& step : steps) {
    buy.push_back(step.buy);
    sell.push_back(step.sell);
    const int redraws = view.redraws;
    pane.OnUpdate(SeriesBlock(buy, sell, static_cast<int>(buy.size()) - 1), &view);
    EXPECT_EQ(pane.RangeMax(), step.max) << step.what;
    EXPECT_EQ(view.redraws, redraws + 1) << step.what;
    EXPECT_EQ(view.repainted, step.wholePane ? pane.GetObjectRect() : pane.GetPainterRect()) << step.what;
  }

  // An empty block clears the range and the legend and asks for no redraw.
  const int redraws = view.redraws;
  pane.OnUpdate(TrendDataBlock{}, &view);
  EXPECT_EQ(view.redraws, redraws);
  EXPECT_EQ(pane.RangeMax(), 0);
  EXPECT_EQ(pane.RangeMin(), 0);
  EXPECT_EQ(pane.LegendPoint(), -1);
  EXPECT_EQ(pane.RangeStep(), 0.0);
  EXPECT_TRUE(pane.LegendItems().empty());
}

TEST_F(SeriesPaneTest, TheZeroLineOfTheSticksLiesAQuarterOrThreeQuartersUp) {
  struct Case {
    const char* what;
    std::int32_t maxDiff, minDiff;
    int zeroLine;
  };
  // Data from row 20 to 219: the first row below is 220, the height 200.
  const Case cases[] = {
      {"only positive differences", 300, 0, 220 - 50},
      {"only negative differences", 0, -300, 220 - 150},
      {"as much either way", 300, -300, 220 - 100},
      {"one third negative", 200, -100, 220 - 83},
  };
  for (const Case& c : cases) EXPECT_EQ(charts::BuySellZeroLine(220, 200, c.maxDiff, c.minDiff), c.zeroLine) << c.what;

  // Painted: the sticks of the positive differences rise from the zero line in the colour of
  // "上涨", the largest reaching three quarters of the height.
  struct Painted {
    const char* what;
    std::vector<std::int32_t> buy, sell;
    int quarters;
  };
  const Painted painted[] = {
      {"buy above sell", {400, 900, 700, 650}, {100, 100, 300, 650}, 1},
      {"sell above buy", {100, 100, 300, 650}, {400, 900, 700, 650}, 3},
  };
  for (const Painted& p : painted) {
    charts::CDrawTBuySellForce pane(kSeriesPaneRect, kSeriesPaneMargins);
    pane.SetTimeAxis(4);
    pane.OnUpdate(SeriesBlock(p.buy, p.sell), nullptr);
    const QImage picture = testpictures::Paint(QSize(400, 220), [&](QPainter& painter) {
      charts::CChartDC dc(painter);
      pane.OnDraw(dc, kSeriesPaneRect);
    }, Qt::black);
    const QRect area = pane.GetPainterRect();
    const int bottom = area.y() + area.height();
    // Rounded to the nearest row.
    ASSERT_EQ(pane.ZeroLine(), bottom - (p.quarters * area.height() + 2) / 4) << p.what;
    const int x = static_cast<int>(pane.GetPointX(1));
    const bool up = p.quarters == 1;
    const controls::ColorRef colour = settings::GetSysConfig()->Color(up ? 9 : 10).GetColor();
    // The stick of the largest difference spans half the height from the zero line.
    const int far = up ? pane.ZeroLine() - area.height() / 2 : pane.ZeroLine() + area.height() / 2;
    const int near = up ? pane.ZeroLine() - 1 : pane.ZeroLine() + 1;
    EXPECT_EQ(testpictures::At(picture, x, near), colour) << p.what;
    EXPECT_EQ(testpictures::At(picture, x, (near + far) / 2), colour) << p.what;
    EXPECT_NE(testpictures::At(picture, x, up ? far - 3 : far + 3), colour) << p.what;
  }

  // Equal buying and selling: the lines are drawn, the sticks are not.
  charts::CDrawTBuySellForce level(kSeriesPaneRect, kSeriesPaneMargins);
  level.SetTimeAxis(4);
  const std::vector<std::int32_t> same = {300, 500, 400};
  level.OnUpdate(SeriesBlock(same, same), nullptr);
  const QImage picture = testpictures::Paint(QSize(400, 220), [&](QPainter& painter) {
    charts::CChartDC dc(painter);
    level.OnDraw(dc, kSeriesPaneRect);
  }, Qt::black);
  EXPECT_EQ(level.ZeroLine(), -1);
}

TEST_F(SeriesPaneTest, LegendsShowTheValuesAtTheCursorPoint) {
  charts::CDrawTBuySellForce force(kSeriesPaneRect, kSeriesPaneMargins);
  force.SetTimeAxis(241);
  // A unit of 100 shares a hand.
  force.SetPriceUnit(100, 0, false);
  const std::vector<std::int32_t> buy = {25000, 50, 30000, 12345};
  const std::vector<std::int32_t> sell = {10000, 70, 30000, charts::kMissingPoint};
  force.OnUpdate(SeriesBlock(buy, sell), nullptr);
  charts::CDrawTVolumeRatio ratio(kSeriesPaneRect, kSeriesPaneMargins);
  ratio.SetTimeAxis(241);
  const std::vector<std::int32_t> ratios = {123, 0, 250, 99};
  ratio.OnUpdate(SeriesBlock(ratios, ratios), nullptr);

  auto texts = [](const charts::CMinuteSeriesPane& pane) {
    std::vector<std::string> out;
    for (const auto& item : pane.LegendItems()) out.push_back(item.text);
    return out;
  };
  struct Case {
    int point;
    std::vector<std::string> force;
    std::vector<std::string> ratio;
  };
  const Case cases[] = {
      {0, {"买卖力道   ", " 买量：250", " 卖量：100", " 差量：150"}, {"量比指标   ", " 量比：1.23"}},
      // Below one hand a volume shows its label alone, and so does a difference of 0.
      {1, {"买卖力道   ", " 买量：", " 卖量：", " 差量："}, {"量比指标   ", " 量比："}},
      {2, {"买卖力道   ", " 买量：300", " 卖量：300", " 差量："}, {"量比指标   ", " 量比：2.50"}},
      // A missing value, and points beyond the data, show no legend.
      {3, {}, {"量比指标   ", " 量比：0.99"}},
      {4, {}, {}},
      {400, {}, {}},
  };
  for (const Case& c : cases) {
    force.SetCursorPoint(c.point, nullptr, nullptr);
    ratio.SetCursorPoint(c.point, nullptr, nullptr);
    EXPECT_EQ(texts(force), c.force) << c.point;
    EXPECT_EQ(texts(ratio), c.ratio) << c.point;
  }
  // -1 moves the legend to the last point received.
  force.SetCursorPoint(-1, nullptr, nullptr);
  EXPECT_EQ(force.LegendPoint(), 3);
  EXPECT_EQ(force.CursorIndex(), 3);
}

// The value scale beside each pane labels the values in the pane's own unit and decimals: the
// volume ratio (kept in hundredths) reads 1.35 where its series holds 135, the buy/sell force
// (kept in shares) reads hands. Every label lies within the pane's range in that unit.
TEST_F(SeriesPaneTest, TheValueScalesLabelTheValuesInThePanesUnit) {
  charts::InstallIndicatorPainter();
  std::vector<std::int32_t> buy, sell, ratios;
  for (int minute = 0; minute < 120; ++minute) {
    buy.push_back(40000 + (minute % 37) * 900);
    sell.push_back(52000 - (minute % 23) * 1100);
    ratios.push_back(80 + (minute % 50) + minute / 2);
  }
  struct Case {
    const char* what;
    std::unique_ptr<charts::CMinuteSeriesPane> pane;
    const std::vector<std::int32_t>* first;
    int unit;
    int decimals;
  };
  std::vector<Case> cases;
  const QRect rect(0, 0, 480, 200);
  auto ratio = std::make_unique<charts::CDrawTVolumeRatio>(rect, kSeriesPaneMargins);
  cases.push_back({"volume ratio", std::move(ratio), &ratios, 100, 2});
  auto force = std::make_unique<charts::CDrawTBuySellForce>(rect, kSeriesPaneMargins);
  // The cut gives the buy/sell force the shares of a hand as its unit.
  force->SetPriceUnit(100, 0, false);
  cases.push_back({"buy/sell force", std::move(force), &buy, 100, 0});
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.pane->SetTimeAxis(241);
    c.pane->OnUpdate(SeriesBlock(*c.first, sell), nullptr);
    drawntexts::TextDevice device(QSize(480, 200));
    {
      QPainter painter(&device);
      charts::CChartDC dc(painter);
      c.pane->OnDraw(dc, c.pane->GetObjectRect());
    }
    const int plotLeft = c.pane->GetPainterRect().left();
    const double top = static_cast<double>(c.pane->RangeMax()) / c.unit;
    const double bottom = static_cast<double>(c.pane->RangeMin()) / c.unit;
    int labels = 0;
    for (const drawntexts::DrawnText& drawn : device.Texts()) {
      // The scale's labels are the texts left of the plot that are numbers alone (the time axis
      // carries colons, the legend stands over the plot).
      char* end = nullptr;
      const double value = std::strtod(drawn.text.c_str(), &end);
      if (drawn.text.empty() || end == nullptr || *end != 0 || drawn.at.x() >= plotLeft) continue;
      ++labels;
      const std::size_t point = drawn.text.find('.');
      const int decimals = point == std::string::npos ? 0 : static_cast<int>(drawn.text.size() - point - 1);
      EXPECT_EQ(decimals, c.decimals) << drawn.text;
      EXPECT_GE(value, bottom - 0.01) << drawn.text;
      EXPECT_LE(value, top + 0.01) << drawn.text;
    }
    EXPECT_GE(labels, 2);
  }
  charts::InstallPainterMaker({});
}

TEST_F(SeriesPaneTest, APaneOnePixelHighRedrawsOnlyTheBuySellLegend) {
  const QRect flat(0, 0, 400, 1);
  charts::CDrawTBuySellForce force(flat, QMargins());
  charts::CDrawTVolumeRatio ratio(flat, QMargins());
  const std::vector<std::int32_t> values = {100, 200, 300};
  const std::vector<std::int32_t> sells = {50, 50, 50};
  for (charts::CMinuteSeriesPane* pane : {static_cast<charts::CMinuteSeriesPane*>(&force),
                                          static_cast<charts::CMinuteSeriesPane*>(&ratio)}) {
    pane->SetTimeAxis(241);
    pane->OnUpdate(SeriesBlock(values, sells), nullptr);
  }
  QImage image(400, 20, QImage::Format_RGB32);
  QPainter painter(&image);
  charts::CChartDC dc(painter);
  force.SetCursorPoint(1, nullptr, &dc);
  ratio.SetCursorPoint(1, nullptr, &dc);
  EXPECT_EQ(force.LegendErasures(), 1);
  EXPECT_EQ(ratio.LegendErasures(), 0);
  // The same point again draws without erasing.
  force.SetCursorPoint(1, nullptr, &dc);
  EXPECT_EQ(force.LegendErasures(), 1);
}

TEST_F(SeriesPaneTest, ABlockLongerThanItsSeriesOrTheAxisReadsAndWritesNothingBeyond) {
  // The cut states more points than its series and the axis hold: the pane stays within both.
  charts::CDrawTBuySellForce pane(kSeriesPaneRect, kSeriesPaneMargins);
  pane.SetTimeAxis(3);
  const std::vector<std::int32_t> buy = {900, 100, 500, 700, 800};
  const std::vector<std::int32_t> sell = {100, 900, 100};
  pane.OnUpdate(SeriesBlock(buy, sell, 0, 50), nullptr);
  const QImage picture = testpictures::Paint(QSize(400, 220), [&](QPainter& painter) {
    charts::CChartDC dc(painter);
    pane.OnDraw(dc, kSeriesPaneRect);
  }, Qt::black);
  EXPECT_EQ(pane.DiffCapacity(), 3);
  EXPECT_NE(pane.ZeroLine(), -1);
  pane.SetCursorPoint(4, nullptr, nullptr);
  EXPECT_TRUE(pane.LegendItems().empty());
}

TEST_F(SeriesPaneTest, APictureOfBothPanesOverADay) {
  std::vector<std::int32_t> buy, sell, ratios;
  for (int minute = 0; minute < 180; ++minute) {
    buy.push_back(40000 + (minute % 37) * 900 + minute * 60);
    sell.push_back(52000 - (minute % 23) * 1100 + minute * 40);
    ratios.push_back(80 + (minute % 50) * 3 + minute / 3);
  }
  charts::CDrawTBuySellForce force(QRect(0, 0, 480, 160), QMargins(50, 18, 50, 4));
  force.SetTimeAxis(241);
  force.SetPriceUnit(100, 0, false);
  force.OnUpdate(SeriesBlock(buy, sell), nullptr);
  charts::CDrawTVolumeRatio ratio(QRect(0, 160, 480, 120), QMargins(50, 18, 50, 4));
  ratio.SetTimeAxis(241);
  ratio.OnUpdate(SeriesBlock(ratios, ratios), nullptr);
  ratio.SetCursorPoint(120, nullptr, nullptr);
  const QImage picture = testpictures::Paint(QSize(480, 280), [&](QPainter& painter) {
    charts::CChartDC dc(painter);
    force.OnDraw(dc, force.GetObjectRect());
    ratio.OnDraw(dc, ratio.GetObjectRect());
  }, Qt::black);
  testpictures::Keep(picture, "buy-sell-force-and-volume-ratio");
  const controls::ColorRef sellColour = settings::GetSysConfig()->Color(39).GetColor();
  int sellPixels = 0;
  for (int y = 0; y < 160; ++y) {
    for (int x = 0; x < 480; ++x) sellPixels += testpictures::At(picture, x, y) == sellColour ? 1 : 0;
  }
  EXPECT_GT(sellPixels, 150);
  EXPECT_NE(force.ZeroLine(), -1);
}

}  // namespace
