// The grid control: rows cut by a smaller count living on until their release, counts and ids,
// the visible range, hit tests in column groups, fitting widths, paged rows, sizes from the
// profile and in characters, column moves and drags.

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include "foundation/CStockRecord.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/CGridInPlaceEdit.h"
#include "platform/ItemDrag.h"
#include "platform/Profile.h"
#include "platform/VirtualKeys.h"
#include "settings/CSysConfig.h"
#include "tests/grids/controls/GridTestSupport.h"

namespace {

using namespace gridtest;
using grids::CGridCellId;
using grids::CZQGridCtrl;

class GridCtrlTest : public GridFixture {};

TEST_F(GridCtrlTest, CutRowsLiveUntilTheReleaseTimerOrTheNextCut) {
  TestGrid& grid = MakeGrid(400, 300, 50, 3);
  grid.SetCellText(30, 1, "kept");
  grids::CGridRowCells* cut = grid.GetRow(30);
  ASSERT_TRUE(grid.SetRowCount(10));
  EXPECT_EQ(grid.GetRowCount(), 10);
  ASSERT_TRUE(grid.PendingRows().IsPending());
  EXPECT_EQ(grid.PendingRows().First(), 10);
  EXPECT_EQ(grid.PendingRows().End(), 50);
  EXPECT_TRUE(grid.HasTimer(grids::kTimerReleaseRows));
  EXPECT_EQ(grids::kReleaseRowsMs, 2000) << "the interval the release timer is started with";
  // A holder of a cut row may still read it until the release.
  EXPECT_EQ(cut->GetAt(1)->text, "kept");

  // A second cut frees the first rows at once (ASan sees any use or double free).
  ASSERT_TRUE(grid.SetRowCount(4));
  EXPECT_EQ(grid.PendingRows().First(), 4);
  EXPECT_EQ(grid.PendingRows().End(), 10);

  FireTimer(grids::kTimerReleaseRows);
  EXPECT_FALSE(grid.PendingRows().IsPending());
  EXPECT_FALSE(grid.HasTimer(grids::kTimerReleaseRows));

  // Rows grown again are new, empty rows.
  ASSERT_TRUE(grid.SetRowCount(12));
  EXPECT_EQ(grid.GetItemText(11, 1), "");
}

TEST_F(GridCtrlTest, CountsIdsAndBadCounts) {
  TestGrid& grid = MakeGrid(400, 300, 2, 3, 0);
  ASSERT_TRUE(grid.SetFixedRowCount(3));
  EXPECT_EQ(grid.GetRowCount(), 3);
  EXPECT_EQ(grid.GetFixedRowCount(), 3);
  EXPECT_FALSE(grid.SetRowCount(-1));
  EXPECT_FALSE(grid.SetColumnCount(40000));
  EXPECT_EQ(grid.GetColumnCount(), 3);

  // Automatic ids count up from 1002; a second Create is refused.
  const int first = grid.GetDlgCtrlID();
  EXPECT_GE(first, 1002);
  TestGrid second(1, 1);
  second.SetAutoDelete(false);
  EXPECT_EQ(second.Create(QRect(0, 0, 50, 50), m_parent.get(), 0), first + 1);
  EXPECT_EQ(second.Create(QRect(0, 0, 50, 50), m_parent.get(), 0), 0);
  TestGrid third(1, 1);
  third.SetAutoDelete(false);
  EXPECT_EQ(third.Create(QRect(0, 0, 50, 50), m_parent.get(), 4711), 4711);
}

TEST_F(GridCtrlTest, InsertDuplicateAndDeleteColumnsKeepCellsAndSortMark) {
  TestGrid& grid = MakeGrid(600, 300, 3, 3);
  SetFields({10047, 10058, 10049});
  grid.SetCellText(1, 0, "a");
  grid.SetCellText(1, 1, "b");
  grid.SetCellText(1, 2, "c");
  grid.SetSortColumn(2, true);
  EXPECT_EQ(grid.DuplicateColumn(2, 0, true), 0);
  EXPECT_EQ(Fields(), (std::vector<int>{10049, 10047, 10058, 10049}));
  EXPECT_EQ(grid.GetItemText(1, 0), "c");
  EXPECT_EQ(grid.GetItemText(1, 3), "c");
  grid.DeleteColumn(1, true);
  EXPECT_EQ(Fields(), (std::vector<int>{10049, 10058, 10049}));
  EXPECT_EQ(grid.GetItemText(1, 1), "b");
  EXPECT_EQ(grid.InsertRow("x", 1), 1);
  EXPECT_EQ(grid.GetRowCount(), 4);
  EXPECT_EQ(grid.GetItemText(2, 1), "b");
  EXPECT_TRUE(grid.DeleteRow(1));
  EXPECT_EQ(grid.GetItemText(1, 1), "b");
  EXPECT_EQ(grid.DuplicateColumn(7, -1, true), -1);
}

TEST_F(GridCtrlTest, ItemsAndCaptionOverrides) {
  TestGrid& grid = MakeGrid(400, 300, 2, 2);
  SetFields({10047, 10058});
  grid.SetCellText(0, 0, "own title text");
  grid.SetCellText(1, 1, "600000");
  // The title cell shows the column's caption, not its own text.
  EXPECT_EQ(grid.GetItemText(0, 0), grids::GetColumnCaption(10047));

  grids::CGridItem item;
  item.row = 1;
  item.column = 1;
  ASSERT_TRUE(grid.GetItem(item));
  EXPECT_EQ(item.text, "600000");

  grid.SetCaptionOverride(10058, "证券代码");
  grids::CGridItem title;
  title.row = 0;
  title.column = 1;
  ASSERT_TRUE(grid.GetDisplayItem(title, grid.GetColumnDescriptor(1), nullptr));
  EXPECT_EQ(title.text, "证券代码");

  grids::CGridItem store;
  store.row = 1;
  store.column = 0;
  store.text = "浦发银行";
  std::int32_t textOnly = grids::kItemText;
  store.mask = &textOnly;
  EXPECT_TRUE(grid.StoreItem(store));
  EXPECT_EQ(grid.GetItemText(1, 0), "浦发银行");
  store.row = 9;
  EXPECT_FALSE(grid.StoreItem(store));
}

// ---- Geometry ----

TEST_F(GridCtrlTest, VisibleRangeFromThePixelPosition) {
  // 1 title row of 27 pixels, then 20-pixel rows.
  TestGrid& grid = MakeGrid(400, 27 + 110, 101, 3);
  grid.SetScrollPos32(grids::sb::kVert, 25);
  EXPECT_EQ(grid.GetVisibleNonFixedRange().row, 1 + 2);
  const grids::CGridCellRange range = grid.GetVisibleNonFixedCellRange();
  // 110 pixels: five whole rows, the partial sixth is not in the range.
  EXPECT_EQ(range.maxRow - range.minRow + 1, 5);

  grid.SetScrollPos32(grids::sb::kVert, 0);
  EXPECT_EQ(grid.HitTest(QPoint(10, 27 + 45)), CGridCellId(3, 0));
  EXPECT_EQ(grid.HitTest(QPoint(10, 5)), CGridCellId(-1, 0));
  EXPECT_EQ(grid.HitTest(QPoint(10, 5), true), CGridCellId(0, 0));
  EXPECT_TRUE(grid.IsCellVisible(5, 0));
  EXPECT_FALSE(grid.IsCellVisible(6, 0));
}

TEST_F(GridCtrlTest, AClickInTheSecondColumnGroupFindsItsRow) {
  TestGrid& grid = MakeGrid(800, 27 + 400, 21, 4);
  grid.SetVirtualMode(true);
  grid.SetColumnGroupCount(2);
  ASSERT_TRUE(grid.SetVirtualRowCount(1 + 95, -1, 0));
  ASSERT_EQ(grid.GetRowsPerSlice(), 20);
  // Row position 3 of the second group.
  EXPECT_EQ(grid.HitTest(QPoint(400 + 10, 27 + 2 * 20 + 5)), CGridCellId(23, 1));
}

TEST_F(GridCtrlTest, ExpandColumnsToFitSpreadsTheSpareOrTheLack) {
  struct Case {
    int spare;
    std::vector<int> widths;
  };
  for (const Case& c : {Case{7, {52, 51, 51}}, Case{-7, {46, 47, 47}}, Case{0, {49, 49, 49}}}) {
    TestGrid& grid = MakeGrid(3 * 49 + 2 + c.spare, 200, 3, 3, 1, 0);
    grid.ExpandColumnsToFit();
    EXPECT_EQ((std::vector<int>{grid.GetColumnWidth(0), grid.GetColumnWidth(1), grid.GetColumnWidth(2)}), c.widths)
        << "spare " << c.spare;
  }
}

TEST_F(GridCtrlTest, TheThumbMovesRowsAndLineStepsStopAtTheEnd) {
  TestGrid& grid = MakeGrid(400, 27 + 200, 1 + 40, 3, 1, 0, grids::kWsVScroll);
  auto* bar = grid.findChild<QScrollBar*>();
  ASSERT_NE(bar, nullptr);
  // A thumb dragged to 100 pixels and released: the rows follow.
  bar->setSliderDown(true);
  bar->setSliderPosition(100);
  bar->setSliderDown(false);
  EXPECT_EQ(grid.GetScrollPos32(grids::sb::kVert), 100);
  EXPECT_EQ(grid.GetVisibleNonFixedRange().row, 1 + 5);

  // Line steps down reach the last row and then stand still.
  int previous = -1;
  int steps = 0;
  while (grid.GetScrollPos32(grids::sb::kVert) != previous && steps < 100) {
    previous = grid.GetScrollPos32(grids::sb::kVert);
    grid.OnVScroll(grids::sb::kLineDown, 0, nullptr);
    ++steps;
  }
  EXPECT_LT(steps, 100);
  EXPECT_TRUE(grid.IsCellVisible(40, 0));
  EXPECT_EQ(grid.GetVisibleNonFixedCellRange().maxRow, 40);
}

TEST_F(GridCtrlTest, TheWheelPostsArrowKeys) {
  TestGrid& grid = MakeGrid(400, 200, 20, 2);
  grid.OnMouseWheel(-240, QPoint(10, 40), {});
  grid.OnMouseWheel(120, QPoint(10, 40), {});
  QCoreApplication::sendPostedEvents();
  using Key = std::pair<std::uint32_t, std::uint32_t>;
  EXPECT_EQ(grid.keys, (std::vector<Key>{{0x28, 0x28}, {0x28, 0x28}, {0x26, 0x26}}));
}

// ---- Services ----

TEST_F(GridCtrlTest, EmptyValuesPriceTextAndNameClicks) {
  TestGrid& grid = MakeGrid(600, 27 + 100, 5, 3);
  SetFields({10047, 10158, 10058});
  for (int c = 0; c < 3; ++c) grid.SetColumnWidth(c, 100);
  EXPECT_EQ(grid.FindFirstEmptyValueRow(1), 5);
  grid.SetCellText(3, 1, settings::kEmptyValueText);
  grid.SetCellText(4, 1, settings::kEmptyValueText);
  EXPECT_EQ(grid.FindFirstEmptyValueRow(1), 3);

  // The last price, right-aligned: only its text box counts.
  *grids::GetColumnCellFormat(10158) = 0x26;
  grid.SetCellText(1, 1, "12.50");
  grid.SetCellText(1, 2, "600000");
  grids::CGridCellId cell;
  const int rowY = 27 + 5;
  EXPECT_TRUE(grid.IsOnPriceText(QPoint(195, rowY), &cell));
  EXPECT_EQ(cell, CGridCellId(1, 1));
  EXPECT_FALSE(grid.IsOnPriceText(QPoint(105, rowY), &cell));
  EXPECT_FALSE(grid.IsOnPriceText(QPoint(295, rowY), &cell));  // a code, not a price
  EXPECT_FALSE(grid.IsOnPriceText(QPoint(195, 27 + 45), &cell));  // an empty value

  // Without a child frame a name click is the grid's to handle.
  EXPECT_TRUE(grid.OnNameClick(0, QPoint(20, rowY)));
  // The cell editor is placed over the cell, in the grid.
  grids::CGridInPlaceEdit* edit = grid.CreateInPlaceEdit(QRect(0, 0, 10, 10), 0, 1, 1, 2, "x", 0);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->parentWidget(), &grid);
  EXPECT_EQ(edit->Row(), 1);
  EXPECT_EQ(edit->Column(), 2);
  delete edit;
}

// ---- Paged rows ----

TEST_F(GridCtrlTest, PagesOfRowsInOneAndTwoGroups) {
  struct Case {
    int groups;
    std::vector<std::pair<int, int>> pages;
  };
  for (const Case& c : {Case{1, {{1, 20}, {21, 40}, {41, 60}, {61, 80}, {81, 95}}},
                        Case{2, {{1, 40}, {41, 80}, {81, 95}}}}) {
    TestGrid& grid = MakeGrid(800, 27 + 400, 21, 4);
    grid.SetVirtualMode(true);
    grid.SetColumnGroupCount(c.groups);
    ASSERT_TRUE(grid.SetVirtualRowCount(1 + 95, -1, 0));
    ASSERT_EQ(grid.GetPageCount(), static_cast<int>(c.pages.size()));
    for (int i = 0; i < grid.GetPageCount(); ++i) {
      EXPECT_EQ(grid.GetPageEntry(i)->first, c.pages[static_cast<std::size_t>(i)].first) << c.groups << " page " << i;
      EXPECT_EQ(grid.GetPageEntry(i)->last, c.pages[static_cast<std::size_t>(i)].second) << c.groups << " page " << i;
    }
  }
}

TEST_F(GridCtrlTest, PageDownWrapsAndAHeldKeyReportsOnce) {
  TestGrid& grid = MakeGrid(800, 27 + 400, 21, 4);
  grid.SetVirtualMode(true);
  ASSERT_TRUE(grid.SetVirtualRowCount(1 + 95, -1, 0));
  grid.OnPagedKey(platform::vk::kEnd);
  EXPECT_EQ(grid.GetCurrentPageIndex(), 4);
  grid.OnPagedKey(platform::vk::kNext);
  EXPECT_EQ(grid.GetCurrentPageIndex(), 0);
  grid.OnPagedKey(platform::vk::kPrior);
  EXPECT_EQ(grid.GetCurrentPageIndex(), 4);

  grid.rowsScrolled = 0;
  grid.OnPagedKey(platform::vk::kHome);
  for (int i = 0; i < 3; ++i) grid.OnPagedKey(platform::vk::kNext);
  EXPECT_EQ(grid.GetCurrentPageIndex(), 3);
  EXPECT_EQ(grid.rowsScrolled, 0);
  ASSERT_TRUE(grid.HasTimer(grid.PageReportTimerId()));
  EXPECT_GE(grid.PageReportTimerId(), 0x10000u);
  FireTimer(grid.PageReportTimerId());
  EXPECT_EQ(grid.rowsScrolled, 1);
  EXPECT_FALSE(grid.HasTimer(grid.PageReportTimerId()));
}

TEST_F(GridCtrlTest, AppendedRowsFillAsManyPagesAsTheyNeed) {
  TestGrid& grid = MakeGrid(800, 27 + 400, 21, 4);
  grid.SetVirtualMode(true);
  ASSERT_TRUE(grid.SetVirtualRowCount(1 + 20, -1, 0));
  ASSERT_EQ(grid.GetPageCount(), 1);
  // A few rows more than the page holds: none is left out.
  EXPECT_TRUE(grid.AppendPagedRows(25));
  ASSERT_EQ(grid.GetPageCount(), 3);
  EXPECT_EQ(grid.GetPageEntry(1)->first, 21);
  EXPECT_EQ(grid.GetPageEntry(1)->last, 40);
  EXPECT_EQ(grid.GetPageEntry(2)->first, 41);
  EXPECT_EQ(grid.GetPageEntry(2)->last, 45);
  // Rows that fit the last page extend it without opening one.
  EXPECT_FALSE(grid.AppendPagedRows(3));
  EXPECT_EQ(grid.GetPageEntry(2)->last, 48);
  EXPECT_FALSE(grid.AppendPagedRows(0));
}

TEST_F(GridCtrlTest, AWindowLowerThanOneRowStillPages) {
  TestGrid& grid = MakeGrid(400, 30, 3, 2);
  grid.SetVirtualMode(true);
  ASSERT_TRUE(grid.SetVirtualRowCount(11, -1, 0));
  EXPECT_GE(grid.GetRowsPerSlice(), 1);
  EXPECT_GE(grid.GetPageCount(), 1);
  EXPECT_EQ(grid.GetPageEntry(grid.GetPageCount() - 1)->last, 10);
}

// ---- Sizes ----

TEST_F(GridCtrlTest, ProfileSizesAndTheirBadValues) {
  const std::string profile = settings::GetProfileFilePath();
  struct Case {
    const char* value;  // "表格头高度", "表格列宽度" and "表格行高度"; null: no keys
    int title;
    int column;
    int row;
  };
  for (const Case& c : {Case{nullptr, 27, 49, 20}, Case{"30", 34, 30, 30}, Case{"0", 27, 49, 20},
                        Case{"-5", 27, 49, 20}, Case{"100000", 27, 49, 20}}) {
    if (c.value != nullptr) {
      for (const char* key : {"表格头高度", "表格列宽度", "表格行高度"}) {
        platform::WriteProfileString(profile, "system", key, c.value);
      }
    }
    TestGrid& grid = MakeGrid(400, 300, 5, 2);
    grid.AutoSize();
    EXPECT_EQ(grid.GetRowHeight(0), c.title) << (c.value ? c.value : "none");
    EXPECT_EQ(grid.GetRowHeight(1), c.row) << (c.value ? c.value : "none");
    EXPECT_EQ(grid.GetDefaultSizes().columnWidth, c.column) << (c.value ? c.value : "none");
    // The grid stays usable: the visible range holds rows.
    const grids::CGridCellRange range = grid.GetVisibleNonFixedCellRange();
    EXPECT_GE(range.maxRow, range.minRow);
  }
}

TEST_F(GridCtrlTest, WidthsInCharactersOfTheColumnFont) {
  EXPECT_EQ(CZQGridCtrl::CharsToPixels(16, 7), 112);
  EXPECT_EQ(CZQGridCtrl::PixelsToChars(100, 7), 15);
  EXPECT_EQ(CZQGridCtrl::PixelsToChars(98, 7), 14);
  EXPECT_EQ(CZQGridCtrl::PixelsToChars(5000, 7), 127);
  EXPECT_EQ(CZQGridCtrl::PixelsToChars(-3, 0), 0);

  TestGrid& grid = MakeGrid(800, 300, 3, 3, 1, 1);
  SetFields({10047, 10058, 10049});
  grids::FindColumnProperty(10058)->width = 16;
  const int cellChar = CZQGridCtrl::CharWidthOf(grid.GetGridFont(CZQGridCtrl::kFontCell));
  const int fixedChar = CZQGridCtrl::CharWidthOf(grid.GetGridFont(CZQGridCtrl::kFontFixed));
  grid.AutoSize();
  EXPECT_EQ(grid.GetColumnWidth(1), 16 * cellChar);
  EXPECT_EQ(grid.GetColumnWidth(0), 8 * fixedChar);
  grid.AutoSizeColumn(1);
  EXPECT_EQ(grid.GetColumnWidth(1), 16 * cellChar + 1);
  grid.AutoSizeFieldColumn(10058);
  EXPECT_EQ(grid.GetColumnWidth(1), 16 * cellChar);
  EXPECT_EQ(grid.GetFieldColumnWidth(10058), 16 * std::max(cellChar, fixedChar));

  // A width the user sets is kept in characters, rounded up, and written to the column file.
  ASSERT_TRUE(grid.SetColumnWidth(1, 10 * cellChar + 1));
  EXPECT_EQ(grids::FindColumnProperty(10058)->width, 11);
  EXPECT_TRUE(grid.HasUnsavedColumnWidths());
  ASSERT_TRUE(grid.SaveColumnWidths());
  EXPECT_FALSE(grid.HasUnsavedColumnWidths());
  EXPECT_NE(ReadColumnFile().find("10058="), std::string::npos);
}

TEST_F(GridCtrlTest, LargeFontSwitchesTheStyleAndIsStored) {
  TestGrid& grid = MakeGrid(400, 300, 5, 2);
  const bool before = grid.HasStyle(grids::grid_style::kLargeFont);
  grid.ToggleLargeFont();
  EXPECT_NE(grid.HasStyle(grids::grid_style::kLargeFont), before);
  views::ResetQuoteTableBigFontCache();
  EXPECT_EQ(views::QuoteTableBigFont(0) != 0, !before);
  // Every row is as high as a line of the cell font and a little: Chinese names never overlap.
  EXPECT_EQ(grid.GetRowHeight(2), QFontMetrics(grid.GetGridFont(grids::CZQGridCtrl::kFontCell)).height() + 4);
}

// ---- Moving columns ----

TEST_F(GridCtrlTest, MoveColumnRefusalsAndTheSortMark) {
  TestGrid& grid = MakeGrid(600, 200, 2, 5, 1, 1);
  SetFields({10047, 10058, 10049, 10158, 10159});
  const std::vector<int> start{10047, 10058, 10049, 10158, 10159};
  struct Refused {
    int from;
    int to;
  };
  for (const Refused& r : {Refused{3, 4}, Refused{3, 3}, Refused{0, 3}, Refused{2, 0}, Refused{2, 5}, Refused{-1, 2}}) {
    EXPECT_FALSE(grid.MoveColumn(r.from, r.to)) << r.from << " -> " << r.to;
    EXPECT_EQ(Fields(), start);
  }
  EXPECT_EQ(grid.columnsChanged, 0);

  grid.SetSortColumn(1, true);
  ASSERT_TRUE(grid.MoveColumn(1, 4));
  EXPECT_EQ(Fields(), (std::vector<int>{10047, 10049, 10158, 10058, 10159}));
  EXPECT_EQ(grid.GetSortColumn(), 3);
  EXPECT_EQ(grid.columnsChanged, 1);
  // Another column moved across the sorted one leaves the mark on it.
  ASSERT_TRUE(grid.MoveColumn(4, 1));
  EXPECT_EQ(Fields(), (std::vector<int>{10047, 10159, 10049, 10158, 10058}));
  EXPECT_EQ(grid.GetSortColumn(), 4);
}

TEST_F(GridCtrlTest, ADraggedTitleMovesItsColumnUnlessCancelled) {
  enum class End { Release, Escape, RightClick };
  for (End end : {End::Release, End::Escape, End::RightClick}) {
    TestGrid& grid = MakeGrid(600, 200, 3, 5);
    SetFields({10047, 10058, 10049, 10158, 10159});
    for (int c = 0; c < 5; ++c) grid.SetColumnWidth(c, 60);
    const QPoint press(90, 10);  // the title of column 1
    grid.SetMouseMode(grids::mouse_mode::kDragColumn);
    grid.SetPressedCell(CGridCellId(0, 1), press);
    ASSERT_TRUE(grid.TrackDrag(press));
    EXPECT_TRUE(grid.IsDragging());
    // The drag window's left edge at column 3's left edge: the drop goes before column 3.
    const QPoint over(180 + 30, 12);
    grid.OnMouseMove(QPoint(120, 12), Qt::LeftButton, {});
    grid.OnMouseMove(over, Qt::LeftButton, {});
    switch (end) {
      case End::Release: grid.OnMouseUp(Qt::LeftButton, over, {}); break;
      case End::Escape: grid.OnKeyDown(Qt::Key_Escape, {}, false); break;
      case End::RightClick: grid.OnMouseDown(Qt::RightButton, over, {}); break;
    }
    EXPECT_FALSE(grid.IsDragging());
    EXPECT_EQ(grid.GetMouseMode(), grids::mouse_mode::kNothing);
    if (end == End::Release) {
      EXPECT_EQ(Fields(), (std::vector<int>{10047, 10049, 10058, 10158, 10159}));
    } else {
      EXPECT_EQ(Fields(), (std::vector<int>{10047, 10058, 10049, 10158, 10159})) << static_cast<int>(end);
    }
  }
}

TEST_F(GridCtrlTest, RowDragsMoveStockRowsAndRefuseWhereTheyMay) {
  TestGrid& grid = MakeGrid(600, 27 + 200, 8, 3);
  SetFields({10047, 10058, 10049});
  foundation::CStockRecord stock;
  grid.SetMouseMode(grids::mouse_mode::kDragRow);
  // Without a stock for the row the drag does not start.
  EXPECT_FALSE(grid.TrackDrag(QPoint(10, 27 + 25)));
  grid.focusStock = &stock;
  // Not on a title cell, nor on a column other than the name.
  grid.SetPressedCell(CGridCellId(0, 0), QPoint(10, 5));
  EXPECT_FALSE(grid.TrackDrag(QPoint(10, 5)));
  grid.SetPressedCell(CGridCellId(2, 1), QPoint(60, 27 + 25));
  EXPECT_FALSE(grid.TrackDrag(QPoint(60, 27 + 25)));

  grid.SetPressedCell(CGridCellId(2, 0), QPoint(10, 27 + 25));
  ASSERT_TRUE(grid.TrackDrag(QPoint(10, 27 + 25)));
  grid.OnMouseMove(QPoint(12, 27 + 90), Qt::LeftButton, {});
  grid.OnMouseUp(Qt::LeftButton, QPoint(12, 27 + 90), {});
  EXPECT_EQ(grid.stockMoves, (std::vector<std::pair<int, int>>{{2, 5}}));
}

// A stock row dragged out of the grid carries its instrument to the window it goes over (an
// intraday chart lays it over its trend); back inside, the row moves as before, and Escape ends
// the drag out of the grid with nothing moved.
TEST_F(GridCtrlTest, ARowDraggedOutOfTheGridCarriesItsInstrument) {
  TestGrid& grid = MakeGrid(600, 27 + 200, 8, 3);
  SetFields({10047, 10058, 10049});
  foundation::CStockRecord stock;
  grid.focusStock = &stock;
  const auto dragOut = [&grid, &stock]() {
    grid.SetMouseMode(grids::mouse_mode::kDragRow);
    grid.SetPressedCell(CGridCellId(2, 0), QPoint(10, 27 + 25));
    ASSERT_TRUE(grid.TrackDrag(QPoint(10, 27 + 25)));
    grid.OnMouseMove(QPoint(12, 27 + 90), Qt::LeftButton, {});
    EXPECT_FALSE(platform::ItemDrag::Active()) << "inside the grid the row only moves";
    grid.OnMouseMove(QPoint(700, 27 + 90), Qt::LeftButton, {});
    ASSERT_TRUE(platform::ItemDrag::Active());
    EXPECT_EQ(platform::ItemDrag::Item().kind, platform::kDraggedInstrument);
    EXPECT_EQ(platform::ItemDrag::Item().code, stock.Code().ToBytes());
  };
  ASSERT_NO_FATAL_FAILURE(dragOut());
  grid.OnKeyDown(Qt::Key_Escape, {}, false);
  EXPECT_FALSE(platform::ItemDrag::Active());
  EXPECT_TRUE(grid.stockMoves.empty());
  // Out and back in: let go over a row, the row moves and no item is dropped.
  ASSERT_NO_FATAL_FAILURE(dragOut());
  grid.OnMouseMove(QPoint(12, 27 + 90), Qt::LeftButton, {});
  grid.OnMouseUp(Qt::LeftButton, QPoint(12, 27 + 90), {});
  EXPECT_FALSE(platform::ItemDrag::Active());
  EXPECT_EQ(grid.stockMoves, (std::vector<std::pair<int, int>>{{2, 5}}));
}

}  // namespace
