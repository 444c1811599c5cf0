// A picture of a quote list before any quote: the Shanghai market of the sample data in the
// "股票" column set of the sample "TableColGroup.cfg", with names, codes, serial numbers and the
// finance cells. With TERMINAL_PICTURES_DIR set the picture is kept there.

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <algorithm>
#include <cstdio>
#include <set>

#include "grids/controls/CGridColumn.h"
#include "grids/framework/ColumnSets.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/FinanceData.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockFiles.h"
#include "settings/BlockStore.h"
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

// The codes of the user's own sector are drawn in the title text colour, the other codes of the
// fixed columns in the fixed text colour; a sector change shows at the next paint.
TEST_F(TablePictureTest, CodesOfTheUsersOwnSectorShowInTheTitleColourAfterEachSectorChange) {
  const marketdata::CMarketTable* shanghai = marketdata::GetMarketTable(0x1101);
  ASSERT_NE(shanghai, nullptr);
  std::vector<foundation::CStockRecord*> records;
  ASSERT_GT(shanghai->CollectStocks(records), 2);
  const std::vector<const foundation::CStockRecord*> stocks(records.begin(), records.begin() + 3);
  settings::CSysConfig* config = settings::GetSysConfig();
  config->Color(125).colour = 0x0000FF;  // "报表表头文本": red
  config->Color(126).colour = 0x00FF00;  // "报表固定文本": green
  const std::string favourites =
      config->GetFavouritesName().empty() ? std::string(settings::kFavouritesBlockName) : config->GetFavouritesName();
  ASSERT_EQ(config->UpdateBlock(favourites, settings::BlockOperation::kClear), 1);

  TestTable& table = MakeTable({10058, 10047, 10049}, 600, 200);
  BuildColumns(table);
  table.SetStockRowsFromList(stocks, 3);
  grids::CTableInitParam rows;
  rows.mask = grids::init_mask::kRows;
  table.InitTable(&rows);
  ASSERT_EQ(table.GetFixedColumnCount(), 2);
  const auto hue = [&table](const QImage& image, int row) {
    grids::GridRect cell;
    EXPECT_TRUE(table.GetCellRect(row, 0, cell));
    int red = 0;
    int green = 0;
    for (int y = cell.top; y < cell.bottom; ++y) {
      for (int x = cell.left; x < cell.right; ++x) {
        const QColor c(image.pixel(x, y));
        if (c.red() > c.green() + 80 && c.red() > c.blue() + 80) ++red;
        if (c.green() > c.red() + 80 && c.green() > c.blue() + 80) ++green;
      }
    }
    return red > 5 && green == 0 ? 'r' : (green > 5 && red == 0 ? 'g' : '?');
  };
  QImage image = table.RenderToImage();
  EXPECT_EQ(hue(image, 1), 'g');
  EXPECT_EQ(hue(image, 2), 'g');

  const foundation::CStockRecord* second[] = {stocks[1]};
  ASSERT_EQ(config->UpdateBlock(favourites, settings::BlockOperation::kAddList, second), 1);
  image = table.RenderToImage();
  testpictures::Keep(image, "grid_table_own_sector_code");
  EXPECT_EQ(hue(image, 1), 'g');
  EXPECT_EQ(hue(image, 2), 'r') << stocks[1]->GetCodeText() << " is in the user's own sector";

  ASSERT_EQ(config->UpdateBlock(favourites, settings::BlockOperation::kClear), 1);
  image = table.RenderToImage();
  EXPECT_EQ(hue(image, 2), 'g');
}

// Every set name the market rule gives has its columns in the sample folder's "TableColGroup.cfg",
// so a list of any market has columns out of the box.
TEST_F(TablePictureTest, TheSampleHasTheColumnsOfEverySetTheMarketRuleNames) {
  for (const char* name : {"股票", "基金", "债券", "期货", "港股", "外汇"}) {
    const std::vector<int> fields = grids::ReadColumnSetFields(name);
    EXPECT_GE(fields.size(), 10u) << name;
    EXPECT_NE(std::find(fields.begin(), fields.end(), 10047), fields.end()) << name << " has the name column";
  }
}

}  // namespace
}  // namespace tabletest
