// The local data provider: answers of the servers' shapes built from the sample store, delivered
// as two events, and requests whose bytes do not hold what they state refused.

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "foundation/CStockRecord.h"
#include "marketdata/CIndexedDayFile.h"
#include "marketdata/CMarketStore.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "marketdata/QuoteHelpers.h"
#include "marketdata/StockLookup.h"
#include "marketdata/RealTimeRows.h"
#include "marketdata/SortKeys.h"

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
      {"0x0603 asks 12 head entries and gets the newest 12, oldest first",
       [&] {
         std::vector<std::byte> body(16);
         platform::ByteWriter w(body);
         foundation::WriteStockCode(w, kShanghaiShare);
         w.WriteI16LE(12);
         return Request(0x0603, kShanghaiShare, 2, body);
       }(),
       [&](std::span<const std::byte> a) {
         ASSERT_EQ(I32(a, 16), 12);
         ASSERT_EQ(a.size(), 20u + 12u * 24u);
         EXPECT_TRUE(Same(a.subspan(20), trend.Bytes().subspan(6 * 24, 12 * 24)));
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
      // The store keeps no trend file of the day: today's trend comes from the snapshot, in the
      // day-trend layout, for a share (0x0304) and for the leading index (0x0309).
      {"0x0304 today's trend from the snapshot", CodeRequest(0x0304, kShanghaiShare, 12),
       [&](std::span<const std::byte> a) {
         EXPECT_EQ(I16(a, 0), 0x0304);
         ASSERT_EQ(a.size(), 140u + 20u * static_cast<std::size_t>(points));
         EXPECT_EQ(I32(a, 16), static_cast<std::int32_t>(GetMarketTable(0x1101)->Head().date));
         EXPECT_EQ(I32(a, 20), FindStock(&kShanghaiShare, false)->PreviousClose());
         EXPECT_TRUE(Same(a.subspan(24, 112), std::span<const std::byte>(record).subspan(40, 112)));
         EXPECT_EQ(I32(a, 136), points);
         double volume = 0;
         double amount = 0;
         for (int i = 0; i < points; ++i) {
           const std::size_t at = 140 + 20 * static_cast<std::size_t>(i);
           const auto cumulative = static_cast<std::uint32_t>(I32(point(i), 4));
           if (cumulative > volume) {
             amount += double(I32(point(i), 0)) * (cumulative - volume);
             volume = cumulative;
           }
           EXPECT_EQ(I32(a, at), I32(point(i), 0)) << i;
           EXPECT_EQ(static_cast<std::uint32_t>(I32(a, at + 4)), cumulative) << i;
           if (volume > 0) {
             const double close = FindStock(&kShanghaiShare, false)->PreviousClose();
             EXPECT_NEAR(F32(a, at + 8), (amount / volume / close - 1.0) * 10000.0, 0.05) << i;
           }
         }
       }},
      {"0x0309 today's index trend from the snapshot", CodeRequest(0x0309, kShanghaiIndex, 12),
       [&](std::span<const std::byte> a) {
         EXPECT_EQ(I16(a, 0), 0x0309);
         CByteBlock indexTrend;
         const int indexPoints = ReadStockTrend(kShanghaiIndex, indexTrend);
         ASSERT_GT(indexPoints, 0);
         ASSERT_EQ(a.size(), 140u + 20u * static_cast<std::size_t>(indexPoints));
         EXPECT_EQ(I32(a, 136), indexPoints);
         const auto last = indexTrend.Bytes().subspan(kDataAreaHeadBytes + 36 * static_cast<std::size_t>(indexPoints - 1), 36);
         EXPECT_EQ(I32(a, 140 + 20 * static_cast<std::size_t>(indexPoints - 1)), I32(last, 0));
       }},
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

// A sorted page of a market lists that market's instruments, whatever its class: the Hong Kong
// main board's page holds its own shares (it held the Shanghai A shares, picked by the exchange
// bit that the stock class's combined lists use), the Shanghai A shares' page its own.
TEST_F(ProviderTest, ASortedPageListsTheInstrumentsOfItsOwnMarket) {
  for (const foundation::MarketType market : {foundation::MarketType{0x2101}, foundation::MarketType{0x1101}}) {
    SCOPED_TRACE(market);
    std::vector<std::byte> body(24);
    platform::ByteWriter w(body);
    w.WriteI16LE(static_cast<std::int16_t>(market));
    w.WriteI16LE(0);      // first row
    w.WriteI16LE(30);     // rows
    w.WriteI16LE(1);      // descending
    w.WriteU16LE(10057);  // 涨幅%
    const auto request = Request(0x0203, StockCode(market, ""), 3, body);
    Clear();
    ASSERT_EQ(m_provider.HandleRequest(request, 1), 1);
    ASSERT_EQ(m_answers.size(), 1u);
    const auto& a = m_answers[0];
    ASSERT_GE(a.size(), 28u);
    std::vector<StockCode> listed;
    for (const marketdata::CMarketTable* table : marketdata::GetMarketTableMap().Tables()) {
      std::vector<foundation::MarketType> types;
      marketdata::GetListedTypes(table, types);
      for (const foundation::MarketType type : types) {
        std::vector<foundation::CStockRecord*> stocks;
        if (type == market) marketdata::GetStocksOfType(type, stocks);
        for (const foundation::CStockRecord* stock : stocks) listed.push_back(stock->Code());
      }
    }
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(I16(a, 18), static_cast<std::int16_t>(listed.size())) << "the whole market's row count";
    EXPECT_EQ(static_cast<std::uint16_t>(I16(a, 20)), market) << "the first row's market";
  }
}

// A sorted page of listed codes, worked out one code at a time: the codes the store holds a record
// of (a code twice is there twice), each one's sort item from its record and its code-table
// record, the keys sorted as the provider sorts them, and the page's rows from the first one asked
// for: code, common block, type block (zeros in place of both after the last valid key).
std::vector<std::byte> PageOneByOne(const std::vector<StockCode>& codes, std::uint16_t fieldId, bool descending,
                                    int first, int rowCount) {
  std::vector<StockCode> kept;
  std::vector<std::array<std::byte, kSnapshotRecordBytes>> records;
  for (const StockCode& code : codes) {
    std::array<std::byte, kSnapshotRecordBytes> record{};
    if (!ReadStockSnapshot(code, record)) continue;
    kept.push_back(code);
    records.push_back(record);
  }
  std::vector<std::byte> items(kept.size() * kSortItemBytes);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    platform::ByteWriter item(std::span<std::byte>(items).subspan(i * kSortItemBytes, kSortItemBytes));
    const foundation::CStockRecord* stock = FindStock(&kept[i], false);
    std::int32_t reference = 0;
    if (fieldId == 10057) reference = stock->PreviousClose();
    if (fieldId == 10123) reference = stock->BaseVolume();
    if (fieldId == 10052) reference = StoreTest::I32(std::span<const std::byte>(records[i]), 20);
    item.Seek(16);
    foundation::WriteStockCode(item, kept[i]);
    item.WriteI32LE(reference);
    item.Seek(32);
    item.WriteBytes(std::span<const std::byte>(records[i]).subspan(40, 112));
  }
  const std::int32_t invalid = descending ? kInvalidKeyDescending : kInvalidKeyAscending;
  std::vector<std::int32_t> keys(kept.size());
  EXPECT_TRUE(ComputeSortKeys(fieldId, items, kept.size(), keys, invalid));
  const auto valid = std::count_if(keys.begin(), keys.end(), [invalid](std::int32_t k) { return k != invalid; });
  std::vector<std::int16_t> positions(kept.size());
  for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<std::int16_t>(i);
  const int last = static_cast<int>(kept.size()) - 1;
  if (descending) SortPositionsDescending(0, last, positions, keys);
  else SortPositionsAscending(0, last, positions, keys);
  const int end = std::min<int>(first + rowCount, static_cast<int>(kept.size()));
  std::vector<std::byte> page(20 + 296 * static_cast<std::size_t>(end - first + 1));
  platform::ByteWriter writer(page);
  writer.Seek(8);
  foundation::WriteStockCode(writer, kept.front());
  writer.WriteI16LE(static_cast<std::int16_t>(end - first));
  writer.WriteI16LE(static_cast<std::int16_t>(kept.size()));
  for (int at = first; at < end; ++at) {
    const auto one = static_cast<std::size_t>(positions[static_cast<std::size_t>(at)]);
    const std::size_t typeSize = GetRealTimeTypeSize(kept[one]);
    foundation::WriteStockCode(writer, kept[one]);
    if (at >= valid) {
      writer.WriteZeros(24 + typeSize);
      continue;
    }
    writer.WriteBytes(std::span<const std::byte>(records[one]).subspan(16, 24 + std::min<std::size_t>(typeSize, 112)));
  }
  return page;
}

// A sorted page of listed codes holds, byte for byte, what working it out one code at a time
// gives: over codes of every market in the tables' order, and over a mixed list with a code the
// tables do not hold, a code listed twice and a code of a share's text in an index market; by a
// key from the previous close, the base volume, the common block and a field of its own, both
// ways, from the first row and from a later one.
TEST_F(ProviderTest, ASortedPageOfListedCodesHoldsTheStoreRecordsByKey) {
  std::vector<StockCode> all;
  for (const marketdata::CMarketTable* table : marketdata::GetMarketTableMap().Tables()) {
    for (int i = 0; i < table->GetStockCount(); ++i) all.push_back(table->GetStockAt(i)->Code());
  }
  ASSERT_GT(all.size(), 50u);
  std::vector<StockCode> mixed = {kShenzhenShare, StockCode(0x1101, "999998"), kShanghaiShare, all[20],
                                  StockCode(0x1100, "600000"), kShanghaiIndex, kShanghaiShare};
  mixed.insert(mixed.end(), all.rbegin(), all.rbegin() + 30);
  struct Case {
    const char* name;
    const std::vector<StockCode>* codes;
    std::uint16_t fieldId;
    bool descending;
    std::int16_t first;
  };
  const Case cases[] = {
      {"every market by 涨幅%, descending", &all, 10057, true, 0},
      {"every market by 涨幅%, ascending from row 37", &all, 10057, false, 37},
      {"every market by 现价", &all, 10049, true, 5},
      {"every market by 量比's base volume", &all, 10123, false, 0},
      {"the mixed list by 涨幅%", &mixed, 10057, true, 0},
      {"the mixed list by 现手 from the common block", &mixed, 10052, false, 3},
  };
  constexpr std::int16_t kRows = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto n = static_cast<std::int16_t>(c.codes->size());
    std::vector<std::byte> body(16 + 8 * static_cast<std::size_t>(n) + 8);
    platform::ByteWriter w(body);
    w.WriteI16LE(0x0800);
    w.WriteI16LE(c.first);
    w.WriteI16LE(kRows);
    w.WriteI16LE(c.descending ? 1 : 0);
    w.WriteU16LE(c.fieldId);
    w.Seek(12);
    w.WriteI16LE(n);
    w.Seek(16);
    for (const StockCode& code : *c.codes) foundation::WriteStockCode(w, code);
    const auto request = Request(0x0203, kShanghaiShare, static_cast<std::int16_t>(3 + n), body);
    std::vector<std::byte> expected = PageOneByOne(*c.codes, c.fieldId, c.descending, c.first, kRows);
    std::copy(request.begin(), request.begin() + 8, expected.begin());
    const std::vector<std::byte> answer = m_provider.BuildAnswer(request, 1);
    ASSERT_EQ(answer.size(), expected.size());
    EXPECT_TRUE(Same(answer, expected));
  }
}

// The bid/ask panel's requests of the three market classes are answered from the sample's stored
// book records: the newest records asked for, in the record form of the class, the values the
// store holds; the store's day agrees with the instrument's ticks.
TEST_F(ProviderTest, BidAskTradesOfEachMarketClassFromTheStoredBook) {
  struct Case {
    const char* name;
    std::uint16_t type;
    StockCode code;
    std::size_t recordBytes;
  };
  const Case cases[] = {
      {"0x0602 a Shanghai share", 0x0602, kShanghaiShare, 96},
      {"0x0607 a Hong Kong share", 0x0607, StockCode(0x2101, "00011"), 84},
      {"0x0608 a futures contract", 0x0608, StockCode(0x4101, "a2503"), 58},
  };
  constexpr std::uint16_t kRows = 6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CByteBlock stored;
    {
      CIndexedDayFile file;
      ASSERT_TRUE(file.Open(GetDataFilePath(&c.code, kKindHistoryTrend), kDayFileTagHistoryTrend));
      ASSERT_TRUE(file.Load());
      ASSERT_TRUE(file.ReadItems(&stored, nullptr, 0, -1, 0,
                                 static_cast<std::uint32_t>(GetMarketTable(c.code.marketType)->Head().date)));
    }
    const std::size_t n = static_cast<std::size_t>(stored.Length()) / 96;
    ASSERT_GT(n, std::size_t{kRows});
    const auto item = [&](std::size_t i) { return stored.Bytes().subspan(96 * i, 96); };
    // The day's volume never falls, and the book's best levels stand either side of the price.
    for (std::size_t i = 1; i < n; ++i) {
      ASSERT_GE(static_cast<std::uint32_t>(I32(item(i), 4)), static_cast<std::uint32_t>(I32(item(i - 1), 4))) << i;
      ASSERT_LE(I32(item(i), 16), I32(item(i), 8)) << i;
      ASSERT_GE(I32(item(i), 56), I32(item(i), 8)) << i;
    }

    std::vector<std::byte> body(16);
    platform::ByteWriter w(body);
    foundation::WriteStockCode(w, c.code);
    w.WriteU16LE(0);
    w.WriteU16LE(kRows);
    w.WriteI32LE(0);
    const auto request = Request(c.type, c.code, 2, body);
    Clear();
    ASSERT_EQ(m_provider.HandleRequest(request, 1), 1);
    ASSERT_EQ(m_answers.size(), 1u);
    const std::span<const std::byte> a = m_answers[0];
    EXPECT_TRUE(EchoesHead(a, request));
    EXPECT_EQ(static_cast<std::uint16_t>(I16(a, 0)), c.type);
    ASSERT_EQ(I32(a, 24), kRows);
    ASSERT_EQ(a.size(), 28 + kRows * c.recordBytes);
    for (std::size_t i = 0; i < kRows; ++i) {
      const auto record = a.subspan(28 + i * c.recordBytes, c.recordBytes);
      const auto source = item(n - kRows + i);
      SCOPED_TRACE(i);
      EXPECT_EQ(I16(record, 0), I16(source, 0));
      switch (c.type) {
        case 0x0602:
          EXPECT_TRUE(Same(record, source));
          break;
        case 0x0607:
          EXPECT_EQ(I32(record, 4), I32(source, 4));
          EXPECT_EQ(I32(record, 8), I32(source, 8));
          EXPECT_EQ(I32(record, 16), I32(source, 16));  // best bid
          EXPECT_EQ(I32(record, 20), I32(source, 56));  // best ask
          for (std::size_t level = 0; level < 5; ++level) {
            EXPECT_EQ(I32(record, 24 + 4 * level), I32(source, 20 + 8 * level)) << level;
            EXPECT_EQ(I32(record, 44 + 4 * level), I32(source, 60 + 8 * level)) << level;
          }
          break;
        default:
          EXPECT_EQ(I32(record, 2), I32(source, 4));
          EXPECT_EQ(I32(record, 6), I32(source, 8));
          EXPECT_EQ(I32(record, 18), I32(source, 12));  // open interest
          EXPECT_GT(I32(record, 18), 0);
          EXPECT_EQ(I32(record, 22), I32(source, 16));
          EXPECT_EQ(I32(record, 26), I32(source, 20));
          EXPECT_EQ(I32(record, 30), I32(source, 56));
          EXPECT_EQ(I32(record, 34), I32(source, 60));
          // The open interest of reference is the record before's, the first one's its own.
          EXPECT_EQ(I32(record, 38), I32(i > 0 ? item(n - kRows + i - 1) : source, 12));
          break;
      }
    }
  }

  // The stored day of a share ends where its ticks end.
  CByteBlock ticks;
  CByteBlock book;
  {
    const auto today = static_cast<std::uint32_t>(GetMarketTable(0x1101)->Head().date);
    CIndexedDayFile tickFile;
    ASSERT_TRUE(tickFile.Open(GetDataFilePath(&kShanghaiShare, kKindTicks), kDayFileTagTicks) && tickFile.Load());
    ASSERT_TRUE(tickFile.ReadItems(&ticks, nullptr, 0, -1, 0, today));
    CIndexedDayFile bookFile;
    ASSERT_TRUE(bookFile.Open(GetDataFilePath(&kShanghaiShare, kKindHistoryTrend), kDayFileTagHistoryTrend) &&
                bookFile.Load());
    ASSERT_TRUE(bookFile.ReadItems(&book, nullptr, 0, -1, 0, today));
  }
  ASSERT_EQ(ticks.Length() / 24, book.Length() / 96);
  const auto lastTick = ticks.Bytes().subspan(static_cast<std::size_t>(ticks.Length()) - 24);
  const auto lastBook = book.Bytes().subspan(static_cast<std::size_t>(book.Length()) - 96);
  EXPECT_EQ(I32(lastBook, 4), I32(lastTick, 8));  // the day's volume
  EXPECT_EQ(I32(lastBook, 8), I32(lastTick, 4));  // the price

  // A request too short for its skip, count and day is not answered.
  Clear();
  std::vector<std::byte> shortBody(8);
  platform::ByteWriter shortWriter(shortBody);
  foundation::WriteStockCode(shortWriter, kShanghaiShare);
  ASSERT_EQ(m_provider.HandleRequest(Request(0x0607, kShanghaiShare, 1, shortBody), 1), 1);
  EXPECT_TRUE(m_answers.empty());
}

// The value panel's limit prices: ten per cent either side of a share's previous close, none for
// an index or another market class, no answer for an instrument the code tables do not know.
TEST_F(ProviderTest, LimitPricesFromThePreviousClose) {
  struct Case {
    const char* name;
    StockCode code;
    bool limited;
  };
  const Case cases[] = {
      {"a Shanghai share", kShanghaiShare, true},
      {"a Shenzhen share", kShenzhenShare, true},
      {"an index", kShanghaiIndex, false},
      {"a Hong Kong share", StockCode(0x2101, "00011"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const foundation::CStockRecord* stock = FindStock(&c.code, false);
    ASSERT_NE(stock, nullptr);
    ASSERT_GT(stock->PreviousClose(), 0);
    const auto request = CodeRequest(0x0207, c.code);
    Clear();
    ASSERT_EQ(m_provider.HandleRequest(request, 1), 1);
    ASSERT_EQ(m_answers.size(), 1u);
    const std::span<const std::byte> a = m_answers[0];
    ASSERT_EQ(a.size(), 36u);
    EXPECT_TRUE(EchoesHead(a, request));
    EXPECT_EQ(I16(a, 0), 0x0207);
    const std::int64_t close = stock->PreviousClose();
    EXPECT_EQ(I32(a, 28), c.limited ? (close * 11 + 5) / 10 : 0);
    EXPECT_EQ(I32(a, 32), c.limited ? (close * 9 + 5) / 10 : 0);
  }
  Clear();
  ASSERT_EQ(m_provider.HandleRequest(CodeRequest(0x0207, StockCode(0x1101, "999999")), 1), 1);
  EXPECT_TRUE(m_answers.empty());
}

// The value panel's day statistics: the day's trading from the snapshot, the averages and the
// highs and lows from the day bars.
TEST_F(ProviderTest, DayStatisticsFromTheSnapshotAndTheDayBars) {
  std::vector<DayRecord> bars;
  ASSERT_GT(ReadBarFile(GetDataFilePath(&kShanghaiShare, kKindDayBars), bars), 60u);
  const auto record = Snapshot(kShanghaiShare);
  const auto request = CodeRequest(0x0606, kShanghaiShare);
  Clear();
  ASSERT_EQ(m_provider.HandleRequest(request, 1), 1);
  ASSERT_EQ(m_answers.size(), 1u);
  const std::span<const std::byte> a = m_answers[0];
  ASSERT_EQ(a.size(), 68u);
  EXPECT_TRUE(EchoesHead(a, request));
  const std::span<const std::byte> common = std::span<const std::byte>(record).subspan(kCommonBlockOffset);
  const std::span<const std::byte> type = std::span<const std::byte>(record).subspan(kTypeBlockOffset);
  EXPECT_EQ(I32(a, 16), static_cast<std::uint16_t>(I16(common, 0)));  // minutes traded
  EXPECT_GT(I32(a, 16), 0);
  EXPECT_EQ(I32(a, 20), I32(type, 16));  // volume
  EXPECT_TRUE(Same(a.subspan(24, 4), type.subspan(20, 4)));  // amount
  EXPECT_EQ(I32(a, 28), I32(type, 12));  // latest price
  EXPECT_EQ(I32(a, 32), I32(common, 20));  // trades
  EXPECT_GT(I32(a, 32), 0);
  const auto average = [&](std::size_t n) {
    std::int64_t sum = 0;
    for (std::size_t i = bars.size() - n; i < bars.size(); ++i) sum += bars[i].close;
    return static_cast<std::int32_t>((sum + static_cast<std::int64_t>(n / 2)) / static_cast<std::int64_t>(n));
  };
  EXPECT_EQ(I32(a, 36), average(10));
  EXPECT_EQ(I32(a, 40), average(20));
  EXPECT_EQ(I32(a, 44), average(50));
  // The month's and the year's extremes: within the bars of the span, and the year's as wide.
  const std::uint32_t newest = bars.back().date;
  std::int32_t monthHigh = 0;
  std::int32_t monthLow = std::numeric_limits<std::int32_t>::max();
  for (const DayRecord& bar : bars) {
    const std::uint32_t monthBefore = newest % 10000 / 100 == 1 ? newest - 10000 + 1100 : newest - 100;
    if (bar.date <= monthBefore) continue;
    monthHigh = std::max(monthHigh, bar.high);
    monthLow = std::min(monthLow, bar.low);
  }
  EXPECT_EQ(I32(a, 48), monthHigh);
  EXPECT_EQ(I32(a, 52), monthLow);
  EXPECT_GE(I32(a, 56), I32(a, 48));
  EXPECT_LE(I32(a, 60), I32(a, 52));
  EXPECT_GT(I32(a, 60), 0);
}

// The limit rule itself, to the nearest price unit.
TEST(LimitPrices, TenPerCentOfASecurityAndNoneElsewhere) {
  struct Case {
    foundation::MarketType type;
    std::int32_t close;
    std::int32_t upper;
    std::int32_t lower;
  };
  const Case cases[] = {
      {0x1101, 7100, 7810, 6390},   {0x1101, 7123, 7835, 6411}, {0x1201, 5, 6, 5},
      {0x1100, 3000000, 0, 0},      {0x2101, 1500, 0, 0},       {0x4101, 4010, 0, 0},
      {0x1101, 0, 0, 0},            {0x1101, 2147483647, 2147483647, 1932735282},
  };
  for (const Case& c : cases) {
    const auto [upper, lower] = LimitPrices(c.type, c.close);
    EXPECT_EQ(upper, c.upper) << c.type << " " << c.close;
    EXPECT_EQ(lower, c.lower) << c.type << " " << c.close;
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

// Only today's trend comes from the snapshot: a day before it (multi-day pages) is left unanswered
// without its file, and so is an instrument the store does not hold.
TEST_F(ProviderTest, OnlyTodaysTrendComesFromTheSnapshot) {
  for (const auto& [code, day] : std::vector<std::pair<StockCode, std::int32_t>>{
           {kShanghaiShare, -1}, {kShanghaiShare, -3}, {StockCode(0x1101, "999999"), 0}}) {
    SCOPED_TRACE(day);
    Clear();
    std::vector<std::byte> request = CodeRequest(0x0304, code, 12);
    platform::ByteWriter writer(std::span<std::byte>(request).subspan(28));
    writer.WriteI32LE(day);
    m_provider.HandleRequest(request, 1);
    EXPECT_TRUE(m_answers.empty());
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

namespace marketdata {
namespace {

// The day's big orders of a market (0x0901) in both request forms: the market list (count at body
// 132, types from 136) and the big-order tables' own (u16 18 first, count at 136, type at 140); the
// sample holds the A shares' trades of the day. A request cut short is not answered.
TEST_F(ProviderTest, BigOrdersOfAMarketInBothRequestForms) {
  std::vector<std::byte> table(148);
  {
    platform::ByteWriter w(table);
    w.WriteU16LE(18);
    w.Seek(4);
    w.WriteI16LE(4);
    w.WriteI16LE(8);
    w.Seek(136);
    w.WriteI32LE(1);
    w.WriteU16LE(0x1101);
  }
  std::vector<std::byte> list(148);
  {
    platform::ByteWriter w(list);
    w.Seek(132);
    w.WriteI32LE(1);
    w.WriteU16LE(0x1101);
  }
  for (const auto& [name, body] : {std::pair{"the table's form", table}, std::pair{"the market list", list}}) {
    SCOPED_TRACE(name);
    Clear();
    const std::vector<std::byte> request = Request(0x0901, kShanghaiShare, 18, body);
    m_provider.HandleRequest(request, 1);
    ASSERT_EQ(m_answers.size(), 1u);
    const std::vector<std::byte>& answer = m_answers[0];
    EXPECT_TRUE(EchoesHead(answer, request));
    const std::int32_t count = I32(answer, 144);
    ASSERT_GT(count, 0);
    ASSERT_EQ(answer.size(), 148u + 24u * static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
      const std::size_t at = 148 + 24 * static_cast<std::size_t>(i);
      EXPECT_EQ(I16(answer, at + 4), 0x1101) << i;
      const std::int32_t lots = I32(answer, at + 16);
      EXPECT_GE(lots, 300) << i;
      EXPECT_LT(lots, 1000) << i;
      EXPECT_GT(I32(answer, at + 12), 0) << "a price";
      EXPECT_GE(I32(answer, at + 20), 1) << "trades";
    }
  }
  for (std::size_t cut : {std::size_t{0}, std::size_t{100}, std::size_t{137}, std::size_t{141}}) {
    Clear();
    m_provider.HandleRequest(Request(0x0901, kShanghaiShare, 18, std::vector<std::byte>(table.begin(), table.begin() + cut)), 1);
    EXPECT_TRUE(m_answers.empty()) << cut;
  }
}

}  // namespace
}  // namespace marketdata
