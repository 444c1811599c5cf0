// The grid's painting: sign colours and the sign character, arrows, subscripts, value bars, the
// focus row, the line styles and column groups, read back from offscreen pictures. With
// TERMINAL_PICTURES_DIR set the sample pictures are kept there.

#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <string>
#include <vector>

#include "grids/controls/CColumnPropertyTable.h"
#include "settings/CSysConfig.h"
#include "tests/controls/Pictures.h"
#include "tests/grids/controls/GridTestSupport.h"

namespace {

using namespace gridtest;
using grids::GridRect;

settings::ColorRef ColourOf(int item) { return settings::GetSysConfig()->Color(item).colour; }

QColor Q(settings::ColorRef colour) { return settings::ToQColor(colour); }

// Pixels of the rectangle (fill area) that differ from the colour.
int Ink(const QImage& image, const GridRect& rect, QColor background, QRect* bounds = nullptr) {
  int count = 0;
  QRect box;
  for (int y = std::max(0, rect.top); y < std::min(image.height(), rect.bottom); ++y) {
    for (int x = std::max(0, rect.left); x < std::min(image.width(), rect.right); ++x) {
      if (QColor(image.pixel(x, y)) == background) continue;
      ++count;
      box |= QRect(x, y, 1, 1);
    }
  }
  if (bounds != nullptr) *bounds = box;
  return count;
}

// Pixels of exactly the colour.
int Exactly(const QImage& image, const GridRect& rect, QColor colour) {
  int count = 0;
  for (int y = std::max(0, rect.top); y < std::min(image.height(), rect.bottom); ++y) {
    for (int x = std::max(0, rect.left); x < std::min(image.width(), rect.right); ++x) {
      if (QColor(image.pixel(x, y)) == colour) ++count;
    }
  }
  return count;
}

// Ink pixels whose red (or green) channel leads: the hue of coloured text.
int Leading(const QImage& image, const GridRect& rect, QColor background, bool red) {
  int count = 0;
  for (int y = std::max(0, rect.top); y < std::min(image.height(), rect.bottom); ++y) {
    for (int x = std::max(0, rect.left); x < std::min(image.width(), rect.right); ++x) {
      const QColor c(image.pixel(x, y));
      if (c == background) continue;
      if (red ? c.red() > c.green() + 40 : c.green() > c.red() + 40) ++count;
    }
  }
  return count;
}

class GridPaintTest : public GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    // Colours that the default scheme leaves black like the background, told apart here.
    m_config.Color(89).colour = 0x804000;  // "加亮背景颜色"
    m_config.Color(95).colour = 0x006060;  // "报表降序加亮"
    m_config.Color(96).colour = 0x600060;  // "报表升序加亮"
  }
  GridRect Cell(int row, int col) {
    GridRect rect;
    EXPECT_TRUE(m_grid->GetCellRect(row, col, rect));
    return rect;
  }
  void SetFlags(int field, std::int32_t flags) { *grids::GetColumnPropertyFlags(field) = flags; }
  void SetCellFormat(int field, std::int32_t format) { *grids::GetColumnCellFormat(field) = format; }
};

TEST_F(GridPaintTest, SignsGiveColoursArrowsAndLoseTheirCharacter) {
  TestGrid& grid = MakeGrid(500, 27 + 4 * 20, 5, 3);
  SetFields({10158, 10049, 10159});
  for (int c = 0; c < 3; ++c) grid.SetColumnWidth(c, 120);
  SetFlags(10158, 0x75 | grids::colf::kSignMark);
  SetFlags(10049, 0x75 | grids::colf::kArrow);
  SetFlags(10159, 0x75);
  SetCellFormat(10049, 0x26);
  grid.SetCellText(1, 0, "+12.50");
  grid.SetCellText(2, 0, "12.50");
  grid.SetCellText(3, 0, "-0.30");
  grid.SetCellText(1, 1, "-0.30");
  grid.SetCellText(2, 1, settings::kEmptyValueText);
  grid.SetCellText(3, 1, "+1.20");
  const QImage image = grid.RenderToImage();
  testpictures::Keep(image, "grid-signs");
  const QColor back = Q(ColourOf(4));

  // "+12.50" in the rise colour, drawn as "12.50": as wide as the plain text.
  EXPECT_GT(Leading(image, Cell(1, 0), back, true), 10);
  EXPECT_EQ(Leading(image, Cell(1, 0), back, false), 0);
  QRect signedInk;
  QRect plainInk;
  Ink(image, Cell(1, 0), back, &signedInk);
  Ink(image, Cell(2, 0), back, &plainInk);
  EXPECT_EQ(signedInk.width(), plainInk.width());
  EXPECT_GT(Leading(image, Cell(3, 0), back, false), 10);

  // An arrow in the fall colour beside -0.30, in the rise colour beside +1.20, none beside " －".
  EXPECT_GT(Exactly(image, Cell(1, 1), Q(ColourOf(10))), 10);
  EXPECT_EQ(Exactly(image, Cell(2, 1), Q(ColourOf(10))), 0);
  EXPECT_EQ(Exactly(image, Cell(2, 1), Q(ColourOf(9))), 0);
  EXPECT_GT(Exactly(image, Cell(3, 1), Q(ColourOf(9))), 10);
  // The arrow beside -0.30 points down: its top line is its widest; beside +1.20 it points up. The
  // arrow stands left of the text, in its colour: the first 9 pixel columns of that colour.
  const auto arrowRows = [&](int row, QColor colour) {
    const GridRect cell = Cell(row, 1);
    int left = cell.right;
    for (int y = cell.top; y < cell.bottom; ++y) {
      for (int x = cell.left; x < cell.right; ++x) {
        if (QColor(image.pixel(x, y)) == colour) left = std::min(left, x);
      }
    }
    std::vector<int> widths;
    for (int y = cell.top; y < cell.bottom; ++y) {
      const int n = Exactly(image, GridRect(left, y, left + 9, y + 1), colour);
      if (n > 0) widths.push_back(n);
    }
    return widths;
  };
  const std::vector<int> down = arrowRows(1, Q(ColourOf(10)));
  ASSERT_GE(down.size(), 3u);
  EXPECT_GT(down.front(), down.back());
  const std::vector<int> up = arrowRows(3, Q(ColourOf(9)));
  ASSERT_GE(up.size(), 3u);
  EXPECT_LT(up.front(), up.back());
}

// A column with the decimal font draws the digits after the point in a smaller, underlined font
// and leaves the point out; without the flag the text is drawn whole in one font.
TEST_F(GridPaintTest, TheDecimalFontDrawsTheFractionSmaller) {
  TestGrid& grid = MakeGrid(400, 27 + 3 * 20, 3, 2);
  SetFields({10158, 10159});
  for (int c = 0; c < 2; ++c) grid.SetColumnWidth(c, 150);
  SetFlags(10158, 0x75 | grids::colf::kDecimalFont);
  SetFlags(10159, 0x75);
  SetCellFormat(10158, 0x24);
  SetCellFormat(10159, 0x24);
  grid.SetCellText(1, 0, " 88.88");
  grid.SetCellText(1, 1, " 88.88");
  const QImage image = grid.RenderToImage();
  testpictures::Keep(image, "grid-decimal-font");
  const QColor back = Q(ColourOf(4));
  const auto inkOf = [&](int col) {
    GridRect cell = Cell(1, col);
    cell.top += 1;
    cell.bottom -= 1;
    QRect ink;
    Ink(image, cell, back, &ink);
    return ink;
  };
  const QRect split = inkOf(0);
  const QRect plain = inkOf(1);
  ASSERT_FALSE(split.isEmpty());
  ASSERT_FALSE(plain.isEmpty());
  // The underline: a run of ink below the digits as wide as the fraction, in the right part only.
  const GridRect underline(split.left(), split.bottom(), split.right() + 1, split.bottom() + 1);
  EXPECT_GT(Ink(image, underline, back), split.width() / 4);
  EXPECT_EQ(Ink(image, GridRect(split.left(), split.bottom(), split.left() + split.width() / 3, split.bottom() + 1), back), 0);
  EXPECT_GT(split.bottom(), plain.bottom()) << "the fraction is underlined";
  EXPECT_EQ(split.top(), plain.top()) << "the integer digits are drawn in the cell's own font";
  EXPECT_LT(split.width(), plain.width()) << "no point, smaller digits";
}

TEST_F(GridPaintTest, SubscriptsDropBelowTheLine) {
  const QFont font = settings::GetSysConfig()->Font(2007).GetFont();
  const GridRect rect(0, 0, 120, 30);
  const QColor back(Qt::white);
  const auto draw = [&](const std::function<void(QPainter&)>& paint) {
    return testpictures::Paint(QSize(120, 30), [&](QPainter& painter) {
      painter.setFont(font);
      painter.setPen(Qt::black);
      paint(painter);
    });
  };
  const std::uint32_t format = grids::dt::kSingleLine | grids::dt::kVCenter;
  const QImage sub = draw([&](QPainter& p) { grids::DrawSubscriptText(p, "H<sub>2</sub>O", rect, format); });
  const QImage plain = draw([&](QPainter& p) { grids::DrawGridText(p, rect, "HO", format); });
  const QImage literal = draw([&](QPainter& p) { grids::DrawGridText(p, rect, "H<sub>2</sub>O", format); });
  testpictures::Keep(sub, "grid-subscript");
  QRect subInk;
  QRect plainInk;
  QRect literalInk;
  Ink(sub, rect, back, &subInk);
  Ink(plain, rect, back, &plainInk);
  Ink(literal, rect, back, &literalInk);
  EXPECT_GT(subInk.bottom(), plainInk.bottom());
  EXPECT_GT(subInk.width(), plainInk.width());
  EXPECT_LT(subInk.width(), literalInk.width());
}

TEST_F(GridPaintTest, ValueBarsScaleIntoTheirCell) {
  TestGrid& grid = MakeGrid(400, 27 + 3 * 20, 4, 1);
  SetFields({10158});
  grid.SetColumnWidth(0, 106);
  SetFlags(10158, 0x75 | grids::colf::kHBar);
  SetCellFormat(10158, 0x25);  // centred
  m_columns[0]->SetValueRange(0.0f, 10.0f);
  grid.SetCellText(1, 0, "+10");
  grid.SetCellText(2, 0, "+0");
  grid.SetCellText(3, 0, "+5");
  const QImage image = grid.RenderToImage();
  testpictures::Keep(image, "grid-bars");
  const QColor back = Q(ColourOf(4));
  const auto barWidth = [&](int row) {
    const GridRect cell = Cell(row, 0);
    const int middle = cell.top + cell.Height() / 2;
    return Ink(image, GridRect(cell.left, middle, cell.right, middle + 1), back);
  };
  const int w = Cell(1, 0).Width();
  EXPECT_EQ(barWidth(1), static_cast<int>((w - 6) * 0.8));
  EXPECT_EQ(barWidth(2), 1);
  EXPECT_EQ(barWidth(3), static_cast<int>((w - 6) * 0.5 * 0.8));
}

TEST_F(GridPaintTest, TheFocusRowAndTheLineStylesShow) {
  TestGrid& grid = MakeGrid(400, 27 + 3 * 20, 4, 3);
  SetFields({10047, 10058, 10158});
  grid.SetCellText(2, 2, "+3.10");
  const QColor selection = Q(ColourOf(89));
  grid.SetRowHighlight(nullptr, 5, 3, true, 0);  // first after last: nothing
  EXPECT_TRUE(grid.SelectedCells().empty());
  grid.SetRowHighlight(nullptr, 2, 2, true, 0);
  EXPECT_EQ(grid.SelectedCells().size(), 3u);
  QImage image = grid.RenderToImage();
  EXPECT_GT(Exactly(image, Cell(2, 2), selection), 20);
  EXPECT_EQ(Exactly(image, Cell(1, 2), selection), 0);

  // Horizontal, vertical, both, none: the line pens show where their style says.
  const QColor horz = Q(ColourOf(78));
  const QColor vert = Q(ColourOf(79));
  struct Case {
    std::uint32_t style;
    bool horzLine;
    bool vertLine;
    const char* name;
  };
  const std::uint32_t base = grid.GetGridStyle() & ~grids::grid_style::kLineBits;
  for (const Case& c : {Case{grids::grid_style::kHorzLines, true, false, "grid-lines-horz"},
                        Case{grids::grid_style::kVertLines, false, true, "grid-lines-vert"},
                        Case{grids::grid_style::kBothLines, true, true, "grid-lines-both"},
                        Case{grids::grid_style::kNoLines, false, false, "grid-lines-none"}}) {
    grid.SetGridStyle(base | c.style);
    image = grid.RenderToImage();
    testpictures::Keep(image, c.name);
    const GridRect cell = Cell(1, 1);
    const GridRect bottomLine(cell.left + 2, cell.bottom, cell.right - 2, cell.bottom + 1);
    const GridRect rightLine(cell.right, cell.top + 2, cell.right + 1, cell.bottom - 2);
    EXPECT_EQ(Ink(image, bottomLine, Q(ColourOf(4))) > 0 && Exactly(image, bottomLine, horz) > 0, c.horzLine) << c.name;
    EXPECT_EQ(Ink(image, rightLine, Q(ColourOf(4))) > 0 && Exactly(image, rightLine, vert) > 0, c.vertLine) << c.name;
  }
}

TEST_F(GridPaintTest, AGroupHeaderSpansItsSubColumns) {
  TestGrid& grid = MakeGrid(400, 60 + 2 * 20, 3, 3);
  SetFields({10047, 10128, 10129});
  for (int field : {10128, 10129}) SetFlags(field, *grids::GetColumnPropertyFlags(field) | grids::colf::kGroupHeader);
  for (int c = 0; c < 3; ++c) grid.SetColumnWidth(c, 80);
  grid.AutoSize();
  for (int c = 0; c < 3; ++c) grid.SetColumnWidth(c, 80);
  // Two caption lines: the title row grows to hold them.
  EXPECT_GE(grid.GetRowHeight(0), 2 * QFontMetrics(grid.GetGridFont(TestGrid::kFontHeader)).height());
  const QImage image = grid.RenderToImage();
  testpictures::Keep(image, "grid-group-header");
  const QColor back = Q(ColourOf(4));
  const GridRect head = Cell(0, 2);
  const GridRect sub = Cell(0, 1);
  const int upper = head.top + head.Height() / 2 - 2;
  // The group caption's upper line runs over both columns; each keeps its own caption below.
  EXPECT_GT(Ink(image, GridRect(sub.left, sub.top, sub.right, upper), back), 5);
  EXPECT_GT(Ink(image, GridRect(head.left, head.top, head.right, upper), back), 5);
  EXPECT_GT(Ink(image, GridRect(head.left, upper + 4, head.right, head.bottom), back), 5);
}

// The sorted title's arrow needs 20 pixels beside the title text: a cell that leaves less shows the
// text alone, a wider one the arrow beside it, both in the inverse of the sort fill.
TEST_F(GridPaintTest, TheSortArrowShowsOnlyWhereTheTitleLeavesItRoom) {
  const QColor ink = Q(m_config.Color(95).GetInverseColor());
  int textWidth = 0;
  // The width of what is drawn in the ink colour.
  auto titleInkWidth = [&](int extra) {
    TestGrid& grid = MakeGrid(400, 27 + 2 * 20, 2, 1, 1, 0);
    SetFields({10049});
    textWidth = QFontMetrics(grid.GetGridFont(grids::CZQGridCtrl::kFontHeader))
                    .horizontalAdvance(QString::fromStdString(grids::GetColumnCaption(10049)));
    grid.SetColumnWidth(0, textWidth + extra);
    grid.ModifyGridStyle(grids::grid_style::kSortMark, false);
    grid.SetSortColumn(0, false);
    const QImage image = grid.RenderToImage();
    const GridRect cell = Cell(0, 0);
    int left = cell.right;
    int right = cell.left - 1;
    for (int y = cell.top; y < cell.bottom; ++y) {
      for (int x = cell.left; x < cell.right; ++x) {
        if (QColor(image.pixel(x, y)) != ink) continue;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    return right - left + 1;
  };
  for (const int extra : {4, 12, 19}) EXPECT_LE(titleInkWidth(extra), textWidth) << "no arrow with " << extra;
  for (const int extra : {30, 60}) EXPECT_GT(titleInkWidth(extra), textWidth + 6) << "an arrow with " << extra;
}

TEST_F(GridPaintTest, SampleRowsInTwoGroupsWithASortedColumn) {
  TestGrid& grid = MakeGrid(900, 27 + 6 * 20, 13, 5, 1, 2);
  SetFields({10058, 10047, 10158, 10049, 10159});
  SetFlags(10049, 0x75 | grids::colf::kArrow);
  SetFlags(10159, 0x75 | grids::colf::kDecimalFont | grids::colf::kSignMark);
  grid.SetVirtualMode(true);
  grid.SetColumnGroupCount(2);
  ASSERT_TRUE(grid.SetVirtualRowCount(1 + 12, -1, 0));
  const char* rows[][5] = {{"600000", "浦发银行", "+12.50", "+0.12", "+1.05"},
                           {"600036", "招商银行", "-33.10", "-0.30", "-0.90"},
                           {"000001", "平安银行", " 10.00", " －", " 0.00"},
                           {"000002", "万  科Ａ", "+8.88", "+0.08", "+0.91"},
                           {"600519", "贵州茅台", "-1650.00", "-12.00", "-0.72"},
                           {"601318", "中国平安", "+45.60", "+0.60", "+1.33"}};
  for (int r = 0; r < 12; ++r) {
    for (int c = 0; c < 5; ++c) grid.SetCellText(r + 1, c, rows[r % 6][c]);
  }
  grid.AutoSize();
  grid.ModifyGridStyle(grids::grid_style::kSortMark, false);
  grid.SetSortColumn(2, false);
  grid.SetRowHighlight(nullptr, 2, 2, true, 0);
  const QImage image = grid.RenderToImage();
  testpictures::Keep(image, "grid-sample-rows");
  // The sorted title takes the descending fill; the second group repeats the titles.
  const QColor descending = Q(ColourOf(95));
  EXPECT_GT(Exactly(image, Cell(0, 2), descending), 20);
  GridRect client;
  grid.GetGridClientRect(client);
  const GridRect secondTitle = Cell(0, 2).Offset(client.Width(), 0);
  EXPECT_GT(Exactly(image, secondTitle, descending), 20);
}

}  // namespace
