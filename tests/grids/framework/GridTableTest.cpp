// The grid table: its steps of InitTable (columns, progressive rows, name and code cells, empty
// rows), the stock rows and their look-ups, the row-filler dispatch by market and the timers that
// stop with the window.

#include <gtest/gtest.h>

#include <QtWidgets/QMainWindow>

#include "grids/controls/CGridColumn.h"
#include "grids/framework/CZQGridTable.h"
#include "tests/grids/framework/TableFixture.h"

namespace tabletest {
namespace {

using grids::CTableInitParam;
namespace init_mask = grids::init_mask;

class GridTableTest : public TableFixture {};

TEST_F(GridTableTest, AShortListFillsAtOnceAndALongOneFillsThirtyRowsThenTheRestOnTheTimer) {
  // Stock rows count the title row's empty entry: 28 stocks are 29 stock rows.
  struct Case {
    int stocks;
    int rowsAtOnce;
    bool timer;
    int rowsAfterTick;
  };
  for (const Case& c : {Case{28, 29, false, 29}, Case{29, 30, true, 30}, Case{40, 30, true, 41}}) {
    SCOPED_TRACE(c.stocks);
    TestTable& table = MakeTable({10073, 10058, 10047, 10049});
    BuildColumns(table);
    const auto stocks = MakeStocks(c.stocks);
    table.SetStockRowsFromList(stocks, static_cast<int>(stocks.size()));
    ASSERT_EQ(table.GetStockRowCount(), c.stocks + 1);
    CTableInitParam rows;
    rows.mask = init_mask::kRows;
    table.InitTable(&rows);
    EXPECT_EQ(table.GetRowCount(), c.rowsAtOnce);
    EXPECT_EQ(table.HasTimer(grids::kTimerProgressiveFill), c.timer);
    EXPECT_EQ(table.GetItemText(1, table.GetColumnOfField(10047)), "股票0");
    if (c.timer) {
      table.OnTimer(grids::kTimerProgressiveFill);
      EXPECT_FALSE(table.HasTimer(grids::kTimerProgressiveFill));
      EXPECT_EQ(table.GetPendingFillCount(), 0);
    }
    EXPECT_EQ(table.GetRowCount(), c.rowsAfterTick);
    const int last = table.GetRowCount() - 1;
    EXPECT_EQ(table.GetItemText(last, table.GetColumnOfField(10058)), stocks[static_cast<std::size_t>(last - 1)]->GetCodeText());
    EXPECT_EQ(table.GetItemText(last, table.GetColumnOfField(10073)), std::to_string(last));
    TearDown();
    SetUp();
  }
}

TEST_F(GridTableTest, FillAtOnceShowsEveryRowWithoutATimer) {
  TestTable& table = MakeTable({10058, 10047});
  BuildColumns(table);
  const auto stocks = MakeStocks(45);
  table.SetStockRowsFromList(stocks, 45);
  CTableInitParam rows;
  rows.mask = init_mask::kRows | init_mask::kFillAtOnce;
  EXPECT_EQ(table.InitTable(&rows), 1);
  EXPECT_EQ(table.GetRowCount(), 46);
  EXPECT_FALSE(table.HasTimer(grids::kTimerProgressiveFill));
  EXPECT_EQ(table.GetRowStock(45), stocks[44]);
}

TEST_F(GridTableTest, AColumnSetWithoutColumnsFailsBeforeTheCountsChange) {
  TestTable& table = MakeTable({});
  table.SetRowCount(7);
  table.SetColumnCount(3);
  CTableInitParam param;
  param.rows = 12;
  EXPECT_EQ(table.InitTable(&param), 0);
  EXPECT_EQ(param.columns, 0);
  EXPECT_EQ(table.GetRowCount(), 7);
  EXPECT_EQ(table.GetColumnCount(), 3);
  EXPECT_EQ(table.InitTable(nullptr), 0);
}

TEST_F(GridTableTest, TheColumnStepPutsEachColumnObjectIntoItsHeaderCell) {
  TestTable& table = MakeTable({10049, 10047, 10058, 10073});
  BuildColumns(table);
  // Fixed fields go to the left in their order: serial, code, name; the price follows.
  ASSERT_EQ(table.GetColumnCount(), 4);
  EXPECT_EQ(table.GetFixedColumnCount(), 3);
  EXPECT_EQ(table.GetFixedRowCount(), 1);
  const int expected[] = {10073, 10058, 10047, 10049};
  for (int c = 0; c < 4; ++c) {
    ASSERT_NE(table.GetColumnDescriptor(c), nullptr);
    EXPECT_EQ(table.GetColumnDescriptor(c)->GetFieldId(), expected[c]);
    EXPECT_EQ(table.GetColumnDescriptor(c), table.ColumnAt(c));
  }
  EXPECT_EQ(table.GetItemText(0, 2), "名称");
}

TEST_F(GridTableTest, RowZeroHasNoStockAndRowsFindTheirStocks) {
  TestTable& table = MakeTable({10058, 10047, 10049});
  BuildColumns(table);
  const auto stocks = MakeStocks(5);
  table.SetStockRowsFromList(stocks, 5);
  CTableInitParam rows;
  rows.mask = init_mask::kRows;
  table.InitTable(&rows);
  EXPECT_NE(table.GetItemData(0, 1), 0u);  // the header cell holds its column object
  EXPECT_EQ(table.GetRowStock(0), nullptr);
  EXPECT_EQ(table.GetRowStock(3), stocks[2]);
  EXPECT_EQ(table.GetRowStock(99), nullptr);
  EXPECT_EQ(table.GetStockAt(0), nullptr);
  EXPECT_EQ(table.GetStockAt(-1), nullptr);
  table.SetFocusCell(4, 2);
  EXPECT_EQ(table.GetFocusStock(), stocks[3]);
  int row = -1;
  EXPECT_EQ(table.FindVisibleRowOfStock(stocks[1]->Code(), &row), stocks[1]);
  EXPECT_EQ(row, 2);
  row = -7;
  EXPECT_EQ(table.FindVisibleRowOfStock(foundation::StockCode(0x1101, "999999"), &row), nullptr);
  EXPECT_EQ(row, -7);
}

TEST_F(GridTableTest, TheVisibleRowsTakenForAnAnswerFindEachCodeAtItsFirstRow) {
  TestTable& table = MakeTable({10058, 10047, 10049});
  BuildColumns(table);
  const auto stocks = MakeStocks(4);
  // The third stock listed twice, and the rows in no order of their codes.
  std::vector<const foundation::CStockRecord*> list{stocks[0], stocks[3], stocks[2], stocks[1], stocks[2]};
  table.SetStockRowsFromList(list, static_cast<int>(list.size()));
  CTableInitParam rows;
  rows.mask = init_mask::kRows;
  table.InitTable(&rows);
  const grids::CZQGridTable::VisibleRows shown(table);
  for (int r = 1; r < table.GetRowCount(); ++r) {
    const foundation::CStockRecord* stock = table.GetRowStock(r);
    if (stock == nullptr) continue;
    int row = -1;
    int alone = -1;
    EXPECT_EQ(shown.Find(stock->Code(), &row), table.FindVisibleRowOfStock(stock->Code(), &alone));
    EXPECT_EQ(row, alone);
  }
  int row = -1;
  EXPECT_EQ(shown.Find(stocks[2]->Code(), &row), stocks[2]);
  EXPECT_EQ(row, 3);
  row = -7;
  EXPECT_EQ(shown.Find(foundation::StockCode(0x1101, "999999"), &row), nullptr);
  EXPECT_EQ(row, -7);
}

TEST_F(GridTableTest, StockRowsKeepTheTitleEntriesAndMarkThePendingRowOfTheMarketsCode) {
  TestTable& table = MakeTable({10058, 10047});
  BuildColumns(table);
  std::vector<foundation::CStockRecord> records(4);
  for (int i = 0; i < 4; ++i) records[static_cast<std::size_t>(i)].SetCode(foundation::StockCode(0x1101, "60000" + std::to_string(i)));
  settings::CodeRecord market;
  market.code = records[2].Code();
  table.SetCurrentMarket(market);
  table.SetStockRowsFromRecords(records.data(), 4);
  ASSERT_EQ(table.GetStockRowCount(), 5);
  EXPECT_EQ(table.GetStockAt(0), nullptr);
  EXPECT_EQ(table.GetStockAt(3), &records[2]);
  table.SetStockRowsFromRecords(nullptr, 4);
  table.SetStockRowsFromRecords(records.data(), 0);
  EXPECT_EQ(table.GetStockRowCount(), 5);  // nothing given, nothing changed
  table.ClearStockRows();
  EXPECT_EQ(table.GetStockRowCount(), 1);
  EXPECT_TRUE(table.IsCurrentMarket(market));
  settings::CodeRecord other = market;
  other.flags = 0x200;
  EXPECT_FALSE(table.IsCurrentMarket(other));
}

TEST_F(GridTableTest, TheNameAndCodeStepWritesTheFixedCells) {
  TestTable& table = MakeTable({10058, 10047, 10049});
  BuildColumns(table);
  const auto stocks = MakeStocks(3);
  table.SetStockRowsFromList(stocks, 3);
  CTableInitParam cells;
  cells.mask = init_mask::kNameCode;
  EXPECT_EQ(table.InitTable(&cells), 1);
  ASSERT_EQ(table.GetRowCount(), 4);
  EXPECT_EQ(table.GetItemText(3, 0), "600002");
  EXPECT_EQ(table.GetItemText(3, 1), "股票2");
  // Without stock rows the step fails.
  table.RemoveAllStockRows();
  EXPECT_EQ(table.InitTable(&cells), 0);
}

TEST_F(GridTableTest, TheEmptyRowStepMakesRowsOfEmptyCells) {
  TestTable& table = MakeTable({10058, 10047, 10049});
  BuildColumns(table);
  CTableInitParam empty;
  empty.mask = 0x80000;
  empty.rows = 6;
  EXPECT_EQ(table.InitTable(&empty), 1);
  EXPECT_EQ(table.GetRowCount(), 7);
  EXPECT_EQ(table.GetItemText(6, 2), "");
  empty.rows = -1;
  EXPECT_EQ(table.InitTable(&empty), 0);
  EXPECT_EQ(table.GetRowCount(), 7);
}

TEST_F(GridTableTest, EachMarketClassGoesToItsFiller) {
  TestTable& table = MakeTable({10058, 10047});
  const struct {
    foundation::MarketType type;
    const char* filler;
  } cases[] = {
      {0x4101, "futures"}, {0x5100, "futures"}, {0x5201, "futures"}, {0x1100, "index"}, {0x120E, "index"},
      {0x1000, "stock"},  // no exchange: not an index
      {0x1101, "stock"},   {0x1104, "stock"},   {0x8100, "forex"},   {0x2101, "hk"},    {0x2100, "hk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    foundation::CStockRecord stock;
    stock.SetCode(foundation::StockCode(c.type, "000001"));
    grids::RowFillArgs args;
    args.stock = &stock;
    table.filled.clear();
    EXPECT_EQ(table.FillRowByMarket(args), 1);
    ASSERT_EQ(table.filled.size(), 1u);
    EXPECT_EQ(table.filled[0], c.filler);
  }
  grids::RowFillArgs none;
  table.filled.clear();
  EXPECT_EQ(table.FillRowByMarket(none), 0);
  EXPECT_TRUE(table.filled.empty());
}

TEST_F(GridTableTest, TheBaseFillersAnswerNotAvailable) {
  grids::CZQGridTable table;
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(0x1101, "600000"));
  grids::RowFillArgs args;
  args.stock = &stock;
  EXPECT_EQ(table.FillRowByMarket(args), 0);
  EXPECT_EQ(table.SetCellString(1, 1, "x", 0x8, nullptr), -1);
}

TEST_F(GridTableTest, DestroyingTheWindowStopsItsTimers) {
  TestTable& table = MakeTable({10058, 10047});
  BuildColumns(table);
  const auto stocks = MakeStocks(50);
  table.SetStockRowsFromList(stocks, 50);
  CTableInitParam rows;
  rows.mask = init_mask::kRows;
  table.InitTable(&rows);
  table.SetTimer(grids::kTimerAutoPageTurn, 5000);
  ASSERT_TRUE(table.HasTimer(grids::kTimerProgressiveFill));
  table.DestroyWindow();
  EXPECT_FALSE(table.HasTimer(grids::kTimerProgressiveFill));
  EXPECT_FALSE(table.HasTimer(grids::kTimerAutoPageTurn));
  EXPECT_EQ(table.GetAutoPageTurn(), -1);
}

TEST_F(GridTableTest, RequestStocksFollowTheKindOfSort) {
  TestTable& table = MakeTable({10058, 10047, 10049, 11195});
  BuildColumns(table);
  const auto stocks = MakeStocks(4);
  table.SetStockRowsFromList(stocks, 4);
  CTableInitParam rows;
  rows.mask = init_mask::kRows;
  table.InitTable(&rows);
  // Unsorted: every stock row.
  std::vector<const foundation::CStockRecord*> out;
  EXPECT_EQ(table.CollectRequestStocks(out), 4);
  // Sorted by the server (the price): the stocks the rows show, in row order.
  table.SetSortColumn(2, true);
  table.GetCell(1, table.GetColumnOfField(10047))->data = reinterpret_cast<std::uintptr_t>(stocks[3]);
  out.clear();
  EXPECT_EQ(table.CollectRowStocks(&out, 1), 4);
  EXPECT_EQ(out.front(), stocks[3]);
  // Sorted on the client (the cache holds the finance field): the stock rows again.
  table.sortNumericField = 11195;
  table.SetSortColumn(3, true);
  out.clear();
  table.CollectRequestStocks(out);
  EXPECT_EQ(out.front(), stocks[0]);
  EXPECT_EQ(table.CollectRowStocks(nullptr, 1), 0);
  // The visible rows.
  out.clear();
  EXPECT_EQ(table.CollectRowStocks(&out, 2), 4);
}

TEST_F(GridTableTest, IndexCodesAreStockClassWithAnExchangeAndAnIndexSubType) {
  EXPECT_TRUE(grids::IsIndexCode(0x1100));
  EXPECT_TRUE(grids::IsIndexCode(0x120E));
  EXPECT_FALSE(grids::IsIndexCode(0x1000));
  EXPECT_FALSE(grids::IsIndexCode(0x1101));
  EXPECT_FALSE(grids::IsIndexCode(0x2100));
}

TEST_F(GridTableTest, TheMainFrameIsFoundAmongTheAncestors) {
  QMainWindow frame;
  auto* inner = new QWidget(&frame);
  auto* table = new QWidget(inner);
  EXPECT_EQ(grids::FindMainFrameOf(table), &frame);
  EXPECT_EQ(grids::FindMainFrameOf(&frame), &frame);
  QWidget alone;
  EXPECT_EQ(grids::FindMainFrameOf(&alone), nullptr);
  EXPECT_EQ(grids::FindMainFrameOf(nullptr), nullptr);
}

TEST_F(GridTableTest, TheTableIsMadeByItsClassName) {
  const platform::CRuntimeClass* record = platform::FindRuntimeClass("CZQGridTable");
  ASSERT_NE(record, nullptr);
  std::unique_ptr<platform::CObject> made(record->CreateObject());
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(&grids::CZQGridCtrl::kRuntimeClass));
  EXPECT_FALSE(grids::CZQGridTable::TableCursor(0).pixmap().isNull());
  EXPECT_FALSE(grids::CZQGridTable::TableCursor(2).pixmap().isNull());
}

}  // namespace
}  // namespace tabletest
