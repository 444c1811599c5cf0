#include "MarketDataFixture.h"
#include "foundation/DefaultStock.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTableBuilder.h"
#include "marketdata/StockLookup.h"

namespace {

class StockLookupTest : public MarketDataTest {
 protected:
  void SetUp() override {
    MarketDataTest::SetUp();
    // 行 and 长 have two readings, 重 too.
    LoadPinyin({{"P", "浦,平"}, {"F", "发"}, {"Y", "银"}, {"H", "行"}, {"X", "行"}, {"A", "安"},
                {"W", "万"}, {"K", "科"}, {"Z", "指,长,中,重"}, {"C", "长,重"}, {"S", "上,深"},
                {"Q", "庆"}, {"J", "江"}, {"G", "钢,港"}, {"D", "电"}});
    ASSERT_EQ(Build(Shanghai({Instrument(0x1100, "1A0001", "上证指数"),
                              Instrument(0x1100, "000001", "上证指数二"),
                              Instrument(0x1101, "600000", "浦发银行"),
                              Instrument(0x1101, "600001", "长江电"),
                              Instrument(0x1101, "600002", "重庆钢"),
                              Instrument(0x1101, "600003", "Ｔest  ")})),
              1);
    ASSERT_EQ(Build(Shenzhen({Instrument(0x1200, "2A01", "深证成指"),
                              Instrument(0x1201, "000001", "平安银行"),
                              Instrument(0x1201, "000002", "万科")})),
              1);
  }
};

TEST_F(StockLookupTest, TextLookUps) {
  const struct Row {
    const char* text;
    MarketType type;
    int flags;
    const char* code;  // nullptr: not found
  } rows[] = {
      {"600000", 0x1101, kFindByCode, "600000"},
      {"600000", 0, kFindByCode, "600000"},
      {"600000xyz", 0x1101, kFindByCode, "600000"},  // cut to 6 characters
      {"600000", 0x1201, kFindByCode, nullptr},      // another exchange
      {"600000", 0x1000, kFindByCode, nullptr},      // a class without flag 0x20 searches nothing
      {"600000", 0x1000, kFindByCode | kFindWholeClass, "600000"},
      {"000001", 0, kFindByCode, "000001"},          // first in map order: Shanghai (bucket 0)
      {"000001", 0x1201, kFindByCode, "000001"},
      {"60000", 0x1101, kFindByCode, nullptr},       // no prefix match
      {"2A01  ", 0x1200, kFindByCode, "2A01"},       // padded codes are found trimmed
      {"2a01", 0x1200, kFindByCode, "2A01"},
      {"浦发银行", 0x1101, kFindByName, "600000"},
      {"浦发银行  ", 0x1101, kFindByName, "600000"},  // trailing blanks
      {"ｔest", 0x1101, kFindByName, nullptr},        // full-width letters keep their case
      {"Ｔest", 0x1101, kFindByName, "600003"},      // name stored without its trailing blanks
      {"PFYH", 0x1101, kFindByAbbreviation, "600000"},
      {"pfyx", 0x1101, kFindByAbbreviation, "600000"},  // second reading of 行
      {"pfyhz", 0x1101, kFindByAbbreviation, "600000"},  // cut to 4 characters
      {"ZJD", 0x1101, kFindByAbbreviation, "600001"},
      {"CJD", 0x1101, kFindByAbbreviation, "600001"},
      {"CQG", 0, kFindByAbbreviation, "600002"},
      {"ZQG", 0, kFindByAbbreviation, "600002"},
      {"ZQ", 0, kFindByAbbreviation, nullptr},
      {"WK", 0, kFindByAbbreviation, "000002"},
      {"", 0, kFindByCode, nullptr},
      {"600000", 0x1101, 0, nullptr},                 // no index flag
      {"浦发银行", 0x1101, kFindByCode | kFindByName, "600000"},  // name index, name length
  };
  for (const Row& row : rows) {
    const CStockRecord* found = FindStockByText(row.text, row.type, row.flags, false);
    if (row.code == nullptr) {
      EXPECT_EQ(found, nullptr) << row.text << " " << std::hex << row.type;
    } else {
      ASSERT_NE(found, nullptr) << row.text << " " << std::hex << row.type;
      EXPECT_EQ(found->GetCodeText().substr(0, std::string(row.code).size()), row.code) << row.text;
    }
  }
}

TEST_F(StockLookupTest, AbbreviationsOfManyReadingNamesHoldEveryForm) {
  // 长江电: 长 reads C and Z. 重庆钢: 重 reads C and Z, 钢 one letter.
  const CStockRecord* changjiang = FindStockByText("600001", 0x1101, kFindByCode, false);
  EXPECT_EQ(changjiang->GetSecondName(), std::string("CJD\0ZJD", 7));
}

TEST_F(StockLookupTest, DefaultStockAndTheNoDefaultFlag) {
  CStockRecord* defaultStock = GetDefaultStock();
  EXPECT_EQ(FindStockByText("999999", 0x1101, kFindByCode, true), defaultStock);
  EXPECT_EQ(FindStockByText("999999", 0x1101, kFindByCode | kFindNoDefault, true), nullptr);
  EXPECT_EQ(FindStockByText("999999", 0x1101, kFindByCode, false), nullptr);
  const StockCode missing(0x1101, "999999");
  EXPECT_EQ(FindStock(&missing, true), defaultStock);
  EXPECT_EQ(FindStock(&missing, false), nullptr);
  EXPECT_EQ(FindStock(nullptr, true), defaultStock);
  EXPECT_EQ(FindStock(nullptr, false), nullptr);
  EXPECT_EQ(FindStockOrDefault(&missing), defaultStock);
  const StockCode known(0x1101, "600000");
  EXPECT_EQ(FindStock(&known, false)->Name(), "浦发银行");
  EXPECT_EQ(GetStockIndexOfCode(&known), 2);
  EXPECT_EQ(GetStockIndexOfCode(&missing), -1);
  EXPECT_EQ(GetStockIndexOfCode(nullptr), -1);
  const StockCode typeZero(0, "600000");
  EXPECT_EQ(FindStock(&typeZero, false)->Code(), known) << "type 0 searches every table";
}

TEST_F(StockLookupTest, FilteredMarketsArePassedOver) {
  foundation::SetMarketFilterText("|1101|");
  EXPECT_EQ(FindStockByText("600000", 0x1101, kFindByCode, false), nullptr);
  EXPECT_NE(FindStockByText("000001", 0x1201, kFindByCode, false), nullptr);
  foundation::SetMarketFilterText("|1201-平安|");
  EXPECT_NE(FindStockByText("平安银行", 0x1201, kFindByName, false), nullptr);
  foundation::SetMarketFilterText("");
  EXPECT_NE(FindStockByText("600000", 0x1101, kFindByCode, false), nullptr);
}

TEST_F(StockLookupTest, SectorAndFormerNameTables) {
  CreateBuiltInTables();
  CMarketTable* sectors = GetMarketTableMap().Find(0x1400);
  sectors->PrepareStocks(1);
  sectors->GetStockAt(0)->SetCode(StockCode(0x1400, "BK0001"));
  sectors->AddToIndexes("BK0001", "银行", "YH", 0);
  CMarketTable* former = GetMarketTableMap().Find(0xF000);
  former->PrepareStocks(1);
  former->GetStockAt(0)->SetCode(StockCode(0x1101, "600000"));
  former->AddToIndexes("600000", "旧名", "JM", 0);
  EXPECT_EQ(FindStockInMarket("BK0001", kFindByCode), sectors->GetStockAt(0));
  EXPECT_EQ(FindStockInMarket("600000", kFindByCode), nullptr);
  EXPECT_EQ(FindStockByText("旧名", 0, kFindByName, false), nullptr) << "the former names are never searched";
  EXPECT_EQ(FindStockOutsideSectors("BK0001", 0, kFindByCode), nullptr);
  EXPECT_NE(FindStockOutsideSectors("600000", 0, kFindByCode), nullptr);
  EXPECT_EQ(GetAllStocks(nullptr, 0), 9);
}

TEST_F(StockLookupTest, NextAndPreviousWrapInsideTheType) {
  EXPECT_EQ(FindNextStock("600000", 0x1101, kFindByCode)->GetCodeText(), "600001");
  EXPECT_EQ(FindNextStock("600003", 0x1101, kFindByCode)->GetCodeText(), "600000");
  EXPECT_EQ(FindPrevStock("600000", 0x1101, kFindByCode)->GetCodeText(), "600003");
  EXPECT_EQ(FindPrevStock("600002", 0x1101, kFindByCode)->GetCodeText(), "600001");
  EXPECT_EQ(FindNextStock("999999", 0x1101, kFindByCode), nullptr);
  // A type whose only instrument has a blank code.
  ASSERT_EQ(Build(Shenzhen({Instrument(0x1200, "2A01", "深证成指"), Instrument(0x1201, "      ", "空")})), 1);
  EXPECT_EQ(FindNextStock("      ", 0x1201, kFindByCode), nullptr);
}

TEST_F(StockLookupTest, PrefixListsForTheKeyboardEntry) {
  std::vector<CStockRecord*> found;
  EXPECT_EQ(FindStocksByPrefix("6000", kFindByCode, 10, found), 4);
  found.clear();
  EXPECT_EQ(FindStocksByPrefix("6000", kFindByCode, 2, found), 2);
  EXPECT_EQ(found[0]->GetCodeText(), "600000");
  found.clear();
  EXPECT_EQ(FindStocksByPrefix("000", kFindByCode, 10, found), 3);
  EXPECT_EQ(found[0]->Code().marketType, 0x1100) << "table-map order: Shanghai first";
  found.clear();
  EXPECT_EQ(FindStocksByPrefix("z", kFindByAbbreviation, 10, found), 2) << "长江电 and 重庆钢 by their Z forms";
  found.clear();
  EXPECT_EQ(FindStocksByPrefix("pf", kFindByAbbreviation | kFindByCode, 10, found), 1);
  found.clear();
  EXPECT_EQ(FindStocksByPrefix("浦发", kFindByName, 10, found), 1);
  EXPECT_EQ(FindStocksByPrefix("", kFindByCode, 10, found), 0);
}

TEST_F(StockLookupTest, Collections) {
  std::vector<CStockRecord*> stocks;
  EXPECT_EQ(GetStocksOfType(0x1101, stocks), 4);
  EXPECT_EQ(stocks.front()->GetCodeText(), "600000");
  stocks.clear();
  EXPECT_EQ(GetStocksOfType(0xFFFF, stocks), 0);
  foundation::LoadRestrictedMarkets("market=1201");
  EXPECT_EQ(GetStocksOfType(0x1201, stocks), 0);
  foundation::ClearRestrictedMarkets();
  EXPECT_EQ(GetStocksOfGroup(0x1101, stocks), 6);
  stocks.clear();
  EXPECT_EQ(GetStocksOfGroup(0x1000, stocks), 9) << "no exchange: the whole class";
  std::vector<CMarketTable*> markets;
  EXPECT_EQ(GetMarketsOfGroup(0x1000, markets), 2);
  EXPECT_EQ(GetFirstStockOfType(0x1201)->GetCodeText(), "000001");
  EXPECT_EQ(GetFirstStockOfType(0x2101), nullptr);
  stocks.clear();
  EXPECT_EQ(GetAllStocks(&stocks, 0x1000), 9);
  EXPECT_EQ(GetAllStocks(nullptr, 0x2000), 0);
}

TEST_F(StockLookupTest, MarketsOfAClassInKeyOrder) {
  DestroyAllTables();
  for (MarketType key : {0x8300, 0x8100, 0x1100, 0x8200}) {
    auto table = std::make_unique<CMarketTable>(key);
    RegisterMarketTable(table);
  }
  std::vector<MarketType> keys;
  EXPECT_EQ(GetMarketKeysOfClass(0x8000, keys), 3);
  EXPECT_EQ(keys, (std::vector<MarketType>{0x8100, 0x8200, 0x8300}));
}

TEST_F(StockLookupTest, IndexInstruments) {
  EXPECT_EQ(GetIndexKind(StockCode(0x1200, "2A01")), 27);
  EXPECT_EQ(GetIndexKind(StockCode(0x1101, "600000")), 96);
  EXPECT_EQ(GetIndexKind(StockCode(0x1100, "000300")), 40);
  EXPECT_EQ(GetIndexKindOfCode("1A0001"), 18);
  EXPECT_EQ(GetIndexKindOfCode("2C01  "), 25);
  EXPECT_EQ(GetIndexKindOfCode("1A00011"), 18) << "first 6 characters";
  EXPECT_EQ(GetIndexKindOfCode("1a0001"), -1) << "compared exactly";
  EXPECT_EQ(GetIndexKindOrOther("xyz"), 40);
  std::string text;
  int type = 0;
  GetIndexStockCode(17, text, type);
  EXPECT_EQ(text, "1A0001");
  EXPECT_EQ(type, 0x1100);
  GetIndexStockCode(26, text, type);
  EXPECT_EQ(text, "2A01  ");
  EXPECT_EQ(type, 0x1200);
  GetIndexStockCode(99, text, type);
  EXPECT_EQ(type, -1);
  EXPECT_EQ(text, "");
  ASSERT_NE(GetIndexStock(18), nullptr);
  EXPECT_EQ(GetIndexStock(18)->Name(), "上证指数");
  ASSERT_NE(GetIndexStock(27), nullptr) << "the padded code is found";
  EXPECT_EQ(GetIndexStock(99), nullptr);
  EXPECT_EQ(GetIndexStock(20), nullptr) << "1A0003 is not listed";
}

// A market that lists its composite index only under the exchange's code (000001, 399001) still
// has its index pages: the index keys open it.
TEST_F(StockLookupTest, TheCompositeIndicesAreFoundUnderTheirExchangeCodes) {
  DestroyAllTables();
  ASSERT_EQ(Build(Shanghai({Instrument(0x1100, "000001", "上证指数"), Instrument(0x1100, "000002", "Ａ股指数"),
                            Instrument(0x1100, "000010", "上证180"), Instrument(0x1101, "600000", "浦发银行")})),
            1);
  ASSERT_EQ(Build(Shenzhen({Instrument(0x1200, "399001", "深证成指"), Instrument(0x1200, "399003", "成份Ｂ指"),
                            Instrument(0x1200, "399106", "深证综指"), Instrument(0x1201, "000001", "平安银行")})),
            1);
  const struct {
    int kind;
    const char* name;
  } cases[] = {{17, "上证指数"}, {18, "上证指数"}, {19, "Ａ股指数"}, {16, "上证180"},
               {26, "深证成指"}, {27, "深证成指"}, {29, "成份Ｂ指"}, {25, "深证综指"}};
  for (const auto& c : cases) {
    const foundation::CStockRecord* index = GetIndexStock(c.kind);
    ASSERT_NE(index, nullptr) << c.kind;
    EXPECT_EQ(index->Name(), c.name) << c.kind;
  }
  EXPECT_EQ(GetIndexStock(20), nullptr) << "1A0003 has no exchange code here";
  EXPECT_EQ(GetIndexStock(28), nullptr) << "nor 2A02";
}

}  // namespace
