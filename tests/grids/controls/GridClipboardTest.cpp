// The grid's edit commands: Ctrl+C copies the focus instrument's 8-byte code under the grid's own
// format, Ctrl+V spreads text over an editable grid, Ctrl+X and Ctrl+A, and the command states.

#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtCore/QRandomGenerator>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <string>

#include "foundation/CStockRecord.h"
#include "tests/grids/controls/GridEvents.h"
#include "tests/grids/controls/GridTestSupport.h"

namespace {

using namespace gridtest;
namespace grid_style = grids::grid_style;

class GridClipboardTest : public GridFixture {
 protected:
  TestGrid& MakeSheet() {
    TestGrid& grid = MakeGrid(400, 27 + 10 * 20, 10, 6, 1, 0);
    for (int r = 1; r < 10; ++r) {
      for (int c = 0; c < 6; ++c) grid.SetCellText(r, c, "old");
    }
    return grid;
  }
  static QByteArray CopiedCode() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr ? data->data(QString::fromLatin1(grids::kStockCodeMimeType)) : QByteArray();
  }
};

TEST_F(GridClipboardTest, CtrlCCopiesTheFocusStocksCodeAndNothingWithoutOne) {
  TestGrid& grid = MakeSheet();
  QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
  KeyPress(grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept")) << "no focus stock";

  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(0x1101, "600000"));
  grid.focusStock = &stock;
  KeyPress(grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(CopiedCode(), QByteArray::fromHex("0111363030303030"));
  // The binary code does not pose as text.
  EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasText());
}

TEST_F(GridClipboardTest, PasteSpreadsLinesAndFieldsFromTheFocusCell) {
  TestGrid& grid = MakeSheet();
  grid.SetGridStyle(grid.GetGridStyle() | grid_style::kEditable);
  grid.SetFocusCell(5, 2);
  QGuiApplication::clipboard()->setText(QStringLiteral("1, 2\n\n 3\t4\n"));
  KeyPress(grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(grid.GetItemText(5, 2), "1");
  EXPECT_EQ(grid.GetItemText(5, 3), "2");
  EXPECT_EQ(grid.GetItemText(5, 4), "old");
  EXPECT_EQ(grid.GetItemText(6, 2), "") << "an empty line empties its first cell";
  EXPECT_EQ(grid.GetItemText(6, 3), "old");
  EXPECT_EQ(grid.GetItemText(7, 2), "3");
  EXPECT_EQ(grid.GetItemText(7, 3), "4");
  EXPECT_EQ(grid.GetItemText(8, 2), "old") << "a closing newline starts no line";
  EXPECT_TRUE(grid.HasStyle(grid_style::kModified));

  // Fields and lines beyond the grid are skipped.
  grid.SetFocusCell(9, 4);
  QGuiApplication::clipboard()->setText(QStringLiteral("a,b,c,d\ne"));
  EXPECT_TRUE(grid.CanEditPaste());
  KeyPress(grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(grid.GetItemText(9, 4), "a");
  EXPECT_EQ(grid.GetItemText(9, 5), "b");
  EXPECT_EQ(grid.GetRowCount(), 10);
  EXPECT_EQ(grid.GetColumnCount(), 6);
}

TEST_F(GridClipboardTest, NothingIsPastedIntoAGridThatIsNotEditable) {
  TestGrid& grid = MakeSheet();
  grid.SetFocusCell(2, 1);
  QGuiApplication::clipboard()->setText(QStringLiteral("new"));
  EXPECT_FALSE(grid.CanEditPaste());
  KeyPress(grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(grid.GetItemText(2, 1), "old");
  EXPECT_FALSE(grid.PasteSelection(2, 1, QGuiApplication::clipboard()->mimeData()));
}

TEST_F(GridClipboardTest, AMegabyteOfRandomTextIsPastedWithinTheGrid) {
  TestGrid& grid = MakeSheet();
  grid.SetGridStyle(grid.GetGridStyle() | grid_style::kEditable);
  QString text;
  text.reserve(1 << 20);
  QRandomGenerator random(81);
  const QString alphabet = QStringLiteral("ab,\t\n  1-+.中");
  for (int i = 0; i < (1 << 20); ++i) text += alphabet[static_cast<int>(random.bounded(alphabet.size()))];
  QMimeData data;
  data.setText(text);
  EXPECT_TRUE(grid.PasteSelection(1, 0, &data));
  EXPECT_EQ(grid.GetRowCount(), 10);
  EXPECT_EQ(grid.GetColumnCount(), 6);
  // One long line fills the row's cells and no more.
  const std::string below = grid.GetItemText(4, 2);
  data.setText(QStringLiteral("x") + QString(1 << 20, QChar(',')));
  EXPECT_TRUE(grid.PasteSelection(3, 2, &data));
  EXPECT_EQ(grid.GetItemText(3, 2), "x");
  EXPECT_EQ(grid.GetItemText(3, 5), "");
  EXPECT_EQ(grid.GetItemText(4, 2), below);
}

TEST_F(GridClipboardTest, SelectAllCutAndTheCommandStates) {
  TestGrid& grid = MakeSheet();
  EXPECT_FALSE(grid.CanEditCopy());
  EXPECT_TRUE(grid.CanEditSelectAll());
  KeyPress(grid, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(grid.SelectedCells().size(), 9u * 6u);
  EXPECT_TRUE(grid.CanEditCopy());
  EXPECT_FALSE(grid.CanEditCut());

  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(0x1201, "000001"));
  grid.focusStock = &stock;
  KeyPress(grid, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(grid.GetItemText(1, 1), "old") << "cut needs an editable grid";
  grid.SetGridStyle(grid.GetGridStyle() | grid_style::kEditable);
  EXPECT_TRUE(grid.CanEditCut());
  KeyPress(grid, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(CopiedCode(), QByteArray::fromHex("0112303030303031"));
  EXPECT_EQ(grid.GetItemText(1, 1), "");
  EXPECT_EQ(grid.GetItemText(9, 5), "");
  EXPECT_TRUE(grid.HasStyle(grid_style::kModified));

  grid.SetGridStyle(grid.GetGridStyle() & ~grid_style::kSelection);
  EXPECT_FALSE(grid.CanEditSelectAll());
}

}  // namespace
