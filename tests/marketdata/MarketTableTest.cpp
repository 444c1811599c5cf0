#include <QtCore/QFile>

#include "MarketDataFixture.h"
#include "marketdata/CBlockReportEntry.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTableBuilder.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteWriter.h"

namespace {

class MarketTableTest : public MarketDataTest {};

std::unique_ptr<CMarketTable> Table(MarketType key) { return std::make_unique<CMarketTable>(key); }

void Register(MarketType key) {
  auto table = Table(key);
  ASSERT_EQ(RegisterMarketTable(table), 1) << std::hex << key;
}

TEST_F(MarketTableTest, BucketsOfTheKnownKeys) {
  const struct {
    MarketType key;
    int bucket;
  } rows[] = {{0x1100, 0}, {0x2100, 1}, {0x4100, 3},  {0x5110, 5},
              {0x8100, 7}, {0x1400, 14}, {0xF000, 15}, {0x1200, 16}};
  for (const auto& row : rows) EXPECT_EQ(CMarketTableMap::BucketOf(row.key), row.bucket) << std::hex << row.key;
}

TEST_F(MarketTableTest, MapOrderIsBucketsAscendingNewestFirst) {
  for (MarketType key : {0x1200, 0x8100, 0x1100, 0x2100, 0x1210}) Register(key);
  std::vector<MarketType> order;
  for (const CMarketTable* table : GetMarketTableMap().Tables()) order.push_back(table->Key());
  // 0x1210 shares bucket 0 with 0x1100 and was entered later.
  EXPECT_EQ(order, (std::vector<MarketType>{0x1210, 0x1100, 0x2100, 0x8100, 0x1200}));
}

TEST_F(MarketTableTest, RegisterRefusesNullZeroAndTakenKeys) {
  std::unique_ptr<CMarketTable> none;
  EXPECT_EQ(RegisterMarketTable(none), 0);
  auto zero = Table(0);
  EXPECT_EQ(RegisterMarketTable(zero), 0);
  EXPECT_NE(zero, nullptr) << "the caller keeps a refused table";
  Register(0x1100);
  auto again = Table(0x1100);
  EXPECT_EQ(RegisterMarketTable(again), 0);
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(GetMarketTableMap().Size(), 1u);
}

TEST_F(MarketTableTest, FindFallsBackToTheClassTable) {
  Register(0x2000);
  Register(0x1100);
  EXPECT_EQ(FindMarketTable(0), nullptr);
  ASSERT_NE(FindMarketTable(0x2100), nullptr);
  EXPECT_EQ(FindMarketTable(0x2100)->Key(), 0x2000);
  EXPECT_EQ(GetMarketTable(0x1101)->Key(), 0x1100);
  EXPECT_EQ(GetMarketTable(0x1201), nullptr);
  EXPECT_EQ(RemoveMarketTable(0x1105), 1);
  EXPECT_EQ(GetMarketTable(0x1101), nullptr);
  EXPECT_EQ(RemoveMarketTable(0x1105), 0);
}

TEST_F(MarketTableTest, BuiltInTablesAndDestroy) {
  CreateBuiltInTables();
  ASSERT_NE(GetMarketTableMap().Find(0x1400), nullptr);
  ASSERT_NE(GetMarketTableMap().Find(0xF000), nullptr);
  GetMarketTableMap().Find(0x1400)->PrepareStocks(2);
  EXPECT_EQ(GetMarketTableMap().Find(0x1400)->GetRecordSize(), 84);
  EXPECT_NE(dynamic_cast<CBlockReportEntry*>(GetMarketTableMap().Find(0x1400)->GetStockAt(0)), nullptr);
  EXPECT_EQ(GetMarketTableMap().Find(0xF000)->GetRecordSize(), 52);
  DestroyAllTables();
  EXPECT_EQ(GetMarketTableMap().Size(), 0u);
}

TEST_F(MarketTableTest, CodeFileNamesUseTheSignedKey) {
  const std::string folder = testsupport::ProgramFolder();
  EXPECT_EQ(CMarketTable(0x1100).GetCodeFileName("int"), folder + "InitDat/4352.int");
  EXPECT_EQ(CMarketTable(0x8100).GetCodeFileName("int"), folder + "InitDat/-32512.int");
  EXPECT_EQ(CMarketTable(0x1200).GetStoreFileName("fen"), folder + "FenshiDat/4608.fen");
}

TEST_F(MarketTableTest, StockArrayGrowsShrinksAndKeepsRecords) {
  CMarketTable table(0x1100);
  EXPECT_FALSE(table.PrepareStocks(0));
  EXPECT_FALSE(table.PrepareStocks(65536));
  EXPECT_FALSE(table.HasStockArray());
  ASSERT_TRUE(table.PrepareStocks(3));
  EXPECT_EQ(table.GetStockCount(), 3);
  CStockRecord* second = table.GetStockAt(1);
  EXPECT_EQ(table.GrowStocks(3), 0);
  EXPECT_EQ(table.GrowStocks(5), 5);
  EXPECT_EQ(table.GetStockAt(1), second);
  table.SetStockCount(2);
  EXPECT_EQ(table.GetStockCount(), 2);
  EXPECT_EQ(table.GetArraySize(), 2);
  EXPECT_EQ(table.GetStockAt(2), nullptr);
  EXPECT_EQ(table.GetStockAt(-1), nullptr);
  std::vector<CStockRecord*> all;
  EXPECT_EQ(table.CollectStocks(all), 2);
  table.ClearStocks();
  EXPECT_FALSE(table.HasStockArray());
  EXPECT_EQ(table.CollectStocks(all), 0);
}

TEST_F(MarketTableTest, TakeStockPrefersTheSameCodeThenTheLastBlank) {
  CMarketTable table(0x1100);
  table.PrepareStocks(4);
  table.GetStockAt(0)->SetCode(StockCode(0x1101, "600000"));
  table.GetStockAt(2)->SetCode(StockCode(0x1101, "600001"));
  CStockRecord* blankAt3 = table.GetStockAt(3);
  CStockRecord* same = table.GetStockAt(2);
  auto taken = table.TakeStock(StockCode(0x1101, "600001"));
  EXPECT_EQ(taken.get(), same);
  auto blank = table.TakeStock(StockCode(0x1101, "999999"));
  EXPECT_EQ(blank.get(), blankAt3) << "the last blank record";
  EXPECT_EQ(table.GetArraySize(), 2);
  auto blank2 = table.TakeStock(StockCode(0x1101, "999998"));
  EXPECT_NE(blank2, nullptr);
  EXPECT_EQ(table.TakeStock(StockCode(0x1101, "999997")), nullptr) << "only 600000 is left";
  std::vector<std::unique_ptr<CStockRecord>> list;
  list.push_back(std::move(taken));
  list.push_back(std::move(blank));
  table.ReplaceStocks(std::move(list));
  EXPECT_EQ(table.GetStockCount(), 2);
  EXPECT_EQ(table.GetArraySize(), 3);
  EXPECT_EQ(table.GetStockAt(0), same);
  EXPECT_EQ(table.GetStockAt(2)->GetCodeText(), "600000") << "the left-over record comes last";
}

TEST_F(MarketTableTest, ParseHeadReadsTheRecordHeadAndRefusesShortOnes) {
  CodeTableMarket market = Shanghai({Instrument(0x1101, "600000", "浦发银行")});
  const std::string record = WriteMarketRecord(market);
  CMarketTable table(0x1100);
  EXPECT_EQ(table.ParseHead(Bytes(record)), 32 + 80 * 2);
  EXPECT_EQ(table.Head().name, "上海");
  EXPECT_EQ(table.Head().date, 20240105);
  EXPECT_EQ(table.Head().crc, 1234);
  EXPECT_EQ(table.Head().entryCount, 2);
  EXPECT_EQ(table.Head().typeNames[1], "Ａ股");
  CMarketTable other(0x1100);
  for (std::size_t size : {std::size_t{0}, std::size_t{31}, std::size_t{32 + 80 * 2 - 1}}) {
    EXPECT_EQ(other.ParseHead(Bytes(record).first(size)), -1) << size;
  }
  EXPECT_EQ(other.Head().date, 0) << "a refused head changes nothing";
}

TEST_F(MarketTableTest, TypeCountsTakeTheLastEntryForUnnamedTypes) {
  CodeTableMarket market = Shanghai({Instrument(0x1100, "000001", "上证指数"),
                                     Instrument(0x1101, "600000", "浦发银行"),
                                     Instrument(0x1101, "600001", "邯郸钢铁")});
  market.entries.push_back(MakeTypeEntry("", 0x1102));
  market.entries.push_back(MakeTypeEntry("债券", 0x1103));
  market.FillEntryRanges();
  market.entries[3].stockCount = 0;
  market.entries[3].firstIndex = 3;
  ASSERT_EQ(Build(market), 1);
  EXPECT_EQ(GetTypeStockCount(0x1101), 2);
  EXPECT_EQ(GetTypeFirstIndex(0x1101), 1);
  EXPECT_EQ(GetTypeStockCount(0x1100), 1);
  // Entry 2 has no name: its counts are those of the last entry.
  EXPECT_EQ(GetTypeFirstIndex(0x1102), 3);
  EXPECT_EQ(GetTypeStockCount(0x1102), 0);
  // A sub-type beyond the entries reads entry 0.
  EXPECT_EQ(GetMarketTypeEntry(0x1109)->marketType, 0x1100);
  EXPECT_EQ(GetTypeStockCount(0x2101), 0) << "no table";
  std::vector<MarketType> listed;
  EXPECT_EQ(GetListedTypes(GetMarketTable(0x1100), listed), 2);
  EXPECT_EQ(listed, (std::vector<MarketType>{0x1100, 0x1101}));
  EXPECT_EQ(GetListedTypes(nullptr, listed), 0);
}

TEST_F(MarketTableTest, MenuNumbersAndPseudoCategories) {
  ASSERT_EQ(Build(Shanghai({Instrument(0x1100, "000001", "上证指数"),
                            Instrument(0x1101, "600000", "浦发银行")})),
            1);
  ASSERT_EQ(Build(Shenzhen({Instrument(0x1201, "000001", "平安银行")})), 1);
  AssignMarketMenuIds(0x1000);
  // Map order: 0x1100 (bucket 0) before 0x1200 (bucket 16); both entries of 0x1100 are named.
  const CMarketTable* shanghai = GetMarketTable(0x1100);
  const CMarketTable* shenzhen = GetMarketTable(0x1200);
  EXPECT_EQ(FindMenuIdOfType(shanghai, 0x1100), 26637);
  EXPECT_EQ(FindMenuIdOfType(shanghai, 0x1101), 26638);
  EXPECT_EQ(FindMenuIdOfType(shenzhen, 0x1200), 26639);
  EXPECT_EQ(FindMenuIdOfType(shenzhen, 0x1201), 26640);
  EXPECT_EQ(FindMenuIdOfType(shenzhen, 0x1205), -1);
  EXPECT_EQ(FindTypeOfMenuId(26640, shenzhen), 0x1201);
  EXPECT_EQ(FindTypeOfMenuId(26639, shenzhen), -1) << "the Shenzhen index type has no instruments";
  EXPECT_EQ(FindTypeOfMenuIdInAll(26638), 0x1101);
  EXPECT_EQ(FindMenuIdInGroup(0x1200, 0x0001), 26640);
  EXPECT_EQ(GetMarketMenuBaseId(0x2100), 26717);
  EXPECT_EQ(GetMarketMenuBaseId(0x3000), -1);

  AddAllCategoryEntries(0x1140);
  EXPECT_EQ(shanghai->Head().entryCount, 2) << "the pseudo entries lie beyond the count";
  EXPECT_EQ(shanghai->Head().typeNames[35], "所有权证 ");
  EXPECT_EQ(FindMenuIdOfType(shanghai, 0x1141), 26708);
  EXPECT_EQ(FindTypeOfMenuId(26712, shanghai), 0x114A);
  EXPECT_EQ(FindMenuIdOfType(shenzhen, 0x1141), -1) << "only the Shanghai table looks beyond its count";
}

TEST_F(MarketTableTest, AliasesPerTable) {
  Register(0x1100);
  StockAlias alias;
  alias.text = "别名";
  alias.data[0] = std::byte{7};
  EXPECT_EQ(SetStockAlias("X1", 0x1101, alias), 1);
  alias.text = "新别名";
  EXPECT_EQ(SetStockAlias("X1", 0x1101, alias), 0);
  ASSERT_NE(GetStockAlias("X1", 0x1101), nullptr);
  EXPECT_EQ(GetStockAlias("X1", 0x1101)->text, "新别名");
  EXPECT_EQ(GetStockAlias("X2", 0x1101), nullptr);
  EXPECT_EQ(SetStockAlias("X1", 0x2101, alias), 0) << "no table";
  EXPECT_EQ(GetStockAlias("X1", 0x2101), nullptr);
}

TEST_F(MarketTableTest, StoreFileOfAnotherDateIsDeleted) {
  CMarketTable table(0x1100);
  table.Head().date = 20240105;
  auto storeFile = [](std::int32_t date) {
    platform::ByteWriter writer;
    writer.WriteU32LE(12344321);
    writer.WriteI32LE(date);
    writer.WriteI32LE(4000);
    writer.WriteI32LE(0);
    return writer.ToString();
  };
  const std::string path = testsupport::WriteFile("FenshiDat/4352.fen", storeFile(20240105));
  table.CheckStoreFileDate();
  EXPECT_TRUE(testsupport::FileExists(path));
  testsupport::WriteFile("FenshiDat/4352.fen", storeFile(20240104));
  EXPECT_EQ(table.CheckStoreFileDate(), 1);
  EXPECT_FALSE(testsupport::FileExists(path));
  testsupport::WriteFile("FenshiDat/4352.fen", "short");
  table.CheckStoreFileDate();
  EXPECT_FALSE(testsupport::FileExists(path)) << "a short file counts as date 0";
  EXPECT_EQ(table.CheckStoreFileDate(), 1) << "a missing file is fine";
}

}  // namespace
