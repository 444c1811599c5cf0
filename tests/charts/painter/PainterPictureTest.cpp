// Pictures of the indicator painter over sample data: the scale kinds and the centred pair with a
// unit caption, every point symbol, the six bar shapes with a turning tower line, and title
// lines. Each picture is checked at the pixels that show the behaviour and saved as a PNG into
// "painter-pictures/" of the working folder, to be looked at.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "charts/draw/CChartDC.h"
#include "settings/CSysConfig.h"
#include "tests/charts/painter/PainterFixture.h"
#include "tests/controls/DrawnTexts.h"

namespace {

using paintertest::FakeOwner;
using paintertest::MakePainter;

void SavePicture(const QImage& image, const char* name) {
  const QString folder = QDir::currentPath() + QStringLiteral("/painter-pictures");
  QDir().mkpath(folder);
  ASSERT_TRUE(image.save(folder + QLatin1Char('/') + QLatin1String(name)));
}

// Counts the pixels of the colour inside the rectangle.
int CountColour(const QImage& image, const QRect& rect, QRgb colour) {
  int n = 0;
  for (int y = std::max(0, rect.top()); y <= std::min(image.height() - 1, rect.bottom()); ++y) {
    for (int x = std::max(0, rect.left()); x <= std::min(image.width() - 1, rect.right()); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    }
  }
  return n;
}

// Counts the pixels where red stands out (text in red, smoothed at its edges).
int CountReddish(const QImage& image, const QRect& rect) {
  int n = 0;
  for (int y = std::max(0, rect.top()); y <= std::min(image.height() - 1, rect.bottom()); ++y) {
    for (int x = std::max(0, rect.left()); x <= std::min(image.width() - 1, rect.right()); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qRed(p) > 120 && qGreen(p) < qRed(p) / 3 && qBlue(p) < qRed(p) / 3) ++n;
    }
  }
  return n;
}

// Counts the pixels that are not the background.
int CountInk(const QImage& image, const QRect& rect) {
  return rect.width() * rect.height() - CountColour(image, rect, qRgb(0, 0, 0));
}

class PainterPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (settings::GetSysConfig()->GetColorList().items.empty()) settings::GetSysConfig()->LoadDefaults();
    m_image = QImage(720, 480, QImage::Format_RGB32);
    m_image.fill(Qt::black);
  }
  QImage m_image;
};

TEST_F(PainterPictureTest, ScaleKindsAndTheCentredPair) {
  struct Pane {
    const char* name;
    int kind;
    std::uint32_t state;
    double min, max;
    QRect rect;
  };
  const Pane panes[] = {
      {"linear", 0, 0x80100 | 0x80, 10, 20, QRect(0, 0, 360, 160)},
      {"log10", 4, 0x100, 10, 1000, QRect(360, 0, 360, 160)},
      {"golden section", 7, 0x100, 10, 20, QRect(0, 160, 360, 160)},
      {"quarters", 8, 0x100, 10, 20, QRect(360, 160, 360, 160)},
      {"unit caption", 0, 0x100 | 0x40, 150000000000.0, 250000000000.0, QRect(0, 320, 360, 160)},
      {"centred pair", 0, 0x100 | 0x400 | 0x40, 9.5, 10.5, QRect(360, 320, 360, 160)},
  };
  settings::GetSysConfig()->SetFlags(2 | 8, 0);
  QPainter qp(&m_image);
  charts::CChartDC dc(qp);
  for (const Pane& pane : panes) {
    FakeOwner* owner = nullptr;
    auto painter = MakePainter(owner, pane.rect);
    painter->SetStateBits(pane.state | 0x1000);
    painter->SetScaleKind(pane.kind);
    painter->SetScale(pane.min, pane.max, (pane.min + pane.max) / 2, 1, 2);
    painter->SetXRange(0, 100, 0, 1, 0);
    painter->SetXDivisions(10);
    painter->SetYDivisions(4);
    std::int32_t lineHeight = 0;
    painter->CalcMargins(lineHeight, 0, &qp);
    painter->SetRect(pane.rect);
    ASSERT_TRUE(painter->BeginDraw(dc));
    painter->DrawCurves();
    painter->DrawGrid();
    charts::PaneTitle title;
    title.name = pane.name;
    title.colour = 0xC0C0C0;
    painter->DrawIndicator(title, {}, -1, 2, 0, 0, 0, 0);
    painter->EndDraw();
    // Every pane writes value labels into its left band.
    const QRect plot = painter->PlotRect();
    EXPECT_GT(CountInk(m_image, QRect(pane.rect.left(), plot.top(), plot.left() - pane.rect.left() - 1, plot.height())), 20)
        << pane.name;
    if (pane.state & 0x40) {
      EXPECT_GT(CountInk(m_image, QRect(plot.right() + 2, plot.top(), pane.rect.right() - plot.right() - 2, plot.height())), 20)
          << pane.name;
    }
  }
  qp.end();
  SavePicture(m_image, "scales.png");
}

// Fault pinned: every K-line pane had a solid line at 80 % of its width, the "middle" of ten
// even divisions that mean no time. Only a time axis's eighth division is its middle line.
TEST_F(PainterPictureTest, TheMiddleLineOfTheVerticalGridStandsOnlyOnATimeAxis) {
  struct Case {
    const char* name;
    bool timeAxis;
    int divisions;
    bool middleSolid;
  };
  const Case cases[] = {
      {"ten even divisions over bars", false, 10, false},
      {"sixteen even divisions over bars", false, 16, false},
      {"a day's sixteen time sections", true, 16, true},
  };
  settings::GetSysConfig()->SetFlags(8, 0);
  for (const Case& c : cases) {
    m_image.fill(Qt::black);
    QPainter qp(&m_image);
    charts::CChartDC dc(qp);
    FakeOwner* owner = nullptr;
    auto painter = MakePainter(owner, QRect(0, 0, 720, 480));
    painter->SetScale(10, 20, 15, 1, 2);
    if (c.timeAxis) painter->SetTimeSections(c.divisions, 15);
    else painter->SetXDivisions(c.divisions);
    std::int32_t lineHeight = 0;
    painter->CalcMargins(lineHeight, 0, &qp);
    painter->SetRect(QRect(0, 0, 720, 480));
    ASSERT_TRUE(painter->BeginDraw(dc));
    painter->DrawGrid();
    painter->EndDraw();
    qp.end();
    const QRect plot = painter->PlotRect();
    const int right = plot.left() + plot.width();
    const int height = plot.height() - 4;
    auto inkOfColumn = [&](int d) {
      const int x = plot.left() + static_cast<int>(static_cast<double>(d) * (right - plot.left()) / c.divisions);
      return CountInk(m_image, QRect(x, plot.top() + 2, 1, height));
    };
    // The grid is there in every case: dotted at the first division.
    EXPECT_GT(inkOfColumn(1), 0) << c.name;
    EXPECT_LT(inkOfColumn(1), height) << c.name;
    if (c.middleSolid) EXPECT_EQ(inkOfColumn(8), height) << c.name;
    else EXPECT_LT(inkOfColumn(8), height) << c.name;
  }
}

// The percentages right of an intraday price pane: above the previous close in the rise colour,
// below it in the fall colour (they were all once drawn rising), for the centred pair of the
// intraday panes and for the plain percentage scale alike.
TEST_F(PainterPictureTest, PercentagesBelowTheBaseTakeTheFallColour) {
  const QColor rise = charts::ColourOf(settings::GetSysConfig()->Color(9).GetColor());
  const QColor fall = charts::ColourOf(settings::GetSysConfig()->Color(10).GetColor());
  ASSERT_NE(rise, fall);
  for (const std::uint32_t state : {0x100u | 0x200u | 0x400u | 0x40u, 0x100u | 0x200u | 0x40u}) {
    m_image.fill(Qt::black);
    const QRect rect(0, 0, 420, 320);
    FakeOwner* owner = nullptr;
    auto painter = MakePainter(owner, rect);
    owner->firstGroup = true;
    painter->SetStateBits(state | 0x1000);
    painter->SetScaleKind(0);
    painter->SetScale(9500, 10500, 10000, 1000, 2);
    painter->SetXRange(0, 100, 0, 1, 0);
    painter->SetXDivisions(10);
    painter->SetYDivisions(4);
    QPainter qp(&m_image);
    charts::CChartDC dc(qp);
    std::int32_t lineHeight = 0;
    painter->CalcMargins(lineHeight, 0, &qp);
    painter->SetRect(rect);
    ASSERT_TRUE(painter->BeginDraw(dc));
    painter->DrawCurves();
    painter->DrawGrid();
    painter->EndDraw();
    qp.end();
    const QRect plot = painter->PlotRect();
    // Text is smoothed: a pixel counts for the colour whose hue it leans to.
    const auto leans = [](const QColor& pixel, const QColor& colour) {
      const int strongest = std::max({colour.red(), colour.green(), colour.blue()});
      const int own = strongest == colour.red() ? pixel.red() : (strongest == colour.green() ? pixel.green() : pixel.blue());
      return own > 150 && own > pixel.red() + pixel.green() + pixel.blue() - own;
    };
    const auto count = [&](const QColor& colour, int top, int bottom) {
      int n = 0;
      for (int y = std::max(0, top); y <= bottom && y < m_image.height(); ++y) {
        for (int x = plot.right() + 2; x < rect.right(); ++x) n += leans(m_image.pixelColor(x, y), colour) ? 1 : 0;
      }
      return n;
    };
    const int middle = plot.top() + plot.height() / 2;
    const int margin = 6;
    EXPECT_GT(count(rise, plot.top() - margin, middle - margin), 10) << std::hex << state;
    EXPECT_EQ(count(fall, plot.top() - margin, middle - margin), 0) << std::hex << state;
    EXPECT_GT(count(fall, middle + margin, plot.bottom() + margin), 10) << std::hex << state;
    EXPECT_EQ(count(rise, middle + margin, plot.bottom() + margin), 0) << std::hex << state;
  }
}

// The last close's tag on the value scale of the main price pane carries its price; a scale label
// it would cover in part is left out, the others stay.
TEST_F(PainterPictureTest, TheLastCloseTagLeavesOutTheLabelItWouldCover) {
  struct Case {
    double close;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      // Between two label rows: every label and the tag.
      {16250, {"17.50", "16.25", "15.00", "12.50"}},
      // A few pixels above the row of 15.00: its label goes, the tag stands there.
      {15100, {"17.50", "15.10", "12.50"}},
      {14950, {"17.50", "14.95", "12.50"}},
  };
  for (const Case& c : cases) {
    const QRect rect(0, 0, 420, 320);
    FakeOwner* owner = nullptr;
    auto painter = MakePainter(owner, rect);
    owner->objectId = 0x20000;
    owner->lastClose = c.close;
    painter->SetStateBits(0x2000000);
    painter->SetScale(10000, 20000, 0, 1000, 2);
    painter->SetYDivisions(4);
    drawntexts::TextDevice device(rect.size());
    QPainter qp(&device);
    charts::CChartDC dc(qp);
    std::int32_t lineHeight = 0;
    painter->CalcMargins(lineHeight, 0, &qp);
    painter->SetRect(rect);
    ASSERT_TRUE(painter->BeginDraw(dc));
    painter->DrawCurves();
    painter->EndDraw();
    qp.end();
    std::vector<std::string> shown;
    for (const drawntexts::DrawnText& drawn : device.Texts()) {
      if (drawn.at.x() < painter->PlotRect().left()) shown.push_back(drawn.text);
    }
    std::sort(shown.begin(), shown.end(), [](const std::string& a, const std::string& b) { return std::stod(a) > std::stod(b); });
    EXPECT_EQ(shown, c.shown) << c.close;
  }
}

// Fault pinned: the value scale of an intraday MACD pane (a range of a few hundredths) wrote
// "0.01" and "0.00" at several rows and "-0.00" at one. A scale's labels take as many decimals as
// their distance needs, at least the pane's own (two for differences); a difference that rounds
// to nothing has no minus sign; ordinary ranges keep their labels. Every label of a table reads
// apart from its neighbours.
TEST_F(PainterPictureTest, ScaleLabelsOfSmallRangesReadApart) {
  struct Case {
    const char* name;
    bool firstGroup;  // difference labels about the base, else plain values
    std::uint32_t state;
    double min, max, base;
    int divisor, decimals, rows;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"intraday MACD", true, 0x100, -0.02, 0.02, 0, 1, 2, 8,
       {"0.020", "0.015", "0.010", "0.005", "0.000", "-0.005", "-0.010", "-0.015"}},
      {"forex MACD", true, 0x100, -0.0004, 0.0004, 0, 1, 2, 4, {"0.0004", "0.0002", "0.0000", "-0.0002"}},
      {"MACD of a whole unit", true, 0x100, -4, 4, 0, 1, 2, 4, {"4.00", "2.00", "0.00", "-2.00"}},
      {"prices in thousandths", false, 0, 12450, 12460, 0, 1000, 2, 4, {"12.457", "12.455", "12.453"}},
      {"ordinary prices", false, 0, 10000, 20000, 0, 1000, 2, 4, {"17.50", "15.00", "12.50"}},
      {"whole volumes", false, 0, 0, 3000, 0, 1, 0, 4, {"2250", "1500", "750"}},
      {"centred pair", false, 0x100 | 0x400, -0.02, 0.02, 0, 1, 2, 4, {"0.02", "0.01", "0.00", "-0.01"}},
  };
  for (const Case& c : cases) {
    const QRect rect(0, 0, 420, 320);
    FakeOwner* owner = nullptr;
    auto painter = MakePainter(owner, rect);
    owner->firstGroup = c.firstGroup;
    painter->SetStateBits(c.state | 0x10 | (c.firstGroup ? 0 : 0x2000000));
    painter->SetScaleKind(0);
    painter->SetScale(c.min, c.max, c.base, c.divisor, c.decimals);
    painter->SetYDivisions(c.rows);
    drawntexts::TextDevice device(rect.size());
    QPainter qp(&device);
    charts::CChartDC dc(qp);
    std::int32_t lineHeight = 0;
    painter->CalcMargins(lineHeight, 0, &qp);
    painter->SetRect(rect);
    ASSERT_TRUE(painter->BeginDraw(dc)) << c.name;
    painter->DrawCurves();
    painter->EndDraw();
    qp.end();
    const std::vector<std::string>& labels = painter->ValueAxisLabels();
    EXPECT_EQ(labels, c.labels) << c.name;
    // What the scale reports is what it wrote into the left band.
    std::vector<std::string> written;
    for (const drawntexts::DrawnText& drawn : device.Texts()) {
      if (drawn.at.x() < painter->PlotRect().left()) written.push_back(drawn.text);
    }
    EXPECT_EQ(written, labels) << c.name;
    for (std::size_t i = 1; i < labels.size(); ++i) EXPECT_NE(labels[i], labels[i - 1]) << c.name;
  }
}

// The decimals a label distance needs: at least those given, at most eight.
TEST(PainterLabelDecimalsTest, EnoughToTellNeighboursApart) {
  struct Case {
    int decimals;
    double step;
    int needed;
  } cases[] = {{2, 0.25, 2}, {2, 0.01, 2}, {2, 0.005, 3}, {2, 0.0025, 3}, {2, 0.0002, 4}, {0, 750, 0}, {0, 0.5, 1},
               {3, 5, 3},    {2, 0, 2},    {2, -0.005, 3}, {2, 1e-12, 8},  {2, 0.1 * 0.1, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(charts::CIndicatorPainter::LabelDecimals(c.decimals, c.step), c.needed) << c.decimals << " " << c.step;
  }
}

// Fault pinned: a short pane with many rows (an intraday volume pane under a small chart) wrote its
// labels one over another. Labels closer than a text line are left out; a centred scale keeps its
// middle row's label.
TEST_F(PainterPictureTest, LabelsOfAShortPaneStandATextLineApart) {
  struct Case {
    const char* name;
    std::uint32_t state;
    int height, rows;
    bool allShown;
  };
  const Case cases[] = {
      {"tall pane", 0x100, 320, 4, true},
      {"short pane", 0x100, 90, 8, false},
      {"short centred pair", 0x100 | 0x400 | 0x40, 90, 8, false},
  };
  settings::GetSysConfig()->SetFlags(2 | 8, 0);
  for (const Case& c : cases) {
    const QRect rect(0, 0, 420, c.height);
    FakeOwner* owner = nullptr;
    auto painter = MakePainter(owner, rect);
    painter->SetStateBits(c.state | 0x1000);
    painter->SetScale(9.5, 10.5, 10, 1, 2);
    painter->SetYDivisions(c.rows);
    drawntexts::TextDevice device(rect.size());
    QPainter qp(&device);
    charts::CChartDC dc(qp);
    std::int32_t lineHeight = 0;
    painter->CalcMargins(lineHeight, 0, &qp);
    painter->SetRect(rect);
    ASSERT_TRUE(painter->BeginDraw(dc));
    painter->DrawCurves();
    painter->EndDraw();
    // No scale font is shorter than 11 pixels; the rows of the short panes stand 8 to 9 apart.
    constexpr int kTextHeight = 11;
    std::vector<double> ys;
    bool middle = false;
    for (const drawntexts::DrawnText& drawn : device.Texts()) {
      if (drawn.at.x() >= painter->PlotRect().left()) continue;
      ys.push_back(drawn.at.y());
      if (drawn.text == "10.00") middle = true;
    }
    std::sort(ys.begin(), ys.end());
    ASSERT_GE(ys.size(), 2u) << c.name;
    for (std::size_t i = 1; i < ys.size(); ++i) EXPECT_GE(ys[i] - ys[i - 1], kTextHeight) << c.name;
    if (c.allShown) EXPECT_EQ(ys.size(), static_cast<std::size_t>(c.rows)) << c.name << ": the top row and the others but the bottom";
    if (c.state & 0x400) EXPECT_TRUE(middle) << c.name << ": the middle row keeps its label";
  }
}

TEST_F(PainterPictureTest, EverySymbolKind) {
  QPainter qp(&m_image);
  charts::CChartDC dc(qp);
  FakeOwner* owner = nullptr;
  auto painter = MakePainter(owner, QRect(0, 0, 720, 480));
  ASSERT_TRUE(painter->BeginDraw(dc));
  qp.setPen(QColor(255, 255, 0));
  qp.setBrush(QColor(0, 255, 255));
  const int kinds[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 4096, 0x4000, 8192};
  int x = 90;
  for (int kind : kinds) {
    painter->DrawSymbol(x, 60, kind, 8, "Aa");
    x += 40;
  }
  // The picture mark (8192) hangs from the plot top: its red flag is there.
  EXPECT_GT(CountColour(m_image, QRect(90 + 13 * 40 - 12, 0, 16, 16), qRgb(220, 30, 30)), 10);
  // The inverted square turns the pixels under it to their inverse.
  qp.fillRect(QRect(80, 120, 40, 40), QColor(200, 100, 50));
  painter->DrawSymbol(100, 140, 2048, 20);
  painter->EndDraw();
  qp.end();
  EXPECT_EQ(m_image.pixel(100, 140) & 0xFFFFFF, qRgb(55, 155, 205) & 0xFFFFFF);
  EXPECT_EQ(m_image.pixel(85, 125) & 0xFFFFFF, qRgb(200, 100, 50) & 0xFFFFFF);
  // The filled square (1024) is filled with the brush, the outline square (64) is not.
  EXPECT_EQ(m_image.pixel(90 + 10 * 40, 60) & 0xFFFFFF, qRgb(0, 255, 255) & 0xFFFFFF);
  EXPECT_EQ(m_image.pixel(90 + 6 * 40, 60) & 0xFFFFFF, qRgb(0, 0, 0) & 0xFFFFFF);
  SavePicture(m_image, "symbols.png");
  // The diagonal cross of size 6 reaches 4 pixels out.
  m_image.fill(Qt::black);
  QPainter again(&m_image);
  charts::CChartDC dc2(again);
  ASSERT_TRUE(painter->BeginDraw(dc2));
  again.setPen(QColor(255, 255, 0));
  painter->DrawSymbol(50, 50, 2, 6);
  painter->EndDraw();
  again.end();
  EXPECT_EQ(m_image.pixel(54, 46) & 0xFFFFFF, qRgb(255, 255, 0) & 0xFFFFFF);
  EXPECT_EQ(m_image.pixel(56, 44) & 0xFFFFFF, 0u);
  SavePicture(m_image, "symbols-cross.png");
}

TEST_F(PainterPictureTest, SixBarShapesAndATowerTurn) {
  // Sample bars: a rise, then a fall, then a rise again; prices map 10 .. 30 into a 120-pixel band.
  const double opens[] = {12, 14, 17, 19, 18, 15, 13, 14, 16, 19};
  const double closes[] = {14, 17, 19, 18, 15, 13, 14, 16, 19, 22};
  const charts::BarShape shapes[] = {charts::BarShape::kCandle, charts::BarShape::kCloseLine, charts::BarShape::kOhlc,
                                     charts::BarShape::kTower, charts::BarShape::kEqualVolume,
                                     charts::BarShape::kPointFigure};
  QPainter qp(&m_image);
  charts::CChartDC dc(qp);
  const QColor up(255, 60, 60), down(0, 230, 0);
  int paneTop = 0;
  std::vector<QRect> towerArea;
  for (std::size_t s = 0; s < std::size(shapes); ++s) {
    const QRect rect((s % 2) * 360, paneTop, 360, 160);
    FakeOwner* owner = nullptr;
    auto painter = MakePainter(owner, rect);
    painter->SetScale(10, 30, 0, 1, 2);
    painter->SetRect(rect);
    ASSERT_TRUE(painter->BeginDraw(dc));
    charts::BarStyle style;
    style.upPen = up;
    style.downPen = down;
    style.upBrush = QColor(0, 0, 0);
    style.downBrush = down;
    style.chartKind = static_cast<int>(shapes[s]);
    style.maxVolume = 2000;
    const QRect plot = painter->PlotRect();
    auto y = [&](double v) { return plot.top() + plot.height() - static_cast<int>(painter->ValueToY(v)); };
    for (int i = 0; i < 10; ++i) {
      charts::PriceBar bar;
      bar.x = plot.left() + 14 + i * 22;
      const double hi = std::max(opens[i], closes[i]) + 1, lo = std::min(opens[i], closes[i]) - 1;
      bar.high = y(hi);
      bar.low = y(lo);
      bar.up = closes[i] >= opens[i];
      bar.body = QRect(QPoint(bar.x - 6, y(std::max(opens[i], closes[i]))), QPoint(bar.x + 6, y(std::min(opens[i], closes[i]))));
      bar.volume = 20 + 8 * i;
      painter->DrawBar(style, bar);
    }
    if (shapes[s] == charts::BarShape::kTower) {
      EXPECT_EQ(style.towerDirection, 1);  // turned down and up again
      towerArea.push_back(plot);
    }
    painter->EndDraw();
    if (s % 2 == 1) paneTop += 160;
  }
  qp.end();
  ASSERT_EQ(towerArea.size(), 1u);
  EXPECT_GT(CountColour(m_image, towerArea[0], up.rgb()), 20);
  EXPECT_GT(CountColour(m_image, towerArea[0], down.rgb()), 20);
  SavePicture(m_image, "bars.png");
}

TEST_F(PainterPictureTest, TitleLinesWithParametersArrowsAndMessages) {
  QPainter qp(&m_image);
  charts::CChartDC dc(qp);
  const std::vector<double> ma5 = {10.5, 10.75, 11.25};
  const std::vector<double> ma10 = {-1.25, -1.5, -1.25};
  const std::vector<double> hidden = {1, 2, 3};
  struct Pane {
    const char* name;
    std::uint16_t flags;
    double n;
    int redAtLeast;
  };
  const Pane panes[] = {
      {"MA", 0, 5, 0},
      {"MA", 0, 5.5, 0},
      {"KDJ", 0x2000, 5, 0},
      {"KDJ", 0x4000, 5, 40},
  };
  int top = 0;
  for (const Pane& pane : panes) {
    const QRect rect(0, top, 720, 110);
    FakeOwner* owner = nullptr;
    auto painter = MakePainter(owner, rect);
    owner->parameters = {{"N", pane.n, 0x1000000}, {"M", 10, 0x1000000}};
    painter->SetStateBits(0x100);
    std::int32_t lineHeight = 0;
    painter->CalcMargins(lineHeight, 0, &qp);
    painter->SetRect(rect);
    ASSERT_TRUE(painter->BeginDraw(dc));
    charts::PaneTitle title;
    title.name = pane.name;
    title.parameters = "(5,10)";
    title.flags = pane.flags;
    title.colour = 0xFFFFFF;
    const charts::TitleLine lines[] = {
        {"MAN", ma5, 0x200000, 0x00FFFF, 0, 1, 2},
        {"MAM", ma10, 0x200000, 0xFF00FF, 0, 1, -1},
        {"DEFAULTDRAWLINE1", hidden, 0x200000, 0x00FF00, 0, 1, -1},
    };
    const int end = painter->DrawIndicator(title, lines, 2, 3, 1, 0, 0, 0);
    painter->EndDraw();
    EXPECT_GT(end, painter->PlotRect().left()) << pane.name;
    if (pane.redAtLeast > 0) EXPECT_GE(CountReddish(m_image, rect), pane.redAtLeast) << pane.name;
    else EXPECT_EQ(CountReddish(m_image, rect), 0) << pane.name;
    if (pane.flags == 0) {
      // The up arrow of MA5 in its colour (yellow) and the down arrow of MA10 (magenta).
      EXPECT_GT(CountColour(m_image, rect, qRgb(255, 255, 0)), 10);
      EXPECT_GT(CountColour(m_image, rect, qRgb(255, 0, 255)), 10);
      EXPECT_EQ(CountColour(m_image, rect, qRgb(0, 255, 0)), 0);
    } else {
      // The message shows instead of the lines.
      EXPECT_EQ(CountColour(m_image, rect, qRgb(255, 255, 0)), 0) << pane.name;
    }
    top += 120;
  }
  qp.end();
  SavePicture(m_image, "titles.png");
}

TEST_F(PainterPictureTest, TitleItemsWithArrowsEndWhereTheRoomEnds) {
  QPainter qp(&m_image);
  charts::CChartDC dc(qp);
  const charts::IndicatorTitleItem items[] = {
      {"VOL", 1234.5, 0x00FFFF, 1, 0x1},
      {"MA5", -2.5, 0xFF00FF, 2, 0x1 | 0x2},
      {"a long item that does not fit any more", 0, 0x00FF00, 0, 0},
  };
  struct Case {
    bool itemsForm;
    int top;
  } cases[] = {{false, 0}, {true, 60}};
  for (const Case& c : cases) {
    const QRect rect(0, c.top, 360, 60);
    FakeOwner* owner = nullptr;
    auto painter = MakePainter(owner, rect);
    painter->SetStateBits(0x100);
    std::int32_t lineHeight = 0;
    painter->CalcMargins(lineHeight, 0, &qp);
    painter->SetRect(rect);
    ASSERT_TRUE(painter->BeginDraw(dc));
    const int end = c.itemsForm ? painter->DrawTitleItems(items) : painter->DrawTitle(items);
    painter->EndDraw();
    const QRect title = painter->GetTitleRect();
    EXPECT_GT(end, painter->PlotRect().left() + 40);
    // Only the items form checks the room of a value before writing it.
    if (c.itemsForm) EXPECT_LE(end, title.left() + title.width());
    EXPECT_GT(CountColour(m_image, rect, qRgb(255, 255, 0)), 10);  // up arrow of VOL
    EXPECT_GT(CountColour(m_image, rect, qRgb(255, 0, 255)), 10);  // down arrow of MA5
    EXPECT_EQ(CountColour(m_image, rect, qRgb(0, 255, 0)), 0);     // the item without room
  }
  qp.end();
  SavePicture(m_image, "title-items.png");
}

TEST(PainterTitleTest, LineLabelsTakeTheParameterValue) {
  const std::vector<charts::TitleParameter> five = {{"M", 10, 0x1000000}, {"N", 5, 0x1000000}};
  const std::vector<charts::TitleParameter> half = {{"N", 5.5, 0x1000000}};
  const std::vector<charts::TitleParameter> plain = {{"N", 5, 0}};
  struct Case {
    const char* name;
    const std::vector<charts::TitleParameter>* parameters;
    const char* label;
  } cases[] = {
      {"MAN", &five, "MA5:"},  {"MAM", &five, "MA10:"}, {"MAN", &half, "MA5.5:"},
      {"MAN", &plain, "MAN:"}, {"DIF", &five, "DIF:"},
  };
  for (const Case& c : cases) EXPECT_EQ(charts::CIndicatorPainter::LineLabel(c.name, *c.parameters), c.label) << c.name;
}

// MACD over the minutes read "DIF:-0 DEA:-0 MACD:-0": a value smaller than the pane's decimals
// show lost every digit and kept its sign. The formula's own decimals still hold as they are.
TEST(PainterTitleTest, TitleValuesKeepTheirDigits) {
  struct Case {
    double value;
    int lineDecimals;
    int paneDecimals;
    const char* text;
  } cases[] = {
      {-0.428, -1, 2, "-0.43"},   {-0.428, -1, 3, "-0.428"},   {12.72, -1, 2, "12.72"},
      {216733, -1, 0, "216733"},  {-0.0012, -1, 2, "-0.0012"}, {0.0043, -1, 2, "0.0043"},
      {-0.003, -1, 0, "-0.0030"}, {0.05, -1, 2, "0.05"},       {0.6, -1, 0, "1"},
      {0.0, -1, 2, "0.00"},       {-0.0, -1, 2, "0.00"},       {-0.0001, 2, 2, "0.00"},
      {-0.0012, 1, 2, "0.0"},     {1e-9, -1, 2, "0.000000"},   {-0.0049, -1, 2, "-0.0049"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(charts::CIndicatorPainter::TitleValueText(c.value, c.lineDecimals, c.paneDecimals), c.text)
        << c.value << " " << c.lineDecimals << " " << c.paneDecimals;
  }
}

// An intraday MACD read "DIF:-0.01 DEA:-0.0043": each value chose its own places. The values of
// one title that carry no decimals of their own share one number of places.
TEST(PainterTitleTest, OneTitleNeverMixesItsPlaces) {
  struct Case {
    std::vector<double> values;
    int paneDecimals;
    std::vector<const char*> texts;
  } cases[] = {
      {{-0.0103, -0.0043, -0.012}, 2, {"-0.0103", "-0.0043", "-0.0120"}},
      {{0.10, 0.1023, -0.0023}, 2, {"0.1000", "0.1023", "-0.0023"}},
      {{12.72, 12.79}, 2, {"12.72", "12.79"}},
      {{0.43, -0.12, 0.0}, 2, {"0.43", "-0.12", "0.00"}},
      {{216733, 180000.6}, 0, {"216733", "180001"}},
      {{}, 3, {}},
  };
  for (const Case& c : cases) {
    const int shared = charts::CIndicatorPainter::TitleDecimals(c.values, c.paneDecimals);
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      EXPECT_EQ(charts::CIndicatorPainter::TitleValueText(c.values[i], -1, shared), c.texts[i])
          << c.values[i] << " pane " << c.paneDecimals;
    }
  }
  EXPECT_EQ(charts::CIndicatorPainter::TitleDecimals({}, 3), 3);
  EXPECT_EQ(charts::CIndicatorPainter::TitleDecimals({}, -1), 0);
}

}  // namespace
