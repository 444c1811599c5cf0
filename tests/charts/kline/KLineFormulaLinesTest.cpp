// The K-line figure draws its formula output lines in their styles: volume sticks in the colours
// of their bars' candles, sticks coloured by the sign of their value, plain lines in their own
// colour; and the value scale of an indicator labels whole numbers, 万 and 亿.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <memory>
#include <string>
#include <vector>

#include "charts/draw/CChartDC.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/HostAllocator.h"
#include "settings/CSysConfig.h"
#include "tests/charts/kline/KLineTestBars.h"
#include "tests/childframe/StoreFormulaFixture.h"
#include "tests/controls/Pictures.h"

namespace charts {
namespace {

using marketdata::DayRecord;

constexpr int kBars = 40;
// Colours the test gives the bar and sign items, each told apart from the others and the background.
constexpr settings::ColorRef kUpLine = 0x0000FF;
constexpr settings::ColorRef kDownLine = 0x00FF00;
constexpr settings::ColorRef kUpFill = 0x404080;
constexpr settings::ColorRef kDownFill = 0x40C040;
constexpr settings::ColorRef kRise = 0x8080FF;
constexpr settings::ColorRef kFall = 0x80FF80;
constexpr settings::ColorRef kAverage = 0xFFFF00;  // as the formula writes COLORFFFF00

// Even bars rise (open 100, close 130), odd bars fall (open 130, close 100); volumes grow.
std::vector<DayRecord> AlternatingBars() {
  std::vector<DayRecord> bars;
  for (int i = 0; i < kBars; ++i) {
    const bool up = i % 2 == 0;
    bars.push_back(testbars::MakeBar(20240101 + static_cast<std::uint32_t>(i), up ? 100 : 130, 135, 95,
                                     up ? 130 : 100, static_cast<std::uint32_t>(5000 + 200 * i)));
  }
  return bars;
}

class KLineFormulaLines : public testing::Test {
 protected:
  void SetUp() override {
    formula::SetPublishedMaps({&m_formulas, nullptr, storeformula::FilledRegistry()});
    m_config.LoadDefaults();
    const std::pair<int, settings::ColorRef> items[] = {
        {kUpBarLineItem, kUpLine}, {kDownBarLineItem, kDownLine}, {kUpBarFillItem, kUpFill},
        {kDownBarFillItem, kDownFill}, {kRiseItem, kRise}, {kFallItem, kFall}};
    for (const auto& [id, colour] : items) m_config.Color(id).colour = colour;
    m_bars = AlternatingBars();
    m_source.Prepare(m_bars.data(), kBars, 1, 1, 0, 1, 0);
  }
  void TearDown() override { formula::SetPublishedMaps({}); }

  // A figure of the formula over the bars, 10 pixels a bar, painted into a black picture.
  QImage Paint(const std::string& text, std::unique_ptr<CDrawTechKLine>& figure) {
    m_expression = std::make_unique<formula::CExpression>();
    m_expression->SetName("T");
    m_expression->SetKindByte(1);
    formula::CZQDataSource* previous = formula::ExchangeDefaultDataSource(&m_source);
    EXPECT_EQ(m_expression->CompileFormula(text), 0) << text;
    formula::ExchangeDefaultDataSource(previous);
    const QRect rect(0, 0, 10 * kBars + 2 + 60, 200);
    figure = std::make_unique<CDrawTechKLine>(rect, QMargins(0, 0, 60, 0), "", 10, nullptr, m_expression.get());
    figure->SetDataSource(&m_source);
    BarDataUpdate update;
    update.count = kBars;
    update.bars = m_bars.data();
    figure->SetBarData(update, nullptr, false, -1);
    figure->SetAxisUpsideDown(m_upsideDown);
    QImage image(rect.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    CChartDC dc(painter);
    figure->OnDraw(dc, rect);
    painter.end();
    return image;
  }

  static QRgb Rgb(settings::ColorRef colour) { return ColourOf(colour).rgb() & 0xFFFFFF; }
  static QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

  formula::ScopedHostAllocator m_allocator;
  formula::CFormulaNameMap m_formulas;
  settings::CSysConfig m_config;
  settings::ScopedSysConfig m_scope{&m_config};
  formula::CZQDataSource m_source;
  std::vector<DayRecord> m_bars;
  std::unique_ptr<formula::CExpression> m_expression;
  bool m_upsideDown = false;
};

TEST_F(KLineFormulaLines, VolumeSticksTakeTheirBarsCandleColours) {
  std::unique_ptr<CDrawTechKLine> figure;
  const QImage image = Paint("VOLUME:VOL,VOLSTICK;MAV:MA(VOL,3),COLORFFFF00;", figure);
  testpictures::Keep(image, "kline-volume-sticks");
  ASSERT_EQ(figure->GetVisibleCount(), kBars);
  const float body = figure->GetBodyWidth();
  ASSERT_GE(body, 5.0f);
  const int bottom = figure->GetPainterRect().bottom();
  // Every stick runs from its volume down to the bottom: outlined in its bar's line colour and
  // filled with its bar's fill (looked at in its lower third, below the average; the first
  // sticks, of the smallest volumes, are too short to look into).
  for (int i = 2; i < kBars; ++i) {
    SCOPED_TRACE(i);
    const bool up = i % 2 == 0;
    const int x = figure->GetBarX(i);
    const int top = figure->ValueToY(m_bars[static_cast<std::size_t>(i)].volume);
    const int y = (top + 2 * bottom) / 3;
    ASSERT_GT(bottom - top, 6);
    const int edge = x - static_cast<int>(body) / 2;  // where the candle's body starts
    EXPECT_EQ(At(image, edge, y), Rgb(up ? kUpLine : kDownLine));
    EXPECT_EQ(At(image, x, y), Rgb(up ? kUpFill : kDownFill));
    // The stick ends at its edge.
    EXPECT_NE(At(image, edge - 1, y), Rgb(up ? kUpLine : kDownLine));
    EXPECT_NE(At(image, edge - 1, y), Rgb(up ? kUpFill : kDownFill));
  }
  // The average stays a plain line in its own colour.
  bool averageDrawn = false;
  for (int y = 0; y < image.height() && !averageDrawn; ++y) {
    for (int x = 0; x < figure->GetPainterRect().right(); ++x) averageDrawn |= At(image, x, y) == Rgb(kAverage);
  }
  EXPECT_TRUE(averageDrawn);
}

TEST_F(KLineFormulaLines, HitsFollowTheDrawnStyle) {
  std::unique_ptr<CDrawTechKLine> figure;
  Paint("VOLUME:VOL,VOLSTICK;MAV:MA(VOL,3),COLORFFFF00;", figure);
  CTechAnalysisObj* kind = figure->MainChart();
  ASSERT_NE(kind, nullptr);
  const formula::FormulaLine& sticks = *kind->GetLine(0);
  const formula::FormulaLine& average = *kind->GetLine(1);
  const int bottom = figure->GetPainterRect().bottom();
  const double max = figure->RangeMax();
  const double min = figure->RangeMin();
  const auto hit = [&](const formula::FormulaLine& line, int x, int y) {
    return figure->HitTestLine(x, y, line, 0, kBars, max, min, 0);
  };
  const int x = figure->GetBarX(20);
  const int top = figure->ValueToY(m_bars[20].volume);
  // Anywhere inside a volume stick hits its bar; above it or in the gap beside it nothing.
  EXPECT_EQ(hit(sticks, x, (top + bottom) / 2), 20);
  EXPECT_EQ(hit(sticks, x + 1, bottom - 2), 20);
  EXPECT_EQ(hit(sticks, x, top - 8), -1);
  const int half = static_cast<int>(figure->GetBodyWidth()) / 2;
  EXPECT_EQ(hit(sticks, x + half, bottom - 2), -1);
  EXPECT_EQ(hit(sticks, figure->GetBarX(21) - half, bottom - 2), 21);
  // A plain line is hit on its segments, not only at its points.
  const double at20 = average.GetValues()[20].GetValue();
  const double at21 = average.GetValues()[21].GetValue();
  const int middle = (x + figure->GetBarX(21)) / 2;
  EXPECT_EQ(hit(average, x, figure->ValueToY(at20)), 20);
  EXPECT_EQ(hit(average, middle, figure->ValueToY((at20 + at21) / 2)), 21);
  EXPECT_EQ(hit(average, middle, figure->ValueToY((at20 + at21) / 2) + 30), -1);
}

TEST_F(KLineFormulaLines, ColourSticksTakeTheSignOfTheirValue) {
  for (bool upsideDown : {false, true}) {
    SCOPED_TRACE(upsideDown);
    std::unique_ptr<CDrawTechKLine> figure;
    m_upsideDown = upsideDown;
    const QImage image = Paint("D:CLOSE-OPEN,COLORSTICK;", figure);
    if (!upsideDown) testpictures::Keep(image, "kline-colour-sticks");
    ASSERT_LT(figure->RangeMin(), 0);
    ASSERT_GT(figure->RangeMax(), 0);
    const int zero = figure->ValueToY(0);
    // Up the axis: above the zero line, or below it on an axis turned upside down.
    const int upward = upsideDown ? 4 : -4;
    for (int i = 0; i < kBars; ++i) {
      SCOPED_TRACE(i);
      const bool up = i % 2 == 0;
      const int x = figure->GetBarX(i);
      // A rising bar's stick stands up from the zero line in the rise colour, a falling one hangs
      // down from it in the fall colour; the other side stays empty.
      EXPECT_EQ(At(image, x, up ? zero + upward : zero - upward), Rgb(up ? kRise : kFall));
      EXPECT_EQ(At(image, x, up ? zero - upward : zero + upward), 0u);
    }
  }
}

TEST_F(KLineFormulaLines, LineStylesOfTheFormulaReachTheObject) {
  std::unique_ptr<CDrawTechKLine> figure;
  Paint("VS:VOL,VOLSTICK;CS:CLOSE-OPEN,COLORSTICK;ST:CLOSE,STICK;TH:CLOSE,LINETHICK3;PL:CLOSE;", figure);
  CTechAnalysisObj* kind = figure->MainChart();
  ASSERT_NE(kind, nullptr);
  ASSERT_EQ(kind->LineCount(), 5);
  const std::uint32_t expected[] = {line_style::kVolStick, line_style::kColorStick, line_style::kStick, 0, 0};
  for (int i = 0; i < kind->LineCount(); ++i) {
    SCOPED_TRACE(i);
    const OutputLineStyle* style = kind->OutputStyleOf(*kind->GetLine(i));
    ASSERT_NE(style, nullptr);
    // A thick line is still drawn: its thickness is no style bit.
    EXPECT_EQ(style->style, expected[i]);
  }
  formula::FormulaLine stranger;
  EXPECT_EQ(kind->OutputStyleOf(stranger), nullptr);
}

TEST(KLineScaleLabels, WholeNumbersTenThousandsAndHundredMillions) {
  struct Case {
    double value, magnitude, step;
    const char* text;
  };
  const Case cases[] = {
      {0, 5e6, 1e6, "0"},
      {3500, 4000, 500, "3500"},
      {2000000, 5e6, 1e6, "200万"},
      {1234567, 5e6, 1e6, "123万"},
      {25000, 50000, 5000, "2.5万"},
      {250000000, 3e8, 5e7, "2.5亿"},
      {300000000, 3e8, 1e8, "3亿"},
      {0.25, 0.5, 0.05, "0.25"},
      {-0.1, 0.5, 0.1, "-0.1"},
      {-0.001, 0.5, 0.1, "0.0"},
      {12, 100, 10, "12"},
      {1.5, 3, 0, "2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CDrawTechKLine::IndicatorScaleLabel(c.value, c.magnitude, c.step), c.text)
        << c.value << " " << c.magnitude << " " << c.step;
  }
}

}  // namespace
}  // namespace charts
