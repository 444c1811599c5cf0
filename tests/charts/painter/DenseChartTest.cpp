// Charts with more bars than pixel columns: the sticks and bars that share a pixel column are
// filled once and the segments of a line go out together, written straight into the image's
// pixels where they can be, and the picture is the same pixel for pixel as drawing every stick,
// bar and segment on its own. The chart image list holds a picture for every index the painter
// draws.

#include <gtest/gtest.h>

#include <QtCore/QLine>
#include <QtGui/QPainter>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "charts/painter/PixelColumns.h"
#include "tests/charts/painter/DrawingFixture.h"

namespace {

struct Span {
  int x, y1, y2;
  QRgb colour;
};

QImage Blank() {
  QImage image(60, 60, QImage::Format_RGB32);
  image.fill(Qt::black);
  return image;
}

TEST(PixelColumnsTest, KeptSpansPaintWhatEachSpanDrawnAloneWithAOnePixelPenPaints) {
  const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
  std::vector<Span> random;
  std::mt19937 generator(7);
  for (int i = 0; i < 3000; ++i) {
    const int x = 5 + (i / 7) % 40;
    random.push_back({x, static_cast<int>(generator() % 60), static_cast<int>(generator() % 60),
                      (generator() % 2) != 0 ? red : green});
  }
  const struct {
    const char* name;
    std::vector<Span> spans;
  } cases[] = {
      {"a later colour over an earlier one", {{10, 5, 40, red}, {10, 20, 30, green}}},
      {"an earlier span showing at both ends", {{10, 5, 40, red}, {10, 20, 30, green}, {10, 25, 26, blue}}},
      {"ends given bottom first", {{10, 40, 5, red}, {10, 30, 20, green}}},
      {"single pixels and touching spans", {{3, 7, 7, red}, {3, 8, 12, green}, {3, 6, 6, blue}, {3, 13, 13, red}}},
      {"columns left and come back", {{10, 5, 40, red}, {11, 5, 40, green}, {10, 10, 12, blue}, {11, 0, 59, red}}},
      {"a wide span under narrow ones", {{20, 30, 35, red}, {20, 10, 15, green}, {20, 0, 59, blue}, {20, 40, 50, red}}},
      {"thousands of spans over forty columns", random},
  };
  for (const auto& test : cases) {
    QImage expected = Blank();
    {
      QPainter painter(&expected);
      for (const Span& span : test.spans) {
        painter.setPen(QPen(QColor::fromRgb(span.colour)));
        painter.drawLine(span.x, span.y1, span.x, span.y2);
      }
    }
    QImage batched = Blank();
    {
      QPainter painter(&batched);
      ASSERT_TRUE(charts::PixelColumns::Batchable(painter, QPen(Qt::red)));
      charts::PixelColumns columns;
      for (const Span& span : test.spans) columns.AddSpan(painter, span.x, span.y1, span.y2, QColor::fromRgb(span.colour));
      columns.Flush(painter);
      EXPECT_TRUE(columns.Empty());
    }
    EXPECT_TRUE(batched == expected) << test.name;
  }
}

TEST(PixelColumnsTest, OnlySolidOnePixelPensOnAPlainPainterAreBatched) {
  QImage image = Blank();
  QPainter painter(&image);
  QPen wide(Qt::red);
  wide.setWidth(2);
  QPen dashed(Qt::red);
  dashed.setStyle(Qt::DashLine);
  EXPECT_TRUE(charts::PixelColumns::Batchable(painter, QPen(Qt::red)));
  EXPECT_FALSE(charts::PixelColumns::Batchable(painter, wide));
  EXPECT_FALSE(charts::PixelColumns::Batchable(painter, dashed));
  EXPECT_FALSE(charts::PixelColumns::Batchable(painter, QPen(QColor(255, 0, 0, 128))));
  painter.translate(3, 4);
  EXPECT_TRUE(charts::PixelColumns::Batchable(painter, QPen(Qt::red)));
  painter.scale(2, 2);
  EXPECT_FALSE(charts::PixelColumns::Batchable(painter, QPen(Qt::red)));
  painter.resetTransform();
  painter.setRenderHint(QPainter::Antialiasing);
  EXPECT_FALSE(charts::PixelColumns::Batchable(painter, QPen(Qt::red)));
}

// Segments written straight into the image against the same segments drawn by the painter one by
// one: every direction and slope within 20 by 60 pixels (each segment in a cell of its own, so that
// none hides another), long random segments under a moved painter, and segments crossing the
// clip or the image's edge.
TEST(PixelColumnsTest, LinesWrittenIntoTheImagePaintWhatThePainterDraws) {
  struct Case {
    const char* name;
    QSize size;
    QPoint moved;
    QRect clip;  // none when empty
    std::vector<QLine> lines;
  };
  std::vector<Case> cases;
  // 41 by 121 ends from the middle of 45 by 125 cells, 40 cells across and 8 down an image.
  constexpr int kCellW = 45, kCellH = 125, kAcross = 40, kDown = 8;
  std::vector<QLine> shortLines;
  for (int dx = -20; dx <= 20; ++dx) {
    for (int dy = -60; dy <= 60; ++dy) {
      const int cell = static_cast<int>(shortLines.size()) % (kAcross * kDown);
      const QPoint from(kCellW * (cell % kAcross) + 22, kCellH * (cell / kAcross) + 62);
      shortLines.emplace_back(from, from + QPoint(dx, dy));
      if (cell == kAcross * kDown - 1) {
        cases.push_back({"every slope within 20 by 60 pixels", QSize(kCellW * kAcross, kCellH * kDown), {}, {},
                         shortLines});
        shortLines.clear();
      }
    }
  }
  cases.push_back({"every slope within 20 by 60 pixels", QSize(kCellW * kAcross, kCellH * kDown), {}, {}, shortLines});
  std::mt19937 generator(11);
  auto randomLines = [&generator](int count, int width, int height, int margin) {
    std::vector<QLine> lines;
    for (int i = 0; i < count; ++i) {
      const int x1 = static_cast<int>(generator() % static_cast<unsigned>(width + 2 * margin)) - margin;
      const int y1 = static_cast<int>(generator() % static_cast<unsigned>(height + 2 * margin)) - margin;
      int x2 = static_cast<int>(generator() % static_cast<unsigned>(width + 2 * margin)) - margin;
      const int y2 = static_cast<int>(generator() % static_cast<unsigned>(height + 2 * margin)) - margin;
      if (i % 3 == 0) x2 = x1 + static_cast<int>(generator() % 3) - 1;  // steep, as a dense chart's
      lines.emplace_back(x1, y1, x2, y2);
    }
    return lines;
  };
  cases.push_back({"long segments under a moved painter", QSize(900, 700), QPoint(13, -7), {},
                   randomLines(400, 880, 680, 0)});
  cases.push_back({"segments crossing the clip and the image's edge", QSize(300, 200), QPoint(), QRect(40, 30, 200, 120),
                   randomLines(300, 300, 200, 30)});
  for (const Case& test : cases) {
    auto paint = [&test](bool direct) {
      QImage image(test.size, QImage::Format_RGB32);
      image.fill(Qt::black);
      QPainter painter(&image);
      painter.translate(test.moved);
      if (!test.clip.isEmpty()) painter.setClipRect(test.clip);
      painter.setPen(QPen(QColor(255, 200, 0)));
      if (direct) {
        charts::PixelColumns::DrawLines(painter, test.lines.data(), static_cast<int>(test.lines.size()));
      } else {
        for (const QLine& line : test.lines) painter.drawLine(line);
      }
      return image;
    };
    const QImage expected = paint(false);
    const QImage written = paint(true);
    EXPECT_GT(drawtest::CountInk(written, written.rect()), 1000) << test.name;
    EXPECT_TRUE(written == expected) << test.name;
  }
}

// A pane of 400 by 200 pixels with `bars` bars across its plot, painted with the painter's
// batching and again bar by bar: the painter draws every stick, bar and segment on its own when
// the composition is not plain source-over, which for opaque colours paints the same pixels.
class DenseChartTest : public ::testing::Test {
 protected:
  void SetUp() override { drawtest::EnsureFormulaEnvironment(); }

  QImage Paint(int bars, bool batched, const std::function<void(drawtest::Pane&)>& draw) {
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter qp(&image);
    if (!batched) qp.setCompositionMode(QPainter::CompositionMode_Source);
    charts::CChartDC dc(qp);
    const float plotWidth = 284.0f;
    drawtest::Pane pane(QRect(0, 0, 400, 200), -100, 300, bars, plotWidth / static_cast<float>(bars));
    pane.owner->upBars.resize(static_cast<std::size_t>(bars));
    for (int i = 0; i < bars; ++i) pane.owner->upBars[static_cast<std::size_t>(i)] = (i * 7) % 3 == 0;
    EXPECT_TRUE(pane.painter->BeginDraw(dc));
    draw(pane);
    pane.painter->EndDraw();
    qp.end();
    return image;
  }
};

std::vector<formula::FormulaValue> Walk(int bars, double base, double swing, int gapEvery) {
  std::vector<formula::FormulaValue> values;
  for (int i = 0; i < bars; ++i) {
    const double v = base + swing * std::sin(i * 0.05) + 0.3 * swing * std::sin(i * 1.7);
    values.emplace_back(gapEvery > 0 && i % gapEvery == gapEvery - 1 ? drawtest::kNone : v);
  }
  return values;
}

TEST_F(DenseChartTest, LinesAndSticksPaintTheSamePixelsAsOneDrawPerBar) {
  namespace ls = charts::line_style;
  const struct {
    const char* name;
    std::uint32_t style;
    double base, swing;
    int penStyle, penWidth;
  } cases[] = {
      {"plain line with gaps", 0, 100, 120, 0, 1},
      {"colour sticks by sign", ls::kColorStick, 0, 150, 0, 1},
      {"volume sticks by the bar's direction", ls::kVolStick, 150, 100, 0, 1},
      {"plain sticks", ls::kStick, 50, 150, 0, 1},
      {"filled colour sticks", ls::kColorStick, 0, 150, -100, 1},
      {"line with zero line", ls::kZeroLine, 0, 150, 0, 1},
      {"two-pixel line", 0, 100, 120, 0, 2},
      {"dashed line", 0, 100, 120, 1, 1},
  };
  for (const auto& test : cases) {
    for (int bars : {2000, 700, 30}) {
      const auto values = Walk(bars, test.base, test.swing, 97);
      auto draw = [&](drawtest::Pane& pane) {
        pane.lineItem.penStyle = test.penStyle;
        pane.lineItem.penWidth = test.penWidth;
        pane.Draw(values, test.style);
      };
      const QImage batched = Paint(bars, true, draw);
      const QImage single = Paint(bars, false, draw);
      EXPECT_GT(drawtest::CountInk(batched, batched.rect()), 200) << test.name << " over " << bars << " bars";
      EXPECT_TRUE(batched == single) << test.name << " over " << bars << " bars";
      if (bars == 2000 && test.style == ls::kVolStick) drawtest::SavePicture(batched, "dense-volume.png");
    }
  }
}

TEST_F(DenseChartTest, CandlesPaintTheSamePixelsAsOneDrawPerBar) {
  for (int bars : {2000, 700, 30}) {
    std::vector<marketdata::DayRecord> records = drawtest::SwingBars(bars);
    for (int i = 0; i < bars; ++i) {
      marketdata::DayRecord& r = records[static_cast<std::size_t>(i)];
      const int level = static_cast<int>(100 + 80 * std::sin(i * 0.01));
      r.open += level;
      r.close += level;
      r.high += level;
      r.low += level;
      if (i % 11 == 0) r.close = r.open;  // flat bars: a body of one row
    }
    auto draw = [&](drawtest::Pane& pane) {
      charts::MainChartStyle style;
      style.flags = 0x2000;
      const charts::PriceBarColours colours{&pane.upItem, &pane.downItem, &pane.upFillItem, &pane.downFillItem};
      const int width = std::max(1, static_cast<int>(pane.pitch * 0.6f));
      pane.painter->DrawPriceBars(style, pane.Positions(), {records.data(), 0, bars}, width, colours);
    };
    const QImage batched = Paint(bars, true, draw);
    const QImage single = Paint(bars, false, draw);
    EXPECT_GT(drawtest::CountInk(batched, batched.rect()), 200) << bars << " bars";
    EXPECT_TRUE(batched == single) << bars << " bars";
    if (bars == 2000) drawtest::SavePicture(batched, "dense-candles.png");
  }
}

TEST(ChartImageListTest, EveryPictureThePainterDrawsIsThere) {
  drawtest::EnsureFormulaEnvironment();
  // Titles, pane buttons, star points, signal and bar marks.
  std::vector<int> indexes = {6, 9, 11, 12, 21, 22, 24, 25, 33, 42, 49, 56, 66, 67, 70, 84, 97, 98};
  for (int i = 91; i <= 96; ++i) indexes.push_back(i);
  // The server marks' two slots.
  indexes.push_back(107);
  indexes.push_back(108);
  // DRAWICON from 0 and below down to the end of the list, and 1 and up.
  for (int number = -27; number <= 127; ++number) indexes.push_back(charts::CIndicatorPainter::FormulaIconPicture(number));
  for (int index : indexes) {
    const QImage& image = charts::CIndicatorPainter::ChartImage(index);
    EXPECT_EQ(image.size(), QSize(16, 16)) << "picture " << index;
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) drawn += qAlpha(image.pixel(x, y)) != 0 ? 1 : 0;
    }
    EXPECT_GT(drawn, 10) << "picture " << index << " is nearly empty";
  }
  EXPECT_EQ(charts::CIndicatorPainter::FormulaIconPicture(1), 133);
  EXPECT_EQ(charts::CIndicatorPainter::FormulaIconPicture(16), 118);
  EXPECT_EQ(charts::CIndicatorPainter::FormulaIconPicture(40), 118);
  EXPECT_EQ(charts::CIndicatorPainter::FormulaIconPicture(0), 106);
  EXPECT_EQ(charts::CIndicatorPainter::FormulaIconPicture(-27), 133);
}

}  // namespace
