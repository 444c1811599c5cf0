// The price bars of the main chart: point-and-figure boxes on the grid of the scale maximum, the
// signal marks of trading-system lines (names in any letter case), plain bars under a signal
// colouring indicator, the position bitmaps stacked below the low and joined from one position
// signal to the next once per paint.

#include <gtest/gtest.h>

#include <QtGui/QPainter>
#include <filesystem>
#include <fstream>

#include "charts/draw/CChartDC.h"
#include "charts/pictures/CImageCache.h"
#include "foundation/ProgramPaths.h"
#include "tests/charts/painter/DrawingFixture.h"

namespace {


marketdata::DayRecord Bar(int day, int open, int high, int low, int close, std::uint32_t flags = 0) {
  marketdata::DayRecord record;
  record.date = static_cast<std::uint32_t>(20240101 + day);
  record.open = open;
  record.high = high;
  record.low = low;
  record.close = close;
  record.volume = 1000;
  record.flags = flags;
  return record;
}

// A pane of 400 by 200 pixels over prices 90..110 (price v at pixel y 1100 - 10·v), bar i at
// x = 76 + 20·i, 12 pixels wide, up bars red and down bars green.
class PriceBarTest : public drawtest::PaneTest {
 protected:
  void SetUp() override {
    StartPane(90, 110, false);
    m_style.flags = 0x2000;
  }

  void Paint(const std::vector<marketdata::DayRecord>& records, int first = 0) {
    ASSERT_TRUE(m_pane->painter->BeginDraw(*m_dc));
    m_pane->painter->DrawPriceBars(m_style, m_pane->Positions(),
                                   {records.data(), first, static_cast<std::int32_t>(records.size()) - first}, 12,
                                   m_colours);
    m_pane->painter->EndDraw();
  }
  static int Y(double v) { return static_cast<int>(1100 - 10 * v); }
  static void WriteBitmap(const std::string& name, QColor colour) {
    const std::string folder = foundation::GetPathByKind(foundation::path_kind::kExchange) + "程序化/";
    std::filesystem::create_directories(folder);
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(QString::fromStdString(folder + name), "BMP"));
    charts::CImageCache::Clear();
  }

  charts::MainChartStyle m_style;
  settings::CColorItem m_up{0x0000FF, 0, 1};
  settings::CColorItem m_down{0x00FF00, 0, 1};
  charts::PriceBarColours m_colours{&m_up, &m_down, &m_up, &m_down};
};

TEST_F(PriceBarTest, PointAndFigureBoxesSnapToTheGridOfTheScaleMaximum) {
  m_style.bars.chartKind = 28731;
  Paint({Bar(0, 100, 104, 97, 101), Bar(1, 101, 106, 99, 105), Bar(2, 104, 105, 96, 98)});
  const QImage image = Finish();
  // Bar 1 closed above bar 0: crosses in the up colour; bar 2 closed below: circles in the down colour.
  EXPECT_GT(drawtest::CountColour(image, QRect(X(1) - 8, 0, 17, 200), drawtest::kRed), 10);
  EXPECT_EQ(drawtest::CountColour(image, QRect(X(1) - 8, 0, 17, 200), drawtest::kGreen), 0);
  EXPECT_GT(drawtest::CountColour(image, QRect(X(2) - 8, 0, 17, 200), drawtest::kGreen), 10);
  const int box = 12;
  const int anchor = m_pane->painter->PlotRect().top() + 1 - box / 2;
  for (int bar : {1, 2}) {
    int top = -1;
    for (int y = 0; y < 200 && top < 0; ++y) {
      if (drawtest::CountInk(image, QRect(X(bar) - 8, y, 17, 1)) > 0) top = y;
    }
    ASSERT_GE(top, 0);
    const int offset = ((top - anchor) % box + box) % box;
    EXPECT_TRUE(offset <= 1 || offset == box - 1) << "bar " << bar << " starts at " << top;
  }
}

TEST_F(PriceBarTest, TradingSignalNamesAreComparedWithoutLetterCase) {
  m_style.flags = 0;
  m_pane->owner->groupFigures = 2;
  charts::SignalSource source;
  source.flags = 4;
  charts::SignalLine sell{"exitlong", {0, 1, 0}, 0xFF0000, 0, 1};  // blue
  charts::SignalLine buy{"enterlong", {0, 0, 1}, 0xFF0000, 0, 1};
  source.lines = {sell, buy};
  m_pane->owner->signalSources = {source};
  Paint({Bar(0, 100, 102, 98, 101), Bar(1, 100, 102, 98, 101), Bar(2, 100, 102, 98, 101)});
  const QImage image = Finish();
  // Text in blue, smoothed at its edges.
  auto blue = [&image](const QRect& rect) {
    int n = 0;
    for (int y = std::max(0, rect.top()); y <= std::min(image.height() - 1, rect.bottom()); ++y) {
      for (int x = std::max(0, rect.left()); x <= std::min(image.width() - 1, rect.right()); ++x) {
        const QRgb p = image.pixel(x, y);
        if (qBlue(p) > 100 && qRed(p) < qBlue(p) / 2 && qGreen(p) < qBlue(p) / 2) ++n;
      }
    }
    return n;
  };
  // "卖" above the high of bar 1, "买" below the low of bar 2, nothing else in blue.
  EXPECT_GT(blue(QRect(X(1) - 8, Y(102) - 36, 20, 20)), 0);
  EXPECT_EQ(blue(QRect(X(1) - 8, Y(98), 20, 40)), 0);
  EXPECT_GT(blue(QRect(X(2) - 8, Y(98) + 15, 20, 25)), 0);
  EXPECT_EQ(blue(QRect(X(2) - 8, Y(102) - 36, 20, 20)), 0);
}

TEST_F(PriceBarTest, ASignalColouringIndicatorWithoutSignalLeavesPlainBars) {
  m_style.flags = 0;
  m_pane->owner->groupFigures = 2;
  charts::SignalSource source;
  source.flags = 8;
  source.lines = {charts::SignalLine{"S", {0, 0}, 0xFF0000, 0, 1}};
  m_pane->owner->signalSources = {source};
  Paint({Bar(0, 100, 104, 96, 102), Bar(1, 102, 104, 96, 100)});
  const QImage image = Finish();
  // Both the rising and the falling bar are drawn with the down pen.
  EXPECT_EQ(image.pixel(X(0), Y(103)) & 0xFFFFFF, drawtest::kGreen & 0xFFFFFF);
  EXPECT_EQ(image.pixel(X(1), Y(103)) & 0xFFFFFF, drawtest::kGreen & 0xFFFFFF);
}

// The high's tag lies beside its bar, over the bars after it: those bars never paint over it.
TEST_F(PriceBarTest, TheHighTagStaysOverTheBarsDrawnAfterIt) {
  m_style.flags = 0;
  m_pane->owner->highBar = 0;
  m_pane->owner->highValue = 106;
  Paint({Bar(0, 100, 106, 98, 101), Bar(1, 106, 106, 95, 96), Bar(2, 99, 100, 97, 98)});
  const QImage image = Finish();
  // Inside the body of bar 1 (a falling bar, all green), level with the high of bar 0.
  const QRect body(X(1) - 4, Y(106) + 1, 9, 6);
  const int area = body.width() * body.height();
  const int other = area - drawtest::CountColour(image, body, drawtest::kGreen) -
                    drawtest::CountColour(image, body, qRgb(0, 0, 0));
  EXPECT_GT(other, 0) << "the tag's text over the next bar";
}

TEST_F(PriceBarTest, PositionBitmapsStackBelowTheLow) {
  WriteBitmap("开多.bmp", Qt::red);
  WriteBitmap("开空.bmp", Qt::blue);
  Paint({Bar(0, 100, 102, 98, 101, 0x4000 | 0x8000)});
  const QImage image = Finish();
  const int low = Y(98);
  // The first bitmap from the low moved down 4 (one row below it), the second 4 further.
  EXPECT_EQ(image.pixel(X(0), low + 5) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(image.pixel(X(0), low + 8) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(image.pixel(X(0), low + 9) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(image.pixel(X(0), low + 14) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(image.pixel(X(0), low + 15) & 0xFFFFFF, 0u);
}

TEST_F(PriceBarTest, PositionSignalsAreJoinedOncePerPaint) {
  WriteBitmap("开多.bmp", Qt::red);
  m_pane->owner->positionSignals = {5, 6};
  const std::vector<marketdata::DayRecord> bars{Bar(0, 100, 102, 98, 101, 0x4000), Bar(1, 100, 102, 98, 101, 0x4000)};
  // Between the two candles (each 13 pixels wide).
  const QRect between(X(0) + 7, 0, X(1) - X(0) - 14, 200);
  Paint(bars);
  const int joined = drawtest::CountInk(m_image, between);
  EXPECT_GT(joined, 0) << "signal 5 is joined to signal 6";
  // A later paint that starts again at signal 5 joins the same two, once.
  m_image.fill(Qt::black);
  Paint(bars);
  EXPECT_EQ(drawtest::CountInk(m_image, between), joined);
  // A paint after one that ended at signal 5 (of this or another instrument) starts no line there.
  m_image.fill(Qt::black);
  Paint({bars[0]});
  m_image.fill(Qt::black);
  Paint({Bar(0, 100, 102, 98, 101), bars[1]});
  EXPECT_EQ(drawtest::CountInk(m_image, between), 0);
  Finish();
}

TEST_F(PriceBarTest, ABitmapWithAWrongHeaderIsSkipped) {
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kExchange) + "程序化/";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "平多.bmp") << "XX not a bitmap at all";
  charts::CImageCache::Clear();
  m_style.flags = 0x2000;
  Paint({Bar(0, 100, 102, 98, 101, 0x10000)});
  const QImage image = Finish();
  EXPECT_EQ(drawtest::CountInk(image, QRect(0, 0, 400, Y(102) - 1)), 0);
}

}  // namespace
