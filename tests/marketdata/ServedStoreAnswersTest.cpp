// The test quote server's answers that the served store holds no file of: the trend of a past day
// (from the day's one-minute bars, in the units of the real-time rows) and the bars of a folded
// period (from the base bars); the order books continued from the served rows; and a futures
// contract's day as the store serves it.

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "foundation/PacketTypes.h"
#include "marketdata/CMarketStore.h"
#include "marketdata/MarketStores.h"
#include "marketdata/OrderFlowAnswers.h"
#include "marketdata/RankingAnswers.h"
#include "marketdata/StockFiles.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "tools/quoteserver/FoldedBars.h"
#include "tools/quoteserver/PastDayTrend.h"
#include "tools/quoteserver/QuoteAnswers.h"

#include "tests/marketdata/StoreTestSupport.h"

namespace {

using namespace marketdata;

class ServedStoreAnswers : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    sampledata::SampleOptions options;
    options.years = 1;
    options.minuteDays = 3;
    options.fiveMinuteDays = 3;
    ASSERT_TRUE(WriteKeptSampleData("pastday", options));
    DestroyAllTables();
    ResetStore();
    LoadStockFiles("");
    ASSERT_EQ(OpenAllMarketStores(), 9);  // with the Hong Kong, option, futures, foreign-market and forex stores
  }

  // The 36-byte request the intraday cut sends for one day.
  static std::vector<std::byte> DayRequest(std::uint16_t type, const foundation::StockCode& code, std::int32_t day) {
    platform::ByteWriter writer;
    foundation::RequestHeader head;
    head.type = type;
    head.tag = 7;
    head.key = 0x0A0B0C0D;
    head.code = code;
    head.count = 2;
    head.Write(writer);
    foundation::WriteStockCode(writer, code);
    writer.WriteI32LE(day);
    writer.WriteZeros(4);
    return writer.TakeBytes();
  }

  static std::int32_t I32(const std::string& answer, std::size_t at) {
    platform::ByteReader reader(std::span<const std::byte>(reinterpret_cast<const std::byte*>(answer.data()), answer.size()));
    reader.Seek(at);
    std::int32_t value = 0;
    reader.ReadI32LE(value);
    return value;
  }
  static float F32(const std::string& answer, std::size_t at) {
    platform::ByteReader reader(std::span<const std::byte>(reinterpret_cast<const std::byte*>(answer.data()), answer.size()));
    reader.Seek(at);
    float value = 0;
    reader.ReadF32LE(value);
    return value;
  }
};

TEST_F(ServedStoreAnswers, APastDayIsAnsweredFromItsMinuteBarsInTheRowsUnits) {
  struct Case {
    const char* code;
    foundation::MarketType market;
    std::uint16_t type;
    double sharesPerLot;
  };
  const Case cases[] = {{"600000", 0x1101, 0x0304, 100.0}, {"000001", 0x1100, 0x0309, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const foundation::StockCode code(c.market, c.code);
    std::vector<DayRecord> days;
    std::vector<DayRecord> minutes;
    ASSERT_GT(ReadBarFile(GetDataFilePath(&code, kKindDayBars), days), 3u);
    ASSERT_GT(ReadBarFile(GetDataFilePath(&code, kKindMinuteBars), minutes), 0u);
    // The day before the last: a past day with minute bars.
    const DayRecord& day = days[days.size() - 2];
    const DayRecord& before = days[days.size() - 3];
    std::vector<DayRecord> ofDay;
    std::copy_if(minutes.begin(), minutes.end(), std::back_inserter(ofDay),
                 [&day](const DayRecord& m) { return DayOfDateKey(m.date) == day.date; });
    ASSERT_FALSE(ofDay.empty());
    const std::vector<std::byte> request = DayRequest(c.type, code, static_cast<std::int32_t>(day.date));
    const std::optional<std::string> answer = quoteserver::AnswerPastDayTrend(request);
    ASSERT_TRUE(answer.has_value());
    const std::size_t points = ofDay.size() + 1;
    ASSERT_EQ(answer->size(), 140 + 20 * points);
    EXPECT_EQ(std::memcmp(answer->data() + 2, request.data() + 2, 14), 0) << "the echo";
    EXPECT_EQ(I32(*answer, 0) & 0xFFFF, c.type);
    EXPECT_EQ(I32(*answer, 16), static_cast<std::int32_t>(day.date));
    EXPECT_EQ(I32(*answer, 20), before.close);
    EXPECT_EQ(I32(*answer, 24), day.open);
    EXPECT_EQ(I32(*answer, 28), day.high);
    EXPECT_EQ(I32(*answer, 32), day.low);
    EXPECT_EQ(I32(*answer, 36), day.close);
    EXPECT_EQ(static_cast<std::uint32_t>(I32(*answer, 40)), static_cast<std::uint32_t>(day.volume * c.sharesPerLot));
    EXPECT_EQ(I32(*answer, 136) & 0xFFFF, static_cast<int>(points));
    // The opening point, then each minute's close and the day's volume so far.
    EXPECT_EQ(I32(*answer, 140), day.open);
    double total = 0;
    double weighted = 0;
    for (std::size_t i = 0; i < ofDay.size(); ++i) {
      const std::size_t at = 140 + 20 * (i + 1);
      total += ofDay[i].volume;
      weighted += double(ofDay[i].close) * ofDay[i].volume;
      EXPECT_EQ(I32(*answer, at), ofDay[i].close) << i;
      EXPECT_EQ(static_cast<std::uint32_t>(I32(*answer, at + 4)), static_cast<std::uint32_t>(total * c.sharesPerLot)) << i;
      if (total > 0) EXPECT_NEAR(F32(*answer, at + 8), (weighted / total / before.close - 1.0) * 10000.0, 0.05) << i;
    }
    EXPECT_EQ(total, day.volume);
  }
}

TEST_F(ServedStoreAnswers, OtherRequestsAndDaysWithoutMinutesAreLeftToTheStore) {
  const foundation::StockCode code(0x1101, "600000");
  std::vector<DayRecord> days;
  ASSERT_GT(ReadBarFile(GetDataFilePath(&code, kKindDayBars), days), 10u);
  const auto first = static_cast<std::int32_t>(days.front().date);
  for (const auto& [type, day] : std::vector<std::pair<std::uint16_t, std::int32_t>>{
           {0x0304, 0}, {0x0304, -40000}, {0x0304, -static_cast<std::int32_t>(days.size()) - 1}, {0x0304, first}, {0x0304, 20991231}, {0x0302, static_cast<std::int32_t>(days.back().date)}}) {
    SCOPED_TRACE(day);
    EXPECT_FALSE(quoteserver::AnswerPastDayTrend(DayRequest(type, code, day)).has_value());
  }
  // A request cut short is no request.
  std::vector<std::byte> cut = DayRequest(0x0304, code, static_cast<std::int32_t>(days.back().date));
  cut.resize(30);
  EXPECT_FALSE(quoteserver::AnswerPastDayTrend(cut).has_value());
  // Through the server's answerer the past day arrives in place of the store's empty answer.
  quoteserver::QuoteAnswers server;
  server.SetAnswerer(quoteserver::LocalStoreAnswerer());
  std::vector<foundation::StockCode> watch;
  const std::vector<std::string> served =
      server.Answer(DayRequest(0x0304, code, static_cast<std::int32_t>(days[days.size() - 2].date)), watch);
  ASSERT_EQ(served.size(), 1u);
  EXPECT_EQ(I32(served[0], 16), static_cast<std::int32_t>(days[days.size() - 2].date));
}

// A bar request of 180 minutes (36 five-minute bars) or of ten days is answered with the base bars
// folded into the period; the newest after the skipped ones, as many as wanted.
TEST_F(ServedStoreAnswers, AFoldedPeriodIsAnsweredWithItsOwnBars) {
  const foundation::StockCode code(0x1101, "600000");
  struct Case {
    std::uint16_t kind;
    std::int16_t units;
    std::uint16_t fileKind;
    std::size_t perBar;  // base bars in a whole bar of the period
  };
  for (const Case& c : {Case{0x30, 36, kKindFiveMinuteBars, 36}, Case{0x10, 10, kKindDayBars, 10}}) {
    SCOPED_TRACE(c.units);
    std::vector<DayRecord> base;
    ASSERT_GT(ReadBarFile(GetDataFilePath(&code, c.fileKind), base), c.perBar);
    auto request = [&](std::uint16_t skip, std::uint16_t wanted) {
      platform::ByteWriter writer;
      foundation::RequestHeader head;
      head.type = 0x0E07;
      head.tag = 3;
      head.code = code;
      head.count = 3;
      head.Write(writer);
      foundation::BarRequestBody body;
      body.units = c.units;
      body.skip = skip;
      body.wanted = wanted;
      body.kind = static_cast<std::int16_t>(c.kind);
      body.code = code;
      body.Write(writer);
      return writer.TakeBytes();
    };
    auto barsOf = [](const std::string& answer) {
      std::vector<DayRecord> bars;
      const int n = I32(answer, 16);
      for (int i = 0; i < n; ++i) {
        std::string full = answer.substr(20 + 32 * static_cast<std::size_t>(i), 32) + std::string(8, '\0');
        platform::ByteReader reader(std::span<const std::byte>(reinterpret_cast<const std::byte*>(full.data()), 40));
        DayRecord bar;
        bar.Read(reader);
        bars.push_back(bar);
      }
      return bars;
    };
    const std::optional<std::string> all = quoteserver::AnswerFoldedBars(request(0, 0xFFFF));
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(I32(*all, 0) & 0xFFFF, 0x0402);
    ASSERT_EQ(all->size(), 20 + 32 * static_cast<std::size_t>(I32(*all, 16)));
    const std::vector<DayRecord> folded = barsOf(*all);
    // Fewer bars than the base, each at least as long; together they hold the base's volume, its
    // first open and its last close.
    EXPECT_LT(folded.size(), base.size());
    EXPECT_GE(folded.size(), base.size() / c.perBar);
    double volume = 0;
    for (const DayRecord& bar : base) volume += bar.volume;
    double foldedVolume = 0;
    for (const DayRecord& bar : folded) foldedVolume += bar.volume;
    EXPECT_EQ(foldedVolume, volume);
    EXPECT_EQ(folded.front().open, base.front().open);
    EXPECT_EQ(folded.back().close, base.back().close);
    // Two wanted after one skipped: the two bars before the newest.
    const std::optional<std::string> some = quoteserver::AnswerFoldedBars(request(1, 2));
    ASSERT_TRUE(some.has_value());
    const std::vector<DayRecord> two = barsOf(*some);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], folded[folded.size() - 3]);
    EXPECT_EQ(two[1], folded[folded.size() - 2]);
  }
  // A multiple of 1 is the store's own file, left to the store.
  platform::ByteWriter writer;
  foundation::RequestHeader head;
  head.type = 0x0E07;
  head.code = code;
  head.Write(writer);
  foundation::BarRequestBody body;
  body.units = 1;
  body.wanted = 10;
  body.kind = 0x10;
  body.code = code;
  body.Write(writer);
  EXPECT_FALSE(quoteserver::AnswerFoldedBars(writer.TakeBytes()).has_value());
}

}  // namespace

namespace {

// A 28-byte request of the type for one code (the code again at byte 20).
std::vector<std::byte> OneCodeRequest(std::uint16_t type, const foundation::StockCode& code) {
  platform::ByteWriter writer;
  foundation::RequestHeader head;
  head.type = type;
  head.tag = 5;
  head.code = code;
  head.count = 1;
  head.Write(writer);
  foundation::WriteStockCode(writer, code);
  return writer.TakeBytes();
}

}  // namespace

// The order books are worked out from the served rows: the Level-2 records of stocks continue
// their five levels, a futures book has the levels of its market, and the pushed refresh lists
// only the watched instruments of book markets.
TEST_F(ServedStoreAnswers, OrderBooksContinueTheServedRows) {
  quoteserver::QuoteAnswers server;
  server.SetAnswerer(quoteserver::LocalStoreAnswerer());
  std::vector<foundation::StockCode> watch;
  const foundation::StockCode stock(0x1101, "600000");
  const std::vector<std::string> rows = server.Answer(OneCodeRequest(0x0201, stock), watch);
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_GE(rows[0].size(), 20u + 144u);
  const std::int32_t bidFive = I32(rows[0], 20 + 32 + 24 + 32);
  const std::int32_t askFive = I32(rows[0], 20 + 32 + 64 + 32);
  ASSERT_GT(bidFive, 0);
  ASSERT_GT(askFive, bidFive);

  for (const std::uint16_t type : {std::uint16_t{0x020A}, std::uint16_t{0x0A0B}}) {
    SCOPED_TRACE(type);
    const std::vector<std::string> answers = server.Answer(OneCodeRequest(type, stock), watch);
    ASSERT_EQ(answers.size(), 1u);
    const std::string& level2 = answers[0];
    ASSERT_EQ(level2.size(), 20u + 116u);
    EXPECT_EQ(I32(level2, 0) & 0xFFFF, type);
    EXPECT_EQ(I32(level2, 16), 1);
    EXPECT_EQ(level2.substr(20, 8), rows[0].substr(20, 8)) << "the record's code";
    // Each deeper level lies beyond the one before it, bids below, asks above.
    std::int32_t bid = bidFive, ask = askFive;
    for (int level = 0; level < 5; ++level) {
      EXPECT_LT(I32(level2, 28 + 8 * level), bid) << level + 6;
      EXPECT_GT(I32(level2, 32 + 8 * level), 0) << level + 6;
      EXPECT_GT(I32(level2, 68 + 8 * level), ask) << level + 6;
      bid = I32(level2, 28 + 8 * level);
      ask = I32(level2, 68 + 8 * level);
    }
    EXPECT_GT(F32(level2, 20 + 88), 0.0f) << "total bid volume";
    EXPECT_LT(F32(level2, 20 + 92), static_cast<float>(askFive)) << "average bid price";
    EXPECT_GT(F32(level2, 20 + 100), 0.0f) << "total ask volume";
    EXPECT_GT(F32(level2, 20 + 104), static_cast<float>(bidFive)) << "average ask price";
    EXPECT_GT(I32(level2, 20 + 112), 0) << "trade count";
  }

  const struct {
    foundation::StockCode code;
    int levels;
  } books[] = {{foundation::StockCode(0x4901, "ag2506"), 3},
               {foundation::StockCode(0x4402, "au2506"), 5},
               {foundation::StockCode(0x4101, "a2503"), 0}};
  for (const auto& b : books) {
    SCOPED_TRACE(b.code.GetCodeText());
    const std::vector<std::string> answers = server.Answer(OneCodeRequest(0x0209, b.code), watch);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(I32(answers[0], 16), b.levels > 0 ? 1 : 0);
    if (b.levels == 0) continue;
    ASSERT_EQ(answers[0].size(), 20u + 88u);
    for (int level = 0; level < 5; ++level) {
      EXPECT_EQ(I32(answers[0], 28 + 8 * level) > 0, level < b.levels) << "bid level " << level + 1;
      EXPECT_EQ(I32(answers[0], 68 + 8 * level) > 0, level < b.levels) << "ask level " << level + 1;
    }
  }

  const std::vector<std::string> pushes =
      server.Pushes({stock, foundation::StockCode(0x4101, "a2503"), foundation::StockCode(0x4402, "au2506")}, 4);
  const auto refresh = std::find_if(pushes.begin(), pushes.end(), [](const std::string& p) { return (I32(p, 0) & 0xFFFF) == 0x0A0A; });
  ASSERT_NE(refresh, pushes.end());
  EXPECT_EQ(I32(*refresh, 16), 1) << "only the instrument of a book market";
  EXPECT_EQ(refresh->size(), 20u + 88u);
  const std::vector<std::string> stockPushes = server.Pushes({stock}, 4);
  EXPECT_EQ(std::count_if(stockPushes.begin(), stockPushes.end(),
                          [](const std::string& p) { return (I32(p, 0) & 0xFFFF) == 0x0A0A; }),
            0)
      << "no refresh without such an instrument";
  EXPECT_EQ(I32(stockPushes.back(), 0) & 0xFFFF, 0x0A0B) << "the stock's Level-2 record pushed";
  EXPECT_EQ(I32(stockPushes.back(), 16), 1);
}

namespace {

// A futures contract's day as the intraday page asks for it: today's trend (0x0E06) with a point
// for the open and one a minute, swinging within the snapshot's high and low (and reaching both),
// heavier at the open and the close than at noon, ending at the latest price and the day's volume;
// and the open interest of each point (0x060B), from the day before's up to the snapshot's.
TEST_F(ServedStoreAnswers, AFuturesContractsDayIsServedMinuteByMinute) {
  quoteserver::QuoteAnswers server;
  server.SetAnswerer(quoteserver::LocalStoreAnswerer());
  std::vector<foundation::StockCode> watch;
  for (const foundation::StockCode& code : {foundation::StockCode(0x4402, "au2506"), foundation::StockCode(0x4101, "a2503"),
                                            foundation::StockCode(0x4901, "ag2506")}) {
    SCOPED_TRACE(code.GetCodeText());
    std::array<std::byte, kSnapshotRecordBytes> record{};
    ASSERT_TRUE(ReadStockSnapshot(code, record));
    const std::string snapshot(reinterpret_cast<const char*>(record.data()), record.size());
    const std::int32_t previousClose = I32(snapshot, kTypeBlockOffset);
    const std::int32_t high = I32(snapshot, kTypeBlockOffset + 4);
    const std::int32_t low = I32(snapshot, kTypeBlockOffset + 8);
    const std::int32_t latest = I32(snapshot, kTypeBlockOffset + 12);
    const auto volume = static_cast<std::uint32_t>(I32(snapshot, kTypeBlockOffset + 16));
    const std::int32_t openInterest = I32(snapshot, kTypeBlockOffset + 20);
    ASSERT_GT(volume, 0u);
    ASSERT_LT(low, high);

    const std::vector<std::string> trend = server.Answer(OneCodeRequest(0x0E06, code), watch);
    ASSERT_EQ(trend.size(), 1u);
    const std::string& answer = trend[0];
    constexpr std::size_t kPoints = 241;
    ASSERT_EQ(I32(answer, 16) & 0xFFFF, static_cast<int>(kPoints));
    ASSERT_EQ(answer.size(), 156 + 8 * kPoints);
    EXPECT_EQ(I32(answer, 44 + 40), previousClose) << "the previous settlement the chart draws against";
    EXPECT_EQ(I32(answer, 156), previousClose) << "the opening point";
    std::int32_t highest = 0, lowest = 0x7FFFFFFF;
    std::uint32_t before = 0;
    std::vector<std::uint32_t> minuteVolumes;
    for (std::size_t i = 1; i < kPoints; ++i) {
      const std::int32_t price = I32(answer, 156 + 8 * i);
      const auto cumulative = static_cast<std::uint32_t>(I32(answer, 156 + 8 * i + 4));
      ASSERT_GE(cumulative, before) << i;
      minuteVolumes.push_back(cumulative - before);
      before = cumulative;
      highest = std::max(highest, price);
      lowest = std::min(lowest, price);
    }
    EXPECT_EQ(highest, high);
    EXPECT_EQ(lowest, low);
    EXPECT_EQ(I32(answer, 156 + 8 * (kPoints - 1)), latest);
    EXPECT_EQ(before, volume);
    EXPECT_GT(minuteVolumes.front(), minuteVolumes[kPoints / 2]) << "busier at the open than at noon";
    EXPECT_GT(minuteVolumes.back(), minuteVolumes[kPoints / 2]) << "busier at the close than at noon";

    const std::vector<std::string> held = server.Answer(OneCodeRequest(0x060B, code), watch);
    ASSERT_EQ(held.size(), 1u);
    ASSERT_EQ(I32(held[0], 16) & 0xFFFF, static_cast<int>(kPoints));
    ASSERT_EQ(held[0].size(), 20 + 4 * kPoints);
    for (std::size_t i = 1; i < kPoints; ++i) ASSERT_GE(I32(held[0], 20 + 4 * i), I32(held[0], 16 + 4 * i)) << i;
    EXPECT_LT(I32(held[0], 20), openInterest);
    EXPECT_EQ(I32(held[0], 20 + 4 * (kPoints - 1)), openInterest);
  }
}

}  // namespace

// Without the server the store answers the N-minute ranking of a market: its stocks ranked by the
// kind asked for, each at its row's price.
TEST_F(ServedStoreAnswers, TheStoreRanksAMarketsStocksAtTheirRowsPrices) {
  const quoteserver::RequestAnswerer store = quoteserver::LocalStoreAnswerer();
  platform::ByteWriter writer;
  foundation::RequestHeader head;
  head.type = kMinuteRankingType;
  head.tag = 3;
  head.count = 2;  // a body of 16 bytes, as the sort report page asks
  head.Write(writer);
  writer.WriteU16LE(0x1101);  // the market
  writer.WriteU16LE(1);       // the day's rise
  writer.WriteU16LE(5);       // minutes
  writer.WriteI16LE(0);       // from the first
  writer.WriteI16LE(4);       // four rows
  writer.WriteZeros(6);
  const std::vector<std::string> answers = store(writer.TakeBytes());
  ASSERT_EQ(answers.size(), 1u);
  const std::string& ranking = answers[0];
  ASSERT_GE(ranking.size(), 28u);
  EXPECT_EQ(I32(ranking, 0) & 0xFFFF, kMinuteRankingType);
  const std::int32_t count = static_cast<std::int16_t>(I32(ranking, 18) & 0xFFFF);
  ASSERT_GE(count, 2);
  ASSERT_EQ(ranking.size(), 28u + 16u * static_cast<std::size_t>(count));
  std::int32_t before = INT32_MAX;
  for (std::int32_t row = 0; row < count; ++row) {
    const std::size_t at = 28 + 16 * static_cast<std::size_t>(row);
    const foundation::StockCode code = foundation::StockCode::FromBytes(
        std::span<const std::byte>(reinterpret_cast<const std::byte*>(ranking.data()) + at, 8).first<8>());
    SCOPED_TRACE(code.GetCodeText());
    EXPECT_EQ(code.marketType, 0x1101);
    std::array<std::byte, kSnapshotRecordBytes> record{};
    ASSERT_TRUE(ReadStockSnapshot(code, record));
    std::int32_t price = 0;
    std::memcpy(&price, record.data() + kTypeBlockOffset + 12, sizeof price);
    EXPECT_EQ(I32(ranking, at + 8), price) << "the row's new price";
    const std::int32_t rise = I32(ranking, at + 12);
    EXPECT_LE(rise, before) << "the largest rise first";
    before = rise;
  }
}

// A day's trades split by side and order size: at or above the ask a buy, at or below the bid a
// sell, between them the side of the price's move (or of the trade before); the size by the
// amount of one order of the trade; a trade that adds no volume counts nothing.
TEST(OrderFlowOfTrades, EachTradeGoesToItsSideAndSize) {
  struct Trade {
    std::int32_t price, volume, bid, ask, orders;  // volume and orders: the day's so far
  };
  struct Case {
    const char* what;
    std::vector<Trade> trades;
    std::array<std::int32_t, 4> buy, sell;
  };
  const Case cases[] = {
      {"at the ask, one order of 30,000 yuan: small",
       {{10000, 3000, 9990, 10000, 1}}, {30000, 0, 0, 0}, {0, 0, 0, 0}},
      {"at the bid, 500,000 yuan in two orders: large",
       {{10000, 50000, 10000, 10010, 2}}, {0, 0, 0, 0}, {0, 0, 500000, 0}},
      {"10 orders of 2,000,000 yuan: super-large buy",
       {{20000, 1000000, 19990, 20000, 10}}, {0, 0, 0, 20000000}, {0, 0, 0, 0}},
      {"between bid and ask: up a buy, down a sell, level as before",
       {{10000, 10000, 9990, 10010, 1}, {10005, 20000, 9990, 10010, 2}, {10000, 30000, 9990, 10010, 3},
        {10000, 40000, 9990, 10010, 4}},
       {0, 200050, 0, 0}, {0, 200000, 0, 0}},
      {"a trade without volume or price counts nothing",
       {{10000, 10000, 9990, 10000, 1}, {10000, 10000, 9990, 10000, 2}, {0, 20000, 0, 0, 3}},
       {0, 100000, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::ByteWriter writer;
    for (const Trade& trade : c.trades) {
      writer.WriteZeros(4);
      writer.WriteI32LE(trade.price);
      writer.WriteI32LE(trade.volume);
      writer.WriteI32LE(trade.bid);
      writer.WriteI32LE(trade.ask);
      writer.WriteI32LE(trade.orders);
    }
    const std::vector<std::byte> bytes = writer.TakeBytes();
    const OrderFlow flow = OrderFlowOfTrades(bytes, 0x1101, 1000);
    EXPECT_EQ(flow.buyAmount, c.buy);
    EXPECT_EQ(flow.sellAmount, c.sell);
  }
}

// The order-size requests of the pie are answered from the served day's trades: 0x0B07 with the
// instrument's record at 20, 0x0A0E with the count at 20 and the records of the instruments the
// code tables know from 24.
TEST_F(ServedStoreAnswers, TheOrderSizeRequestsAreAnsweredFromTheDaysTrades) {
  const quoteserver::RequestAnswerer store = quoteserver::LocalStoreAnswerer();
  const foundation::StockCode share(0x1101, "600000");
  const foundation::StockCode unknown(0x1101, "699999");
  const auto request = [](std::uint16_t type, const foundation::StockCode& code, const std::vector<foundation::StockCode>& listed) {
    platform::ByteWriter writer;
    foundation::RequestHeader head;
    head.type = type;
    head.tag = 5;
    head.key = 0x01020304;
    head.code = code;
    head.count = static_cast<std::int16_t>(listed.size());
    head.Write(writer);
    for (const foundation::StockCode& item : listed) foundation::WriteStockCode(writer, item);
    return writer.TakeBytes();
  };
  const std::vector<std::string> one = store(request(kOrderFlowType, share, {share}));
  ASSERT_EQ(one.size(), 1u);
  ASSERT_EQ(one[0].size(), 20u + kOrderFlowRecordBytes);
  EXPECT_EQ(I32(one[0], 0) & 0xFFFF, kOrderFlowType);
  EXPECT_EQ(I32(one[0], 4), 0x01020304) << "the request's key";
  const auto codeAt = [](const std::string& answer, std::size_t at) {
    return foundation::StockCode::FromBytes(
        std::span<const std::byte>(reinterpret_cast<const std::byte*>(answer.data()) + at, 8).first<8>());
  };
  EXPECT_EQ(codeAt(one[0], 20), share);
  std::int64_t total = 0;
  for (std::size_t at : {52, 56, 60, 64, 108, 112, 116, 120}) {
    EXPECT_GE(I32(one[0], at), 0);
    total += I32(one[0], at);
  }
  EXPECT_GT(total, 0) << "the day's trades have amounts";

  const std::vector<std::string> list = store(request(kOrderFlowListType, share, {unknown, share}));
  ASSERT_EQ(list.size(), 1u);
  ASSERT_EQ(list[0].size(), 24u + kOrderFlowRecordBytes);
  EXPECT_EQ(I32(list[0], 0) & 0xFFFF, kOrderFlowListType);
  EXPECT_EQ(I32(list[0], 20), 1) << "the unknown code has no record";
  EXPECT_EQ(codeAt(list[0], 24), share);
  EXPECT_EQ(list[0].substr(24), one[0].substr(20)) << "the same record";
  // A list stating more codes than it holds is read within its bytes.
  std::vector<std::byte> cut = request(kOrderFlowListType, share, {share});
  platform::ByteWriter count{std::span<std::byte>(cut)};
  count.Seek(16);
  count.WriteI16LE(40);
  const std::vector<std::string> held = store(cut);
  EXPECT_TRUE(held.empty() || (held.size() == 1 && held[0].size() <= 24u + kOrderFlowRecordBytes));
}

// An instrument served without a price (before its open) has its rows' prices, volume and amount
// cleared in every real-time answer; the others keep theirs.
TEST_F(ServedStoreAnswers, AnUnpricedInstrumentsRowsCarryNoPrice) {
  quoteserver::QuoteAnswers plain;
  plain.SetAnswerer(quoteserver::LocalStoreAnswerer());
  quoteserver::QuoteAnswers server;
  server.SetAnswerer(quoteserver::LocalStoreAnswerer());
  server.SetUnpriced({"600000"});
  std::vector<foundation::StockCode> watch;
  for (const char* code : {"600000", "600004"}) {
    SCOPED_TRACE(code);
    const std::vector<std::byte> request = OneCodeRequest(0x0201, foundation::StockCode(0x1101, code));
    const std::vector<std::string> rows = server.Answer(request, watch);
    const std::vector<std::string> stored = plain.Answer(request, watch);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(stored.size(), 1u);
    ASSERT_GE(rows[0].size(), 20u + 56u);
    ASSERT_NE(I32(stored[0], 20 + 44), 0) << "the store's row has a price";
    if (std::string(code) == "600000") {
      for (const std::size_t field : {32u, 36u, 40u, 44u, 48u, 52u}) EXPECT_EQ(I32(rows[0], 20 + field), 0) << field;
      EXPECT_EQ(I32(rows[0], 20 + 24), I32(stored[0], 20 + 24)) << "the previous close stays";
    } else {
      EXPECT_EQ(rows[0], stored[0]);
    }
  }
}
