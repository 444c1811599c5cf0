// The test quote server's answers that the served store holds no file of: the trend of a past day
// (from the day's one-minute bars, in the units of the real-time rows) and the bars of a folded
// period (from the base bars).

#include <algorithm>

#include "foundation/PacketTypes.h"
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
    ASSERT_EQ(OpenAllMarketStores(), 7);  // with the Hong Kong, option, futures and forex stores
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
           {0x0304, 0}, {0x0304, -1}, {0x0304, first}, {0x0304, 20991231}, {0x0302, static_cast<std::int32_t>(days.back().date)}}) {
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
