// Quote rows of every market class of the sample store, filled by the table's own row fillers from
// the snapshots a quote server would send, and pictured: a Shanghai stock list, the Shanghai
// indices, the Hong Kong main board with its price ladder, the futures and the forex markets. The
// pictures go to TERMINAL_PICTURES_DIR, else to "pictures/" beside the test program.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>

#include <array>
#include <set>

#include "marketdata/CMarketStore.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/FinanceData.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "marketdata/RealTimeRows.h"
#include "marketdata/StockFiles.h"
#include "marketdata/TradingSessions.h"
#include "settings/CurrentStock.h"
#include "tests/controls/Pictures.h"
#include "tests/grids/framework/TableFixture.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SettingsFiles.h"

namespace tabletest {
namespace {

class RowFillersPictureTest : public SampleTableFixture {
 protected:
  void SetUp() override {
    SampleTableFixture::SetUp();
    marketdata::OpenAllMarketStores();
  }
  void TearDown() override {
    marketdata::ReleaseMarketStores();
    SampleTableFixture::TearDown();
  }

  // The instruments of one market type in the code tables.
  static std::vector<const foundation::CStockRecord*> StocksOf(foundation::MarketType type) {
    std::vector<const foundation::CStockRecord*> list;
    const marketdata::CMarketTable* table = marketdata::GetMarketTable(type);
    if (table == nullptr) return list;
    std::vector<foundation::CStockRecord*> records;
    table->CollectStocks(records);
    for (const foundation::CStockRecord* stock : records) {
      if (stock->Code().marketType == type) list.push_back(stock);
    }
    return list;
  }

  // A table of the fields with a row per instrument, each filled from its snapshot as an answer
  // of real-time rows carries it; its picture is kept under the name.
  TestTable& FillFromSnapshots(const std::vector<int>& fields, const std::vector<const foundation::CStockRecord*>& stocks,
                               const std::string& name) {
    TestTable& table = MakeTable(fields, 1900, 40 + 24 * static_cast<int>(stocks.size()));
    table.realFillers = true;
    grids::CTableInitParam columns;
    EXPECT_EQ(table.InitTable(&columns), 1);
    table.SetStockRowsFromList(stocks, static_cast<int>(stocks.size()));
    grids::CTableInitParam rows;
    rows.mask = grids::init_mask::kRows | grids::init_mask::kFillAtOnce;
    table.InitTable(&rows);
    table.RefillVisibleRows();
    for (std::size_t i = 0; i < stocks.size(); ++i) {
      const foundation::CStockRecord& stock = *stocks[i];
      std::array<std::byte, marketdata::kSnapshotRecordBytes> snapshot{};
      EXPECT_TRUE(marketdata::ReadStockSnapshot(stock.Code(), snapshot)) << stock.GetCodeText();
      grids::RowFillArgs args;
      args.row = static_cast<int>(i) + 1;
      args.stock = &stock;
      args.priceUnit = marketdata::GetPriceUnitOfCode(&stock.Code());
      args.priceDecimals = settings::GetPriceDecimals(stock.Code());
      args.prevClose = stock.PreviousClose();
      args.tradeData = snapshot.data() + marketdata::kCommonBlockOffset;
      args.nowData = snapshot.data() + marketdata::kTypeBlockOffset;
      args.nowDataSize = marketdata::GetRealTimeTypeSize(stock.Code());
      args.cellFlags = 0x18;
      EXPECT_EQ(table.FillRowByMarket(args), 1) << stock.GetCodeText();
    }
    table.LayoutColumnWidths();
    const QImage image = table.RenderToImage();
    EXPECT_FALSE(image.isNull());
    testpictures::Keep(image, name);
    if (std::getenv("TERMINAL_PICTURES_DIR") == nullptr) {
      const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/pictures");
      QDir().mkpath(folder);
      image.save(folder + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral(".png"));
    }
    return table;
  }

  static std::string Cell(const TestTable& table, int row, int field) {
    return table.GetItemText(row, table.GetFieldColumn(field));
  }
};

const std::string kNoValue = settings::GetEmptyValueText();

TEST_F(RowFillersPictureTest, EveryMarketClassOfTheSampleFillsItsRows) {
  const auto shares = StocksOf(0x1101);
  const auto indices = StocksOf(0x1100);
  const auto hongKong = StocksOf(0x2101);
  const auto futures = StocksOf(0x4101);
  const auto forex = StocksOf(0x8101);
  ASSERT_FALSE(shares.empty());
  ASSERT_FALSE(indices.empty());
  ASSERT_EQ(hongKong.size(), 3u);
  ASSERT_EQ(futures.size(), 3u);
  ASSERT_EQ(forex.size(), 3u);

  {
    TestTable& table = FillFromSnapshots({10058, 10047, 10049, 10050, 10057, 10051, 10052, 10053, 10054, 10055, 10056,
                                          10067, 10069, 10070, 10071, 10072, 10060, 10122, 10124},
                                         shares, "row_fillers_stock");
    for (int r = 1; r <= static_cast<int>(shares.size()); ++r) {
      EXPECT_NE(Cell(table, r, 10049), kNoValue);
      EXPECT_NE(Cell(table, r, 10051), kNoValue);
      EXPECT_NE(Cell(table, r, 10067), kNoValue);
    }
  }
  {
    TestTable& table = FillFromSnapshots({10058, 10047, 10049, 10050, 10057, 10051, 10053, 10054, 10062, 10064, 10067,
                                          10070, 10102},
                                         indices, "row_fillers_index");
    EXPECT_NE(Cell(table, 1, 10049), kNoValue);
    EXPECT_EQ(Cell(table, 1, 10102), kNoValue);
  }
  {
    TestTable& table = FillFromSnapshots({10058, 10047, 10049, 10050, 10057, 10051, 10055, 10056, 10102, 10104, 10106,
                                          10112, 10114, 10116, 10103, 10067, 10124},
                                         hongKong, "row_fillers_hongkong");
    // 港岛置业: previous close 1.500, latest 1.520, best bid 1.515 and ask 1.525.
    EXPECT_EQ(Cell(table, 1, 10049), "+1.520");
    EXPECT_EQ(Cell(table, 1, 10102), "+1.515");
    EXPECT_EQ(Cell(table, 1, 10104), "+1.505");
    EXPECT_EQ(Cell(table, 1, 10116), "+1.545");
    EXPECT_EQ(Cell(table, 1, 10051), "+1200000");  // shares
    EXPECT_EQ(Cell(table, 1, 10124), "+12.34");
  }
  {
    TestTable& table = FillFromSnapshots({10058, 10047, 10170, 10177, 10178, 10171, 10175, 10176, 10182, 10180, 10158,
                                          10159, 10188, 10189},
                                         futures, "row_fillers_futures");
    EXPECT_EQ(Cell(table, 1, 10170), "+4052");
    EXPECT_EQ(Cell(table, 1, 10177), "+42");
    EXPECT_EQ(Cell(table, 1, 10182), "+3500");
  }
  {
    TestTable& table = FillFromSnapshots({10058, 10047, 10049, 10050, 10057, 10053, 10054, 10055, 10056, 10077, 10070,
                                          10051},
                                         forex, "row_fillers_forex");
    EXPECT_EQ(Cell(table, 1, 10049), "+1.1050");
    EXPECT_EQ(Cell(table, 1, 10077), "-0.9049");
    EXPECT_EQ(Cell(table, 1, 10051), kNoValue);
  }
}

}  // namespace
}  // namespace tabletest
