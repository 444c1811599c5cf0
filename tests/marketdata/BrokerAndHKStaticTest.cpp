#include "MarketDataFixture.h"
#include "marketdata/BrokerTable.h"
#include "marketdata/HKStaticData.h"
#include "platform/ByteWriter.h"

namespace {

class BrokerTest : public MarketDataTest {
 protected:
  void TearDown() override {
    ReleaseBrokerTable(true);
    MarketDataTest::TearDown();
  }
  static std::string Path() { return testsupport::ProgramFolder() + "Setting/broker.ini"; }
  static void Broker(int j, const char* chinese, const char* english, const char* first,
                     const char* last, const char* others) {
    const std::string n = std::to_string(j);
    platform::WriteProfileString(Path(), "DETAIL", "NC" + n, chinese);
    platform::WriteProfileString(Path(), "DETAIL", "NE" + n, english);
    platform::WriteProfileString(Path(), "DETAIL", "CS" + n, first);
    platform::WriteProfileString(Path(), "DETAIL", "CE" + n, last);
    platform::WriteProfileString(Path(), "DETAIL", "CO" + n, others);
    platform::WriteProfileString(Path(), "DETAIL", "TEL" + n, "12345678");
  }
};

TEST_F(BrokerTest, SeatsNamesAndDuplicates) {
  platform::WriteProfileString(Path(), "BROKER", "NUM", "6");
  Broker(0, "甲证券", "Alpha", "1000", "1002", "2001,2002");
  Broker(1, "乙证券", "Beta", "0", "0", "");
  Broker(2, "丙证券", "Gamma", "1", "200", "3000");  // 201 seats
  Broker(3, "甲证券", "Delta", "4000", "4000", "");  // same Chinese name
  Broker(4, "丁证券", "Epsilon", "1001", "1001", "");  // takes seat 1001 over
  Broker(5, "戊证券", "Zeta", "9", "5", "7001,7002");  // a backward range: the further seats only
  CBrokerTable table;
  EXPECT_EQ(table.Load(), 4);
  const BrokerRecord* alpha = table.Find("Alpha");
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha->seats, (std::vector<std::string>{"1000", "1001", "1002", "2001", "2002"}));
  for (const char* key : {"甲证券", "1000", "1002", "2001", "2002"}) EXPECT_EQ(table.Find(key), alpha) << key;
  EXPECT_EQ(table.Find("1001")->englishName, "Epsilon");
  EXPECT_EQ(table.Find("Beta")->seats, (std::vector<std::string>{"0000", ""}));
  EXPECT_EQ(table.Find("Gamma"), nullptr);
  EXPECT_EQ(table.Find("Delta"), nullptr);
  EXPECT_EQ(table.Find("Zeta")->seats, (std::vector<std::string>{"7001", "7002"}));
  EXPECT_EQ(table.Find(""), nullptr);
  table.Clear();
  EXPECT_EQ(table.Find("Alpha"), nullptr);
}

TEST_F(BrokerTest, MissingFileAndTheProcessWideTable) {
  CBrokerTable table;
  EXPECT_EQ(table.Load(), -1);
  EXPECT_EQ(FindBroker("Alpha"), nullptr);
  platform::WriteProfileString(Path(), "BROKER", "NUM", "1");
  Broker(0, "甲证券", "Alpha", "1000", "1000", "");
  EXPECT_EQ(FindBroker("Alpha"), nullptr) << "loaded once, on first use";
  ReleaseBrokerTable(true);
  EXPECT_NE(FindBroker("Alpha"), nullptr);
  ReleaseBrokerTable(false);
  EXPECT_EQ(FindBroker("Alpha"), nullptr);
}

class HKStaticTest : public MarketDataTest {
 protected:
  void TearDown() override {
    ReleaseHKStaticData(true);
    MarketDataTest::TearDown();
  }

  // A record of `size` bytes with a title, a unit and related codes.
  static std::string Record(std::size_t size, std::int32_t unit, int related) {
    platform::ByteWriter writer;
    writer.Seek(80);
    writer.WriteGbkText("汇丰控股", 40);
    writer.Seek(124);
    writer.WriteI32LE(unit);
    writer.Seek(144);
    writer.WriteI16LE(static_cast<std::int16_t>(related));
    writer.WriteI16LE(1);
    writer.WriteI16LE(0);
    writer.Seek(152);
    for (int i = 0; i < related + 1; ++i) WriteStockCode(writer, StockCode(0x2101, "0000" + std::to_string(i)));
    writer.Seek(size - 1);
    writer.WriteU8(0);
    return writer.ToString();
  }

  static std::string File(std::uint32_t tag, const std::vector<std::pair<StockCode, std::string>>& records) {
    platform::ByteWriter writer;
    writer.WriteU32LE(tag);
    writer.WriteI32LE(0);
    writer.WriteI32LE(0);
    writer.WriteI32LE(static_cast<std::int32_t>(records.size()));
    std::size_t at = 16 + 16 * records.size();
    for (const auto& [code, bytes] : records) {
      WriteStockCode(writer, code);
      writer.WriteI32LE(static_cast<std::int32_t>(at));
      writer.WriteI32LE(static_cast<std::int32_t>(bytes.size()));
      at += bytes.size();
    }
    std::string out = writer.ToString();
    for (const auto& [code, bytes] : records) out += bytes;
    return out;
  }
};

TEST_F(HKStaticTest, RecordsUnitsAndRelatedCodes) {
  const StockCode hsbc(0x2101, "00005");
  const StockCode other(0x2101, "00700");
  testsupport::WriteFile("Setting/hkstatic.dat",
                         File(12344321, {{hsbc, Record(200, 400, 2)}, {other, Record(300, 100, 0)}}));
  EXPECT_EQ(GetHKStaticData().Load(), 2) << "already loaded: the number of codes";
  const auto record = FindHKStaticRecord(&hsbc);
  ASSERT_EQ(record.size(), 200u);
  HKStaticRecord parsed;
  ASSERT_TRUE(ParseHKStaticRecord(record, parsed));
  EXPECT_EQ(parsed.title, "汇丰控股");
  EXPECT_EQ(parsed.tradingUnit, 400);
  EXPECT_EQ(parsed.stocks.size(), 2u);
  ASSERT_EQ(parsed.callWarrants.size(), 1u);
  EXPECT_EQ(parsed.callWarrants[0], StockCode(0x2101, "00002"));
  EXPECT_TRUE(parsed.putWarrants.empty());
  EXPECT_EQ(FindHKStaticRecord(&other).size(), 300u);
  EXPECT_EQ(GetHKStockUnit(&hsbc), 400);
  UpdateHKStaticRecord(&hsbc, 500);
  EXPECT_EQ(GetHKStockUnit(&hsbc), 500);
  const StockCode missing(0x2101, "09999");
  EXPECT_EQ(GetHKStockUnit(&missing), 1);
  EXPECT_EQ(GetHKStockUnit(nullptr), 1);
  std::vector<std::byte> copy;
  EXPECT_EQ(CopyHKStaticRecord(&other, copy), 1);
  EXPECT_EQ(copy.size(), 300u);
  EXPECT_EQ(CopyHKStaticRecord(&missing, copy), 0);
  ReleaseHKStaticData(false);
  EXPECT_TRUE(FindHKStaticRecord(&other).empty()) << "the index is gone while the object lives";
  EXPECT_EQ(GetHKStockUnit(&hsbc), 500) << "the unit map stays";
  ReleaseHKStaticData(true);
  EXPECT_EQ(FindHKStaticRecord(&other).size(), 300u) << "loaded anew";
}

TEST_F(HKStaticTest, ForeignShortAndLyingFilesAreNotLoaded) {
  const StockCode hsbc(0x2101, "00005");
  const std::string good = File(12344321, {{hsbc, Record(200, 400, 0)}});
  std::string lyingCount = good;
  lyingCount[12] = '\x7F';
  const struct {
    const char* what;
    std::string bytes;
  } rows[] = {{"wrong tag", File(12344320, {{hsbc, Record(200, 400, 0)}})},
              {"short head", good.substr(0, 15)},
              {"index cut", good.substr(0, 31)},
              {"count beyond the file", lyingCount}};
  for (const auto& row : rows) {
    testsupport::WriteFile("Setting/hkstatic.dat", row.bytes);
    CHKStaticData data;
    EXPECT_EQ(data.Load(), -1) << row.what;
    EXPECT_TRUE(data.FindRecord(&hsbc).empty()) << row.what;
    EXPECT_EQ(data.GetUnit(&hsbc), 1) << row.what;
  }
  // Records whose offset or size lie beyond the file are not read.
  std::string beyond = File(12344321, {{hsbc, Record(200, 400, 0)}});
  beyond[16 + 13] = '\x10';  // size 0x10C8
  testsupport::WriteFile("Setting/hkstatic.dat", beyond);
  CHKStaticData data;
  EXPECT_EQ(data.Load(), 1);
  EXPECT_TRUE(data.FindRecord(&hsbc).empty());
  HKStaticRecord parsed;
  EXPECT_FALSE(ParseHKStaticRecord(Bytes(Record(200, 400, 0)).first(150), parsed));
  std::string tooMany = Record(200, 400, 0);
  tooMany[144] = '\x20';
  EXPECT_FALSE(ParseHKStaticRecord(Bytes(tooMany), parsed)) << "related codes beyond the record";
}

}  // namespace
