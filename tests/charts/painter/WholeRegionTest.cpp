// The drawing functions drawn once over the whole region: the chip histogram (and how it ends the
// line's bar loop), the angle ray, background pictures from the program's "ExternDll/" folder
// only, the background gradient and the order-size panel.

#include <gtest/gtest.h>

#include <QtGui/QPainter>
#include <filesystem>

#include "charts/draw/CChartDC.h"
#include "charts/pictures/CImageCache.h"
#include "foundation/ProgramPaths.h"
#include "tests/charts/painter/DrawingFixture.h"

namespace {


// A pane of 400 by 200 pixels over -10..10 with ten bars; the line's values are 1 and its last
// value carries the command.
class WholeRegionTest : public drawtest::PaneTest {
 protected:
  void SetUp() override {
    StartPane(-10, 10);
    Reset();
  }

  void Reset() { m_values = std::vector<formula::FormulaValue>(10, formula::FormulaValue(1.0)); }
  formula::DrawCommand& Last(std::uint8_t kind, std::initializer_list<double> arguments) {
    formula::DrawCommand* command = m_values.back().AttachCommand(nullptr, true);
    command->kind = kind;
    if (arguments.size() > 0) {
      formula::FormulaValue* values = command->AllocateValues(static_cast<std::int32_t>(arguments.size()));
      int k = 0;
      for (double a : arguments) values[k++].SetValue(a);
    }
    return *command;
  }
  void Draw() {
    m_whole = charts::OutputSeries{m_values.data(), static_cast<std::int32_t>(m_values.size()), {}};
    m_pane->Draw(m_values, charts::line_style::kDrawing, 1, nullptr, &m_whole);
  }
  QRect Plot() const { return m_pane->painter->PlotRect(); }

  std::vector<formula::FormulaValue> m_values;
  charts::OutputSeries m_whole;
};

TEST_F(WholeRegionTest, ChipHistogramEndsTheBarLoop) {
  // The selected line carries selection marks on every bar the loop reaches.
  m_pane->painter->SetCurrentId(1);
  Last(24, {});
  Draw();
  EXPECT_GT(drawtest::CountInk(m_image, m_image.rect()), 0) << "a kind drawn nowhere lets the loop go on";
  struct Case {
    const char* label;
    double maximum;
    int side;
    int count;
  };
  const Case cases[] = {{"maximum 0", 0, 0, 300}, {"from the right edge", 300, 1, 300}, {"from the left edge", 300, 0, 50}};
  for (const Case& c : cases) {
    m_image.fill(Qt::black);
    Reset();
    std::vector<double> rows(static_cast<std::size_t>(c.count), 300.0);
    formula::DrawCommand& chips = Last(9, {});
    chips.number = c.maximum;
    chips.param1 = static_cast<std::uint8_t>(c.side);
    formula::FormulaValue* values = chips.AllocateValues(c.count);
    for (int k = 0; k < c.count; ++k) values[k].SetValue(rows[static_cast<std::size_t>(k)]);
    Draw();
    const QRect plot = Plot();
    const int third = plot.width() / 3;
    if (c.maximum == 0) {
      EXPECT_EQ(drawtest::CountInk(m_image, m_image.rect()), 0) << c.label;
      continue;
    }
    const QRect near = c.side == 1 ? QRect(plot.left() + plot.width() - third, plot.top(), third, plot.height())
                                   : QRect(plot.left(), plot.top(), third, plot.height());
    const int drawnRows = std::min(c.count, plot.height());
    EXPECT_GE(drawtest::CountColour(m_image, near, drawtest::kYellow), drawnRows * (third - 1)) << c.label;
    EXPECT_EQ(drawtest::CountInk(m_image, QRect(plot.left() + third + 1, plot.top(), plot.width() - 2 * third - 2, plot.height())), 0)
        << c.label << ": no marks, the loop ended at the first bar";
    if (c.count < plot.height()) EXPECT_EQ(drawtest::CountInk(m_image, QRect(plot.left(), c.count, third, 1)), 0) << c.label;
  }
}

TEST_F(WholeRegionTest, AngleRayWithSlopeZeroIsHorizontalToTheRightEdge) {
  Last(10, {}).number = 0;
  Draw();
  const QRect plot = Plot();
  const int y = 100 - 10;  // the height of the first value, 1
  const int x0 = static_cast<int>(m_pane->positions[0].x);
  EXPECT_GE(drawtest::CountColour(m_image, QRect(x0, y, plot.left() + plot.width() - x0, 1), drawtest::kYellow), plot.left() + plot.width() - x0 - 1);
  EXPECT_EQ(drawtest::CountInk(m_image, QRect(0, 0, 400, y)), 0);
}

TEST_F(WholeRegionTest, BackgroundPicturesOnlyFromTheOutsideFolder) {
  namespace fs = std::filesystem;
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kExternDll);
  const fs::path elsewhere = fs::temp_directory_path() / "whole-region-elsewhere";
  fs::create_directories(elsewhere);
  QImage red(4, 4, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(folder + "back.bmp"), "BMP"));
  ASSERT_TRUE(red.save(QString::fromStdString((elsewhere / "away.bmp").string()), "BMP"));
  charts::CImageCache::Clear();
  const std::string cases[][2] = {{folder + "back.bmp", "drawn"}, {(elsewhere / "away.bmp").string(), ""},
                                  {folder + "../../away.bmp", ""}};
  for (const auto& c : cases) {
    m_image.fill(Qt::black);
    Reset();
    Last(13, {}).SetText(&c[0]);
    Draw();
    const int reds = drawtest::CountColour(m_image, Plot(), 0xFFFF0000);
    if (c[1].empty()) EXPECT_EQ(reds, 0) << c[0];
    else EXPECT_EQ(reds, Plot().width() * Plot().height()) << c[0];
  }
}

TEST_F(WholeRegionTest, BackgroundGradientByRowsOrColumns) {
  struct Case {
    double direction;
    bool drawn;
  };
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
    m_image.fill(Qt::black);
    Reset();
    Last(14, {0x0000FF, 0xFF0000, c.direction});
    Draw();
    const QRect plot = Plot();
    const QRgb start = m_image.pixel(plot.left(), plot.top());
    const QRgb across = m_image.pixel(plot.right(), plot.top());
    const QRgb down = m_image.pixel(plot.left(), plot.bottom());
    if (!c.drawn) {
      EXPECT_EQ(drawtest::CountInk(m_image, plot), 0);
      continue;
    }
    EXPECT_GT(qRed(start), 240);
    const QRgb end = c.direction == 0 ? down : across;
    const QRgb same = c.direction == 0 ? across : down;
    EXPECT_GT(qBlue(end), 240) << c.direction;
    EXPECT_EQ(same, start) << c.direction;
  }
}

TEST_F(WholeRegionTest, OrderSizePanelBarsRunFromTheSmallestToTheLargest) {
  const settings::ColorRef colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00};
  formula::DrawCommand& panel = Last(19, {30, 10, 50, 20, 20, 40});
  for (int k = 0; k < 6; ++k) panel.values[k].AttachCommand(nullptr, true)->number = colours[k];
  Draw();
  const QRect plot = Plot();
  const int third = plot.width() / 3;
  // Bars stand on the bottom edge: the pairs start a third of the width from the left edge, the
  // second of a pair 12 pixels after the first, the next pair a third further.
  auto height = [this, &plot](int x, settings::ColorRef colour) {
    return drawtest::CountColour(m_image, QRect(x, plot.top(), 1, plot.height()), charts::ColourOf(colour).rgb());
  };
  EXPECT_NEAR(height(plot.left() + third + 5, colours[0]), plot.height() / 2, 4) << "30 halfway from 10 to 50";
  EXPECT_EQ(height(plot.left() + third + 12 + 5, colours[1]), 0) << "the smallest stands at height 0";
  EXPECT_GE(height(plot.left() + 2 * third + 5, colours[2]), plot.height() - 2) << "the largest fills the region";
  EXPECT_NEAR(height(plot.left() + 2 * third + 12 + 5, colours[3]), plot.height() / 4, 4);
}

TEST_F(WholeRegionTest, NoWholeSeriesEndsTheLoopWithoutDrawing) {
  m_pane->painter->SetCurrentId(1);
  Last(9, {1, 2, 3}).number = 3;
  m_pane->Draw(m_values, charts::line_style::kDrawing, 1, nullptr, nullptr);
  EXPECT_EQ(drawtest::CountInk(m_image, m_image.rect()), 0);
}

}  // namespace
