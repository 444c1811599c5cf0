#include <chrono>

#include "MarketDataFixture.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/CodeTableQueue.h"
#include "platform/Gbk.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTableBuilder.h"
#include "marketdata/StockFiles.h"
#include "marketdata/StockLookup.h"

namespace {

using namespace std::chrono_literals;

class CodeTableBuildTest : public MarketDataTest {
 protected:
  void SetUp() override {
    MarketDataTest::SetUp();
    LoadPinyin({{"P", "浦,平"}, {"F", "发"}, {"Y", "银"}, {"H", "行"}, {"X", "行"}, {"A", "安"},
                {"W", "万"}, {"K", "科"}, {"S", "上"}, {"Z", "证,指"}, {"G", "钢"}});
  }

  static CodeTableMarket ThreeStocks() {
    return Shanghai({Instrument(0x1100, "000001", "上证指数", 3000000),
                     Instrument(0x1101, "600000", "浦发银行", 10500),
                     Instrument(0x1101, "600001", "邯郸钢铁", 4200)});
  }

  // Queues a packet for the worker and waits until it is built and written.
  static void Deliver(const std::vector<CodeTableMarket>& markets, bool pushed = false) {
    const std::string packet = WriteCodeTablePacket(markets, pushed);
    CodeTableQueueItem item;
    item.answer.assign(Bytes(packet).begin(), Bytes(packet).end());
    item.ownerToken = 1;
    CDataInitThread::SetInterval(5ms);
    CDataInitThread::Start(std::move(item));
    ASSERT_TRUE(CDataInitThread::WaitUntilIdle(60s));
  }
};

TEST_F(CodeTableBuildTest, BuildsRecordsIndexesAndAbbreviations) {
  CMarketTable* table = nullptr;
  ASSERT_EQ(Build(ThreeStocks(), &table), 1);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Key(), 0x1100);
  ASSERT_EQ(table->GetStockCount(), 3);
  const CStockRecord* stock = table->GetStockAt(1);
  EXPECT_EQ(stock->Code(), StockCode(0x1101, "600000"));
  EXPECT_EQ(stock->Name(), "浦发银行");
  EXPECT_EQ(stock->PreviousClose(), 10500);
  EXPECT_EQ(stock->BaseVolume(), 7);
  EXPECT_EQ(stock->GetSecondName(), "PFYHPFYX") << "行 reads H and X: a second form";
  EXPECT_EQ(table->FindIndex(StockIndexKind::kCode, "600000"), 1);
  EXPECT_EQ(table->FindIndex(StockIndexKind::kName, "浦发银行"), 1);
  EXPECT_EQ(table->FindIndex(StockIndexKind::kAbbreviation, "pfyh"), 1);
  EXPECT_EQ(table->FindIndex(StockIndexKind::kAbbreviation, "PFYX"), 1);
}

TEST_F(CodeTableBuildTest, RefreshHandsBackTheSameRecordObjects) {
  ASSERT_EQ(Build(ThreeStocks()), 1);
  CMarketTable* table = GetMarketTable(0x1100);
  const CStockRecord* index = table->GetStockAt(0);
  const CStockRecord* pufa = table->GetStockAt(1);
  const CStockRecord* handan = table->GetStockAt(2);

  // The same list in another order, one price changed.
  CodeTableMarket reordered = Shanghai({Instrument(0x1100, "000001", "上证指数", 3000000),
                                        Instrument(0x1101, "600001", "邯郸钢铁", 4300),
                                        Instrument(0x1101, "600000", "浦发银行", 10500)});
  ASSERT_EQ(Build(reordered), 1);
  EXPECT_EQ(table->GetStockAt(0), index);
  EXPECT_EQ(table->GetStockAt(1), handan);
  EXPECT_EQ(table->GetStockAt(2), pufa);
  EXPECT_EQ(handan->PreviousClose(), 4300);
  EXPECT_EQ(table->FindIndex(StockIndexKind::kCode, "600000"), 2);

  // 600001 is dropped: its record stays after the current ones, no longer found.
  ASSERT_EQ(Build(Shanghai({Instrument(0x1100, "000001", "上证指数"),
                            Instrument(0x1101, "600000", "浦发银行")})),
            1);
  EXPECT_EQ(table->GetStockCount(), 2);
  EXPECT_EQ(table->GetArraySize(), 3);
  EXPECT_EQ(table->GetStockAt(1), pufa);
  EXPECT_EQ(table->GetStockAt(2), handan);
  EXPECT_EQ(FindStockByText("600001", 0x1101, kFindByCode, false), nullptr);
  // Listed again, it gets its old record back.
  ASSERT_EQ(Build(ThreeStocks()), 1);
  EXPECT_EQ(table->GetStockAt(2), handan);
  EXPECT_EQ(table->GetArraySize(), 3);
}

TEST_F(CodeTableBuildTest, RestrictedTypesAreBlankedAndReusedAsBlanks) {
  foundation::LoadRestrictedMarkets("market=1101");
  ASSERT_EQ(Build(ThreeStocks()), 1);
  CMarketTable* table = GetMarketTable(0x1100);
  CStockRecord* blanked = table->GetStockAt(1);
  EXPECT_TRUE(blanked->Code().IsNull());
  EXPECT_EQ(blanked->Name(), "");
  EXPECT_EQ(FindStockByText("600000", 0, kFindByCode, false), nullptr);
  std::vector<CStockRecord*> listed;
  EXPECT_EQ(GetStocksOfType(0x1101, listed), 0);
  EXPECT_TRUE(listed.empty());

  foundation::ClearRestrictedMarkets();
  ASSERT_EQ(Build(Shanghai({Instrument(0x1100, "000001", "上证指数"),
                            Instrument(0x1101, "600036", "招商银行"),
                            Instrument(0x1101, "600000", "浦发银行")})),
            1);
  // The blanks are taken last first for the new codes; no record object is lost or added.
  EXPECT_EQ(table->GetArraySize(), 3);
  std::vector<CStockRecord*> all;
  table->CollectStocks(all);
  EXPECT_NE(std::find(all.begin(), all.end(), blanked), all.end());
  EXPECT_TRUE(IsValidStock(FindStockByText("600000", 0x1101, kFindByCode, false)));
}

TEST_F(CodeTableBuildTest, FirstRecordKeepsADuplicatedName) {
  ASSERT_EQ(Build(Shanghai({Instrument(0x1101, "600000", "同名"), Instrument(0x1101, "600001", "同名")})),
            1);
  EXPECT_EQ(FindStockByText("同名", 0x1101, kFindByName, false)->GetCodeText(), "600000");
}

TEST_F(CodeTableBuildTest, TypeNameSlotsAreTrimmed) {
  CodeTableMarket market = ThreeStocks();
  market.entries[1].name = "  Ａ股  ";
  market.entries[0].name = "   ";
  CMarketTable* table = nullptr;
  ASSERT_EQ(Build(market, &table), 1);
  EXPECT_EQ(table->Head().typeNames[1], "Ａ股");
  EXPECT_EQ(table->Head().typeNames[0], "   ") << "an empty result leaves the slot as it was";
  EXPECT_EQ(table->Head().entries[1].name, "  Ａ股  ") << "the entry keeps the server's name";
}

TEST_F(CodeTableBuildTest, UnusableRecordsLeaveTheTableAsItWas) {
  ASSERT_EQ(Build(ThreeStocks()), 1);
  const CMarketTable* table = GetMarketTable(0x1100);
  const MarketTableHead before = table->Head();
  const CStockRecord* pufa = table->GetStockAt(1);

  CodeTableMarket zeroDate = ThreeStocks();
  zeroDate.date = 0;
  CodeTableMarket noEntries = ThreeStocks();
  noEntries.entries.clear();
  CodeTableMarket sixtyEntries = ThreeStocks();
  sixtyEntries.entries.resize(60, MakeTypeEntry("其他", 0x1102));
  CodeTableMarket noInstruments = ThreeStocks();
  for (auto& entry : noInstruments.entries) entry.firstIndex = entry.stockCount = 0;
  const CodeTableMarket* rows[] = {&zeroDate, &noEntries, &sixtyEntries, &noInstruments};
  for (const CodeTableMarket* market : rows) {
    EXPECT_EQ(Build(*market), 0);
    EXPECT_EQ(table->Head(), before);
    EXPECT_EQ(table->GetStockAt(1), pufa);
    EXPECT_EQ(table->GetStockCount(), 3);
  }
  CodeTableMarket fiftyNine = ThreeStocks();
  fiftyNine.entries.resize(59, MakeTypeEntry("其他", 0x1102));
  fiftyNine.entries.back().firstIndex = 3;  // the total stays that of the instruments
  EXPECT_EQ(Build(fiftyNine), 1) << "59 entries are the most a market may have";
}

TEST_F(CodeTableBuildTest, NewMarketsOfTypeZeroOrUnusableRecords) {
  CodeTableMarket typeZero = ThreeStocks();
  typeZero.marketType = 0;
  EXPECT_EQ(Build(typeZero), 0);
  EXPECT_EQ(GetMarketTableMap().Size(), 0u);

  CodeTableMarket broken = Shenzhen({Instrument(0x1201, "000001", "平安银行")});
  broken.date = -1;
  EXPECT_EQ(Build(broken), 0);
  ASSERT_NE(GetMarketTable(0x1200), nullptr) << "the new market's table stays, empty";
  EXPECT_FALSE(GetMarketTable(0x1200)->HasStockArray());
}

TEST_F(CodeTableBuildTest, EveryTruncatedRecordIsRefusedCleanly) {
  const std::string record = WriteMarketRecord(ThreeStocks());
  for (std::size_t size = 0; size < record.size(); ++size) {
    EXPECT_EQ(BuildMarketTables(Bytes(record).first(size)), 0) << size;
  }
  EXPECT_EQ(GetMarketTable(0x1100), nullptr);
  const std::string packet = WriteCodeTablePacket({ThreeStocks(), Shenzhen({Instrument(0x1201, "000001", "平安银行")})});
  for (std::size_t size = 0; size <= packet.size(); ++size) {
    std::vector<MarketRecordView> records;
    const bool whole = SplitCodeTablePacket(Bytes(packet).first(size), records);
    EXPECT_EQ(whole, size == packet.size()) << size;
    EXPECT_EQ(records.size(), size == packet.size() ? 2u : (size >= 20 + record.size() ? 1u : 0u)) << size;
  }
}

TEST_F(CodeTableBuildTest, WorkerBuildsSeveralMarketsAndWritesTheirCodeFiles) {
  int built = 0;
  int packets = 0;
  CDataInitThread::InstallCodeTableHooks({[&](CMarketTable&) { ++built; }, [&] { ++packets; }});
  CodeTableMarket futures;
  futures.name = "大连";
  futures.marketType = 0x4100;
  futures.date = 20240105;
  futures.entries = {MakeTypeEntry("大豆", 0x4101)};
  futures.instruments = {Instrument(0x4101, "A2405", "豆一2405"), Instrument(0x4101, "A2409", "豆一2409")};
  futures.FillEntryRanges();
  Deliver({ThreeStocks(), Shenzhen({Instrument(0x1201, "000001", "平安银行"),
                                    Instrument(0x1201, "000002", "万科Ａ")}),
           futures});
  EXPECT_EQ(built, 3);
  EXPECT_EQ(packets, 1);
  for (const char* file : {"InitDat/4352.int", "InitDat/4608.int", "InitDat/16640.int"}) {
    EXPECT_TRUE(testsupport::FileExists(testsupport::ProgramFolder() + file)) << file;
  }
  // Every market succeeded: the pseudo categories are there, menu numbers per class.
  EXPECT_EQ(GetMarketTable(0x1100)->Head().entries[31].marketType, 0x1141);
  EXPECT_EQ(FindMenuIdOfType(GetMarketTable(0x4100), 0x4101), 26576);

  // A fresh set of tables loaded from the files answers every look-up with the same records.
  struct Seen {
    StockCode code;
    std::string name, second;
    std::int32_t close, volume;
    int index;
  };
  std::vector<std::pair<std::string, Seen>> before;
  std::vector<CStockRecord*> all;
  GetAllStocks(&all, 0);
  ASSERT_EQ(all.size(), 7u);
  for (const CStockRecord* r : all) {
    const int index = GetStockIndexOfCode(&r->Code());
    before.push_back({r->GetCodeText(), {r->Code(), r->Name(), r->GetSecondName(), r->PreviousClose(),
                                         r->BaseVolume(), index}});
  }
  const MarketTableHead shanghaiHead = GetMarketTable(0x1100)->Head();
  DestroyAllTables();
  LoadStockFiles("");
  EXPECT_EQ(GetMarketTable(0x1100)->Head(), shanghaiHead);
  for (const auto& [text, seen] : before) {
    const CStockRecord* r = FindStock(&seen.code, false);
    ASSERT_NE(r, nullptr) << text;
    EXPECT_EQ(r->Name(), seen.name) << text;
    EXPECT_EQ(r->GetSecondName(), seen.second) << text;
    EXPECT_EQ(r->PreviousClose(), seen.close) << text;
    EXPECT_EQ(r->BaseVolume(), seen.volume) << text;
    EXPECT_EQ(GetStockIndexOfCode(&seen.code), seen.index) << text;
    EXPECT_EQ(FindStockByText(seen.name, seen.code.marketType, kFindByName, false), r) << text;
  }
  const CStockRecord* vanke = FindStockByText("wk", 0x1201, kFindByAbbreviation, false);
  ASSERT_NE(vanke, nullptr);
  EXPECT_EQ(vanke->GetCodeText(), "000002") << "the full-width letter is not listed in pyjc.dat";
}

TEST_F(CodeTableBuildTest, OneBadMarketDoesNotStopTheOthers) {
  CodeTableMarket sixty = ThreeStocks();
  sixty.entries.resize(60, MakeTypeEntry("其他", 0x1102));
  Deliver({sixty, Shenzhen({Instrument(0x1201, "000001", "平安银行"), Instrument(0x1201, "000002", "万科Ａ")})},
          /*pushed=*/true);
  ASSERT_NE(GetMarketTable(0x1200), nullptr);
  EXPECT_EQ(GetMarketTable(0x1200)->GetStockCount(), 2);
  ASSERT_NE(GetMarketTable(0x1100), nullptr) << "the new market's table stays, empty";
  EXPECT_FALSE(GetMarketTable(0x1100)->HasStockArray());
  EXPECT_FALSE(testsupport::FileExists(testsupport::ProgramFolder() + "InitDat/4352.int"));
  EXPECT_TRUE(testsupport::FileExists(testsupport::ProgramFolder() + "InitDat/4608.int"));
}

TEST_F(CodeTableBuildTest, ATableDroppedFromTheFullQueueIsNamedInTheRunLog) {
  // The worker waits an hour before its first packet, so every table stays queued.
  CDataInitThread::SetInterval(std::chrono::hours(1));
  for (std::size_t i = 0; i <= CodeTableQueue::kMaxPackets; ++i) {
    CodeTableMarket market = Shanghai({Instrument(0x1101, "600000", "浦发银行", 10500)});
    market.marketType = static_cast<MarketType>(0x1100 + (i << 4));
    const std::string packet = WriteCodeTablePacket({market});
    CodeTableQueueItem item;
    item.answer.assign(Bytes(packet).begin(), Bytes(packet).end());
    item.ownerToken = 1;
    CDataInitThread::Start(std::move(item));
  }
  CDataInitThread::Stop();
  CDataInitThread::SetInterval(std::chrono::seconds(1));
  const std::string log =
      platform::GbkToUtf8(testsupport::ReadFile(foundation::GetPathByKind(foundation::path_kind::kSetting) + "runlog.dat"));
  EXPECT_NE(log.find("代码表队列已满，丢弃代码表：上海(1100)"), std::string::npos) << log;
  EXPECT_EQ(log.find("上海(1110)"), std::string::npos) << "only the oldest one went: " << log;
}

TEST_F(CodeTableBuildTest, WorkerIgnoresShortOrOwnerlessPackets) {
  const std::string packet = WriteCodeTablePacket({ThreeStocks()});
  CDataInitThread::SetInterval(5ms);
  CodeTableQueueItem ownerless;
  ownerless.answer.assign(Bytes(packet).begin(), Bytes(packet).end());
  CDataInitThread::Start(std::move(ownerless));
  CodeTableQueueItem small;
  small.answer.assign(Bytes(packet).begin(), Bytes(packet).begin() + 168);
  small.ownerToken = 1;
  CDataInitThread::Start(std::move(small));
  ASSERT_TRUE(CDataInitThread::WaitUntilIdle(60s));
  EXPECT_EQ(GetMarketTableMap().Size(), 0u);
}

}  // namespace
