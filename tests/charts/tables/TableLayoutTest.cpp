// The table base: fitting the grid to its rectangle (lists that grow their rows, rows in groups
// side by side, the remainder column), cell geometry, the code-character painting and the cursor.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "charts/draw/CChartDC.h"
#include "charts/tables/CDrawRTable.h"
#include "charts/tables/TableClasses.h"
#include "foundation/PacketTypes.h"
#include "platform/RuntimeClass.h"
#include "platform/VirtualKeys.h"
#include "settings/CSysConfig.h"

namespace {

using charts::CDrawRTable;
using charts::TableLineDesc;
namespace flag = charts::line_flag;
namespace style = charts::table_style;

TableLineDesc Line(std::uint16_t flags, int size, int minimum = 0, const char* caption = "") {
  TableLineDesc desc(flags, caption, charts::line_align::kRight);
  desc.size = size;
  desc.minimum = minimum;
  return desc;
}

TEST(TableLayoutTest, MadeByClassName) {
  ASSERT_TRUE(charts::RegisterTableClasses());
  const std::unique_ptr<platform::CObject> made = platform::CreateObjectByName("CDrawRTable");
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<CDrawRTable*>(made.get()), nullptr);
}

TEST(TableLayoutTest, AListGrowsItsRowsToTheHeight) {
  struct Case {
    int height;
    int rows;  // a row counts while at most 10 pixels of it are cut off
  } const cases[] = {{60, 2}, {79, 2}, {80, 3}, {95, 3}, {10, 1}};
  for (const Case& c : cases) {
    CDrawRTable table(QRect(0, 0, 200, c.height));
    table.InitTable(0, 2, 1, 1, nullptr, 5, 1, 1, nullptr, nullptr, {Line(0, 100), Line(0, 100)}, {Line(0, 30)},
                    nullptr);
    EXPECT_EQ(table.RowsPerGroup(), c.rows) << c.height;
    EXPECT_EQ(table.CellCount(), c.rows * 2) << c.height;
    EXPECT_GE(table.GetObjectRect().height(), c.rows * 30 - 10) << c.height;
  }
}

TEST(TableLayoutTest, OneDescriptorPerRowFillsTheHeight) {
  CDrawRTable table(QRect(0, 0, 100, 100));
  table.AddStyle(style::kRowPerLine);
  table.InitTable(0, 1, 4, 1, nullptr, 5, 1, 1, nullptr, nullptr, {Line(flag::kRemainder, 10)},
                  {Line(flag::kPercent, 40)}, nullptr);
  ASSERT_EQ(table.RowsPerGroup(), 4);
  QRect last;
  ASSERT_TRUE(table.GetCellRect(0, 3, last));
  EXPECT_EQ(last.height(), 25);
  EXPECT_EQ(last.bottom(), 99);
}

TEST(TableLayoutTest, FourRowsInTwoGroupsStandSideBySide) {
  CDrawRTable table(QRect(10, 20, 200, 100));
  table.InitTable(0, 1, 0, 2, nullptr, 5, 1, 1, nullptr, nullptr, {Line(flag::kRemainder, 20)},
                  {Line(0, 40), Line(0, 40), Line(0, 40), Line(0, 40)}, nullptr);
  ASSERT_EQ(table.RowsPerGroup(), 2);
  EXPECT_TRUE(table.HasStyle(style::kRowPerLine));
  QRect first, second, third;
  ASSERT_TRUE(table.GetCellRect(0, 0, first));
  ASSERT_TRUE(table.GetCellRect(0, 1, second));
  ASSERT_TRUE(table.GetCellRect(0, 2, third));
  EXPECT_EQ(second.top(), first.top() + 40);
  EXPECT_EQ(third.top(), first.top()) << "row 2 opens the second group";
  EXPECT_EQ(third.left(), first.left() + table.GetObjectRect().width() / 2);
  QRect none;
  EXPECT_FALSE(table.GetCellRect(0, 4, none));
  EXPECT_TRUE(none.isNull());
}

TEST(TableLayoutTest, FittingAFittedTableChangesNothing) {
  for (const std::uint32_t bits : {0u, style::kCaptionColumn | style::kFrameTop | style::kFrameBottom | style::kHeaderRow}) {
    for (const int width : {201, 260, 333}) {
      CDrawRTable table(QRect(3, 5, width, 120));
      table.AddStyle(bits);
      table.InitTable(0, 2, 0, 2, nullptr, 5, 1, 1, nullptr, nullptr, {Line(0, 30, 0, "A"), Line(flag::kRemainder, 0, 10)},
                      {Line(0, 30, 0, "甲"), Line(0, 30, 0, "乙乙"), Line(0, 30), Line(0, 30)}, nullptr);
      const QRect fitted = table.GetObjectRect();
      EXPECT_LE(fitted.width(), width);
      EXPECT_GE(fitted.width(), width - 2);
      for (int again = 0; again < 3; ++again) {
        table.SetRectInView(fitted, nullptr);
        EXPECT_EQ(table.GetObjectRect(), fitted) << bits << " " << width;
      }
    }
  }
}

TEST(TableLayoutTest, TheRemainderColumnNeverFallsBelowItsMinimum) {
  struct Case {
    int width;
    int remainder;   // the width less the group margin and the fixed column
    int tableWidth;  // the value area and its margin
  } const cases[] = {{200, 149, 200}, {100, 49, 100}, {60, 40, 91}, {10, 40, 91}};
  for (const Case& c : cases) {
    CDrawRTable table(QRect(0, 0, c.width, 40));
    table.InitTable(0, 2, 1, 1, nullptr, 5, 1, 1, nullptr, nullptr, {Line(0, 50), Line(flag::kRemainder, 0, 40)},
                    {Line(0, 40)}, nullptr);
    EXPECT_EQ(table.Columns()[1].size, c.remainder) << c.width;
    EXPECT_EQ(table.GetObjectRect().width(), c.tableWidth) << c.width;
  }
}

TEST(TableLayoutTest, CellNumbersAndOutOfRangeAccess) {
  CDrawRTable table(QRect(0, 0, 100, 40));
  table.InitTable(0, 3, 2, 1, nullptr, 5, 1, 1, nullptr, nullptr, {Line(0, 30), Line(0, 30), Line(0, 30)},
                  {Line(0, 20)}, nullptr);
  EXPECT_EQ(table.IndexOfCell(2, 1), 5);
  EXPECT_EQ(table.IndexOfCell(3, 0), -1);
  EXPECT_EQ(table.IndexOfCell(-1, 0), -1);
  EXPECT_EQ(table.IndexOfCell(0, table.RowsPerGroup()), -1);
  EXPECT_EQ(table.CellFromIndex(4), QPoint(1, 1));
  EXPECT_EQ(table.CellFromIndex(table.CellCount()), QPoint(-1, -1));
  EXPECT_LT(table.SetCellText(0, 99, "x"), 0);
  std::string text = "kept";
  EXPECT_FALSE(table.GetCellText(-1, text));
  EXPECT_EQ(text, "kept");
}

TEST(TableLayoutTest, ValuesArePaintedByTheirCodeCharacter) {
  settings::CSysConfig* config = settings::GetSysConfig();
  config->LoadDefaults();
  const QRgb rise = config->Color(9).GetQColor().rgb();
  const QRgb fall = config->Color(10).GetQColor().rgb();
  const QRgb level = config->Color(11).GetQColor().rgb();
  ASSERT_NE(rise, fall);
  ASSERT_NE(rise, level);
  struct Case {
    std::uint16_t flags;
    std::string text;
    std::string stored;
    QRgb colour;
  } const cases[] = {
      {flag::kPaintValues, "+1.23", "+1.23", rise},
      {flag::kPaintValues, "-0.50", "-0.50", fall},
      {flag::kPaintValues | flag::kKeepSign, "-0.50", "-0.50", fall},
      {flag::kPaintValues, "", " －", level},
  };
  for (const Case& c : cases) {
    CDrawRTable table(QRect(0, 0, 120, 30));
    table.InitTable(0, 1, 1, 1, nullptr, 5, 1, 1, nullptr, nullptr, {Line(c.flags | flag::kRemainder, 120)},
                    {Line(0, 30)}, nullptr);
    table.SetFilledRows(1);
    table.SetCellText(0, 0, c.text);
    QImage image(130, 40, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
      QPainter painter(&image);
      charts::CChartDC dc(painter);
      table.OnDraw(dc, QRect());
    }
    std::string stored;
    table.GetCellText(0, stored);
    EXPECT_EQ(stored, c.stored) << c.text;
    int wanted = 0;
    int other = 0;
    int brightest = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
        brightest = std::max(brightest, qRed(pixel) + qGreen(pixel) + qBlue(pixel));
        // Thin strokes are smoothed: a pixel near the colour counts.
        const auto near = [](int a, int b) { return std::abs(a - b) <= 64; };
        if (pixel != 0 && near(qRed(pixel), qRed(c.colour)) && near(qGreen(pixel), qGreen(c.colour)) &&
            near(qBlue(pixel), qBlue(c.colour)) && qRed(pixel) + qGreen(pixel) + qBlue(pixel) > 200) {
          ++wanted;
        }
        const bool riseHere = pixel == (rise & 0xFFFFFF) && c.colour != rise;
        const bool fallHere = pixel == (fall & 0xFFFFFF) && c.colour != fall;
        if (riseHere || fallHere) ++other;
      }
    }
    EXPECT_GT(wanted, 0) << c.text << " brightest " << brightest;
    EXPECT_EQ(other, 0) << c.text;
  }
}

TEST(TableLayoutTest, TheCursorKeysMoveThroughTheGroups) {
  struct Case {
    int filled;
    int from;
    int key;
    int to;  // -1: refused
  } const cases[] = {
      {4, 1, platform::vk::kRight, 3},
      {3, 1, platform::vk::kRight, 1},
      {4, 3, platform::vk::kLeft, 1},
      {4, 0, platform::vk::kUp, -1},
      {4, 1, platform::vk::kUp, 0},
      {4, 3, platform::vk::kDown, -1},
      {4, 1, platform::vk::kReturn, -1},
  };
  for (const Case& c : cases) {
    CDrawRTable table(QRect(0, 0, 200, 80));
    table.AddStyle(style::kCursorCell);
    table.InitTable(0, 1, 0, 2, nullptr, 5, 1, 1, nullptr, nullptr, {Line(flag::kRemainder, 20)},
                    {Line(0, 40), Line(0, 40), Line(0, 40), Line(0, 40)}, nullptr);
    table.SetFilledRows(c.filled);
    ASSERT_EQ(table.SetCursorCell(table.IndexOfCell(0, c.from), nullptr), c.from);
    const int moved = table.OnCursorKey(c.key, 0, 0, nullptr);
    EXPECT_EQ(moved, c.to >= 0 ? 1 : 0) << c.filled << " " << c.from << " " << c.key;
    if (c.to >= 0) EXPECT_EQ(table.CursorCell().y(), c.to) << c.filled << " " << c.from << " " << c.key;
  }
}

TEST(TableLayoutTest, TheRequestAsksForTheInstrumentsRow) {
  CDrawRTable table(QRect(0, 0, 100, 40));
  childframe::StockItemList items;
  EXPECT_TRUE(table.BuildRequest(nullptr, 5, 0, items).empty());
  foundation::CStockRecord record;
  record.SetCode(foundation::StockCode(0x1101, "600000"));
  table.SetTableStock({record}, nullptr);
  const childframe::RequestBuffer request = table.BuildRequest(nullptr, 5, 0, items);
  ASSERT_EQ(request.size(), 28u);
  EXPECT_EQ(foundation::PacketTypeOf(request), 0x0201);
  EXPECT_EQ(static_cast<int>(request[2]), 5);
  EXPECT_EQ(foundation::PacketKeyOf(request), table.RequestKey());
  EXPECT_EQ(foundation::StockCode::FromBytes(std::span<const std::byte>(request).subspan<20, 8>()), record.Code());
  EXPECT_TRUE(table.IsForStock(record.Code()));
}

}  // namespace
