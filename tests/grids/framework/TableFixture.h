#pragma once
// A grid table in a parent window over the program's column-property table: the table builds its
// columns from a list of fields (or from a column set of "TableColGroup.cfg"), its stock rows come
// from records the fixture owns, and the hooks that other parts of the framework fill are recorded.

#include <QtWidgets/QWidget>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CStockRecord.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/framework/CZQGridTable.h"
#include "marketdata/FinanceData.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockFiles.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "tests/grids/controls/ColumnTableFixture.h"
#include "tests/grids/framework/OwnedTableFixture.h"
#include "tests/support/TestFolder.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SettingsFiles.h"
#include "views/GridSupport.h"

namespace tabletest {

class TestTable : public grids::CZQGridTable {
 public:
  using CZQGridTable::OnTimer;

  // The fields of the columns SetColumnSet builds; with useSetFile the set's own fields.
  std::vector<int> fields;
  bool useSetFile = false;
  std::vector<std::string> builtSets;
  void SetColumnSet(std::string_view name) override {
    builtSets.emplace_back(name);
    if (useSetFile) {
      AddColumnsOfSet(name);
    } else {
      for (const int f : fields) AddFieldColumn(f);
    }
    CZQGridTable::SetColumnSet(name);
  }

  // The fillers that ran, by name; with realFillers the table's own fillers run instead.
  std::vector<std::string> filled;
  bool realFillers = false;
  int FillStockRow(const grids::RowFillArgs& a) override { return realFillers ? CZQGridTable::FillStockRow(a) : Record("stock"); }
  int FillIndexRow(const grids::RowFillArgs& a) override { return realFillers ? CZQGridTable::FillIndexRow(a) : Record("index"); }
  int FillFuturesRow(const grids::RowFillArgs& a) override {
    return realFillers ? CZQGridTable::FillFuturesRow(a) : Record("futures");
  }
  int FillForexRow(const grids::RowFillArgs& a) override { return realFillers ? CZQGridTable::FillForexRow(a) : Record("forex"); }
  int FillHKRow(const grids::RowFillArgs& a) override { return realFillers ? CZQGridTable::FillHKRow(a) : Record("hk"); }

  // The cells painted in the highlight style, and all painted data cells.
  int highlightPaints = 0;
  int cellPaints = 0;
  int DrawNormalCell(charts::CChartDC& dc, const PaintArgs& args, float barMax, float barMin,
                     const grids::CellHighlightStyle* highlight) override {
    ++cellPaints;
    if (highlight != nullptr) ++highlightPaints;
    return CZQGridTable::DrawNormalCell(dc, args, barMax, barMin, highlight);
  }

  // The client sort cache as the sorting would leave it.
  int sortNumericField = -1;
  std::vector<double> sortKeys;
  int GetSortCacheNumericField() const override { return sortNumericField; }
  int GetSortCacheField() const override { return sortNumericField; }
  double GetSortCacheKey(int index, const foundation::CStockRecord*) const override {
    return index >= 0 && index < static_cast<int>(sortKeys.size()) ? sortKeys[static_cast<std::size_t>(index)] : 0.0;
  }

  bool pageView = false;
  bool IsInPageView() const override { return pageView; }

  int requests = 0;
  using CZQGridTable::RequestData;
  void RequestData() override { ++requests; }

 private:
  int Record(const char* name) {
    filled.emplace_back(name);
    return 1;
  }
};

class TableFixture : public OwnedTableFixture<TestTable> {
 protected:
  // A shown table of the size given whose column step builds the fields.
  TestTable& MakeTable(std::vector<int> fields, int width = 800, int height = 400) {
    m_parent = std::make_unique<QWidget>();
    m_parent->resize(width, height);
    m_table = new TestTable();
    m_table->SetAutoDelete(false);
    m_table->fields = std::move(fields);
    m_table->Create(QRect(0, 0, width, height), m_parent.get(), 0);
    m_parent->show();
    return *m_table;
  }

  // Builds the columns and one title row.
  static void BuildColumns(TestTable& table) {
    grids::CTableInitParam param;
    param.mask = grids::init_mask::kColumns;
    ASSERT_EQ(table.InitTable(&param), 1);
  }

  // n stocks "60000k" of the Shanghai A-share market named "股票k", owned by the fixture.
  std::vector<const foundation::CStockRecord*> MakeStocks(int n, foundation::MarketType type = 0x1101) {
    std::vector<const foundation::CStockRecord*> list;
    for (int i = 0; i < n; ++i) {
      foundation::CStockRecord& stock = m_stocks.emplace_back();
      char code[8];
      std::snprintf(code, sizeof code, "6%05d", i);
      stock.SetCode(foundation::StockCode(type, code));
      stock.SetName("股票" + std::to_string(i));
      stock.SetPreviousClose(1000 + i);
      list.push_back(&stock);
    }
    return list;
  }

  static void WriteColumnSets(const std::string& text) {
    testsupport::WriteFile("Setting/TableColGroup.cfg", platform::Utf8ToGbk(text));
    platform::ClearProfileCache();
  }

  static std::string ProfileValue(std::string_view section, std::string_view key) {
    return platform::ReadProfileString(settings::GetProfileFilePath(), section, key, "<none>");
  }

  std::deque<foundation::CStockRecord> m_stocks;
};

// The fixture over the small sample of the program folder: its code tables and finance loaded.
class SampleTableFixture : public TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    sampledata::SampleOptions options;
    options.years = 1;
    options.minuteDays = 1;
    options.fiveMinuteDays = 1;
    std::string error;
    ASSERT_TRUE(sampledata::WriteSampleData(options, nullptr, &error)) << error;
    ASSERT_TRUE(sampledata::WriteSettingsFiles(true, &error)) << error;
    platform::ClearProfileCache();
    marketdata::DestroyAllTables();
    marketdata::LoadStockFiles("");
    marketdata::LoadCurrentFinance("");
  }
  void TearDown() override {
    marketdata::DestroyAllTables();
    marketdata::ReleaseCurrentFinance(true);
    TableFixture::TearDown();
  }
};

}  // namespace tabletest
