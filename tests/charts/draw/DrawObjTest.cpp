// Drawable objects: handles, their hit squares and moves, the private instrument, and the colour
// rules of the chart drawing context on screen and on paper.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <array>
#include <vector>

#include "charts/draw/CChartDC.h"
#include "charts/draw/CZQDrawObj.h"
#include "charts/draw/DayLineRequest.h"
#include "platform/ByteWriter.h"
#include "views/CZQView.h"

namespace {

// A view whose logical and device units coincide, noting what it is asked to redraw.
class CRedrawLogView : public views::CZQView {
 public:
  void RedrawRect(const QRect& rect) override { redrawn.push_back(rect); }
  std::vector<QRect> redrawn;
};

foundation::CStockRecord MakeStock(const char* code, std::int32_t close) {
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(0x1101, code));
  stock.SetPreviousClose(close);
  return stock;
}

TEST(DrawObj, HandlesSitOnTheCornersAndHalvesOfTheRectangle) {
  charts::CZQDrawObj object(QRect(0, 0, 101, 51));
  const std::vector<std::pair<int, QPoint>> cases = {
      {1, {0, 0}}, {2, {50, 0}}, {3, {101, 0}}, {4, {101, 25}}, {5, {101, 51}},
      {6, {50, 51}}, {7, {0, 51}}, {8, {0, 25}}, {9, {0, 0}}, {0, {0, 0}}};
  for (const auto& [handle, point] : cases) EXPECT_EQ(object.GetHandle(handle), point) << handle;
  EXPECT_EQ(object.GetHandleCount(), 8);
  EXPECT_EQ(object.GetHandleCursor(1), Qt::SizeFDiagCursor);
  EXPECT_EQ(object.GetHandleCursor(6), Qt::SizeVerCursor);
  EXPECT_EQ(object.GetHandleCursor(7), Qt::SizeBDiagCursor);
  EXPECT_EQ(object.GetHandleCursor(8), Qt::SizeHorCursor);
  EXPECT_EQ(object.GetHandleCursor(12), Qt::ArrowCursor);
}

TEST(DrawObj, AHandleIsHitInASixPixelSquareFromThreeLeftToTwoRight) {
  CRedrawLogView view;
  charts::CZQDrawObj object(QRect(100, 100, 60, 40));
  const QPoint handle5 = object.GetHandle(5);  // (160, 140)
  const std::vector<std::pair<QPoint, int>> cases = {
      {handle5, 5}, {handle5 - QPoint(3, 3), 5}, {handle5 + QPoint(2, 2), 5},
      {handle5 + QPoint(3, 0), 0}, {handle5 + QPoint(0, 3), 0}, {QPoint(130, 120), 0}};
  for (const auto& [point, expected] : cases) {
    EXPECT_EQ(object.HitTest(point, &view, false, 0), expected) << point.x() << "," << point.y();
  }
  EXPECT_EQ(object.HitTest(handle5, nullptr, false, 0), 0);
}

TEST(DrawObj, MovingAHandlePastTheCornerInvertsTheRectangleAndIntersectsNormalises) {
  CRedrawLogView view;
  charts::CZQDrawObj object(QRect(100, 100, 60, 40));
  object.MoveHandle(5, QPoint(50, 60), &view);
  EXPECT_EQ(object.GetObjectRect().width(), -50);
  EXPECT_EQ(object.GetObjectRect().height(), -40);
  EXPECT_TRUE(object.Intersects(QRect(70, 70, 5, 5)));
  EXPECT_FALSE(object.Intersects(QRect(0, 0, 10, 10)));
  // The old area and the new one were both redrawn.
  ASSERT_EQ(view.redrawn.size(), 2u);
  EXPECT_EQ(view.redrawn[0], QRect(100, 100, 60, 40));
  object.AddStyle(charts::kStyleNoIntersect);
  EXPECT_FALSE(object.Intersects(QRect(70, 70, 5, 5)));
}

TEST(DrawObj, TheInstrumentIsUpdatedOnlyFromARecordOfTheSameCode) {
  charts::CZQDrawObj object;
  const foundation::CStockRecord first = MakeStock("600000", 1000);
  EXPECT_EQ(object.UpdateStockRecord(&first), 0);  // no record yet
  object.SetStockRecord(&first);
  object.SetStockRecord(nullptr);
  ASSERT_NE(object.GetStockRecord(), nullptr);
  const foundation::CStockRecord other = MakeStock("600001", 2000);
  const foundation::CStockRecord same = MakeStock("600000", 1234);
  EXPECT_EQ(object.UpdateStockRecord(&other), 0);
  EXPECT_EQ(object.GetStockRecord()->PreviousClose(), 1000);
  EXPECT_EQ(object.UpdateStockRecord(&same), 1);
  EXPECT_EQ(object.GetStockRecord()->PreviousClose(), 1234);
  object.FreeStockRecord();
  EXPECT_EQ(object.GetStockRecord(), nullptr);
}

TEST(DrawObj, HandlesDrawnTwiceLeaveThePictureAsItWas) {
  charts::CZQDrawObj object(QRect(10, 10, 30, 20));
  object.AddStyle(charts::kStyleResizeHandles);
  QImage image(64, 48, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  const QImage before = image.copy();
  {
    QPainter painter(&image);
    charts::CChartDC dc(painter);
    object.DrawHandleMarks(dc, 1, image.rect());
    painter.end();
  }
  EXPECT_NE(image, before);
  EXPECT_NE(image.pixelColor(40, 30), QColor(Qt::darkCyan));  // handle 5 inverted
  {
    QPainter painter(&image);
    charts::CChartDC dc(painter);
    object.DrawHandleMarks(dc, 2, image.rect());
  }
  EXPECT_EQ(image, before);
}

TEST(ChartDC, PrintingTurnsWhiteTextBlackAndBlackFillsWhite) {
  charts::CChartDC::InitPrintObjects();
  struct Case {
    const char* name;
    bool printing;
    bool colour;
    settings::ColorRef text;
    settings::ColorRef expectedText;
    settings::ColorRef fill;
    settings::ColorRef expectedFill;
  } cases[] = {
      {"screen", false, true, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000},
      {"colour print, white text and black fill", true, true, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF},
      {"colour print, other colours", true, true, 0x0000FF, 0x0000FF, 0x00FF00, 0x00FF00},
      {"monochrome print", true, false, 0x0000FF, 0x000000, 0x00FF00, 0xFFFFFF},
  };
  for (const Case& row : cases) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    charts::CChartDC dc(painter);
    dc.SetPrinting(row.printing);
    dc.SetColourPrint(row.colour);
    EXPECT_EQ(dc.IsMonoPrinting(), row.printing && !row.colour) << row.name;
    dc.SetTextColor(row.text);
    EXPECT_EQ(dc.TextColor(), row.expectedText) << row.name;
    dc.FillSolidRect(QRect(0, 0, 4, 8), row.fill);
    dc.FillRect(QRect(4, 0, 4, 8), QBrush(charts::ColourOf(row.fill)));
    painter.end();
    EXPECT_EQ(charts::ColourRefOf(image.pixelColor(1, 1)), row.expectedFill) << row.name;
    EXPECT_EQ(charts::ColourRefOf(image.pixelColor(6, 1)), row.expectedFill) << row.name;
  }
}

TEST(ChartDC, ABorrowingContextGoneFirstLeavesTheSourceUsable) {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::black);
  charts::CChartDC owner;
  ASSERT_TRUE(owner.Begin(&image));
  {
    charts::CChartDC borrowed(owner);
    EXPECT_FALSE(borrowed.OwnsHandles());
    EXPECT_FALSE(borrowed.Begin(&image));
    borrowed.FillSolidRect(QRect(0, 0, 4, 8), 0x0000FF);
  }
  ASSERT_NE(owner.Painter(), nullptr);
  EXPECT_TRUE(owner.Painter()->isActive());
  owner.FillSolidRect(QRect(4, 0, 4, 8), 0x00FF00);
  owner.Painter()->end();
  EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(6, 1), QColor(Qt::green));
}

}  // namespace

namespace {

TEST(DayLineRequest, TheRecordIsFortyBytesOfHeaderBodyAndCode) {
  std::array<std::byte, 16> body{};
  for (std::size_t at = 0; at < body.size(); ++at) body[at] = static_cast<std::byte>(at + 1);
  const foundation::StockCode code(0x1101, "600000");
  platform::ByteWriter writer;
  ASSERT_TRUE(charts::DayLineRequest(body, code).Write(writer));
  const auto bytes = writer.Bytes();
  ASSERT_EQ(bytes.size(), charts::DayLineRequest::kSize);
  EXPECT_EQ(foundation::PacketTypeOf(bytes), 0x0402);
  EXPECT_EQ(std::to_integer<int>(bytes[foundation::RequestHeader::kCountOffset]), 3);
  EXPECT_EQ(std::to_integer<int>(bytes[20]), 1);
  EXPECT_EQ(std::to_integer<int>(bytes[31]), 12);
  EXPECT_EQ(foundation::StockCode::FromBytes(bytes.subspan<32, 8>()).GetCodeText(), "600000");
  platform::ByteWriter zero;
  ASSERT_TRUE(charts::DayLineRequest().Write(zero));
  EXPECT_TRUE(std::all_of(zero.Bytes().begin(), zero.Bytes().end(), [](std::byte b) { return b == std::byte{0}; }));
}

}  // namespace
