// The shared legend font and its sizes, the kept drawing context, the owner's bars as the painter
// reads them, and the bitmaps and captions the painter draws.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QPainter>

#include "charts/draw/CChartDC.h"
#include "foundation/ProgramPaths.h"
#include "platform/Archive.h"
#include "settings/CSysConfig.h"
#include "tests/charts/painter/PainterFixture.h"

namespace {

using charts::CIndicatorPainter;
using paintertest::FakeOwner;
using paintertest::MakePainter;

// A colour as the pixels of an RGB32 picture compare (without alpha).
constexpr QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b) & 0xFFFFFF; }

TEST(PainterFontTest, SetFontSizeFollowsTheShortestSideAndTheBands) {
  struct Case {
    const char* name;
    std::uint32_t extraState;
    int top, bottom;  // margins (applied where the state turns them on)
    QRect rect;
    int kind;
    int height, weight;
  };
  // The default state keeps left (66) and right (50) margins only: a 1116 x 600 rectangle has a
  // 1000 x 600 plot.
  const Case cases[] = {
      {"titles", 0, 0, 0, QRect(0, 0, 1116, 600), 0, -40, 700},
      {"large legends", 0, 0, 0, QRect(0, 0, 1116, 600), 1, -30, 700},
      {"large legends, second kind", 0, 0, 0, QRect(0, 0, 1116, 600), 2, -30, 700},
      {"legends", 0, 0, 0, QRect(0, 0, 1116, 600), 3, -24, 500},
      {"fixed 15", 0, 0, 0, QRect(0, 0, 1116, 600), 5, -15, 500},
      {"fixed 12 keeps the weight", 0, 0, 0, QRect(0, 0, 1116, 600), 10, -12, 500},
      {"other kinds change nothing", 0, 0, 0, QRect(0, 0, 1116, 600), 7, -12, 500},
      {"raised to 15 pixels", 0, 0, 0, QRect(0, 0, 316, 200), 3, -15, 500},
      {"bottom band bounds the size", 0x80000, 0, 23, QRect(0, 0, 1116, 623), 4, -18, 500},
      {"no bottom band leaves one pixel", 0, 0, 0, QRect(0, 0, 1116, 600), 4, -1, 500},
      {"title band bounds the size", 0x20000, 20, 0, QRect(0, 0, 1116, 620), 11, -15, 0},
      {"bold title", 0x20000, 20, 0, QRect(0, 0, 1116, 620), 12, -15, 700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeOwner* owner = nullptr;
    auto painter = MakePainter(owner, c.rect);
    painter->SetStateBits(c.extraState);
    painter->SetMargins(66, c.top, 50, c.bottom);
    painter->SetRect(c.rect);
    EXPECT_EQ(painter->SetFontSize(c.kind), c.height);
    EXPECT_EQ(charts::SharedLegendFont().height, c.height);
    EXPECT_EQ(charts::SharedLegendFont().weight, c.weight);
  }
  // Every painter draws legends in the one font, as the last size set it.
  FakeOwner* owner = nullptr;
  auto painter = MakePainter(owner, QRect(0, 0, 1116, 600));
  painter->SetFontSize(0);
  const QFont font = CIndicatorPainter::LegendFont();
  EXPECT_EQ(font.pixelSize(), 40);
  EXPECT_EQ(font.weight(), QFont::Bold);
  EXPECT_EQ(font.family(), QStringLiteral("宋体"));
}

TEST(PainterStateTest, KeptContextServesANestedDrawAndSerializeKeepsNothing) {
  QImage outer(100, 100, QImage::Format_RGB32);
  QImage inner(100, 100, QImage::Format_RGB32);
  outer.fill(Qt::black);
  inner.fill(Qt::black);
  QPainter outerPainter(&outer);
  QPainter innerPainter(&inner);
  charts::CChartDC outerDc(outerPainter);
  charts::CChartDC innerDc(innerPainter);
  outerPainter.setPen(Qt::white);
  innerPainter.setPen(Qt::white);
  FakeOwner* owner = nullptr;
  auto painter = MakePainter(owner, QRect(0, 0, 100, 100));
  ASSERT_TRUE(painter->BeginDraw(outerDc));
  painter->SetKeepDC(true);
  ASSERT_TRUE(painter->BeginDraw(innerDc));
  painter->DrawSymbol(50, 50, 1, 10);
  painter->EndDraw();
  // The nested end leaves the outer context attached.
  painter->DrawSymbol(20, 20, 1, 5);
  painter->EndDraw();
  painter->DrawSymbol(80, 80, 1, 5);  // detached: draws nothing
  outerPainter.end();
  innerPainter.end();
  EXPECT_EQ(inner.pixel(50, 50) & 0xFFFFFF, 0u);
  EXPECT_NE(outer.pixel(50, 50), outer.pixel(50, 70));
  EXPECT_NE(outer.pixel(20, 20), outer.pixel(20, 35));
  EXPECT_EQ(outer.pixel(80, 80), outer.pixel(80, 95));

  // Without the flag a draw attaches the context it is given.
  painter->SetKeepDC(false);
  inner.fill(Qt::black);
  QPainter again(&inner);
  charts::CChartDC againDc(again);
  again.setPen(Qt::white);
  ASSERT_TRUE(painter->BeginDraw(againDc));
  painter->DrawSymbol(50, 50, 1, 10);
  painter->EndDraw();
  again.end();
  EXPECT_NE(inner.pixel(50, 50) & 0xFFFFFF, inner.pixel(50, 70) & 0xFFFFFF);

  platform::Archive storing;
  EXPECT_TRUE(painter->Serialize(storing));
  EXPECT_TRUE(storing.Bytes().empty());
  platform::Archive loading(std::string_view("\x01\x02"));
  EXPECT_FALSE(painter->Serialize(loading));
}

TEST(PainterOwnerBarsTest, UpBarsAndExtremesComeFromTheOwnersBars) {
  auto bar = [](std::int32_t open, std::int32_t close) {
    marketdata::DayRecord r;
    r.open = open;
    r.close = close;
    return r;
  };
  FakeOwner* owner = nullptr;
  auto painter = MakePainter(owner, QRect(0, 0, 300, 200));
  EXPECT_FALSE(painter->OwnerTest(0));  // no bars yet
  EXPECT_EQ(painter->GetExtremeRecord(true), nullptr);
  owner->bars = {bar(10, 10), bar(10, 12), bar(12, 11), bar(11, 11), bar(11, 10), bar(10, 10)};
  const struct {
    int index;
    bool up;
  } cases[] = {
      {0, true},    // flat first bar
      {1, true},    // close above open
      {2, false},   // close below open
      {3, true},    // flat, close equal to the previous close
      {4, false},
      {5, true},    // flat, close equal to the previous close
      {-1, false},  // outside the bars
      {6, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(painter->OwnerTest(c.index), c.up);
  }
  owner->bars[5] = bar(9, 9);  // flat below the previous close
  EXPECT_FALSE(painter->OwnerTest(5));
  owner->highest = {1, 12.0};
  owner->lowest = {4, 10.0};
  ASSERT_NE(painter->GetExtremeRecord(true), nullptr);
  EXPECT_EQ(painter->GetExtremeRecord(true)->index, 1);
  EXPECT_EQ(painter->GetExtremeRecord(false)->value, 10.0);
  auto ownerless = MakePainter(owner, QRect(0, 0, 300, 200), false);
  EXPECT_FALSE(ownerless->OwnerTest(1));
  EXPECT_EQ(ownerless->GetExtremeRecord(false), nullptr);

  const struct {
    float x;
    double ceiling;
  } ceilings[] = {{1.2f, 2.0}, {-1.2f, -1.0}, {3.0f, 3.0}, {0.1f, 1.0}, {-0.0f, 0.0}};
  for (const auto& c : ceilings) EXPECT_EQ(CIndicatorPainter::CeilFloat(c.x), c.ceiling);
}

class PainterBitmapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (settings::GetSysConfig()->GetColorList().items.empty()) settings::GetSysConfig()->LoadDefaults();
    m_image = QImage(320, 240, QImage::Format_RGB32);
    m_image.fill(Qt::black);
  }
  // A 10 x 6 bitmap file: red, its lower half blue.
  static std::string WriteBitmap(const std::string& folder, const std::string& name) {
    QDir().mkpath(QString::fromStdString(folder));
    QImage picture(10, 6, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    for (int y = 3; y < 6; ++y) {
      for (int x = 0; x < 10; ++x) picture.setPixel(x, y, qRgb(0, 0, 255));
    }
    const std::string path = folder + name;
    EXPECT_TRUE(picture.save(QString::fromStdString(path), "BMP"));
    return path;
  }
  QRgb At(int x, int y) const { return m_image.pixel(x, y) & 0xFFFFFF; }
  QImage m_image;
};

TEST_F(PainterBitmapTest, BitmapFilesArePlacedByModeAndFacePicturesByPlainName) {
  const std::string face = foundation::GetAppDirectory() + "Face/3/images/";
  const std::string path = WriteBitmap(face, "mark.bmp");
  const QRgb red = Rgb(255, 0, 0), blue = Rgb(0, 0, 255);
  struct Case {
    const char* name;
    int mode;
    QPoint redCorner;  // the top-left pixel drawn
    QRgb cornerColour;
  };
  const Case cases[] = {
      {"top-left at the point", 0, QPoint(100, 100), red},
      {"stretched by the extra width", 1 | (4 << 16), QPoint(100 - 5 - 2, 100), red},
      {"the lower half at the point", 2 | (2 << 16), QPoint(100, 100), blue},
      {"centred on y plus the extra", 2 | (6 << 16), QPoint(100, 100 + 6 - 3), red},
      {"centred below the point", 3, QPoint(95, 101), red},
      {"centred above the point", 4, QPoint(95, 94), red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_image.fill(Qt::black);
    QPainter qp(&m_image);
    charts::CChartDC dc(qp);
    FakeOwner* owner = nullptr;
    auto painter = MakePainter(owner, QRect(0, 0, 320, 240));
    ASSERT_TRUE(painter->BeginDraw(dc));
    EXPECT_EQ(painter->DrawBitmapFile(100, 100, "mark.bmp", 3, c.mode), 1);
    painter->EndDraw();
    qp.end();
    EXPECT_EQ(At(c.redCorner.x(), c.redCorner.y()), c.cornerColour);
    EXPECT_EQ(At(c.redCorner.x() - 1, c.redCorner.y()), 0u);
    EXPECT_EQ(At(c.redCorner.x(), c.redCorner.y() - 1), 0u);
  }
  // A path draws as it is; a face picture is only ever a plain name in the face's folder.
  QPainter qp(&m_image);
  charts::CChartDC dc(qp);
  FakeOwner* owner = nullptr;
  auto painter = MakePainter(owner, QRect(0, 0, 320, 240));
  ASSERT_TRUE(painter->BeginDraw(dc));
  EXPECT_EQ(painter->DrawBitmapFile(10, 10, path, 0, 0), 1);
  EXPECT_EQ(painter->DrawBitmapFile(10, 10, "../images/mark.bmp", 3, 0), 0);
  EXPECT_EQ(painter->DrawBitmapFile(10, 10, "missing.bmp", 3, 0), 0);
  EXPECT_EQ(painter->DrawBitmapFile(10, 10, "mark.bmp", 4, 0), 0);
  painter->EndDraw();
  qp.end();
}

TEST_F(PainterBitmapTest, StretchedBitmapsAndBandCaptions) {
  QImage source(4, 4, QImage::Format_RGB32);
  source.fill(QColor(0, 255, 0));
  source.setPixel(3, 3, qRgb(255, 255, 255));  // outside the size given: never drawn
  QPainter qp(&m_image);
  charts::CChartDC dc(qp);
  FakeOwner* owner = nullptr;
  auto painter = MakePainter(owner, QRect(0, 0, 320, 240));
  painter->SetStateBits(0x80000 | 0x20000 | 0x100);
  painter->SetMargins(66, 20, 50, 23);
  painter->SetYDivisions(4);
  painter->SetRect(QRect(0, 0, 320, 240));
  ASSERT_TRUE(painter->BeginDraw(dc));
  EXPECT_EQ(painter->StretchBitmap(100, 40, 30, 30, source, QSize(3, 3), charts::RasterOp::kCopy), 1);
  qp.fillRect(QRect(150, 40, 30, 30), QColor(255, 0, 0));
  EXPECT_EQ(painter->StretchBitmap(150, 40, 30, 30, source, QSize(3, 3), charts::RasterOp::kInvert), 1);
  EXPECT_EQ(painter->StretchBitmap(200, 40, 30, 30, QImage(), QSize(3, 3), charts::RasterOp::kCopy), 0);
  dc.SetTextColor(0xFFFFFF);
  painter->DrawBottomCaption("右下说明", 2);
  painter->DrawBottomCaption("左下说明", 0);
  painter->DrawLeftCaption("上方说明换行", false);
  painter->DrawLeftCaption("下方说明", true);
  painter->EndDraw();
  qp.end();
  EXPECT_EQ(At(100, 40), Rgb(0, 255, 0));
  EXPECT_EQ(At(129, 69), Rgb(0, 255, 0));
  EXPECT_EQ(At(165, 55), Rgb(255, 255, 0));  // red exclusive-or green
  const QRect plot = painter->PlotRect();
  auto ink = [this](const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
      for (int x = r.left(); x <= r.right(); ++x) n += At(x, y) != 0 ? 1 : 0;
    }
    return n;
  };
  const int bandTop = plot.top() + plot.height();
  const int plotRight = plot.left() + plot.width();
  EXPECT_GT(ink(QRect(QPoint(plot.left() + 8, bandTop), QPoint(plot.left() + 80, 239))), 0);
  EXPECT_GT(ink(QRect(QPoint(plotRight - 80, bandTop), QPoint(plotRight - 8, 239))), 0);
  EXPECT_EQ(ink(QRect(QPoint(plotRight - 7, bandTop), QPoint(319, 239))), 0);
  // The left captions keep inside the left band, one grid row from the top and the bottom.
  const int row = plot.height() / 4;
  EXPECT_GT(ink(QRect(QPoint(8, plot.top()), QPoint(plot.left() - 5, plot.top() + row))), 0);
  EXPECT_GT(ink(QRect(QPoint(8, bandTop - row), QPoint(plot.left() - 5, bandTop - 1))), 0);
  EXPECT_EQ(ink(QRect(QPoint(0, plot.top() + row + 1), QPoint(plot.left() - 1, bandTop - row - 1))), 0);
  const QString folder = QDir::currentPath() + QStringLiteral("/painter-pictures");
  QDir().mkpath(folder);
  EXPECT_TRUE(m_image.save(folder + QStringLiteral("/bitmaps-and-captions.png")));
}

}  // namespace
