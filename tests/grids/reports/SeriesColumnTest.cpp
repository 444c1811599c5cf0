// Indicator series in a report table: each value in its row, bottom-up or appended with the code
// and the name, the value texts by the line's format, the widths a column keeps, and the lines the
// table's own calculator brings from its worker over the sample store.

#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

#include <array>

#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/CGridColumn.h"
#include "grids/framework/CZQGridTable.h"
#include "grids/framework/SeriesColumn.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteWriter.h"
#include "settings/StringTable.h"
#include "tests/formula/calc/CalcFixture.h"
#include "tests/platform/EventPump.h"
#include "tests/support/TestFolder.h"
#include "views/GridSupport.h"

namespace reporttest {
namespace {

using grids::SeriesColumnData;
namespace series_flags = grids::series_flags;
constexpr int kFirst = formula::CIndicatorCalcObj::kFirstLineColumn;

// A plain (not paged) table of the fields given.
class SeriesTable : public grids::CZQGridTable {
 public:
  std::vector<int> fields;
  void SetColumnSet(std::string_view name) override {
    for (const int f : fields) AddFieldColumn(f);
    CZQGridTable::SetColumnSet(name);
  }
};

class SeriesColumnTest : public testing::Test {
 protected:
  void SetUp() override {
    settings::InstallStringTableLookup(&settings::LoadProgramString);
    m_config.LoadDefaults();
    views::ResetQuoteTableBigFontCache();
    grids::InitColumnPropertyTable();
  }
  void TearDown() override {
    if (m_table != nullptr) m_table->DestroyWindow();
    delete m_table;
    m_table = nullptr;
    m_parent.reset();
    marketdata::DestroyAllTables();
    grids::DestroyColumnPropertyTable();
    settings::InstallStringTableLookup({});
  }

  SeriesTable& MakeTable(std::vector<int> fields, int dataRows = 0) {
    m_parent = std::make_unique<QWidget>();
    m_parent->resize(800, 400);
    m_table = new SeriesTable();
    m_table->SetAutoDelete(false);
    m_table->fields = std::move(fields);
    m_table->Create(QRect(0, 0, 800, 400), m_parent.get(), 0);
    grids::CTableInitParam param;
    param.rows = 1 + dataRows;
    EXPECT_EQ(m_table->InitTable(&param), 1);
    return *m_table;
  }

  // A line of the values with the format (none for an empty one).
  std::unique_ptr<formula::FormulaLine> Line(const std::vector<double>& values, const std::string& format = {}) {
    auto line = std::make_unique<formula::FormulaLine>();
    line->Resize(static_cast<std::int32_t>(values.size()), 0);
    for (std::size_t i = 0; i < values.size(); ++i) line->GetValues()[i] = formula::FormulaValue(values[i]);
    if (!format.empty()) line->SetFormat(format);
    return line;
  }

  static std::string Text(SeriesTable& table, int row, int field) {
    return table.GetItemText(row, table.GetColumnOfField(field));
  }

  formula::ScopedHostAllocator m_allocator;
  settings::CSysConfig m_config;
  settings::ScopedSysConfig m_scoped{&m_config};
  std::unique_ptr<QWidget> m_parent;
  SeriesTable* m_table = nullptr;
};

TEST_F(SeriesColumnTest, ValueTextsFollowTheLineFormat) {
  struct Case {
    std::string format;
    double value;
    std::string text;
  };
  for (const Case& c : {Case{"", 12.7, "12.700"}, Case{"%d", 12.7, "12"}, Case{"%.1f", 12.7, "12.7"},
                        Case{"%i", -3.9, "-3"}, Case{"%.2f", formula::InvalidValue, ""}, Case{"", formula::InvalidValue, ""},
                        Case{"no percent", 2.5, "2.500"}}) {
    SCOPED_TRACE(c.format);
    SeriesTable& table = MakeTable({10058, kFirst});
    const auto line = Line({c.value}, c.format);
    EXPECT_EQ(table.ShowSeriesColumn(0, SeriesColumnData{line.get(), kFirst}, {}, nullptr, 0, series_flags::kBottomUp), 1);
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(Text(table, 1, kFirst), c.text);
    TearDown();
    SetUp();
  }
}

TEST_F(SeriesColumnTest, BottomUpPutsTheFirstValueInTheLastRowAndTheLinesOfARowShareIt) {
  SeriesTable& table = MakeTable({10058, kFirst, kFirst + 1});
  int start = 0;
  const auto first = Line({1, 2, 3});
  EXPECT_EQ(table.ShowSeriesColumn(0, {first.get(), kFirst}, {}, &start, 0, series_flags::kBottomUp), 3);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(table.GetRowCount(), 4);
  EXPECT_EQ(Text(table, 3, kFirst), "1.000");
  EXPECT_EQ(Text(table, 1, kFirst), "3.000");
  // The second line of the row reuses the start row; a longer one stops at the last row, a
  // shorter one leaves the other rows as they are.
  const auto longer = Line({10, 20, 30, 40, 50});
  EXPECT_EQ(table.ShowSeriesColumn(1, {longer.get(), kFirst + 1}, {}, &start, 0, series_flags::kBottomUp), 3);
  EXPECT_EQ(table.GetRowCount(), 4);
  EXPECT_EQ(Text(table, 3, kFirst + 1), "10.000");
  EXPECT_EQ(Text(table, 1, kFirst + 1), "30.000");
  const auto shorter = Line({7});
  EXPECT_EQ(table.ShowSeriesColumn(0, {shorter.get(), kFirst}, {}, &start, 0, series_flags::kBottomUp), 1);
  EXPECT_EQ(Text(table, 3, kFirst), "7.000");
  EXPECT_EQ(Text(table, 2, kFirst), "2.000");
  // Without a start row and without either flag nothing is written; no column, no cells.
  int none = 0;
  EXPECT_EQ(table.ShowSeriesColumn(0, {first.get(), kFirst}, {}, &none, 0, 0), 0);
  EXPECT_EQ(none, 0);
  EXPECT_EQ(table.ShowSeriesColumn(0, {first.get(), kFirst + 5}, {}, &start, 0, 0), 0);
  EXPECT_EQ(table.GetRowCount(), 4);
}

TEST_F(SeriesColumnTest, AppendedRowsCarryTheCodeAndTheNameOfTheirStock) {
  auto codes = std::make_unique<marketdata::CMarketTable>(0x1101);
  ASSERT_TRUE(codes->PrepareStocks(1));
  codes->GetStockAt(0)->SetCode(foundation::StockCode(0x1101, "600000"));
  codes->GetStockAt(0)->SetName("浦发银行");
  codes->AddToIndexes("600000", "浦发银行", "", 0);
  ASSERT_EQ(marketdata::RegisterMarketTable(codes), 1);

  SeriesTable& table = MakeTable({10058, 10047, kFirst}, 2);
  ASSERT_EQ(table.GetRowCount(), 3);
  settings::CodeRecord stock;
  stock.code = foundation::StockCode(0x1101, "600000");
  int start = 0;
  const auto line = Line({5, 6});
  EXPECT_EQ(table.ShowSeriesColumn(0, {line.get(), kFirst}, stock, &start, 0, series_flags::kAppend), 2);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(table.GetRowCount(), 5);
  for (int row : {3, 4}) {
    EXPECT_EQ(Text(table, row, 10058), "600000");
    EXPECT_EQ(Text(table, row, 10047), "浦发银行");
  }
  EXPECT_EQ(Text(table, 4, kFirst), "6.000");
  EXPECT_EQ(table.GetStockRowCount(), 2);
  // Under the special report record the name is the record's own and no stock row is added.
  settings::CodeRecord report;
  report.kind = grids::kSeriesReportKind;
  report.flags = grids::kSeriesReportCommand;
  table.SetCurrentMarket(report);
  stock.SetName("自选名称");
  start = 0;
  EXPECT_EQ(table.ShowSeriesColumn(0, {line.get(), kFirst}, stock, &start, 0, series_flags::kAppend), 2);
  EXPECT_EQ(Text(table, 6, 10047), "自选名称");
  EXPECT_EQ(table.GetStockRowCount(), 2);
}

TEST_F(SeriesColumnTest, AColumnKeepsItsWidestTextAndAPagedTableOnlyCountsTheRows) {
  SeriesTable& table = MakeTable({10058, kFirst});
  const int col = table.GetColumnOfField(kFirst);
  const auto wide = Line({123456789.0});
  table.ShowSeriesColumn(0, {wide.get(), kFirst}, {}, nullptr, 0, series_flags::kBottomUp);
  EXPECT_EQ(table.GetSeriesColumnWidth(col), 14);
  EXPECT_EQ(table.ColumnAt(col)->GetCharWidth(), 14);
  const auto narrow = Line({1});
  table.ShowSeriesColumn(0, {narrow.get(), kFirst}, {}, nullptr, 0, series_flags::kBottomUp);
  EXPECT_EQ(table.GetSeriesColumnWidth(col), 14);
  EXPECT_EQ(table.ColumnAt(col)->GetCharWidth(), 14);

  table.SetVirtualMode(true);
  const auto many = Line(std::vector<double>(50, 1.0));
  EXPECT_EQ(table.ShowSeriesColumn(0, {many.get(), kFirst}, {}, nullptr, 0, 0), 1);
  EXPECT_EQ(table.GetTotalRows(), 51);
  table.ShowSeriesColumn(0, {nullptr, kFirst}, {}, nullptr, 0, 0);
  EXPECT_EQ(table.GetTotalRows(), 1);
}

// The table's calculator over the sample store: a worker run appends one row per instrument with
// its code, name and values, written on the user-interface thread.
class SeriesCalcTest : public calctest::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    if (HasFatalFailure()) return;
    settings::InstallStringTableLookup(&settings::LoadProgramString);
    views::ResetQuoteTableBigFontCache();
    grids::InitColumnPropertyTable();
  }
  void TearDown() override {
    if (m_table != nullptr) m_table->DestroyWindow();
    delete m_table;
    m_parent.reset();
    grids::DestroyColumnPropertyTable();
    settings::InstallStringTableLookup({});
    CalcTest::TearDown();
  }
  std::unique_ptr<QWidget> m_parent;
  SeriesTable* m_table = nullptr;
};

TEST_F(SeriesCalcTest, AWorkerRunAppendsARowPerInstrumentWithItsValues) {
  Publish("TWO", "PX:CLOSE;TWICE:CLOSE*2;");
  m_parent = std::make_unique<QWidget>();
  m_table = new SeriesTable();
  m_table->SetAutoDelete(false);
  m_table->fields = {10058, 10047, kFirst, kFirst + 1};
  m_table->Create(QRect(0, 0, 800, 400), m_parent.get(), 0);
  grids::CTableInitParam param;
  ASSERT_EQ(m_table->InitTable(&param), 1);
  formula::CIndicatorCalcObj& calc = m_table->IndicatorCalc();
  ASSERT_EQ(calc.SetIndicator("TWO", 1), 1);

  const std::vector<foundation::StockCode> codes = Instruments(3);
  ASSERT_EQ(codes.size(), 3u);
  ASSERT_TRUE(calc.StartRunForInstruments(codes, nullptr));
  ASSERT_TRUE(testpump::PumpUntil([&] { return !calc.IsRunning(); }, 60000));

  // Every instrument's bars follow the rows before, each row with its code and name.
  int row = 1;
  for (const foundation::StockCode& code : codes) {
    const foundation::CStockRecord* stock = marketdata::FindStock(&code, false);
    ASSERT_NE(stock, nullptr);
    const std::string first = m_table->GetItemText(row, m_table->GetColumnOfField(kFirst));
    EXPECT_EQ(m_table->GetItemText(row, m_table->GetColumnOfField(10058)), code.GetCodeText());
    EXPECT_EQ(m_table->GetItemText(row, m_table->GetColumnOfField(10047)), stock->GetName());
    ASSERT_FALSE(first.empty());
    const double close = std::stod(first);
    EXPECT_EQ(m_table->GetItemText(row, m_table->GetColumnOfField(kFirst + 1)),
              formula::FormulaLine().FormatValue(formula::FormulaValue(close * 2)));
    // Skip to the next instrument's first row: its code changes.
    while (row < m_table->GetRowCount() && m_table->GetItemText(row, m_table->GetColumnOfField(10058)) == code.GetCodeText()) {
      ++row;
    }
  }
  EXPECT_EQ(row, m_table->GetRowCount());
  EXPECT_GT(m_table->GetRowCount(), 3 * 100);
}


// The quote-list way: an indicator over the list's own rows. Each drawn line becomes a column
// captioned with the line's name, and each instrument's row shows the line's value at its last
// bar; the values follow their instruments when the rows are filled again, and the next indicator
// takes the place of the old one's columns.
TEST_F(SeriesCalcTest, AnIndicatorOverTheListGivesEachRowItsLatestValues) {
  // Three lines, the middle one a reference line that never becomes a column.
  Publish("TWOL", "PX:CLOSE;REFLINE:CLOSE;HL:HIGH-LOW;");
  Publish("ONEL", "OP:OPEN;");
  m_parent = std::make_unique<QWidget>();
  m_table = new SeriesTable();
  m_table->SetAutoDelete(false);
  m_table->fields = {10058, 10047};
  m_table->Create(QRect(0, 0, 800, 400), m_parent.get(), 0);
  const std::vector<foundation::StockCode> codes = Instruments(2);
  ASSERT_EQ(codes.size(), 2u);
  ASSERT_NE(codes[0], codes[1]);
  grids::CTableInitParam param;
  param.rows = 1 + 2;
  ASSERT_EQ(m_table->InitTable(&param), 1);
  // The rows list the instruments, the second one first; the title row keeps an empty entry.
  m_table->AddStockRow(nullptr);
  for (int row = 1; row <= 2; ++row) {
    const foundation::CStockRecord* stock = marketdata::FindStock(&codes[static_cast<std::size_t>(2 - row)], false);
    ASSERT_NE(stock, nullptr);
    m_table->AddStockRow(stock);
    for (int col = 0; col < 2; ++col) {
      m_table->InitInsertedCell(row, col, *m_table->GetCell(row, col), stock, row - 1, 2, nullptr, nullptr);
    }
  }

  // The last bar's close, high and low of an instrument in its price units.
  const auto lastBar = [](const foundation::StockCode& code) {
    platform::ByteWriter record;
    record.WriteZeros(20);
    foundation::WriteStockCode(record, code);
    const std::vector<marketdata::DayRecord>* bars = marketdata::CLocalDataProvider::ReadAllDayBars(record.Bytes());
    EXPECT_TRUE(bars != nullptr && !bars->empty());
    const double unit = marketdata::GetPriceUnitOfCode(&code);
    const marketdata::DayRecord bar = bars != nullptr && !bars->empty() ? bars->back() : marketdata::DayRecord();
    return std::array<double, 3>{bar.close / unit, bar.high / unit, bar.low / unit};
  };
  const auto value = [this](int row, int field) {
    const int col = m_table->GetColumnOfField(field);
    EXPECT_GE(col, 0) << field;
    const std::string text = col >= 0 ? m_table->GetItemText(row, col) : std::string();
    EXPECT_FALSE(text.empty()) << row << " " << field;
    return text.empty() ? -1.0 : std::stod(text);
  };
  const auto checkRows = [&] {
    for (int row = 1; row <= 2; ++row) {
      SCOPED_TRACE(row);
      const auto [close, high, low] = lastBar(m_table->GetRowStock(row)->Code());
      EXPECT_NEAR(value(row, kFirst), close, 0.0005);
      EXPECT_NEAR(value(row, kFirst + 2), high - low, 0.0005);
    }
  };

  ASSERT_TRUE(grids::RunIndicatorOverRows(*m_table, "TWOL", 0));
  formula::CIndicatorCalcObj& calc = m_table->IndicatorCalc();
  ASSERT_TRUE(testpump::PumpUntil([&] { return !calc.IsRunning(); }, 60000));
  // Two columns, of result lines 0 and 2; no column of the reference line.
  EXPECT_EQ(m_table->GetColumnCount(), 4);
  EXPECT_EQ(m_table->GetItemText(0, m_table->GetColumnOfField(kFirst)), "PX");
  EXPECT_EQ(m_table->GetItemText(0, m_table->GetColumnOfField(kFirst + 2)), "HL");
  EXPECT_LT(m_table->GetColumnOfField(kFirst + 1), 0);
  EXPECT_EQ(m_table->GetRowCount(), 3);
  checkRows();
  // Filled again (a page turn, a new sort), the rows keep their instruments' values.
  m_table->RefillVisibleRows();
  for (int row = 1; row <= 2; ++row) m_table->RefillRow(row, nullptr, 0x1);
  checkRows();

  // The next indicator's column takes the place of the old ones.
  ASSERT_TRUE(grids::RunIndicatorOverRows(*m_table, "ONEL", 0));
  ASSERT_TRUE(testpump::PumpUntil([&] { return !calc.IsRunning(); }, 60000));
  EXPECT_EQ(m_table->GetColumnCount(), 3);
  EXPECT_LT(m_table->GetColumnOfField(kFirst + 2), 0);
  EXPECT_EQ(m_table->GetItemText(0, m_table->GetColumnOfField(kFirst)), "OP");
  EXPECT_FALSE(m_table->GetItemText(1, m_table->GetColumnOfField(kFirst)).empty());
  // An indicator that is not there changes nothing but the columns of the old one.
  EXPECT_FALSE(grids::RunIndicatorOverRows(*m_table, "NONE", 0));
  EXPECT_EQ(m_table->GetColumnCount(), 2);
}

}  // namespace
}  // namespace reporttest
