// The test quote server's answer to a day-trend request that names a past date: the day's
// one-minute bars of the served store, in the units of the real-time rows.

#include <algorithm>

#include "foundation/PacketTypes.h"
#include "marketdata/StockFiles.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "tools/quoteserver/PastDayTrend.h"
#include "tools/quoteserver/QuoteAnswers.h"

#include "tests/marketdata/StoreTestSupport.h"

namespace {

using namespace marketdata;

class PastDayTrendTest : public StoreTest {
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
    ASSERT_EQ(OpenAllMarketStores(), 2);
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

TEST_F(PastDayTrendTest, APastDayIsAnsweredFromItsMinuteBarsInTheRowsUnits) {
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

TEST_F(PastDayTrendTest, OtherRequestsAndDaysWithoutMinutesAreLeftToTheStore) {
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

}  // namespace
