// Sorting: the compare of cell texts by the column's mask, whole rows moved by the row sort, the
// focus kept by a sort, title clicks, and the client sort cache of a table's stock list.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CStockRecord.h"
#include "grids/controls/CGridSortCache.h"
#include "marketdata/FinanceData.h"
#include "tests/grids/controls/GridEvents.h"
#include "tests/grids/controls/GridTestSupport.h"

namespace {

using namespace gridtest;
using grids::CGridCellId;

class GridSortTest : public GridFixture {
 protected:
  void TearDown() override {
    marketdata::ReleaseCurrentFinance(false);
    GridFixture::TearDown();
  }
  // A shown grid of rows with the texts of column 1 given, column 0 naming each row.
  TestGrid& MakeRows(const std::vector<std::string>& values, int visibleRows = 20) {
    const int rows = static_cast<int>(values.size()) + 1;
    TestGrid& grid = MakeGrid(300, 27 + visibleRows * 20, rows, 3, 1, 0);
    SetFields({10047, 10049, 10073});
    for (int c = 0; c < 3; ++c) grid.SetColumnWidth(c, 100);
    for (int r = 1; r < rows; ++r) {
      grid.SetCellText(r, 0, "row" + std::to_string(r));
      grid.SetCellText(r, 1, values[static_cast<std::size_t>(r - 1)]);
      grid.GetCell(r, 0)->data = static_cast<std::uintptr_t>(r);
    }
    grid.ResetScrollBars();
    return grid;
  }
  std::vector<std::string> Column(const TestGrid& grid, int col) const {
    std::vector<std::string> texts;
    for (int r = 1; r < grid.GetRowCount(); ++r) texts.push_back(grid.GetItemText(r, col));
    return texts;
  }
  // Column 1 compared as decimal numbers.
  void MakeNumeric(std::int32_t bits = 0x40000) { *m_columns[1]->mask |= bits; }
};

TEST_F(GridSortTest, CompareCellTextsByTheSortMask) {
  TestGrid& grid = MakeGrid(100, 100, 2, 1);
  struct Case {
    std::int32_t mask;
    const char* a;
    const char* b;
    int expected;
  };
  const Case cases[] = {
      {0, "abc", "abd", -1},        {0, "b", "a", 1},           {0, "+1", "+1", 0},
      {0x20000, "10", "9", -1},     {0x40000, "1.50", "1.5", 0}, {0x40000, "-5", "5", 1},
      {0x40000, "+2.5", " 3", 1},   {0x840000, "-5", "5", 0},   {0x840000, "-6", "5", -1},
      {0x820000, "abc", "0", 0},
  };
  for (const Case& c : cases) {
    grid.SetSortMask(c.mask);
    EXPECT_EQ(grid.CompareCellTexts(c.a, c.b), c.expected) << std::hex << c.mask << " " << c.a << " " << c.b;
  }
}

TEST_F(GridSortTest, RowsMoveWholeWithTheirHeightsAndDataWords) {
  TestGrid& grid = MakeRows({"3", "1", "4", "1.5", "9", "2"});
  MakeNumeric();
  grid.SetRowHeight(5, 33);  // the row of "9"
  grids::CGridRowCells* rowOfNine = grid.GetRow(5);
  ASSERT_TRUE(grid.SortByColumn(1, true, false));
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"1", "1.5", "2", "3", "4", "9"}));
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"row2", "row4", "row6", "row1", "row3", "row5"}));
  EXPECT_EQ(grid.GetRowHeight(6), 33);
  EXPECT_EQ(grid.GetRow(6), rowOfNine);
  EXPECT_EQ(grid.GetCell(6, 0)->data, 5u) << "the data word travels with its row";

  ASSERT_TRUE(grid.SortTextItems(1, false));
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"9", "4", "3", "2", "1.5", "1"}));

  // A column of equal texts swaps nothing.
  std::vector<grids::CGridRowCells*> before;
  for (int r = 1; r < grid.GetRowCount(); ++r) {
    grid.SetCellText(r, 2, "same");
    before.push_back(grid.GetRow(r));
  }
  ASSERT_TRUE(grid.SortTextItems(2, true));
  for (int r = 1; r < grid.GetRowCount(); ++r) EXPECT_EQ(grid.GetRow(r), before[static_cast<std::size_t>(r - 1)]);

  EXPECT_FALSE(grid.SortTextItems(7, true));
  EXPECT_FALSE(grid.SortTextItems(1, true, 3, 3));
}

TEST_F(GridSortTest, ALargeRowSortKeepsItsOrder) {
  // Many equal and falling keys: the loop on the larger part keeps the depth small.
  std::vector<std::string> values;
  for (int i = 0; i < 3000; ++i) values.push_back(std::to_string((3000 - i) / 3));
  TestGrid& grid = MakeRows(values);
  MakeNumeric(0x20000);
  ASSERT_TRUE(grid.SortByColumn(1, true, false));
  const std::vector<std::string> sorted = Column(grid, 1);
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(),
                             [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); }));
}

TEST_F(GridSortTest, TheFocusRowStaysFocusedAtItsDistanceFromTheTop) {
  std::vector<std::string> values;
  for (int i = 0; i < 40; ++i) values.push_back(std::to_string((i * 17) % 40));
  TestGrid& grid = MakeRows(values, 10);
  MakeNumeric();
  // Rows 11 .. 20 visible, the focus three rows below the top.
  grid.SetScrollPos32(grids::sb::kVert, 200);
  ASSERT_EQ(grid.GetVisibleNonFixedRange().row, 11);
  Click(grid, QPoint(150, 27 + 3 * 20 + 10));
  ASSERT_EQ(grid.GetFocusCell().row, 14);
  grids::CGridRowCells* focused = grid.GetRow(14);

  ASSERT_TRUE(grid.SortByColumn(1, true, true));
  const int row = grid.GetFocusCell().row;
  EXPECT_EQ(grid.GetRow(row), focused);
  EXPECT_EQ(row - grid.GetVisibleNonFixedRange().row, 3);
  EXPECT_NE(grid.GetItemState(row, 1) & grids::cell_state::kFocusRow, 0u);

  // A column that is never sorted on the client.
  *m_columns[1]->mask |= 0x100000;
  const std::vector<std::string> unchanged = Column(grid, 1);
  EXPECT_FALSE(grid.SortByColumn(1, false, true));
  EXPECT_EQ(Column(grid, 1), unchanged);
}

TEST_F(GridSortTest, TitleClicksSortAndToggleButNotTheSerialColumn) {
  TestGrid& grid = MakeRows({"3", "1", "2"});
  MakeNumeric();
  Click(grid, QPoint(150, 10));
  EXPECT_EQ(grid.GetSortColumn(), 1);
  EXPECT_TRUE(grid.GetSortAscending());
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(grid.serialUpdates, 1);
  Click(grid, QPoint(150, 10));
  EXPECT_FALSE(grid.GetSortAscending());
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"3", "2", "1"}));

  // "序" does not sort.
  grid.SetCellText(1, 2, "b");
  grid.SetCellText(2, 2, "a");
  Click(grid, QPoint(250, 10));
  EXPECT_EQ(grid.GetSortColumn(), 1);
  EXPECT_EQ(grid.GetItemText(1, 2), "b");
  EXPECT_FALSE(grid.CanSortByColumn(0, 2));
  EXPECT_EQ(grid.serialUpdates, 2);

  // Esc's first step: the sort goes.
  EXPECT_TRUE(grid.ClearSort());
  EXPECT_EQ(grid.GetSortColumn(), -1);
  EXPECT_FALSE(grid.ClearSort());
}

// ---- The client sort cache ----

class GridSortCacheTest : public GridSortTest {
 protected:
  const foundation::CStockRecord* Stock(const char* code, const char* name, double finance = -1) {
    auto stock = std::make_unique<foundation::CStockRecord>();
    stock->SetCode(foundation::StockCode(0x1101, code));
    stock->SetName(name);
    if (finance >= 0) {
      marketdata::FinanceRecord record;
      record.words.fill(static_cast<float>(finance));
      marketdata::SetFinanceRecord(stock->Code(), record);
    }
    m_stocks.push_back(std::move(stock));
    return m_stocks.back().get();
  }
  static std::vector<std::string> Codes(const grids::GridStockList& list) {
    std::vector<std::string> codes;
    for (const foundation::CStockRecord* stock : list) codes.push_back(stock != nullptr ? stock->GetCodeText() : "-");
    return codes;
  }
  std::vector<std::unique_ptr<foundation::CStockRecord>> m_stocks;
};

TEST_F(GridSortCacheTest, FinanceSortsReuseTheirKeysAndKeepTitleEntriesInFront) {
  grids::CZQGridCtrl grid(10, 2, 3, 0);
  grids::CGridSortCache& cache = grid.GetSortCache();
  const auto* a = Stock("600001", "甲", 5);
  const auto* b = Stock("600002", "乙", 3);
  const auto* c = Stock("600003", "丙");  // no finance record: sorts as 0
  const auto* d = Stock("600004", "丁", 9);
  grids::GridStockList list{nullptr, nullptr, nullptr, a, b, c, d, nullptr};

  ASSERT_NE(cache.Sort(0, 0, &list, 11172, true), nullptr);
  EXPECT_EQ(Codes(list), (std::vector<std::string>{"-", "-", "-", "600003", "600002", "600001", "600004", "-"}));
  EXPECT_EQ(cache.GetRemovedCount(), 3);
  EXPECT_EQ(cache.GetKey(0), 0.0);
  EXPECT_EQ(cache.GetKey(1, b), 3.0);
  EXPECT_EQ(cache.GetKey(1, a), 0.0) << "not the stock at that place";
  EXPECT_EQ(cache.GetKey(3), 9.0);
  EXPECT_EQ(cache.GetKey(9), 0.0);
  EXPECT_EQ(cache.GetKeyBuildCount(), 1);

  // The same direction again does nothing; the other one reorders the cached keys.
  std::swap(list[3], list[4]);
  cache.Sort(0, 0, &list, 11172, true);
  EXPECT_EQ(Codes(list)[3], "600002");
  cache.Sort(0, 0, &list, 11172, false);
  EXPECT_EQ(Codes(list), (std::vector<std::string>{"-", "-", "-", "600004", "600001", "600002", "600003", "-"}));
  EXPECT_EQ(cache.GetKeyBuildCount(), 1);
  EXPECT_EQ(cache.GetKey(0, d), 9.0);

  // Another field builds new keys.
  cache.Sort(0, 0, &list, 11151, true);
  EXPECT_EQ(cache.GetKeyBuildCount(), 2);
  grid.SetSortColumn(1, true);
  EXPECT_TRUE(grid.ClearSort());
  EXPECT_EQ(cache.GetKeyField(), -1);
  EXPECT_EQ(cache.GetKeyCount(), 0);
}

TEST_F(GridSortCacheTest, TextSortsByNameAndCodeKeepEveryEntry) {
  grids::CGridSortCache cache;
  const auto* b = Stock("600002", "乙");  // GBK D2 D2
  const auto* a = Stock("600001", "甲");  // GBK BC D7: before 乙 in GBK, after it in UTF-8
  const std::string longName(64, 'Q');
  const auto* longer = Stock("000003", (longName + "Z").c_str());
  const auto* shorter = Stock("000004", (longName + "A").c_str());
  grids::GridStockList list{a, nullptr, longer, b, shorter};

  EXPECT_EQ(cache.Sort(0, 0, &list, 10047, true), nullptr) << "text keys are not kept";
  const std::vector<std::string> byName = Codes(list);
  ASSERT_EQ(byName.size(), 5u);
  // Names beyond 64 bytes compare by their first 64: the two long names tie, ahead of Chinese.
  EXPECT_EQ(std::vector<std::string>(byName.begin() + 2, byName.end()), (std::vector<std::string>{"600001", "600002", "-"}));
  EXPECT_EQ(cache.GetKeyCount(), 0);

  cache.Sort(0, 0, &list, 10058, false);
  EXPECT_EQ(Codes(list), (std::vector<std::string>{"600002", "600001", "000004", "000003", "-"}));

  // Nothing for a missing list or a field the server sorts.
  EXPECT_EQ(cache.Sort(0, 0, nullptr, 10047, true), nullptr);
  cache.Sort(0, 0, &list, 10049, true);
  EXPECT_EQ(Codes(list), (std::vector<std::string>{"600002", "600001", "000004", "000003", "-"}));
  grids::GridStockList titlesOnly{nullptr, nullptr};
  grids::CZQGridCtrl grid(4, 2, 2, 0);
  EXPECT_EQ(grid.GetSortCache().Sort(0, 0, &titlesOnly, 11172, true), nullptr);
  EXPECT_EQ(titlesOnly.size(), 2u);
}

}  // namespace
