// A picture of a quote list before any quote: the Shanghai market of the sample data in the
// "股票" column set of the sample "TableColGroup.cfg", with names, codes, serial numbers and the
// finance cells. With TERMINAL_PICTURES_DIR set the picture is kept there.

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <cstdio>
#include <set>

#include "grids/controls/CGridColumn.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/FinanceData.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockFiles.h"
#include "tests/controls/Pictures.h"
#include "tests/grids/framework/TableFixture.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SettingsFiles.h"

namespace tabletest {
namespace {

using TablePictureTest = SampleTableFixture;

TEST_F(TablePictureTest, TheShanghaiMarketInTheStockSetBeforeAnyQuote) {
  const marketdata::CMarketTable* shanghai = marketdata::GetMarketTable(0x1101);
  ASSERT_NE(shanghai, nullptr);
  std::vector<foundation::CStockRecord*> records;
  ASSERT_GT(shanghai->CollectStocks(records), 0);
  const std::vector<const foundation::CStockRecord*> stocks(records.begin(), records.end());

  TestTable& table = MakeTable({}, 1280, 420);
  table.useSetFile = true;
  table.SetTableKey("上证");
  settings::CodeRecord market;
  market.flags = 0x100;
  market.code.marketType = 0x1101;
  table.SetCurrentMarket(market);
  ASSERT_EQ(table.GetColumnSetName(), "股票");
  grids::CTableInitParam columns;
  columns.columnSetName = table.GetColumnSetName();
  ASSERT_EQ(table.InitTable(&columns), 1);
  table.SetStockRowsFromList(stocks, static_cast<int>(stocks.size()));
  grids::CTableInitParam rows;
  rows.mask = grids::init_mask::kRows;
  table.InitTable(&rows);
  table.RefillVisibleRows();
  table.LayoutColumnWidths();

  const int serial = table.GetColumnOfField(10073);
  const int code = table.GetColumnOfField(10058);
  const int name = table.GetColumnOfField(10047);
  const int perShare = table.GetColumnOfField(11195);
  ASSERT_EQ(serial, 0);
  ASSERT_EQ(code, 1);
  ASSERT_EQ(name, 2);
  ASSERT_GE(perShare, 3);
  EXPECT_EQ(table.GetFixedColumnCount(), 3);
  int financeCells = 0;
  for (int r = 1; r < std::min(table.GetRowCount(), 12); ++r) {
    const foundation::CStockRecord* stock = stocks[static_cast<std::size_t>(r - 1)];
    EXPECT_EQ(table.GetItemText(r, serial), std::to_string(r));
    EXPECT_EQ(table.GetItemText(r, code), stock->GetCodeText());
    EXPECT_EQ(table.GetItemText(r, name), stock->GetName());
    EXPECT_EQ(table.GetItemText(r, table.GetColumnOfField(10049)), "");  // no quote yet
    std::string expected;
    if (const marketdata::FinanceRecord* record = marketdata::FindFinanceRecord(&stock->Code())) {
      const double value = marketdata::GetFinanceFloat(record, 11195);
      if (value != 0.0 && value != marketdata::kNoFinanceValue) {
        char text[64];
        std::snprintf(text, sizeof text, "%.3f", value);
        expected = text[0] == '-' ? std::string(" ") + text : text;
        ++financeCells;
      }
    }
    EXPECT_EQ(table.GetItemText(r, perShare), expected) << stock->GetCodeText();
  }
  EXPECT_GT(financeCells, 0);

  const QImage image = table.RenderToImage();
  testpictures::Keep(image, "grid_table_shanghai_stock_set");
  ASSERT_FALSE(image.isNull());
  // The title row and the first data row are painted in more than one colour.
  const auto colours = [&image](int y) {
    std::set<QRgb> seen;
    for (int x = 0; x < image.width(); ++x) seen.insert(image.pixel(x, y));
    return seen.size();
  };
  EXPECT_GT(colours(table.GetRowHeight(0) / 2), 1u);
  EXPECT_GT(colours(table.GetRowHeight(0) + table.GetRowHeight(1) / 2), 1u);
}

}  // namespace
}  // namespace tabletest
