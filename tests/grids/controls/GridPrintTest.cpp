// Printing a grid on paper (a PDF printer): pages by the running row height, the footer's page
// numbers, every visible column printed, and the message when the printer cannot be used.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtPrintSupport/QPrinter>

#include <set>
#include <string>
#include <vector>

#include "charts/draw/CChartDC.h"
#include "platform/MessageBox.h"
#include "tests/grids/controls/GridTestSupport.h"

namespace {

using namespace gridtest;

class PrintGrid : public TestGrid {
 public:
  using TestGrid::TestGrid;
  void PrintFooter(QPainter* painter, PrintInfo* info, const QRect& rect) override {
    footers.push_back(PrintPageText(info->currentPage, info->maxPage));
    TestGrid::PrintFooter(painter, info, rect);
  }
  int DrawNormalCell(charts::CChartDC& dc, const PaintArgs& args, float barMax, float barMin,
                     const grids::CellHighlightStyle* highlight) override {
    if (dc.IsPrinting()) printedColumns.insert(args.col);
    return TestGrid::DrawNormalCell(dc, args, barMax, barMin, highlight);
  }
  std::vector<std::string> footers;
  std::set<int> printedColumns;
};

class GridPrintTest : public GridFixture {
 protected:
  PrintGrid& MakePrintGrid(int rows, int width) {
    m_parent = std::make_unique<QWidget>();
    m_parent->resize(width, 300);
    auto* grid = new PrintGrid(rows + 1, 5, 1, 1);
    grid->SetAutoDelete(false);
    grid->Create(QRect(0, 0, width, 300), m_parent.get(), 0);
    m_parent->show();
    for (int c = 0; c < 5; ++c) grid->SetColumnWidth(c, 80);
    for (int r = 1; r <= rows; ++r) {
      for (int c = 0; c < 5; ++c) grid->SetCellText(r, c, std::to_string(r * 10 + c));
    }
    grid->ResetScrollBars();
    return *grid;
  }
  static int PdfPages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QString text = QString::fromLatin1(file.readAll());
    return static_cast<int>(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
  }
};

TEST_F(GridPrintTest, PagesFollowTheRunningRowHeight) {
  PrintGrid& grid = MakePrintGrid(100, 400);
  const std::vector<int> starts = grid.PrintPageStarts(590);
  EXPECT_EQ(starts, (std::vector<int>{1, 30, 59, 88})) << "29, 29, 29 and 13 rows";
  EXPECT_EQ(grids::CZQGridCtrl::PrintPageText(1, 4), "第 1 页,共 4 页");
  // A row taller than a page gets a page of its own.
  grid.SetRowHeight(2, 700);
  EXPECT_EQ(grid.PrintPageStarts(590), (std::vector<int>{1, 2, 3, 32, 61, 90}));
}

TEST_F(GridPrintTest, APrintoutHasItsPagesFootersAndVisibleColumns) {
  // Columns 1 and 2 whole on screen, column 3 cut by the window's right edge, column 4 hidden.
  PrintGrid& grid = MakePrintGrid(100, 290);
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("grid.pdf"));
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  ASSERT_TRUE(grid.PrintDocument(printer));

  const int pages = static_cast<int>(grid.PrintPageStarts(grids::CZQGridCtrl::GetPrintMetrics().pageHeight).size());
  ASSERT_GT(pages, 1);
  ASSERT_EQ(static_cast<int>(grid.footers.size()), pages);
  EXPECT_EQ(grid.footers.front(), grids::CZQGridCtrl::PrintPageText(1, pages));
  EXPECT_EQ(grid.footers.back(), grids::CZQGridCtrl::PrintPageText(pages, pages));
  EXPECT_EQ(PdfPages(path), pages);
  EXPECT_EQ(grid.printedColumns, (std::set<int>{1, 2, 3})) << "the last visible column is printed too";
}

TEST_F(GridPrintTest, APrinterThatCannotBeOpenedIsReported) {
  PrintGrid& grid = MakePrintGrid(3, 400);
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QStringLiteral("/nonexistent-folder/x/grid.pdf"));
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  EXPECT_FALSE(grid.PrintDocument(printer));
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"装入打印机失败！"}));
  EXPECT_TRUE(grid.footers.empty());
}

}  // namespace
