// The grid under the keyboard and the mouse, driven by synthesized events on sample rows: paging
// with wrap-around, Tab between column sets, Esc, arrows, the focus row and the selection with
// Ctrl, resizing rows and columns, the auto-scroll timer and context help.

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <string>

#include "childframe/CZQChildFrame.h"
#include "platform/MessageBox.h"
#include "views/CZQBaseView.h"
#include "foundation/CStockRecord.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "settings/DisplayFlags.h"
#include "tests/grids/controls/GridEvents.h"
#include "tests/grids/controls/GridTestSupport.h"
#include "tests/childframe/CommandRecordingFrame.h"

namespace {

using namespace gridtest;
using grids::CGridCellId;
namespace cell_state = grids::cell_state;
namespace grid_style = grids::grid_style;

constexpr int kTitle = 27;  // the title row: "表格头高度" 23 + 4
constexpr int kRow = 20;

// The middle of a data row's cell in column col of a grid whose columns are all 100 wide.
QPoint CellPoint(int row, int col) { return QPoint(col * 100 + 50, kTitle + (row - 1) * kRow + kRow / 2); }

class GridInputTest : public GridFixture {
 protected:
  // 30 data rows, 10 of them visible, in three columns of 100 pixels.
  TestGrid& MakeList() {
    TestGrid& grid = MakeGrid(300, kTitle + 10 * kRow, 31, 3, 1, 0);
    for (int c = 0; c < 3; ++c) grid.SetColumnWidth(c, 100);
    for (int r = 1; r < 31; ++r) grid.SetCellText(r, 0, "row " + std::to_string(r));
    grid.ResetScrollBars();
    return grid;
  }
  static bool RowSelected(const TestGrid& grid, int row) {
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
      if ((grid.GetItemState(row, c) & cell_state::kSelected) == 0) return false;
    }
    return true;
  }
  static int Top(const TestGrid& grid) { return grid.GetVisibleNonFixedRange().row; }
};

TEST_F(GridInputTest, PagingKeysWrapAroundTheList) {
  TestGrid& grid = MakeList();
  Click(grid, CellPoint(1, 1));
  EXPECT_EQ(grid.GetFocusCell(), CGridCellId(1, 1));
  EXPECT_TRUE(RowSelected(grid, 1));

  // Page Down moves the rows and the focus by the rows the page moved.
  KeyPress(grid, Qt::Key_PageDown);
  EXPECT_GT(Top(grid), 1);
  EXPECT_EQ(grid.GetFocusCell().row, 1 + Top(grid) - 1);
  EXPECT_TRUE(RowSelected(grid, grid.GetFocusCell().row));
  EXPECT_FALSE(RowSelected(grid, 1));

  // End, then Page Down on the last row: the first data row at the top.
  KeyPress(grid, Qt::Key_End);
  EXPECT_EQ(grid.GetFocusCell().row, 30);
  EXPECT_TRUE(grid.IsCellVisible(30, 1));
  KeyPress(grid, Qt::Key_PageDown);
  EXPECT_EQ(grid.GetFocusCell().row, 1);
  EXPECT_EQ(grid.GetScrollPos32(grids::sb::kVert), 0);
  EXPECT_FALSE(RowSelected(grid, 30));

  // Page Up on the first data row: the last row.
  KeyPress(grid, Qt::Key_PageUp);
  EXPECT_EQ(grid.GetFocusCell().row, 30);
  EXPECT_TRUE(grid.IsCellVisible(30, 1));
  EXPECT_TRUE(RowSelected(grid, 30));
  EXPECT_FALSE(RowSelected(grid, 1));

  // Home and the arrows; Down on the last row and Up on the first stay.
  KeyPress(grid, Qt::Key_Down);
  EXPECT_EQ(grid.GetFocusCell().row, 30);
  KeyPress(grid, Qt::Key_Home);
  EXPECT_EQ(grid.GetFocusCell().row, 1);
  KeyPress(grid, Qt::Key_Up);
  EXPECT_EQ(grid.GetFocusCell().row, 1);
  for (int i = 0; i < 12; ++i) KeyPress(grid, Qt::Key_Down);
  EXPECT_EQ(grid.GetFocusCell().row, 13);
  EXPECT_TRUE(grid.IsCellVisible(13, 1)) << "Down scrolls the focus row into view";
  EXPECT_TRUE(RowSelected(grid, 13));
  EXPECT_FALSE(RowSelected(grid, 12));
}

TEST_F(GridInputTest, TabSwitchesTheColumnSetOnlyForStocksOfTheStockClass) {
  TestGrid& grid = MakeList();
  foundation::CStockRecord shanghai;
  shanghai.SetCode(foundation::StockCode(0x1101, "600000"));
  foundation::CStockRecord hongKong;
  hongKong.SetCode(foundation::StockCode(0x2101, "00005"));
  Click(grid, CellPoint(2, 2));

  grid.focusStock = &hongKong;
  KeyPress(grid, Qt::Key_Tab);
  EXPECT_EQ(grid.columnSetSwitches, 0);
  EXPECT_EQ(grid.columnSet, "股票");

  grid.focusStock = &shanghai;
  KeyPress(grid, Qt::Key_Tab);
  EXPECT_EQ(grid.columnSet, "财务");
  EXPECT_EQ(grid.GetFocusCell(), CGridCellId(2, 0)) << "the focus goes to the first column";
  KeyPress(grid, Qt::Key_Tab);
  EXPECT_EQ(grid.columnSet, "股票");

  // A row without a stock switches too.
  grid.focusStock = nullptr;
  KeyPress(grid, Qt::Key_Tab);
  EXPECT_EQ(grid.columnSet, "财务");
  EXPECT_EQ(grid.columnSetSwitches, 3);
}

using RecordingFrame = childframetest::CommandRecordingFrame;

TEST_F(GridInputTest, EscapeClearsTheSortFirstAndThenGoesBack) {
  RecordingFrame frame;
  frame.resize(400, 300);
  TestGrid grid(11, 3, 1, 0);
  grid.SetAutoDelete(false);
  grid.Create(QRect(0, 0, 300, 200), &frame, 0);
  frame.show();
  grid.SetSortColumn(1, true);

  KeyPress(grid, Qt::Key_Escape);
  EXPECT_EQ(grid.GetSortColumn(), -1);
  EXPECT_TRUE(frame.commands.empty());
  KeyPress(grid, Qt::Key_Escape);
  EXPECT_EQ(frame.commands, (std::vector<std::uint32_t>{30009}));
  grid.DestroyWindow();
}

TEST_F(GridInputTest, FunctionKeysOpenTheFocusStocksPagesThroughTheActiveView) {
  RecordingFrame frame;
  frame.resize(400, 300);
  auto* view = new views::CZQBaseView(&frame);
  frame.AddView(view);
  frame.SetActiveView(view);
  frame.NoteActivated();
  TestGrid grid(11, 3, 1, 0);
  grid.SetAutoDelete(false);
  grid.Create(QRect(0, 0, 300, 200), &frame, 0);
  frame.show();
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);

  // Without a focus stock the keys do nothing.
  KeyPress(grid, Qt::Key_F1);
  EXPECT_TRUE(grid.detailKeys.empty());

  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(0x1101, "600036"));
  grid.focusStock = &stock;
  grid.detailPagesOpen = true;
  KeyPress(grid, Qt::Key_F1);
  KeyPress(grid, Qt::Key_F2);
  KeyPress(grid, Qt::Key_F10);
  EXPECT_EQ(grid.detailKeys, (std::vector<int>{0x70, 0x71, 0x79}));
  EXPECT_EQ(grid.detailCodes, (std::vector<std::string>{"600036", "600036", "-"}));
  EXPECT_TRUE(boxes.Texts().empty());
  // While the view cannot open them the user is told.
  grid.detailPagesOpen = false;
  KeyPress(grid, Qt::Key_F2);
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"「分价表」暂不可用"}));
  grid.DestroyWindow();
}

TEST_F(GridInputTest, LeftAndRightStepThroughTheColumns) {
  TestGrid& grid = MakeGrid(300, kTitle + 5 * kRow, 6, 8, 1, 1);
  for (int c = 0; c < 8; ++c) grid.SetColumnWidth(c, 100);
  grid.ResetScrollBars();
  Click(grid, CellPoint(1, 1));
  // Each Right shows the next column at the right until the last one.
  for (int i = 0; i < 10; ++i) KeyPress(grid, Qt::Key_Right);
  EXPECT_EQ(grid.GetFocusCell().col, 7);
  EXPECT_TRUE(grid.IsCellVisible(1, 7));
  EXPECT_GT(grid.GetScrollPos32(grids::sb::kHorz), 0);
  for (int i = 0; i < 10; ++i) KeyPress(grid, Qt::Key_Left);
  EXPECT_EQ(grid.GetFocusCell().col, 1);
  EXPECT_EQ(grid.GetScrollPos32(grids::sb::kHorz), 0);
}

TEST_F(GridInputTest, CtrlClickKeepsTheEarlierRowSelected) {
  TestGrid& grid = MakeList();
  Click(grid, CellPoint(2, 1));
  Click(grid, CellPoint(5, 1), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(grid.GetFocusCell(), CGridCellId(5, 1));
  EXPECT_TRUE(RowSelected(grid, 2));
  EXPECT_TRUE(RowSelected(grid, 5));
  // The focus mark stays with the focus row only.
  EXPECT_EQ(grid.GetItemState(2, 1) & cell_state::kFocusRow, 0u);
  EXPECT_NE(grid.GetItemState(5, 1) & cell_state::kFocusRow, 0u);

  // A click without Ctrl leaves one row.
  Click(grid, CellPoint(7, 1));
  EXPECT_FALSE(RowSelected(grid, 2));
  EXPECT_FALSE(RowSelected(grid, 5));
  EXPECT_TRUE(RowSelected(grid, 7));
  EXPECT_EQ(grid.SelectedCells().size(), 3u);

  // Dragging with the button held selects the rows between.
  MousePress(grid, CellPoint(3, 1));
  MouseMove(grid, CellPoint(6, 2), Qt::LeftButton);
  MouseRelease(grid, CellPoint(6, 2));
  for (int r = 3; r <= 6; ++r) EXPECT_TRUE(RowSelected(grid, r)) << r;
  EXPECT_FALSE(RowSelected(grid, 7));
}

TEST_F(GridInputTest, RightClicksMoveTheFocusOnDataRowsOnly) {
  TestGrid& grid = MakeList();
  Click(grid, CellPoint(2, 1));
  Click(grid, QPoint(150, 10), Qt::RightButton);
  EXPECT_EQ(grid.GetFocusCell(), CGridCellId(2, 1)) << "a header cell";
  Click(grid, CellPoint(4, 2), Qt::RightButton);
  EXPECT_EQ(grid.GetFocusCell(), CGridCellId(4, 2));
  EXPECT_TRUE(RowSelected(grid, 4));
  EXPECT_FALSE(RowSelected(grid, 2));
}

TEST_F(GridInputTest, TheAutoScrollTimerRunsOnlyWhileTheMouseIsHeldAtTheEdge) {
  TestGrid& grid = MakeList();
  // The focus in the middle of the visible area: no capture, no timer.
  Click(grid, CellPoint(5, 1));
  MousePress(grid, CellPoint(5, 1));
  EXPECT_FALSE(grid.HasCapture());
  EXPECT_FALSE(grid.HasTimer(grids::kTimerAutoScroll));
  MouseRelease(grid, CellPoint(5, 1));
  EXPECT_EQ(grid.edits.size(), 1u) << "a click on the focus cell offers an edit";

  // On the last visible row the held button scrolls on.
  Click(grid, CellPoint(10, 1));
  MousePress(grid, CellPoint(10, 1));
  EXPECT_TRUE(grid.HasCapture());
  ASSERT_TRUE(grid.HasTimer(grids::kTimerAutoScroll));
  MouseMove(grid, QPoint(150, kTitle + 10 * kRow + 30), Qt::LeftButton);
  FireTimer(grids::kTimerAutoScroll);
  FireTimer(grids::kTimerAutoScroll);
  EXPECT_EQ(grid.GetFocusCell().row, 12);
  EXPECT_TRUE(grid.IsCellVisible(12, 1));
  MouseRelease(grid, QPoint(150, kTitle + 10 * kRow + 30));
  EXPECT_FALSE(grid.HasCapture());
  EXPECT_FALSE(grid.HasTimer(grids::kTimerAutoScroll));

  // Another window taking the mouse stops the timer.
  Click(grid, CellPoint(1, 1));
  KeyPress(grid, Qt::Key_Home);
  MousePress(grid, CellPoint(1, 1));
  ASSERT_TRUE(grid.HasTimer(grids::kTimerAutoScroll));
  QWidget other(m_parent.get());
  other.show();
  other.grabMouse();
  FireTimer(grids::kTimerAutoScroll);
  EXPECT_FALSE(grid.HasTimer(grids::kTimerAutoScroll));
  other.releaseMouse();
}

TEST_F(GridInputTest, ResizingARowWithTheMouseSizesEveryDataRowAndStoresIt) {
  struct Case {
    int row;       // the row whose bottom edge is dragged
    int newHeight; // pixels the user drags to
    int expected;  // every data row afterwards (the title row for row 0)
    const char* key;
    int stored;
  };
  const Case cases[] = {
      {3, 35, 35, "表格行高度", 35},
      {2, 12, 20, "表格行高度", 20},  // never below 20
      {0, 40, 40, "表格头高度", 36},  // read back with 4 added
  };
  for (const Case& c : cases) {
    TestGrid& grid = MakeGrid(300, 400, 11, 3, 1, 1);
    grid.SetGridStyle(grid.GetGridStyle() | grid_style::kRowResize);
    grids::GridRect rect;
    ASSERT_TRUE(grid.GetCellRect(c.row, 0, rect));
    const QPoint divider(20, rect.bottom);
    MouseMove(grid, divider);
    ASSERT_EQ(grid.GetMouseMode(), grids::mouse_mode::kOverRowDivider) << c.row;
    MousePress(grid, divider);
    EXPECT_EQ(grid.GetMouseMode(), grids::mouse_mode::kSizingRow);
    const QPoint to(20, rect.top + c.newHeight);
    MouseMove(grid, to, Qt::LeftButton);
    EXPECT_FALSE(grid.GetSizingLine().isEmpty()) << "the inverted line follows";
    MouseRelease(grid, to);
    EXPECT_TRUE(grid.GetSizingLine().isEmpty());
    if (c.row == 0) {
      EXPECT_EQ(grid.GetRowHeight(0), c.expected);
    } else {
      for (int r = 1; r < 11; ++r) EXPECT_EQ(grid.GetRowHeight(r), c.expected) << c.row << " row " << r;
    }
    EXPECT_EQ(platform::ReadProfileInt(settings::GetProfileFilePath(), "system", c.key, -1), c.stored) << c.row;
    EXPECT_EQ(grid.GetMouseMode(), grids::mouse_mode::kNothing);
  }
}

TEST_F(GridInputTest, ResizingAColumnWithTheMouse) {
  TestGrid& grid = MakeList();
  // Over the divider between columns 1 and 2 of the title row.
  const QPoint divider(199, 10);
  MouseMove(grid, divider);
  ASSERT_EQ(grid.GetMouseMode(), grids::mouse_mode::kOverColumnDivider);
  EXPECT_EQ(grid.cursor().shape(), Qt::SizeHorCursor);
  MousePress(grid, divider);
  MouseMove(grid, QPoint(240, 10), Qt::LeftButton);
  MouseRelease(grid, QPoint(240, 10));
  EXPECT_EQ(grid.GetColumnWidth(1), 140);
  EXPECT_EQ(grid.GetColumnWidth(2), 100);
  // Away from a divider the arrow comes back.
  MouseMove(grid, QPoint(150, 10));
  EXPECT_EQ(grid.GetMouseMode(), grids::mouse_mode::kNothing);
  EXPECT_EQ(grid.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(GridInputTest, DeleteEmptiesAnEditableFocusCell) {
  TestGrid& grid = MakeList();
  grid.SetCellText(3, 1, "x");
  Click(grid, CellPoint(3, 1));
  KeyPress(grid, Qt::Key_Delete);
  EXPECT_EQ(grid.GetItemText(3, 1), "x") << "not editable";
  grid.SetGridStyle(grid.GetGridStyle() | grid_style::kEditable);
  KeyPress(grid, Qt::Key_Delete);
  EXPECT_EQ(grid.GetItemText(3, 1), "");
  EXPECT_TRUE(grid.HasStyle(grid_style::kModified));
  // A typed character is offered to the editor.
  KeyPress(grid, Qt::Key_A, {}, QStringLiteral("a"));
  ASSERT_FALSE(grid.edits.empty());
  EXPECT_EQ(grid.edits.back().key, static_cast<std::uint32_t>('a'));
}

TEST_F(GridInputTest, ContextHelpModeTakesOneClickAndMovesNothing) {
  TestGrid& grid = MakeList();
  Click(grid, CellPoint(2, 1));
  m_config.SetFlags(settings::display_flag::kContextHelp, 0);
  Click(grid, CellPoint(6, 1));
  EXPECT_EQ(grid.GetFocusCell(), CGridCellId(2, 1));
  EXPECT_FALSE(m_config.TestFlags(settings::display_flag::kContextHelp, 0)) << "the mode ends";
  Click(grid, CellPoint(6, 1));
  EXPECT_EQ(grid.GetFocusCell(), CGridCellId(6, 1));
}

}  // namespace
