// The local data provider: answers of the servers' shapes built from the sample store, delivered
// as two events, and requests whose bytes do not hold what they state refused.

#include <algorithm>
#include <functional>

#include "marketdata/CIndexedDayFile.h"
#include "marketdata/CMarketStore.h"
#include "marketdata/MarketStores.h"
#include "marketdata/RealTimeRows.h"

#include "tests/marketdata/ProviderTestSupport.h"

namespace {

TEST_F(ProviderTest, AnswersMatchTheStore) {
  const std::string dayPath = GetDataFilePath(&kShanghaiShare, kKindDayBars);
  std::vector<DayRecord> days;
  ASSERT_GT(ReadBarFile(dayPath, days), 20u);
  CByteBlock trend;
  const int points = ReadStockTrend(kShanghaiShare, trend);
  ASSERT_GT(points, 18);
  CByteBlock ticks;
  {
    CIndexedDayFile file;
    ASSERT_TRUE(file.Open(GetDataFilePath(&kShanghaiShare, kKindTicks), kDayFileTagTicks));
    ASSERT_TRUE(file.Load());
    ASSERT_TRUE(file.ReadItems(&ticks, nullptr, 0, -1, 0, static_cast<std::uint32_t>(GetMarketTable(0x1101)->Head().date)));
  }
  const std::size_t tickCount = static_cast<std::size_t>(ticks.Length()) / kTickRecordBytes;
  ASSERT_GT(tickCount, 0u);
  const auto record = Snapshot(kShanghaiShare);
  const auto point = [&](int i) { return trend.Bytes().subspan(kDataAreaHeadBytes + 36 * static_cast<std::size_t>(i), 36); };

  using Check = std::function<void(std::span<const std::byte>)>;
  struct Case {
    const char* name;
    std::vector<std::byte> request;
    Check check;
  };
  auto barsFrom = [&](std::size_t first, std::size_t n) {
    return [&, first, n](std::span<const std::byte> a) {
      ASSERT_EQ(I32(a, 16), static_cast<std::int32_t>(n));
      ASSERT_EQ(a.size(), 20 + 32 * n);
      EXPECT_EQ(I16(a, 0), 0x0402);
      for (std::size_t i = 0; i < n; ++i) {
        platform::ByteWriter full;
        days[first + i].Write(full);
        EXPECT_TRUE(Same(a.subspan(20 + 32 * i, 32), full.Bytes().first(32))) << i;
      }
    };
  };
  const std::size_t total = days.size();
  const Case cases[] = {
      {"0x0402 ten day bars before the newest five", BarRequest(0x0402, kShanghaiShare, kKindDayBars, 5, 10),
       barsFrom(total - 15, 10)},
      {"0x0E07 answered as 0x0402", BarRequest(0x0E07, kShanghaiShare, kKindDayBars, 0, 3), barsFrom(total - 3, 3)},
      {"0x0405 answered as 0x0402", BarRequest(0x0405, kShanghaiShare, kKindDayBars, 0, 1), barsFrom(total - 1, 1)},
      {"0x0402 more bars than stored gives the oldest up to the skipped",
       BarRequest(0x0402, kShanghaiShare, kKindDayBars, 2, 60000), barsFrom(0, total - 2)},
      {"0x0201 rows of two markets",
       [&] {
         std::vector<std::byte> body(16);
         platform::ByteWriter w(body);
         foundation::WriteStockCode(w, kShanghaiShare);
         foundation::WriteStockCode(w, kShanghaiIndex);
         return Request(0x0201, kShanghaiShare, 2, body);
       }(),
       [&](std::span<const std::byte> a) {
         ASSERT_EQ(I16(a, 16), 2);
         ASSERT_EQ(a.size(), 20u + 144u + 112u);
         EXPECT_TRUE(Same(a.subspan(28, 24), std::span<const std::byte>(record).subspan(16, 24)));
         EXPECT_TRUE(Same(a.subspan(52, 112), std::span<const std::byte>(record).subspan(40, 112)));
         const auto index = Snapshot(kShanghaiIndex);
         EXPECT_EQ(RealTimeRowLength(a.subspan(164)), 112u);
         EXPECT_TRUE(Same(a.subspan(164 + 32, 80), std::span<const std::byte>(index).subspan(40, 80)));
       }},
      {"0x0301 trend points", CodeRequest(0x0301, kShanghaiShare),
       [&](std::span<const std::byte> a) {
         ASSERT_EQ(I16(a, 16), points);
         ASSERT_EQ(a.size(), 156u + 8u * static_cast<std::size_t>(points));
         EXPECT_TRUE(Same(a.subspan(44, 112), std::span<const std::byte>(record).subspan(40, 112)));
         for (int i : {0, 1, points - 1}) {
           EXPECT_EQ(I32(a, 156 + 8 * static_cast<std::size_t>(i)), I32(point(i), 0)) << i;
           EXPECT_EQ(I32(a, 160 + 8 * static_cast<std::size_t>(i)), I32(point(i), 4)) << i;
         }
       }},
      {"0x0303 buy and sell force", CodeRequest(0x0303, kShanghaiShare),
       [&](std::span<const std::byte> a) {
         ASSERT_EQ(a.size(), 20u + 8u * static_cast<std::size_t>(points));
         EXPECT_EQ(I32(a, 20), I32(point(0), 12));
       }},
      {"0x0305 ticks with the snapshot", CodeRequest(0x0305, kShanghaiShare),
       [&](std::span<const std::byte> a) {
         ASSERT_EQ(I32(a, 152), static_cast<std::int32_t>(tickCount));
         ASSERT_EQ(a.size(), 156 + 24 * tickCount);
         EXPECT_TRUE(Same(a.subspan(40, 112), std::span<const std::byte>(record).subspan(40, 112)));
         EXPECT_TRUE(Same(a.subspan(156), ticks.Bytes().first(24 * tickCount)));
       }},
      {"0x0601 ticks", CodeRequest(0x0601, kShanghaiShare),
       [&](std::span<const std::byte> a) {
         ASSERT_EQ(I32(a, 16), static_cast<std::int32_t>(tickCount));
         EXPECT_TRUE(Same(a.subspan(20), ticks.Bytes().first(24 * tickCount)));
       }},
      {"0x0604 the two ticks before the newest three",
       [&] {
         std::vector<std::byte> body(16);
         platform::ByteWriter w(body);
         foundation::WriteStockCode(w, kShanghaiShare);
         w.WriteU16LE(3);
         w.WriteU16LE(2);
         w.WriteI32LE(0);
         return Request(0x0604, kShanghaiShare, 2, body);
       }(),
       [&](std::span<const std::byte> a) {
         ASSERT_EQ(I32(a, 16), 2);
         EXPECT_TRUE(Same(a.subspan(20), ticks.Bytes().subspan(24 * (tickCount - 5), 48)));
       }},
      {"0x0603 asks 30 head entries and gets 18",
       [&] {
         std::vector<std::byte> body(16);
         platform::ByteWriter w(body);
         foundation::WriteStockCode(w, kShanghaiShare);
         w.WriteI16LE(30);
         return Request(0x0603, kShanghaiShare, 2, body);
       }(),
       [&](std::span<const std::byte> a) {
         ASSERT_EQ(I32(a, 16), 18);
         EXPECT_TRUE(Same(a.subspan(20), trend.Bytes().first(432)));
       }},
      {"0x0606 always 68 bytes", CodeRequest(0x0606, StockCode(0x1101, "999999")),
       [&](std::span<const std::byte> a) { EXPECT_EQ(a.size(), 68u); }},
      {"0x0703 detail items", CodeRequest(0x0703, kShanghaiShare),
       [&](std::span<const std::byte> a) {
         ASSERT_EQ(a.size(), 100u + 8u * static_cast<std::size_t>(points));
         EXPECT_TRUE(Same(a.subspan(16, 80), std::span<const std::byte>(record).subspan(40, 80)));
         EXPECT_EQ(I16(a, 96), points);
         EXPECT_EQ(I32(a, 100 + 8 * 5), I32(point(5), 0));
       }},
      {"0x060B open interest", CodeRequest(0x060B, kShanghaiShare),
       [&](std::span<const std::byte> a) { EXPECT_EQ(a.size(), 20u + 4u * static_cast<std::size_t>(points)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    ASSERT_EQ(m_provider.HandleRequest(c.request, 1), 1);
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_TRUE(EchoesHead(m_answers[0], c.request));
    c.check(m_answers[0]);
  }
}

TEST_F(ProviderTest, EachAnswerIsTwoEventsPartThenComplete) {
  const auto request = CodeRequest(0x0606, kShanghaiShare);
  ASSERT_EQ(m_provider.HandleRequest(request, 1), 1);
  ASSERT_EQ(m_events.size(), 2u);
  EXPECT_EQ(m_events[0].state, comm_event::kAnswerPart);
  EXPECT_EQ(m_events[0].received, 0);
  EXPECT_EQ(m_events[1].state, comm_event::kAnswerComplete);
  EXPECT_EQ(m_events[1].received, 68);
  for (const EventSeen& event : m_events) {
    EXPECT_EQ(event.total, 68);
    EXPECT_EQ(event.handle, m_provider.Handle());
    EXPECT_NE(event.handle, 0);
  }
}

TEST_F(ProviderTest, BarFilesAnswerOnlyWholeRecords) {
  const StockCode code(0x1101, "600001");
  const std::string path = GetDataFilePath(&code, kKindDayBars);
  std::vector<DayRecord> twelve;
  for (std::uint32_t i = 0; i < 12; ++i) twelve.push_back(Bar(20240101 + i, 10, 12, 9, 11 + static_cast<std::int32_t>(i)));
  struct Case {
    const char* name;
    std::string file;
    std::uint16_t skip, wanted;
    int bars;  // -1: no answer
    std::int32_t firstClose;
  };
  const std::string one = SerializeBarRecords(std::span<const DayRecord>(twelve).first(1));
  const Case cases[] = {
      {"ten bars skipping five of twelve give the seven oldest", SerializeBarRecords(twelve), 5, 10, 7, 11},
      {"a file of 40 bytes gives one bar", one, 0, 5, 1, 11},
      {"a file of 41 bytes gives none", one + "x", 0, 5, -1, 0},
      {"skipping every bar gives none", SerializeBarRecords(twelve), 12, 1, -1, 0},
      {"wanting no bar gives none", SerializeBarRecords(twelve), 0, 0, -1, 0},
      {"an empty file gives none", "", 0, 5, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::WriteFile(path.substr(testsupport::ProgramFolder().size()), c.file);
    Clear();
    m_provider.HandleRequest(BarRequest(0x0402, code, kKindDayBars, c.skip, c.wanted), 1);
    if (c.bars < 0) {
      EXPECT_TRUE(m_answers.empty());
      continue;
    }
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(I32(m_answers[0], 16), c.bars);
    EXPECT_EQ(I32(m_answers[0], 20 + 16), c.firstClose);
  }
  // The whole-file modes: mode 2 refuses a skip, mode 1 ignores it.
  testsupport::WriteFile(path.substr(testsupport::ProgramFolder().size()), SerializeBarRecords(twelve));
  const auto request = BarRequest(0x0402, code, kKindDayBars, 3, 1);
  foundation::BarRequestBody body;
  platform::ByteReader reader(std::span<const std::byte>(request).subspan(20));
  ASSERT_TRUE(body.Read(reader));
  EXPECT_EQ(CLocalDataProvider::ReadDayData(request, body, 2, 0), nullptr);
  const auto* all = CLocalDataProvider::ReadDayData(request, body, 1, 0);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->size(), 12u);
  std::vector<std::byte> record(28);
  platform::ByteWriter writer(record);
  writer.Seek(20);
  foundation::WriteStockCode(writer, code);
  const auto* days = CLocalDataProvider::ReadAllDayBars(record);
  ASSERT_NE(days, nullptr);
  EXPECT_EQ(days->back().close, 22);
  // The thread's read buffer keeps the longer file's records: a shorter file gives only its own.
  testsupport::WriteFile(path.substr(testsupport::ProgramFolder().size()), one);
  days = CLocalDataProvider::ReadAllDayBars(record);
  ASSERT_NE(days, nullptr);
  ASSERT_EQ(days->size(), 1u);
  EXPECT_EQ(days->front(), twelve.front());
}

TEST_F(ProviderTest, RequestsThatDoNotHoldWhatTheyStateAreRefused) {
  auto withCount = [](std::vector<std::byte> packet, std::int16_t count) {
    platform::ByteWriter writer(packet);
    writer.Seek(16);
    writer.WriteI16LE(count);
    return packet;
  };
  auto cut = [](std::vector<std::byte> packet, std::size_t n) {
    packet.resize(n);
    return packet;
  };
  const auto bars = BarRequest(0x0402, kShanghaiShare, kKindDayBars, 0, 5);
  const auto trend = CodeRequest(0x0301, kShanghaiShare);
  struct Case {
    const char* name;
    std::vector<std::byte> packet;
    int result;
  };
  const Case cases[] = {
      {"empty packet", {}, -2},
      {"head cut short", cut(trend, 19), -2},
      {"count 0 and no body (bars)", cut(withCount(bars, 0), 20), 0},
      {"count 0 and a body one byte short (bars)", cut(withCount(bars, 0), 43), 0},
      {"count 3 with 23 body bytes", cut(bars, 43), -2},
      {"negative count beyond the packet", withCount(trend, -200), -2},
      {"negative count of 7 with 8 bytes present (trend needs 8)", withCount(trend, -7), 0},
      {"count 0 and no body (trend)", cut(withCount(trend, 0), 20), 0},
      {"0x0201 count beyond its codes", withCount(cut(trend, 28), 5), -2},
      {"0x0201 count 0", withCount(Request(0x0201, kShanghaiShare, 1, std::vector<std::byte>(8)), 0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    EXPECT_EQ(m_provider.HandleOne(c.packet, 1), c.result);
    EXPECT_TRUE(m_answers.empty());
    EXPECT_TRUE(m_events.empty());
  }
}

TEST_F(ProviderTest, CodesWithPathCharactersNeverReachAFile) {
  const std::string outside = testsupport::ProgramFolder() + "data/day";
  const char* texts[] = {"../../", "..\\x", "/etc/p", "a/../b", ".."};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const StockCode code(0x1101, text);
    ASSERT_TRUE(GetDataFilePath(&code, kKindDayBars).empty());
    Clear();
    m_provider.HandleRequest(BarRequest(0x0402, code, kKindDayBars, 0, 5), 1);
    m_provider.HandleRequest(Request(0x0802, code, 0, {}), 1);
    m_provider.HandleRequest(Request(0x0304, code, -12, std::vector<std::byte>(12)), 1);
    EXPECT_TRUE(m_answers.empty());
    // Saving answers for such a code writes nothing either.
    std::vector<std::byte> finance = Request(0x0802, code, 1, std::vector<std::byte>(160, std::byte{1}));
    CLocalDataProvider::SaveAnswer(finance, 0);
  }
  EXPECT_FALSE(testsupport::FileExists(testsupport::ProgramFolder() + "etc"));
}

TEST_F(ProviderTest, CombinedRequestsGiveOneAnswerPerPartInOrder) {
  const auto a = CodeRequest(0x0606, kShanghaiShare);
  const auto b = BarRequest(0x0402, kShanghaiShare, kKindDayBars, 0, 2);
  const auto c = CodeRequest(0x0301, kShenzhenShare);
  const auto dropped = CodeRequest(0x0A01, kShanghaiShare);
  const std::span<const std::byte> parts[] = {a, b, dropped, c};
  const auto combined = foundation::JoinCombinedPacket(parts, 4);
  ASSERT_EQ(m_provider.HandleRequest(combined, 1), 1);
  ASSERT_EQ(m_answers.size(), 3u);
  EXPECT_EQ(I16(m_answers[0], 0), 0x0606);
  EXPECT_EQ(I16(m_answers[1], 0), 0x0402);
  EXPECT_EQ(I32(m_answers[1], 16), 2);
  EXPECT_EQ(I16(m_answers[2], 0), 0x0301);
  EXPECT_TRUE(EchoesHead(m_answers[2], c));

  // Declared part lengths beyond the packet: nothing is answered and the call says so.
  Clear();
  std::vector<std::byte> cutShort(combined.begin(), combined.end() - 1);
  EXPECT_EQ(m_provider.HandleRequest(cutShort, 1), 0);
  EXPECT_TRUE(m_answers.empty());
  // No parts: accepted, nothing answered.
  Clear();
  EXPECT_EQ(m_provider.HandleRequest(foundation::JoinCombinedPacket({}, 4), 1), 1);
  EXPECT_TRUE(m_answers.empty());
}

TEST_F(ProviderTest, WithoutAnswerAllOnlyTextRequestsAndCommentaryAreConsidered) {
  EXPECT_EQ(m_provider.HandleRequest(BarRequest(0x0402, kShanghaiShare, kKindDayBars, 0, 2), 0), 1);
  EXPECT_EQ(m_provider.HandleRequest(CodeRequest(0x0606, kShanghaiShare), 0), 1);
  EXPECT_TRUE(m_answers.empty());
  EXPECT_EQ(m_provider.HandleRequest(CodeRequest(0x0606, kShanghaiShare), 1), 1);
  EXPECT_EQ(m_answers.size(), 1u);
}

TEST_F(ProviderTest, IndexOverviewAndMissingInstruments) {
  // The sample lists the two composite indices under their exchange codes: the entries carry them.
  ASSERT_TRUE(m_provider.AnswerIndexOverview({}));
  ASSERT_EQ(m_answers.size(), 1u);
  const auto& overview = m_answers[0];
  ASSERT_EQ(overview.size(), 84u);
  EXPECT_EQ(I16(overview, 0), 0x0A02);
  EXPECT_EQ(I32(overview, 4), 0);
  EXPECT_EQ(I32(overview, 16), 2);
  EXPECT_EQ(I16(overview, 20), 0x1100);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(overview.data()) + 22, 6), "000001");
  EXPECT_EQ(I16(overview, 52), 0x1200);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(overview.data()) + 54, 6), "399001");

  // A code whose market has no store gets no row and is not counted.
  Clear();
  std::vector<std::byte> body(24);
  platform::ByteWriter w(body);
  foundation::WriteStockCode(w, StockCode(0x5101, "IF0001"));
  foundation::WriteStockCode(w, kShenzhenShare);
  foundation::WriteStockCode(w, StockCode(0x7000, "000001"));
  m_provider.HandleRequest(Request(0x0201, kShanghaiShare, 3, body), 1);
  ASSERT_EQ(m_answers.size(), 1u);
  EXPECT_EQ(I16(m_answers[0], 16), 1);
  EXPECT_EQ(m_answers[0].size(), 20u + 144u);
}

}  // namespace

namespace {

TEST_F(ProviderTest, FieldRowsLeaveRoomForEverySlotOfTheStoreWithTheTailZero) {
  const std::size_t item = 8 + 4 * 2;  // the code, one type-block word and one common-block word
  const auto rows = [&](std::int16_t selector, const std::vector<StockCode>& listed) {
    std::vector<std::byte> body(20 + 8 * listed.size());
    platform::ByteWriter w(body);
    w.WriteU32LE(1u << 3);  // the latest price
    w.WriteU32LE(1u << 0);
    w.WriteI16LE(selector);
    w.WriteI16LE(static_cast<std::int16_t>(listed.size()));
    for (const StockCode& code : listed) foundation::WriteStockCode(w, code);
    Clear();
    m_provider.HandleRequest(Request(0x0202, kShanghaiShare, static_cast<std::int16_t>(-static_cast<int>(body.size())), body), 1);
    return m_answers.empty() ? std::vector<std::byte>() : m_answers.back();
  };
  const CMarketStore* store = GetMarketStore(0x1101);
  ASSERT_NE(store, nullptr);
  const std::vector<std::byte> market = rows(0x1101, {});
  const auto total = static_cast<std::size_t>(I32(market, 24));
  ASSERT_GT(total, 0u);
  EXPECT_EQ(total % item, 0u);
  EXPECT_LT(total / item, store->EntryCount());  // the market's own type only
  ASSERT_EQ(market.size(), 28 + store->EntryCount() * item);
  EXPECT_TRUE(std::all_of(market.begin() + 28 + static_cast<std::ptrdiff_t>(total), market.end(),
                          [](std::byte b) { return b == std::byte{0}; }));
  // Listed codes come from several stores: the answer holds just their rows.
  const std::vector<std::byte> listed = rows(0x0800, {kShanghaiShare, kShenzhenShare});
  EXPECT_EQ(I32(listed, 24), static_cast<std::int32_t>(2 * item));
  EXPECT_EQ(listed.size(), 28 + 2 * item);
}

}  // namespace
