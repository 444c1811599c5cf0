// The main host, the market request, the current stock, rights, skin folder, error log and names.

#include <gtest/gtest.h>

#include "CodeTables.h"

#include "foundation/DefaultStock.h"
#include "foundation/ProgramPaths.h"
#include "platform/Archive.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "settings/CMainHost.h"
#include "settings/InfoRights.h"
#include "settings/MarketNames.h"
#include "settings/MarketRequest.h"
#include "settings/SkinFolder.h"
#include "settings/TipsAndLog.h"
#include "tests/support/TestFolder.h"

namespace settings {
namespace {

using foundation::CStockRecord;
using foundation::StockCode;

TEST(MarketRequestTest, PacketBytes) {
  const StockCode code(0x1101, "600000");
  const std::vector<std::byte> packet = BuildMarketRequest(&code, 8, 0x7F);
  ASSERT_EQ(packet.size(), 297u);
  std::vector<std::uint8_t> expected(297, 0);
  expected[0] = 0x01;
  expected[1] = 0x0F;
  expected[2] = 0x7F;
  expected[8] = 0x01;
  expected[9] = 0x11;
  for (int i = 0; i < 6; ++i) expected[10 + i] = static_cast<std::uint8_t>("600000"[i]);
  expected[16] = 34;
  expected[20 + 260] = 8;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(static_cast<std::uint8_t>(packet[i]), expected[i]) << "byte " << i;
  }
  const std::vector<std::byte> none = BuildMarketRequest(nullptr, 0x01020304, 0);
  EXPECT_EQ(static_cast<std::uint8_t>(none[8]), 0x00);
  EXPECT_EQ(static_cast<std::uint8_t>(none[9]), 0x10);
  for (int i = 10; i < 16; ++i) EXPECT_EQ(static_cast<std::uint8_t>(none[i]), 0) << i;
  EXPECT_EQ(static_cast<std::uint8_t>(none[280]), 0x04);
  EXPECT_EQ(static_cast<std::uint8_t>(none[283]), 0x01);
}

TEST(MarketRequestTest, SentUnderANewTag) {
  EXPECT_FALSE(RequestMarketData(nullptr, 8));
  std::uint8_t tag = 254;
  std::vector<std::pair<std::uint8_t, std::size_t>> sent;
  InstallMarketRequestSender({[&tag] { return ++tag; },
                              [&sent](std::uint8_t t, std::span<const std::byte> p) { sent.emplace_back(t, p.size()); }});
  EXPECT_TRUE(RequestMarketData(nullptr, 8));
  EXPECT_TRUE(RequestMarketData(nullptr, 8));
  InstallMarketRequestSender({});
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], (std::pair<std::uint8_t, std::size_t>{255, 297}));
  EXPECT_EQ(sent[1].first, 0);  // the tag wraps
}

// Code tables of a few types, and a futures market whose second type has no name of its own.
class HostFixture : public testing::Test {
 protected:
  void SetUp() override {
    settingstest::ResetTables();
    ASSERT_EQ(settingstest::Build(settingstest::Market("上海", 0x1100, settingstest::NamedEntries(0x1100, 1),
                                                       Instruments(0x1101, 3))),
              1);
    std::vector<marketdata::CodeTableInstrument> shenzhen = Instruments(0x1201, 2);
    for (foundation::MarketType type : {0x1206, 0x120B}) {
      const std::vector<marketdata::CodeTableInstrument> more = Instruments(type, 1);
      shenzhen.insert(shenzhen.end(), more.begin(), more.end());
    }
    ASSERT_EQ(settingstest::Build(settingstest::Market("深圳", 0x1200, settingstest::NamedEntries(0x1200, 11), shenzhen)), 1);
    std::vector<marketdata::CodeTableInstrument> futures = Instruments(0x4101, 3);
    const std::vector<marketdata::CodeTableInstrument> more = Instruments(0x4102, 2);
    futures.insert(futures.end(), more.begin(), more.end());
    ASSERT_EQ(settingstest::Build(settingstest::Market("期货", 0x4100,
                                                       {marketdata::MakeTypeEntry("", 0), marketdata::MakeTypeEntry("  铜  ", 0x4101),
                                                        marketdata::MakeTypeEntry("", 0x4102)},
                                                       futures)),
              1);
  }
  void TearDown() override {
    InstallMarketRequestSender({});
    settingstest::ResetTables();
  }
  // Instruments "<type * 10 + i>" of a type.
  static std::vector<marketdata::CodeTableInstrument> Instruments(foundation::MarketType type, int count) {
    std::vector<marketdata::CodeTableInstrument> list;
    for (int i = 0; i < count; ++i) list.push_back(settingstest::Instrument(type, std::to_string(type * 10 + i)));
    return list;
  }
  // The table's record of instrument i of a type.
  static CStockRecord* Stock(foundation::MarketType type, int i) {
    return settingstest::Record(type, std::to_string(type * 10 + i));
  }
};

TEST_F(HostFixture, FallbackHostFollowsConstruction) {
  EXPECT_EQ(GetMainHost(nullptr), nullptr);
  {
    CMainHost host;
    EXPECT_EQ(GetMainHost(nullptr), &host);
  }
  EXPECT_EQ(GetMainHost(nullptr), nullptr);
}

TEST_F(HostFixture, StocksOfABothExchangesCategory) {
  CMainHost host;
  CodeRecord record;
  record.code.marketType = 0x1141;
  record.flags = 0x100;
  std::vector<CStockRecord*> array;
  int count = -5;
  EXPECT_EQ(host.GetStocksOfCodeRecord(&record, count, &array, nullptr), nullptr);
  ASSERT_EQ(count, 7);
  const std::vector<foundation::MarketType> types = {0x1101, 0x1101, 0x1101, 0x1201, 0x1201, 0x1206, 0x120B};
  for (std::size_t i = 0; i < types.size(); ++i) EXPECT_EQ(array[i]->Code().marketType, types[i]) << i;
}

// A Shenzhen table without the small-board types: the category holds each share once, and none of
// the records the table gives for a type it lacks.
TEST_F(HostFixture, ABothExchangesCategoryLeavesOutTypesTheTablesLack) {
  settingstest::ResetTables();
  ASSERT_EQ(settingstest::Build(settingstest::Market("上海", 0x1100, settingstest::NamedEntries(0x1100, 1),
                                                     Instruments(0x1101, 2))),
            1);
  std::vector<marketdata::CodeTableInstrument> shenzhen = Instruments(0x1200, 3);
  const std::vector<marketdata::CodeTableInstrument> shares = Instruments(0x1201, 2);
  shenzhen.insert(shenzhen.end(), shares.begin(), shares.end());
  ASSERT_EQ(settingstest::Build(settingstest::Market("深圳", 0x1200, settingstest::NamedEntries(0x1200, 2), shenzhen)), 1);
  CMainHost host;
  CodeRecord record;
  record.code.marketType = 0x1141;
  record.flags = 0x100;
  std::vector<CStockRecord*> array;
  int count = 0;
  host.GetStocksOfCodeRecord(&record, count, &array, nullptr);
  ASSERT_EQ(count, 4);
  const std::vector<foundation::MarketType> types = {0x1101, 0x1101, 0x1201, 0x1201};
  for (std::size_t i = 0; i < types.size(); ++i) EXPECT_EQ(array[i]->Code().marketType, types[i]) << i;
}

TEST_F(HostFixture, SingleTypesListsAndPositions) {
  CMainHost host;
  CodeRecord record;
  record.code = StockCode(0x1201, std::to_string(0x1201 * 10 + 1));
  int count = -1;
  // Without an array, a type whose records start at index 0 gave nothing.
  EXPECT_EQ(host.GetStocksOfCodeRecord(&record, count, nullptr, nullptr), Stock(0x1201, 0));
  EXPECT_EQ(count, 0);

  std::vector<CStockRecord*> array = {nullptr};
  int position = -1;
  host.GetStocksOfCodeRecord(&record, count, &array, &position);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(position, 2);

  CodeRecord list;
  list.flags = 0x100;
  list.marketList[0] = 0x1206;
  list.marketList[1] = 0x1101;
  array.clear();
  host.GetStocksOfCodeRecord(&list, count, &array, nullptr);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(array[0]->Code().marketType, 0x1206);

  // A quote-list record of one market type (no list, no both-exchanges bit) holds that type's records.
  CodeRecord oneType;
  oneType.flags = 0x8100;
  oneType.code = StockCode(0x1201, std::to_string(0x1201 * 10 + 1));
  array.clear();
  position = -1;
  host.GetStocksOfCodeRecord(&oneType, count, &array, &position);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(array[0], Stock(0x1201, 0));
  EXPECT_EQ(array[1], Stock(0x1201, 1));
  EXPECT_EQ(position, 2);

  CodeRecord unknown;
  unknown.code.marketType = 0x1701;
  EXPECT_EQ(host.GetStocksOfCodeRecord(&unknown, count, &array, nullptr), nullptr);
  EXPECT_EQ(host.GetStocksOfCodeRecord(nullptr, count, &array, nullptr), nullptr);
  EXPECT_EQ(count, 0);
}

TEST_F(HostFixture, SectorsAndServerMarkets) {
  CMainHost host;
  platform::ByteWriter members;
  members.WriteI32LE(888);
  foundation::WriteStockCode(members, Stock(0x1101, 1)->Code());
  testsupport::WriteFile("Block/自选板块.blk", members.ToString());
  CodeRecord sector;
  sector.flags = 0x200;
  sector.SetName("自选板块");
  std::vector<CStockRecord*> array;
  int count = 0;
  host.GetStocksOfCodeRecord(&sector, count, &array, nullptr);
  EXPECT_EQ(count, 1);
  ASSERT_EQ(array.size(), 1u);
  EXPECT_EQ(array[0], Stock(0x1101, 1));
  count = -1;
  host.GetStocksOfCodeRecord(&sector, count, nullptr, nullptr);
  EXPECT_EQ(count, 1) << "counted without an array";
  CodeRecord unnamed;
  unnamed.flags = 0x300;
  host.GetStocksOfCodeRecord(&unnamed, count, &array, nullptr);
  EXPECT_EQ(count, 0);

  int sent = 0;
  std::uint32_t value = 0;
  InstallMarketRequestSender({[] { return std::uint8_t{1}; },
                              [&](std::uint8_t, std::span<const std::byte> packet) {
                                ++sent;
                                platform::ByteReader reader(packet);
                                reader.Seek(280);
                                reader.ReadU32LE(value);
                              },
                              [](foundation::MarketType type) { return type == 0x5100; }});
  CodeRecord server;
  server.code.marketType = 0x5100;
  array.clear();
  host.GetStocksOfCodeRecord(&server, count, &array, nullptr);
  InstallMarketRequestSender({});
  EXPECT_EQ(sent, 1);
  EXPECT_EQ(value, 8u);
  EXPECT_TRUE(array.empty());
}

class PageObject : public HostPageObject {
 public:
  const CStockRecord* CurrentRecord() const override { return record; }
  const CStockRecord* record = nullptr;
};

class PageHost : public CMainHost {
 public:
  HostPageObject* CurrentObject() override { return &page; }
  PageObject page;
};

TEST_F(HostFixture, DefaultStockFollowsTheCurrentStock) {
  CStockRecord target;
  CurrentStockCallback(target, 0);  // no host: nothing
  EXPECT_TRUE(target.Code().IsNull());
  PageHost host;
  CurrentStockCallback(target, 0);  // no current record: nothing
  EXPECT_TRUE(target.Code().IsNull());
  host.page.record = Stock(0x1201, 1);
  CurrentStockCallback(target, 0);
  EXPECT_EQ(target.Code(), Stock(0x1201, 1)->Code());
  EXPECT_EQ(foundation::GetDefaultStock()->Code(), Stock(0x1201, 1)->Code());
}

TEST(CurrentStockTest, RequestBlockAndStockInfo) {
  settingstest::ResetTables();
  ASSERT_EQ(settingstest::Build(settingstest::Market("上海", 0x1100, settingstest::NamedEntries(0x1100, 1),
                                                     {settingstest::Instrument(0x1101, "600001")})),
            1);
  SetCurrentRequest(nullptr);
  EXPECT_EQ(GetStockInfo(nullptr, true), nullptr) << "empty current code: no look-up, not even the default stock";
  SetCurrentRequestCode(StockCode(0x1101, "600001"));
  EXPECT_EQ(GetStockInfo(nullptr, true), settingstest::Record(0x1101, "600001"));
  EXPECT_EQ(GetCurrentStockCode()->GetCodeText(), "600001");
  const StockCode unknown(0x1101, "999999");
  EXPECT_EQ(GetStockInfo(&unknown, false), nullptr);
  EXPECT_EQ(GetStockInfo(&unknown, true), foundation::GetDefaultStock());
  settingstest::ResetTables();

  SetCurrentRequestText(std::string(300, 'a'));
  EXPECT_EQ(CurrentRequest().text.size(), 255u);
  ViewRequestBlock other;
  other.SetText("板块");
  other.code = StockCode(0x1201, "000001");
  SetCurrentRequest(&other);
  EXPECT_EQ(CurrentRequest().text, "板块");
  EXPECT_EQ(CurrentRequest().code, other.code);
  SetCurrentRequest(nullptr);
  EXPECT_TRUE(CurrentRequest().text.empty());
  EXPECT_TRUE(GetCurrentStockCode()->IsNull());
}

TEST(CurrentStockTest, CodeRecordBytesAndClear) {
  CodeRecord record;
  record.kind = 105;
  record.flags = 0x206;
  record.code = StockCode(0x1101, "600000");
  record.SetName("一个很长很长很长很长很长很长的板块名称");
  record.marketList[11] = 0x1201;
  platform::ByteWriter writer;
  ASSERT_TRUE(record.Write(writer));
  ASSERT_EQ(writer.Size(), CodeRecord::kSize);
  CodeRecord read;
  platform::ByteReader reader(writer.Bytes());
  ASSERT_TRUE(read.Read(reader));
  EXPECT_EQ(read.GetName(), record.GetName());
  EXPECT_EQ(read.marketList[11], 0x1201);
  platform::ByteReader shortReader(writer.Bytes().first(71));
  CodeRecord untouched;
  EXPECT_FALSE(untouched.Read(shortReader));
  EXPECT_EQ(untouched.kind, 0);
  read.Clear();
  EXPECT_EQ(read.kind, 0);
  EXPECT_TRUE(read.code.IsNull());
  EXPECT_EQ(read.name[4], record.name[4]);  // bytes 20 to 47 stay
  EXPECT_EQ(read.name[0], '\0');
}

TEST(CurrentStockTest, CodeRecordArchiveForm) {
  CodeRecord record;
  record.kind = 7;
  record.flags = 0x106;
  record.code = StockCode(0x1101, "600000");
  record.SetName("  浦发银行 ");
  record.marketList[0] = 0x1100;
  record.marketList[11] = 0x1201;
  platform::Archive stored;
  ASSERT_TRUE(record.Serialize(stored));
  const std::vector<std::byte> bytes(stored.Bytes().begin(), stored.Bytes().end());
  // Pages of version 1 read the market list; pages of version 0 keep the list the record had.
  for (const int version : {1, 0}) {
    platform::Archive loading{std::vector<std::byte>(bytes)};
    loading.SetLoadVersion(version);
    CodeRecord read;
    read.marketList[0] = 0x2000;
    ASSERT_TRUE(read.Serialize(loading)) << version;
    EXPECT_EQ(loading.Remaining(), version > 0 ? 0u : 24u) << version;
    EXPECT_EQ(read.kind, 7);
    EXPECT_EQ(read.flags, 0x106);
    EXPECT_EQ(read.code, record.code);
    EXPECT_EQ(read.GetCodeText(), "600000");
    EXPECT_EQ(read.GetShortName(), "浦发银行");
    EXPECT_EQ(read.marketList[0], version > 0 ? 0x1100 : 0x2000) << version;
  }
  // A cut archive leaves the record as it was.
  platform::Archive cut{std::vector<std::byte>(bytes.begin(), bytes.begin() + 12)};
  CodeRecord kept;
  kept.kind = 99;
  EXPECT_FALSE(kept.Serialize(cut));
  EXPECT_EQ(kept.kind, 99);
}

TEST(CurrentStockTest, ViewRequestBlockOperations) {
  ViewRequestBlock block;
  EXPECT_EQ(block.kind, -1);
  EXPECT_TRUE(block.IsEmpty());
  const StockCode code(0x1201, "000001");
  block.SetText("自选股");
  EXPECT_TRUE(block.HasText());
  EXPECT_EQ(block.GetTitle(), "自选股");
  block.SetCode(&code);
  EXPECT_FALSE(block.HasText()) << "setting a code clears the text";
  EXPECT_EQ(block.GetTitle(), "000001");
  EXPECT_FALSE(block.IsEmpty());
  CodeRecord record;
  record.kind = 3;
  block.kind = 5;
  block.SetCodeRecord(&record);
  EXPECT_TRUE(block.code.IsNull());
  EXPECT_EQ(block.record.kind, 3);
  EXPECT_EQ(block.kind, 5) << "the kind stays";
  block.Clear();
  EXPECT_TRUE(block.IsEmpty());
  const struct {
    const char* text;
    foundation::MarketType type;
    bool extended;
  } rows[] = {{"", 0x1211, true}, {"", 0x1201, false}, {"", 0x2211, false}, {"板块", 0x1211, false}};
  for (const auto& row : rows) {
    ViewRequestBlock probe;
    const StockCode stock(row.type, "000002");
    probe.SetCode(&stock);
    probe.SetText(row.text);
    EXPECT_EQ(probe.IsExtendedStockType(), row.extended) << row.text << " " << row.type;
  }
}

TEST(PriceDecimalsTest, SilverAndForeignExchangeCodes) {
  // Every market's entry shows 3 decimals: the codes below that differ follow their own rules.
  settingstest::ResetTables();
  for (const auto& [group, code] : {std::pair<foundation::MarketType, const char*>{0x8100, "EURUSD"},
                                    {0x4100, "AG16"},
                                    {0x1100, "JPY"}}) {
    marketdata::MarketTypeEntry entry = marketdata::MakeTypeEntry("类型", group);
    entry.displayDecimals = 3;
    ASSERT_EQ(settingstest::Build(settingstest::Market("市场", group, {entry}, {settingstest::Instrument(group, code)})), 1);
  }
  struct Case {
    foundation::MarketType type;
    const char* code;
    int decimals;
  };
  const Case cases[] = {{0x8100, "XAGUSD", 0}, {0x4100, "AGT+D", 0}, {0x4100, "AG1", 0}, {0x4100, "AG15", 0},
                        {0x4100, "AG16", 3},   {0x8100, "USDJPY", 2}, {0x8100, "USD", 2}, {0x8100, "EURUSD", 3},
                        {0x1100, "JPY", 3}};
  for (const Case& c : cases) EXPECT_EQ(GetPriceDecimals(StockCode(c.type, c.code)), c.decimals) << c.code;
  settingstest::ResetTables();
}

TEST(InfoRightsTest, ChecksFailClosed) {
  ResetInfoRights();
  // A reset left the checks off and every unknown name allowed.
  EXPECT_TRUE(GetInfoChecksOn());
  EXPECT_EQ(IsInfoServiceAllowedByName("F10"), 0);
  EXPECT_EQ(IsInfoServiceAllowedById(7), 0);
  EXPECT_EQ(IsInfoItemAllowed("新闻"), 0);
  InfoRightsStore& store = GetInfoRights();
  store.byName["F10"] = {0, "", 0, ""};
  store.byName["研报"] = {3, "", 0, ""};
  store.byNumber[7] = 0;
  store.items["新闻"] = {2, "", 0, ""};
  EXPECT_EQ(IsInfoServiceAllowedByName("F10"), 1);
  EXPECT_EQ(IsInfoServiceAllowedByName("研报"), 0);
  EXPECT_EQ(IsInfoServiceAllowedById(7), 1);
  EXPECT_EQ(IsInfoItemAllowed("新闻"), 2);
  EXPECT_EQ(IsInfoSubItemAllowed("其他", "x"), 1);   // not a checked group
  EXPECT_EQ(IsInfoSubItemAllowed("新闻", "研报"), 3);
  EXPECT_EQ(IsInfoSubItemAllowed("新闻", "x"), 0);
  SetInfoChecksOn(false);
  EXPECT_EQ(IsInfoServiceAllowedByName("anything"), 1);
  EXPECT_EQ(IsInfoServiceAllowedById(99), 1);
  EXPECT_EQ(IsInfoItemAllowed("anything"), 1);
  EXPECT_EQ(IsInfoSubItemAllowed("新闻", "x"), 1);
  ResetInfoRights();
  EXPECT_TRUE(store.byName.empty());
  EXPECT_EQ(store.login.g, -1);
  EXPECT_TRUE(GetInfoChecksOn());
}

TEST(SkinFolderTest, FoldersBelowTheProgramFolder) {
  const std::string base = foundation::GetAppDirectory() + "Skins/";
  EXPECT_EQ(SetSkinName("蓝色"), base + "蓝色/");
  EXPECT_TRUE(testsupport::FileExists(base + "蓝色"));
  EXPECT_EQ(GetSkinFolder("蓝色"), base + "蓝色/");
  EXPECT_EQ(GetSkinFolder("a\\b"), base + "a/b/");
  EXPECT_TRUE(testsupport::FileExists(base + "a/b"));
  for (const char* bad : {"", "..", "a/../../x", "/etc", "\\x", "a/./b"}) EXPECT_EQ(GetSkinFolder(bad), "") << bad;
}

TEST(ErrorLogTest, RecordsAreAppended) {
  EXPECT_EQ(FormatErrorLogRecord(3, 9, 5, 7, "A"), "***03090507***A\r\n");
  AppendErrorLog("first", 5);
  AppendErrorLog("second line", 6);
  AppendErrorLog("nothing", 0);
  AppendErrorLog("short", 99);
  const std::string log = testsupport::ReadFile(foundation::GetAppDirectory() + "error.dat");
  ASSERT_EQ(log.size(), 3 * 16u + 5 + 6 + 5);
  EXPECT_EQ(log.substr(14, 7), "first\r\n");
  EXPECT_EQ(log.substr(21 + 14, 8), "second\r\n");
}

TEST_F(HostFixture, MarketAndCategoryNames) {
  EXPECT_EQ(GetMarketName(0x4100, 1), "");  // no main host
  CMainHost host;
  EXPECT_EQ(GetMarketName(0x4100, 1), "铜");
  EXPECT_EQ(GetMarketName(0x4100, 2), "期货");
  EXPECT_EQ(GetMarketName(0x4100, 5), "");
  EXPECT_EQ(GetMarketName(0x4200, 1), "");
  CodeRecord selection;
  selection.code.marketType = 0x1141;
  EXPECT_EQ(GetCategoryName(&selection), "所有A股");
  selection.code.marketType = 0x1145;
  EXPECT_EQ(GetCategoryName(&selection), "");
  selection.code.marketType = 0x4102;
  EXPECT_EQ(GetCategoryName(&selection), "期货");
  EXPECT_EQ(GetCategoryName(nullptr), "");
}

}  // namespace
}  // namespace settings
