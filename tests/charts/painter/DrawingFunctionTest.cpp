// The per-bar drawing functions: texts split at "\n", stick widths, line extensions, icons from
// the program's "ExternDll/" folder only, commands aimed outside the arrays, and a picture of one
// pane per drawing function from formulas compiled over fixture bars.

#include <gtest/gtest.h>

#include <QtGui/QPainter>
#include <filesystem>
#include <limits>

#include "charts/draw/CChartDC.h"
#include "charts/painter/DrawingCalls.h"
#include "charts/pictures/CImageCache.h"
#include "foundation/ProgramPaths.h"
#include "tests/charts/painter/DrawingFixture.h"

namespace {


constexpr std::uint32_t kDrawingOutput = charts::line_style::kDrawing;

// A pane of 400 by 200 pixels over -10..10 (value v at pixel y 100 - 10·v, bar i at
// x = 76 + 20·i) and a line of drawing output: values first, then commands on the values in place.
class DrawingFunctionTest : public drawtest::PaneTest {
 protected:
  void SetUp() override {
    StartPane(-10, 10);
    ResetValues();
  }

  // Fresh values: the commands of the old ones go with them.
  void ResetValues() { m_values = std::vector<formula::FormulaValue>(10, formula::FormulaValue(drawtest::kNone)); }
  formula::DrawCommand& Command(int bar, double value, std::uint8_t kind) {
    m_values[static_cast<std::size_t>(bar)].SetValue(value);
    formula::DrawCommand* command = m_values[static_cast<std::size_t>(bar)].AttachCommand(nullptr, true);
    command->kind = kind;
    return *command;
  }
  static void Arguments(formula::DrawCommand& command, std::initializer_list<double> numbers) {
    formula::FormulaValue* values = command.AllocateValues(static_cast<std::int32_t>(numbers.size()));
    int k = 0;
    for (double n : numbers) values[k++].SetValue(n);
  }
  void Draw(std::uint32_t extra = 0) {
    m_whole = charts::OutputSeries{m_values.data(), static_cast<std::int32_t>(m_values.size()), m_attributes};
    m_pane->Draw(m_values, kDrawingOutput | extra, 1, nullptr, &m_whole);
  }
  static int Y(double v) { return static_cast<int>(100 - 10 * v); }

  std::vector<formula::FormulaValue> m_values;
  charts::LineDrawAttributes m_attributes;
  charts::OutputSeries m_whole;
};

// Fixed fault: a formula line far off its pane's scale (after the bars were adjusted anew) made a
// pixel coordinate no int can hold, and the steps added to it overflowed.
TEST(DrawingCoordinates, TruncationEndsFarOutsideTheScreen) {
  const struct {
    double value;
    int pixel;
  } cases[] = {{12.9, 12}, {-12.9, -12}, {3.99432e11, 16777216}, {-3.99432e11, -16777216}, {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto& c : cases) EXPECT_EQ(charts::drawing::Trunc(c.value), c.pixel) << c.value;
}

TEST_F(DrawingFunctionTest, TextSplitsAtBackslashNIntoLinesCentredOnTheBar) {
  const std::string text = "A\\nB";
  Command(4, 0, 3).SetText(&text);
  Draw();
  const QImage image = Finish();
  std::vector<int> rows;
  for (int y = 0; y < image.height(); ++y) {
    if (drawtest::CountInk(image, QRect(0, y, image.width(), 1)) > 0) rows.push_back(y);
  }
  ASSERT_FALSE(rows.empty());
  int runs = 1;
  for (std::size_t i = 1; i < rows.size(); ++i) runs += rows[i] != rows[i - 1] + 1 ? 1 : 0;
  EXPECT_EQ(runs, 2) << "two lines of text one above the other";
  EXPECT_GT(rows.front(), Y(0)) << "the first line starts below the point";
  int left = image.width(), right = 0;
  for (int x = 0; x < image.width(); ++x) {
    if (drawtest::CountInk(image, QRect(x, 0, 1, image.height())) > 0) {
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  EXPECT_LE(std::abs((left + right) / 2 - X(4)), 3);
}

TEST_F(DrawingFunctionTest, StickWidthsFromOnePixelToTheWholeBar) {
  m_pane->barWidth = 10;
  struct Case {
    int width;
    int left;  // ink columns relative to the bar's x
    int right;
  };
  const Case cases[] = {{0, 0, 0}, {2, -2, 1}, {255, -5, 5}};
  for (const Case& c : cases) {
    m_image.fill(Qt::black);
    ResetValues();
    formula::DrawCommand& stick = Command(5, 5, 5);
    stick.param1 = static_cast<std::uint8_t>(c.width);
    stick.number = -5;
    Arguments(stick, {static_cast<double>(c.width)});
    Draw();
    int left = 1000, right = -1000;
    for (int x = X(5) - 10; x <= X(5) + 10; ++x) {
      if (drawtest::CountInk(m_image, QRect(x, Y(0), 1, 1)) > 0) {
        left = std::min(left, x - X(5));
        right = std::max(right, x - X(5));
      }
    }
    EXPECT_EQ(left, c.left) << "width " << c.width;
    EXPECT_EQ(right, c.right) << "width " << c.width;
  }
}

TEST_F(DrawingFunctionTest, HollowStickDrawsOnlyItsOutline) {
  m_pane->barWidth = 10;
  formula::DrawCommand& stick = Command(5, 5, 5);
  stick.param1 = 255;
  stick.param2 = 1;
  stick.number = -5;
  Draw();
  const QImage image = Finish();
  EXPECT_EQ(drawtest::CountInk(image, QRect(X(5) - 3, Y(2), 7, 1)), 0);
  EXPECT_GT(drawtest::CountInk(image, QRect(X(5) - 5, Y(2), 1, 1)), 0);
}

TEST_F(DrawingFunctionTest, LineExtensionsByMode) {
  const QRect plot = m_pane->painter->PlotRect();
  struct Case {
    int mode;
    double from, to;  // values at bars 3 and 5
    bool leftPart, rightPart, anything;
  };
  const Case cases[] = {
      {0, 1, 2, false, false, true},  {1, 1, 2, true, false, true},  {2, 1, 2, false, true, true},
      {3, 1, 2, true, true, true},    {5, 1, 2, false, false, false}, {6, 2, 2, false, true, true},
      {2, 1, 9, false, true, true},  // steep: stops where it meets the top edge
  };
  for (const Case& c : cases) {
    m_image.fill(Qt::black);
    ResetValues();
    formula::DrawCommand& line = Command(3, c.from, 2);
    line.param1 = 2;
    line.param3 = static_cast<std::uint8_t>(c.mode);
    line.number = c.to;
    Draw();
    const int leftInk = drawtest::CountInk(m_image, QRect(plot.left(), 0, X(3) - 4 - plot.left(), 200));
    const int rightInk = drawtest::CountInk(m_image, QRect(X(5) + 4, 0, plot.right() - X(5) - 4, 200));
    EXPECT_EQ(leftInk > 0, c.leftPart) << "mode " << c.mode;
    EXPECT_EQ(rightInk > 0, c.rightPart) << "mode " << c.mode;
    EXPECT_EQ(drawtest::CountInk(m_image, m_image.rect()) > 0, c.anything) << "mode " << c.mode;
  }
  // The steep line ends on the top edge, short of the right edge.
  EXPECT_EQ(drawtest::CountInk(m_image, QRect(plot.right() - 20, 0, 20, 200)), 0);
}

TEST_F(DrawingFunctionTest, VerticalLineIsDrawnAsGivenInEveryMode) {
  m_pane->positions[6].x = m_pane->positions[5].x;
  for (int mode : {1, 2, 3}) {
    m_image.fill(Qt::black);
    ResetValues();
    formula::DrawCommand& line = Command(5, 1, 2);
    line.param1 = 1;
    line.param3 = static_cast<std::uint8_t>(mode);
    line.number = 4;
    Draw();
    EXPECT_GT(drawtest::CountInk(m_image, QRect(X(5), Y(3), 1, 1)), 0) << mode;
    EXPECT_EQ(drawtest::CountInk(m_image, QRect(0, 0, X(5) - 3, 200)) + drawtest::CountInk(m_image, QRect(X(5) + 3, 0, 200, 200)), 0)
        << mode;
  }
}

// Every command here refers to a bar before the first position or lacks arguments: nothing is
// drawn and nothing is read outside the arrays (the sanitizer build checks the reads).
TEST_F(DrawingFunctionTest, CommandsAimedOutsideTheArraysDrawNothing) {
  formula::DrawCommand& backLine = Command(2, 1, 2);
  backLine.param1 = 0xFB;  // -5
  backLine.param2 = 0xFF;
  backLine.number = 3;
  formula::DrawCommand& backSlope = Command(3, 1, 8);
  backSlope.param1 = 0xFB;
  backSlope.param2 = 0xFF;
  backSlope.number = 1;
  Arguments(Command(0, 1, 16), {1, 2, 3, 4, 5, 6});
  formula::DrawCommand& part = Command(1, 1, 22);
  (void)part;
  Arguments(Command(6, 2, 11), {1, 3});
  Draw();
  // PARTLINE needs the bar before it: at bar 0 there is none.
  std::vector<formula::FormulaValue> first(1, formula::FormulaValue(1.0));
  formula::DrawCommand* partAtZero = first[0].AttachCommand(nullptr, true);
  partAtZero->kind = 22;
  Arguments(*partAtZero, {1, 2});
  std::vector<charts::BarX> onePosition{charts::BarX{100, 0}};
  m_pane->painter->DrawFormulaLine(kDrawingOutput, {onePosition.data(), 0, 1}, {first.data(), 0, 1}, 12, 20,
                                   m_pane->colours, 1, nullptr, nullptr);
  const QImage image = Finish();
  EXPECT_EQ(drawtest::CountInk(image, image.rect()), 0);
}

TEST_F(DrawingFunctionTest, IconFilesComeOnlyFromTheOutsideFolderWithTheSizedVariantFirst) {
  namespace fs = std::filesystem;
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kExternDll);
  auto write = [](const std::string& path, QColor colour) {
    QImage picture(6, 6, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(QString::fromStdString(path), "BMP"));
  };
  const fs::path elsewhere = fs::temp_directory_path() / "drawing-elsewhere";
  fs::create_directories(elsewhere);
  write(folder + "flag.bmp", Qt::red);
  write(folder + "flag-3.bmp", Qt::blue);
  write((elsewhere / "flag.bmp").string(), Qt::green);
  write((elsewhere / "lonely.bmp").string(), Qt::green);
  charts::CImageCache::Clear();
  struct Case {
    std::string text;
    int level;
    QRgb colour;  // 0: nothing drawn
  };
  const Case cases[] = {
      {folder + "flag.bmp", -1, 0xFFFF0000},
      {folder + "flag.bmp", 3, 0xFF0000FF},
      {(elsewhere / "flag.bmp").string(), -1, 0xFFFF0000},  // reduced to the file of that name in the folder
      {(elsewhere / "lonely.bmp").string(), -1, 0},
      {folder + "../flag.bmp", -1, 0xFFFF0000},
  };
  for (const Case& c : cases) {
    m_image.fill(Qt::black);
    ResetValues();
    Command(4, 0, 1).SetText(&c.text);
    m_pane->owner->widthLevel = c.level;
    Draw();
    const QRect around(X(4) - 10, Y(0) - 10, 20, 20);
    EXPECT_EQ(drawtest::CountColour(m_image, around, 0xFF00FF00), 0) << c.text;
    if (c.colour != 0) EXPECT_GT(drawtest::CountColour(m_image, around, c.colour), 20) << c.text;
    else EXPECT_EQ(drawtest::CountInk(m_image, around), 0) << c.text;
  }
}

TEST(DrawingFunctionPictures, OnePanePerDrawingFunctionFromCompiledFormulas) {
  const auto bars = drawtest::SwingBars(40);
  const char* const formulas[] = {
      "TX:DRAWTEXT(CLOSE>OPEN+3,HIGH,'A\\nB');",
      "ST0:STICKLINE(CLOSE>OPEN,CLOSE,OPEN,0,0);",
      "ST2:STICKLINE(CLOSE>OPEN,CLOSE,OPEN,2,0);",
      "ST255:STICKLINE(CLOSE>OPEN,CLOSE,OPEN,255,0);",
      "DL:DRAWLINE(CLOSE>105,HIGH,CLOSE<95,LOW,1);",
      "PLY:POLYLINE(CLOSE>98,CLOSE);",
      "NUM:DRAWNUMBER(CLOSE>106,HIGH,CLOSE,0);",
      "VL:VERTLINE(CLOSE>107);",
      "PTL:PARTLINE(CLOSE>100,CLOSE);",
      "PK:PKLINE(OPEN,HIGH,LOW,CLOSE);",
      "RG:FILLRGN(CLOSE>OPEN,HIGH,LOW);",
      "SLP:DRAWSL(CLOSE>106,CLOSE,0.5,5,0);",
      "IC1:DRAWICON(CLOSE>OPEN,LOW,1);",
      "IC2:DRAWICON(CLOSE<OPEN,HIGH,-5);",
  };
  QImage image(800, 700, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter qp(&image);
  charts::CChartDC dc(qp);
  int k = 0;
  for (const char* text : formulas) {
    const drawtest::CompiledFormula compiled(text, bars);
    ASSERT_EQ(compiled.Errors(), 0) << text << " " << compiled.FirstError();
    ASSERT_FALSE(compiled.Lines().empty()) << text;
    const drawtest::CompiledLine& line = *compiled.Lines().front();
    EXPECT_NE(line.style.style & kDrawingOutput, 0u) << text;
    const QRect rect((k % 2) * 400, (k / 2) * 100, 400, 100);
    drawtest::Pane pane(rect, 85, 115, 40, 7.0f);
    ASSERT_TRUE(pane.painter->BeginDraw(dc));
    pane.Draw(line);
    qp.setPen(Qt::gray);
    qp.drawText(rect.left() + 4, rect.top() + 14, QString::fromLatin1(text).left(24));
    pane.painter->EndDraw();
    EXPECT_GT(drawtest::CountInk(image, pane.painter->PlotRect()), 20) << text;
    ++k;
  }
  qp.end();
  drawtest::SavePicture(image, "drawing-functions.png");
}

}  // namespace
