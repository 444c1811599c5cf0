// The market snapshot stores: layout, reuse, records and data areas, limits.

#include <algorithm>
#include <chrono>
#include <tuple>

#include "marketdata/CDataInitThread.h"
#include "marketdata/CMarketStore.h"
#include "platform/ByteReader.h"
#include "tests/marketdata/StoreTestSupport.h"

namespace {

using namespace std::chrono_literals;

class MarketStore : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    ASSERT_EQ(Build(Shanghai({Instrument(0x1100, "000001", "上证指数"), Instrument(0x1101, "600000", "浦发银行"),
                              Instrument(0x1101, "600001", "邯郸钢铁"), Instrument(0x1101, "600004", "白云机场")}),
                    &m_table),
              1);
  }
  static std::vector<std::byte> Pattern(std::size_t size, int seed) {
    std::vector<std::byte> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::byte>((i * 31 + static_cast<std::size_t>(seed)) & 0xFF);
    return bytes;
  }
  static std::string Path() { return testsupport::ProgramFolder() + "FenshiDat/4352.fen"; }
  std::vector<StockCode> Codes() const {
    std::vector<StockCode> codes;
    for (int i = 0; i < m_table->GetStockCount(); ++i) codes.push_back(m_table->GetStockAt(i)->Code());
    return codes;
  }
  CMarketTable* m_table = nullptr;
};

TEST_F(MarketStore, WrittenFlushedReopenedGivesBackEveryRecord) {
  ASSERT_EQ(OpenMarketStore(*m_table, true), 1);
  CMarketStore* store = GetMarketStore(0x1101);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->EntryCount(), 4u);
  const std::vector<StockCode> codes = Codes();
  for (std::size_t i = 0; i < codes.size(); ++i) {
    ASSERT_TRUE(store->WriteRecordPart(codes[i], Pattern(294, static_cast<int>(i)), 0));
    ASSERT_TRUE(store->WriteData(codes[i], Pattern(432 + 36 * (i + 1), static_cast<int>(i) + 9), 432 + 36 * 241));
  }
  ASSERT_TRUE(store->Flush());
  const std::size_t length = testsupport::ReadFile(Path()).size();
  EXPECT_EQ(length, 16 + 318 * 4 + 4 * (432 + 36 * 241));

  ReleaseMarketStores();
  ASSERT_EQ(OpenMarketStore(*m_table, false), 1);
  store = GetMarketStore(0x1100);
  ASSERT_NE(store, nullptr);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    std::array<std::byte, kSnapshotRecordBytes> record{};
    ASSERT_TRUE(ReadStockSnapshot(codes[i], record));
    const auto expected = Pattern(294, static_cast<int>(i));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), record.begin() + 16)) << i;
    CByteBlock block;
    EXPECT_EQ(ReadStockTrend(codes[i], block), static_cast<int>(i) + 1);
    const auto data = Pattern(432 + 36 * (i + 1), static_cast<int>(i) + 9);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), block.Bytes().begin())) << i;
    StoreEntry entry;
    ASSERT_TRUE(store->FindEntry(codes[i], entry));
    EXPECT_EQ(entry.recordPosition, 16 + 318 * i + 8);
    EXPECT_EQ(entry.areaLength, 432 + 36 * (i + 1));
  }
  StoreHead head;
  ASSERT_TRUE(store->ReadHead(head));
  EXPECT_EQ(head, (StoreHead{kStoreTag, 20240105, kStoreMagic, 4}));
}

TEST_F(MarketStore, AHeadThatDiffersOnlyInItsCountIsRecreated) {
  ASSERT_EQ(OpenMarketStore(*m_table, false), 1);
  const StockCode a(0x1101, "600000");
  ASSERT_TRUE(GetMarketStore(0x1101)->WriteData(a, Pattern(500, 1), 1000));
  ReleaseMarketStores();
  CMarketStore store;
  ASSERT_TRUE(store.Open(Path(), false));
  std::vector<StockCode> codes = Codes();
  codes.pop_back();
  ASSERT_EQ(store.Init({kStoreTag, 20240105, kStoreMagic, 0}, codes, false), 1);
  CByteBlock block;
  EXPECT_FALSE(store.ReadData(a, block, {}));
  store.Flush();
  EXPECT_EQ(testsupport::ReadFile(Path()).size(), 16u + 318u * 3u);
}

TEST_F(MarketStore, AMarketOfMoreThan10000InstrumentsKeepsTheFirst10000) {
  std::vector<StockCode> codes;
  for (int i = 0; i < 10001; ++i) codes.emplace_back(0x1101, std::to_string(100000 + i));
  CMarketStore store;
  ASSERT_TRUE(store.Open(testsupport::ProgramFolder() + "FenshiDat/big.fen", true));
  ASSERT_EQ(store.Init({kStoreTag, 20240105, kStoreMagic, 0}, codes, false), 1);
  EXPECT_EQ(store.EntryCount(), 10000u);
  CByteBlock block;
  int count = -1;
  ASSERT_TRUE(store.ReadAll(block, count));
  EXPECT_EQ(count, 10000);
  EXPECT_EQ(block.Length(), 318 * 10000);
  EXPECT_EQ(StockCode::FromBytes(block.Bytes().subspan<318 * 9999, 8>()), codes[9999]);
  // Each kept code finds its own slot: the record's entry names the record's place in the file.
  std::vector<std::byte> entries(16 * codes.size());
  std::vector<std::uint8_t> found(codes.size(), 9);
  EXPECT_EQ(store.ReadListedRecords(codes, 16, entries, found), 10000u);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    ASSERT_EQ(found[i], i < 10000 ? 1 : 0) << i;
    if (i < 10000) ASSERT_EQ(I32(entries, 16 * i + 4), static_cast<std::int32_t>(16 + 318 * i + 8)) << i;
  }
}

TEST_F(MarketStore, ReadAllRefusesShortAndForeignFiles) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string foreign(16 + 318, '\0');
  foreign[0] = 1;
  std::string overcount(16 + 318, '\0');
  const std::uint32_t head[] = {kStoreTag, 1, kStoreMagic, 2};
  std::memcpy(overcount.data(), head, 16);
  const Case cases[] = {{"empty", ""}, {"head only", std::string(16, '\0')}, {"another tag", foreign},
                        {"count beyond the file", overcount}};
  for (const Case& c : cases) {
    const std::string path = testsupport::WriteFile("FenshiDat/x.fen", c.bytes);
    CMarketStore store;
    ASSERT_TRUE(store.Open(path, false)) << c.name;
    CByteBlock block;
    int count = 77;
    EXPECT_FALSE(store.ReadAll(block, count)) << c.name;
    EXPECT_EQ(count, 0) << c.name;
  }
}

TEST_F(MarketStore, DataAreasKeepToTheirCapacity) {
  ASSERT_EQ(OpenMarketStore(*m_table, true), 1);
  CMarketStore* store = GetMarketStore(0x1101);
  const StockCode a(0x1101, "600000");
  const StockCode b(0x1101, "600001");
  EXPECT_FALSE(store->WriteData(a, Pattern(600, 1), 0));
  EXPECT_FALSE(store->WriteData(a, Pattern(600, 1), 599));
  ASSERT_TRUE(store->WriteData(a, Pattern(600, 1), 1000));
  ASSERT_TRUE(store->WriteData(b, Pattern(500, 2), 800));

  // A later write of up to 432 bytes changes only the tick head.
  ASSERT_TRUE(store->WriteData(a, Pattern(100, 3), 0));
  CByteBlock block;
  ASSERT_TRUE(store->ReadData(a, block, {}));
  EXPECT_EQ(block.Length(), 600);
  auto expected = Pattern(600, 1);
  const auto head = Pattern(100, 3);
  std::copy(head.begin(), head.end(), expected.begin());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), block.Bytes().begin()));

  // A longer one changes the points and the length, never the head.
  const auto longer = Pattern(1000, 4);
  ASSERT_TRUE(store->WriteData(a, longer, 0));
  ASSERT_TRUE(store->ReadData(a, block, {}));
  ASSERT_EQ(block.Length(), 1000);
  EXPECT_TRUE(std::equal(head.begin(), head.end(), block.Bytes().begin()));
  EXPECT_TRUE(std::equal(longer.begin() + 432, longer.end(), block.Bytes().begin() + 432));

  // Fixed fault: a write beyond the area's capacity ran into the next instrument's area.
  EXPECT_FALSE(store->WriteData(a, Pattern(1001, 5), 0));
  ASSERT_TRUE(store->ReadData(b, block, {}));
  const auto other = Pattern(500, 2);
  EXPECT_TRUE(std::equal(other.begin(), other.end(), block.Bytes().begin()));
  // The capacity of areas found in a reopened file is known too.
  store->Flush();
  ReleaseMarketStores();
  ASSERT_EQ(OpenMarketStore(*m_table, false), 1);
  store = GetMarketStore(0x1101);
  EXPECT_FALSE(store->WriteData(a, Pattern(1001, 5), 0));
  EXPECT_TRUE(store->WriteData(a, Pattern(1000, 6), 0));
  EXPECT_FALSE(store->WriteData(b, Pattern(801, 5), 0));
  EXPECT_FALSE(store->WriteData(a, {}, 100));
}

TEST_F(MarketStore, AreasThatTheFileCannotHoldAreDropped) {
  ASSERT_EQ(OpenMarketStore(*m_table, true), 1);
  const StockCode a(0x1101, "600000");  // the second slot
  ASSERT_TRUE(GetMarketStore(0x1101)->WriteData(a, Pattern(500, 1), 500));
  ReleaseMarketStores();
  std::string bytes = testsupport::ReadFile(Path());
  // The file says the area starts inside the slot table.
  const std::uint32_t inside = 20;
  std::memcpy(bytes.data() + 16 + 318 + 8 + 8, &inside, 4);
  testsupport::WriteFile("FenshiDat/4352.fen", bytes);
  ASSERT_EQ(OpenMarketStore(*m_table, false), 1);
  CMarketStore* store = GetMarketStore(0x1101);
  CByteBlock block;
  EXPECT_FALSE(store->ReadData(a, block, {}));
  ASSERT_TRUE(store->WriteData(a, Pattern(300, 2), 300));
  StoreHead head;
  ASSERT_TRUE(store->ReadHead(head));
  EXPECT_EQ(head, (StoreHead{kStoreTag, 20240105, kStoreMagic, 4}));
  StoreEntry entry;
  ASSERT_TRUE(store->FindEntry(StockCode(0x1100, "000001"), entry));
  EXPECT_EQ(entry.recordPosition, 16u + 8u);
  ASSERT_TRUE(store->FindEntry(a, entry));
  EXPECT_EQ(entry.areaPosition, 16u + 318u * 4u + 500u);
}

TEST_F(MarketStore, RecordPartsStayInsideTheirRecord) {
  ASSERT_EQ(OpenMarketStore(*m_table, true), 1);
  CMarketStore* store = GetMarketStore(0x1101);
  const StockCode a(0x1101, "600000");
  const StockCode b(0x1101, "600001");
  ASSERT_TRUE(store->WriteRecordPart(b, Pattern(294, 7), 0));
  // Fixed fault: a record part past the record's end overwrote the next slot.
  EXPECT_FALSE(store->WriteRecordPart(a, Pattern(10, 1), 290));
  EXPECT_FALSE(store->WriteRecordPart(a, Pattern(295, 1), 0));
  EXPECT_TRUE(store->WriteRecordPart(a, Pattern(4, 1), 290));
  std::array<std::byte, kSnapshotRecordBytes> record{};
  ASSERT_TRUE(store->ReadRecord(b, record));
  const auto expected = Pattern(294, 7);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), record.begin() + 16));
  std::array<std::byte, 311> tooLong{};
  EXPECT_FALSE(store->ReadRecord(a, tooLong));
}

TEST_F(MarketStore, OnlyListedInstrumentsHaveRecords) {
  ASSERT_EQ(OpenMarketStore(*m_table, true), 1);
  CMarketStore* store = GetMarketStore(0x1101);
  // Not in the code tables, and a code of the same text in another type of the market.
  for (const StockCode& code : {StockCode(0x1101, "600009"), StockCode(0x1100, "600000"), StockCode()}) {
    StoreEntry entry;
    EXPECT_FALSE(store->FindEntry(code, entry));
    EXPECT_FALSE(store->WriteRecordPart(code, Pattern(4, 1), 0));
    std::array<std::byte, kSnapshotRecordBytes> record{};
    record.fill(std::byte{9});
    EXPECT_FALSE(ReadStockSnapshot(code, record));
    EXPECT_EQ(record[0], std::byte{0});
  }
  EXPECT_EQ(GetMarketStore(0x1200), nullptr);
  EXPECT_EQ(GetStockSummary(StockCode(0x1101, "600009")), nullptr);
}

// Many records at once are the records one at a time, each in its code's place: a code twice gets
// its record twice, and a code the store has no slot of (another text, or a slot's text in another
// type) gets none and keeps its bytes.
TEST_F(MarketStore, ManyRecordsAtOnceAreTheRecordsOneByOne) {
  ASSERT_EQ(OpenMarketStore(*m_table, true), 1);
  CMarketStore* store = GetMarketStore(0x1101);
  const std::vector<StockCode> listed = Codes();
  for (std::size_t i = 0; i < listed.size(); ++i) {
    ASSERT_TRUE(store->WriteRecordPart(listed[i], Pattern(294, static_cast<int>(i) + 3), 0));
  }
  const std::vector<StockCode> codes = {StockCode(0x1101, "600004"), StockCode(0x1101, "600009"),
                                        StockCode(0x1101, "600000"), StockCode(0x1100, "600000"),
                                        StockCode(0x1101, "600000"), StockCode(0x1100, "000001")};
  const std::vector<std::uint8_t> expectedFound = {1, 0, 1, 0, 1, 1};
  for (const std::size_t length : {std::size_t{1}, std::size_t{152}, kSnapshotRecordBytes}) {
    SCOPED_TRACE(length);
    std::vector<std::byte> out(length * codes.size(), std::byte{0x5A});
    std::vector<std::uint8_t> found(codes.size(), 9);
    EXPECT_EQ(store->ReadListedRecords(codes, length, out, found), 4u);
    EXPECT_EQ(found, expectedFound);
    for (std::size_t i = 0; i < codes.size(); ++i) {
      std::vector<std::byte> one(length, std::byte{0x5A});
      if (found[i] != 0) ASSERT_TRUE(store->ReadRecord(codes[i], one));
      EXPECT_TRUE(std::equal(one.begin(), one.end(), out.begin() + static_cast<std::ptrdiff_t>(i * length))) << i;
    }
  }
  // Too little room, or a length no record has: nothing is read.
  for (const auto& [length, room, flags] : {std::tuple{std::size_t{16}, std::size_t{16 * 6 - 1}, std::size_t{6}},
                                            std::tuple{std::size_t{16}, std::size_t{16 * 6}, std::size_t{5}},
                                            std::tuple{std::size_t{0}, std::size_t{16}, std::size_t{6}},
                                            std::tuple{kSnapshotRecordBytes + 1, std::size_t{2000}, std::size_t{6}}}) {
    std::vector<std::byte> out(room, std::byte{0x5A});
    std::vector<std::uint8_t> found(flags, 9);
    EXPECT_EQ(store->ReadListedRecords(codes, length, out, found), 0u);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::byte b) { return b == std::byte{0x5A}; }));
  }
}

// A list that names the same code text twice keeps a slot for the first of them only.
TEST_F(MarketStore, OneSlotPerCodeText) {
  CMarketStore store;
  ASSERT_TRUE(store.Open(testsupport::ProgramFolder() + "FenshiDat/twice.fen", true));
  const std::vector<StockCode> codes = {StockCode(0x1100, "000001"), StockCode(0x1101, "600000"),
                                        StockCode(0x1101, "000001")};
  ASSERT_EQ(store.Init({kStoreTag, 20240105, kStoreMagic, 0}, codes, false), 1);
  EXPECT_EQ(store.EntryCount(), 2u);
  std::vector<std::byte> entries(16 * codes.size());
  std::vector<std::uint8_t> found(codes.size(), 9);
  EXPECT_EQ(store.ReadListedRecords(codes, 16, entries, found), 2u);
  EXPECT_EQ(found, (std::vector<std::uint8_t>{1, 1, 0}));
  EXPECT_EQ(I32(entries, 4), 16 + 8);
  EXPECT_EQ(I32(entries, 16 + 4), 16 + 318 + 8);
}

TEST_F(MarketStore, TrendsAndSummaries) {
  ASSERT_EQ(OpenMarketStore(*m_table, true), 1);
  CMarketStore* store = GetMarketStore(0x1101);
  const StockCode a(0x1101, "600000");
  CByteBlock block;
  EXPECT_EQ(ReadStockTrend(a, block), -1);
  ASSERT_TRUE(store->WriteData(a, Pattern(432, 1), 432 + 36 * 241));
  EXPECT_EQ(ReadStockTrend(a, block), 0);

  std::vector<std::byte> type(112);
  const std::int32_t words[] = {10000, 10500, 9900, 10200, 777};
  std::memcpy(type.data(), words, sizeof words);
  ASSERT_TRUE(store->WriteRecordPart(a, type, 24));
  const StockSummary* summary = GetStockSummary(a);
  ASSERT_NE(summary, nullptr);
  std::int32_t latest = 0;
  std::memcpy(&latest, summary->bytes.data() + 76 + 12, 4);
  EXPECT_EQ(latest, 10200);
  std::int32_t points = 0;
  std::memcpy(&points, summary->bytes.data() + 204, 4);
  EXPECT_EQ(points, 241);
  EXPECT_EQ(std::memcmp(summary->bytes.data() + 6, "600000", 6), 0);

  InstallSummaryQuoteSource([](const StockCode&, std::array<std::int32_t, 6>& out) {
    out = {1, 2, 3, 4, 5, 6};
    return true;
  });
  summary = GetStockSummary(a);
  InstallSummaryQuoteSource({});
  std::memcpy(&latest, summary->bytes.data() + 76 + 12, 4);
  EXPECT_EQ(latest, 4);
}

TEST_F(MarketStore, NewCodeTablesOpenTheirStoresThroughTheHook) {
  InstallMarketStoreHook();
  const std::string packet = WriteCodeTablePacket({Shenzhen({Instrument(0x1201, "000001", "平安银行")})});
  CodeTableQueueItem item;
  item.answer.assign(Bytes(packet).begin(), Bytes(packet).end());
  item.ownerToken = 1;
  CDataInitThread::SetInterval(5ms);
  CDataInitThread::Start(std::move(item));
  ASSERT_TRUE(CDataInitThread::WaitUntilIdle(60s));
  CMarketStore* store = GetMarketStore(0x1201);
  ASSERT_NE(store, nullptr);
  StoreEntry entry;
  EXPECT_TRUE(store->FindEntry(StockCode(0x1201, "000001"), entry));
}

}  // namespace
