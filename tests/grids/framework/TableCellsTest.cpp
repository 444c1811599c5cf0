// The cells of fixed and stored fields: finance values, names with sector-member entries and show
// values, serial numbers, information marks, sector-member values; whole-row refills, the cell
// cache, the serial column, bar ranges and the trading-time helpers.

#include <gtest/gtest.h>

#include <memory>

#include "foundation/ReportInfoCodes.h"
#include "grids/controls/CGridColumn.h"
#include "grids/framework/TradingTime.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/FinanceData.h"
#include "marketdata/MarketTables.h"
#include "platform/ByteWriter.h"
#include "tests/grids/framework/TableFixture.h"

namespace tabletest {
namespace {

class TableCellsTest : public TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    marketdata::DestroyAllTables();
    marketdata::ReleaseCurrentFinance(true);
    foundation::ClearReportInfoCodes();
  }
  void TearDown() override {
    marketdata::DestroyAllTables();
    marketdata::ReleaseCurrentFinance(true);
    foundation::ClearReportInfoCodes();
    TableFixture::TearDown();
  }

  // A finance record whose field holds the value.
  static void SetFinance(const foundation::CStockRecord& stock, int fieldId, float value) {
    marketdata::FinanceRecord record;
    int word = -1;
    for (int n = 1; n < 40; ++n) record.words[static_cast<std::size_t>(n)] = static_cast<float>(n);
    for (int n = 1; n < 40 && word < 0; ++n) {
      if (marketdata::GetFinanceFloat(&record, fieldId) == n) word = n;
    }
    ASSERT_GT(word, 0) << fieldId;
    record.words.fill(0.0f);
    record.words[static_cast<std::size_t>(word)] = value;
    marketdata::SetFinanceRecord(stock.Code(), record);
  }

  static void RegisterTable(foundation::MarketType key) {
    auto table = std::make_unique<marketdata::CMarketTable>(key);
    ASSERT_EQ(marketdata::RegisterMarketTable(table), 1);
  }

  // The stock's sector-member entry: display name and five values.
  static void SetMemberEntry(const foundation::CStockRecord& stock, const std::string& name,
                             std::array<float, 5> values) {
    marketdata::StockAlias alias;
    alias.text = name;
    platform::ByteWriter writer;
    foundation::WriteStockCode(writer, stock.Code());
    for (const float v : values) writer.WriteF32LE(v);
    std::memcpy(alias.data.data(), writer.Bytes().data(), writer.Bytes().size());
    ASSERT_EQ(marketdata::SetStockAlias(stock.GetCodeText(), stock.Code().marketType, alias), 1);
  }

  // A table of the fields with the stocks in its rows.
  TestTable& TableWithRows(std::vector<int> fields, const std::vector<const foundation::CStockRecord*>& stocks) {
    TestTable& table = MakeTable(std::move(fields));
    BuildColumns(table);
    table.SetStockRowsFromList(stocks, static_cast<int>(stocks.size()));
    grids::CTableInitParam rows;
    rows.mask = grids::init_mask::kRows | grids::init_mask::kFillAtOnce;
    table.InitTable(&rows);
    return table;
  }

  static std::string Fill(TestTable& table, int row, int fieldId, const foundation::CStockRecord* stock, int index = -1) {
    grids::CGridCell cell;
    cell.text = "stale";
    table.InitInsertedCell(row, table.GetColumnOfField(fieldId), cell, stock, index, 2, nullptr, nullptr);
    return cell.text;
  }
};

TEST_F(TableCellsTest, FinanceCellsShowThreeDecimalsAndNothingForZero) {
  const auto stocks = MakeStocks(1);
  TestTable& table = MakeTable({10058, 10047, 11195});
  BuildColumns(table);
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, ""}, {-2147483648.0f, ""}, {-12.5f, " -12.500"}, {3.25f, "3.250"}, {0.0004f, "0.000"},
  };
  for (const auto& c : cases) {
    SetFinance(*stocks[0], 11195, c.value);
    EXPECT_EQ(Fill(table, 1, 11195, stocks[0]), c.text) << c.value;
  }
  // No finance record, no stock: empty.
  marketdata::ReleaseCurrentFinance(true);
  EXPECT_EQ(Fill(table, 1, 11195, stocks[0]), "");
  EXPECT_EQ(Fill(table, 1, 11195, nullptr), "");
}

TEST_F(TableCellsTest, AClientSortedFinanceColumnShowsItsSortKeys) {
  const auto stocks = MakeStocks(3);
  TestTable& table = MakeTable({10058, 10047, 11195});
  BuildColumns(table);
  table.sortNumericField = 11195;
  table.sortKeys = {0.0, 0.0, -1.25};
  EXPECT_EQ(Fill(table, 1, 11195, stocks[0], 1), "0.000");
  EXPECT_EQ(Fill(table, 2, 11195, stocks[1], 2), " -1.250");
  EXPECT_EQ(Fill(table, 2, 11195, stocks[1], 7), "0.000");  // beyond the keys
}

TEST_F(TableCellsTest, ARowWithoutAStockKeepsOnlyItsSerialAndMark) {
  TestTable& table = MakeTable({10073, 10075, 10058, 10047, 10059, 11195, 10079, 10076});
  BuildColumns(table);
  table.SetRowCount(8);
  EXPECT_EQ(Fill(table, 5, 10073, nullptr), "5");  // index -1: counted from the title rows
  EXPECT_EQ(Fill(table, 5, 10073, nullptr, 12), "12");
  EXPECT_EQ(Fill(table, 5, 10075, nullptr), " ");
  EXPECT_EQ(Fill(table, 5, 10076, nullptr), " ");
  for (const int f : {10058, 10047, 10059, 11195, 10079}) EXPECT_EQ(Fill(table, 5, f, nullptr), "") << f;
}

TEST_F(TableCellsTest, NamesAndCodesCarryTheirStockAndTheSectorMemberEntry) {
  RegisterTable(0x1100);
  const auto stocks = MakeStocks(3, 0x1101);
  TestTable& table = MakeTable({10058, 10047, 10059, 10078, 10079, 10082});
  BuildColumns(table);
  SetMemberEntry(*stocks[1], "自选名", {1230.0f, 12.5f, 0.25f, -0.125f, 0.0f});
  SetMemberEntry(*stocks[2], "", {1.0f, 2.0f, 3.0f, 4.0f, 5.0f});
  EXPECT_EQ(Fill(table, 1, 10047, stocks[0]), "股票0");
  EXPECT_EQ(Fill(table, 1, 10047, stocks[1]), "自选名");
  EXPECT_EQ(Fill(table, 1, 10047, stocks[2]), "股票2");  // an empty display name keeps the stock's
  EXPECT_EQ(Fill(table, 1, 10058, stocks[2]), "600002");
  EXPECT_EQ(Fill(table, 1, 10078, stocks[1]), "1230");
  EXPECT_EQ(Fill(table, 1, 10079, stocks[1]), "12.500");
  EXPECT_EQ(Fill(table, 1, 10082, stocks[1]), "0.000");
  EXPECT_EQ(Fill(table, 1, 10079, stocks[0]), "");  // no entry
  grids::CGridCell cell;
  table.InitInsertedCell(1, table.GetColumnOfField(10047), cell, stocks[0], -1, 2, nullptr, nullptr);
  EXPECT_EQ(cell.data, reinterpret_cast<std::uintptr_t>(stocks[0]));
}

TEST_F(TableCellsTest, ThePreviousCloseHasTheBlankMark) {
  const auto stocks = MakeStocks(1, 0x1101);
  m_stocks.front().SetPreviousClose(1234);
  TestTable& table = MakeTable({10058, 10047, 10059});
  BuildColumns(table);
  const std::string text = Fill(table, 1, 10059, stocks[0]);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.front(), ' ');
  EXPECT_NE(text.find("12"), std::string::npos);
}

TEST_F(TableCellsTest, TheMarkShowsForCodesOfTheReportInformationAnswer) {
  const auto stocks = MakeStocks(3);
  TestTable& table = TableWithRows({10075, 10058, 10047}, stocks);
  EXPECT_EQ(foundation::RebuildReportInfoCodes("600001\r\n600009\r\n\r\n"), 2);
  EXPECT_EQ(Fill(table, 1, 10075, stocks[1]), "*");
  EXPECT_EQ(Fill(table, 1, 10075, stocks[0]), " ");
  // The page refill writes only the mark column; a server-sorted table shows no marks.
  table.SetRowCount(4);
  grids::PageEntry page{1, 3};
  table.RefillInfoMarkColumn(&page);
  EXPECT_EQ(table.GetItemText(2, 0), "*");
  EXPECT_EQ(table.GetItemText(1, 0), " ");
  EXPECT_EQ(table.GetItemText(2, 2), "股票1");
}

TEST_F(TableCellsTest, RefillingARowOfTheSameStockNeedsTheForceFlag) {
  const auto stocks = MakeStocks(4);
  TestTable& table = TableWithRows({10058, 10047, 10049}, stocks);
  table.SetCellText(2, 2, "+10.00");
  EXPECT_EQ(table.RefillRow(2, nullptr, 0), stocks[1]);
  EXPECT_EQ(table.GetItemText(2, 2), "+10.00");  // nothing refilled
  EXPECT_EQ(table.RefillRow(2, nullptr, 0x1), stocks[1]);
  EXPECT_EQ(table.GetItemText(2, 2), "");  // the quote is gone until the next answer
  EXPECT_EQ(table.GetItemText(2, 1), "股票1");
  // Another stock replaces the row's fixed cells.
  EXPECT_EQ(table.RefillRow(2, stocks[3], 0), stocks[3]);
  EXPECT_EQ(table.GetItemText(2, 1), "股票3");
  EXPECT_EQ(table.GetRowStock(2), stocks[3]);
}

TEST_F(TableCellsTest, RefillingTheVisibleRowsReachesTheLastVisibleRow) {
  // Fixed fault: the last row of the visible range was skipped and kept stale quotes.
  const auto stocks = MakeStocks(60);
  TestTable& table = TableWithRows({10058, 10047, 10049}, stocks);
  const grids::CGridCellRange visible = table.GetVisibleNonFixedCellRange();
  ASSERT_GT(visible.maxRow, 1);
  for (int r = 1; r < table.GetRowCount(); ++r) table.SetCellText(r, 2, "+1.00");
  table.RefillVisibleRows();
  EXPECT_EQ(table.GetItemText(visible.maxRow, 2), "");
  EXPECT_EQ(table.GetItemText(table.GetVisibleNonFixedRange().row, 2), "");
  EXPECT_EQ(table.GetItemText(visible.maxRow + 1, 2), "+1.00");
}

TEST_F(TableCellsTest, FillingRowsClearsTheQuotesOfTheVisibleRows) {
  const auto stocks = MakeStocks(40);
  TestTable& table = MakeTable({10058, 10047, 10049});
  BuildColumns(table);
  table.SetStockRowsFromList(stocks, 40);
  table.SetRowCount(41);
  for (int r = 1; r < 41; ++r) table.SetCellText(r, 2, "+1.00");
  const int bottom = table.GetVisibleNonFixedCellRange().maxRow;
  table.FillRowsFromStockList(41, true);
  EXPECT_EQ(table.GetItemText(1, 2), "");
  EXPECT_EQ(table.GetItemText(bottom, 2), "");
  EXPECT_EQ(table.GetItemText(bottom + 1, 2), "+1.00");
  EXPECT_EQ(table.GetItemText(40, 1), "股票39");
}

TEST_F(TableCellsTest, TheCellCacheKeepsTheLastCopyOfEachFieldByInstrument) {
  const auto stocks = MakeStocks(2);
  TestTable& table = TableWithRows({10058, 10047, 10049}, stocks);
  EXPECT_EQ(table.FindCachedCells(stocks[0]), nullptr);
  table.SetCellText(1, 2, "+9.99");
  table.SetItemState(1, 2, 0x22);
  table.CacheRowCells(stocks[0], 1);
  table.SetCellText(1, 2, "-9.98");
  table.CacheRowCells(stocks[0], 1);
  table.CacheRowCells(nullptr, 1);
  const grids::GridCellMap* cached = table.FindCachedCells(stocks[0]);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->at(10049).text, "-9.98");
  EXPECT_EQ(cached->at(10049).state, 0u);
  EXPECT_EQ(grids::CStockCellCache::KeyOf(*stocks[0]), "4353,600000");
  // A cell of another field is taken from the cache.
  grids::CGridCell cell;
  table.InitInsertedCell(2, 2, cell, stocks[0], -1, 0, nullptr, cached);
  EXPECT_EQ(cell.text, "-9.98");
  EXPECT_EQ(Fill(table, 2, 10049, stocks[0]), "");  // no cache map: cleared
}

TEST_F(TableCellsTest, TheSerialColumnCountsFromThePageStart) {
  const auto stocks = MakeStocks(5);
  TestTable& table = TableWithRows({10073, 10058, 10047}, stocks);
  table.SetCellText(3, 0, "x");
  table.UpdateSerialColumn();
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(table.GetItemText(r, 0), std::to_string(r));
  EXPECT_EQ(table.ColumnAt(0)->GetCharWidth(), 2);
}

TEST_F(TableCellsTest, ABarColumnTakesTheRangeOfItsVisibleCells) {
  int barField = 0;
  for (int id = 10047; id < 12000 && barField == 0; ++id) {
    const std::int32_t* flags = grids::GetColumnPropertyFlags(static_cast<grids::FieldId>(id));
    if (flags != nullptr && grids::IsColumnDefined(static_cast<grids::FieldId>(id)) && !grids::IsFixedField(id) &&
        id != 10049) {
      barField = id;
    }
  }
  ASSERT_NE(barField, 0);
  std::int32_t* flags = grids::GetColumnPropertyFlags(static_cast<grids::FieldId>(barField));
  const std::int32_t saved = *flags;
  const auto stocks = MakeStocks(3);
  TestTable& table = TableWithRows({10058, 10047, barField, 10049}, stocks);
  table.SetCellText(1, 2, "+1.50");
  table.SetCellText(2, 2, "-0.20");
  table.SetCellText(3, 2, "3");
  table.SetCellText(1, 3, "+7.00");
  table.ColumnAt(3)->SetValueRange(-5.0f, 5.0f);
  *flags = saved | grids::colf::kHBar;
  EXPECT_EQ(table.UpdateAllColumnValueRanges(), 4);
  EXPECT_FLOAT_EQ(table.ColumnAt(2)->GetMaxValue(), 3.0f);
  EXPECT_FLOAT_EQ(table.ColumnAt(2)->GetMinValue(), -0.2f);
  // Without a bar flag the range stays.
  EXPECT_FLOAT_EQ(table.ColumnAt(3)->GetMaxValue(), 5.0f);
  *flags = saved;
}

TEST_F(TableCellsTest, TradingMinutesContinueFromTheSecondPeriod) {
  const struct {
    int m;
    const char* text;
  } cases[] = {{0, "09:30"}, {120, "11:30"}, {121, "13:01"}, {239, "14:59"}};
  for (const auto& c : cases) EXPECT_EQ(grids::FormatTradingMinute(c.m, 120, 780, 570), c.text) << c.m;
}

TEST_F(TableCellsTest, TheTradingSpanNeedsADatedCodeTable) {
  const auto stocks = MakeStocks(1, 0x1101);
  grids::TradingSpan span;
  span.minuteCount = 77;
  EXPECT_FALSE(grids::GetTradingSpan(stocks[0], span));
  EXPECT_FALSE(grids::GetTradingSpan(nullptr, span));
  RegisterTable(0x1100);
  EXPECT_FALSE(grids::GetTradingSpan(stocks[0], span));  // no date yet
  EXPECT_EQ(span.minuteCount, 77);
  marketdata::CMarketTable* table = marketdata::GetMarketTable(0x1101);
  table->Head().date = 20241231;
  table->Head().entryCount = 2;
  table->Head().entries[1].sessions[0] = {570, 690};
  table->Head().entries[1].sessions[1] = {780, 900};
  ASSERT_TRUE(grids::GetTradingSpan(stocks[0], span));
  EXPECT_EQ(span.minuteCount, 121);
  EXPECT_EQ(span.startMinute, 570);
  EXPECT_EQ(span.secondMinute, 781);
  EXPECT_EQ(foundation::CTimeToDate(span.startTime), 20241231);
}

}  // namespace
}  // namespace tabletest
