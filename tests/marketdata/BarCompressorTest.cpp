// Period compression of bars: calendar groups across year ends, minute groups by trading session,
// fixed groups, and the folding of a group.

#include "foundation/ServerCapabilities.h"
#include "marketdata/CBarCompressor.h"
#include "tests/marketdata/StoreTestSupport.h"

namespace {

class BarCompressor : public StoreTest {
 protected:
  void TearDown() override {
    SetServerCapabilityWord(0);
    StoreTest::TearDown();
  }
  static PeriodRequest Request(std::int16_t units, std::uint16_t kind = kKindDayBars,
                               StockCode code = StockCode(0x1101, "600000")) {
    PeriodRequest request;
    request.units = units;
    request.kind = kind;
    request.code = code;
    return request;
  }
  // One bar per date, with prices that tell the bars apart.
  static std::vector<DayRecord> Days(std::initializer_list<std::uint32_t> dates) {
    std::vector<DayRecord> bars;
    std::int32_t n = 0;
    for (std::uint32_t date : dates) {
      ++n;
      bars.push_back(Bar(date, 1000 + n, 2000 + n, 500 - n, 1100 + n, static_cast<std::uint32_t>(10 * n), n));
    }
    return bars;
  }
  static std::vector<std::uint32_t> Dates(const std::vector<DayRecord>* bars) {
    std::vector<std::uint32_t> dates;
    if (bars) {
      for (const DayRecord& bar : *bars) dates.push_back(bar.date);
    }
    return dates;
  }
  static std::vector<std::uint32_t> MinuteDays(int year, int month, int day, std::initializer_list<int> times) {
    std::vector<std::uint32_t> dates;
    for (int time : times) dates.push_back(*MakeMinuteDateKey(year, month, day, time / 100, time % 100));
    return dates;
  }
  static std::vector<DayRecord> Minutes(const std::vector<std::uint32_t>& dates) {
    std::vector<DayRecord> bars;
    for (std::uint32_t date : dates) bars.push_back(Bar(date, 1, 2, 1, 2));
    return bars;
  }
  CBarCompressor m_compressor;
};

TEST_F(BarCompressor, CalendarGroupsAcrossYearEnds) {
  struct Case {
    const char* name;
    std::int16_t units;
    std::vector<std::uint32_t> dates;
    std::vector<std::uint32_t> bars;  // the date of each output bar
  };
  const std::vector<Case> cases = {
      {"two weeks of June 2008", 7,
       {20080602, 20080603, 20080604, 20080605, 20080606, 20080609, 20080610, 20080611, 20080612, 20080613},
       {20080606, 20080613}},
      {"Wednesday then the next Tuesday", 7, {20080604, 20080610}, {20080604, 20080610}},
      {"a week across the year end", 7, {20081229, 20081230, 20081231, 20090102, 20090105}, {20090102, 20090105}},
      {"Sunday ends its week", 7, {20240107, 20240108}, {20240107, 20240108}},
      // Fixed fault: January of consecutive years fell into one month bar.
      {"January of consecutive years", 30, {20080102, 20080131, 20090105, 20090130}, {20080131, 20090130}},
      {"months across the year end", 30, {20081128, 20081201, 20081231, 20090102, 20090227}, {20081128, 20081231, 20090102, 20090227}},
      {"quarters", 90, {20080331, 20080401, 20080930, 20081001, 20081231, 20090101, 20090401}, {20080331, 20080401, 20080930, 20081231, 20090101, 20090401}},
      {"the same quarter a year apart", 90, {20080102, 20090102}, {20080102, 20090102}},
      {"years", 360, {20071231, 20080102, 20081231, 20090102, 20100104}, {20071231, 20081231, 20090102, 20100104}},
      {"groups of three days", 3, {20080102, 20080103, 20080104, 20080107, 20080108}, {20080104, 20080108}},
      {"invalid dates make single weeks", 7, {20081301, 20081302}, {20081301, 20081302}},
  };
  for (const Case& c : cases) {
    std::vector<DayRecord> source;
    for (std::uint32_t date : c.dates) source.push_back(Bar(date, 1, 1, 1, 1));
    const PeriodRequest request = Request(c.units);
    EXPECT_EQ(Dates(m_compressor.Compress(source, &request, 0, 0, true)), c.bars) << c.name;
  }
}

TEST_F(BarCompressor, AFoldedBarTakesOpenFirstCloseLastExtremesAndSums) {
  std::vector<DayRecord> source = Days({20080602, 20080603, 20080604});
  source[1].high = 9000;
  source[2].low = 10;
  source[1].flags = kBarFlagExRights;
  source[1].attachment = 5;
  source[2].flags = kBarFlagExRights;
  source[2].attachment = 6;
  source[2].reference = 77;
  const PeriodRequest request = Request(7);
  const auto* bars = m_compressor.Compress(source, &request, 1, 0, true);
  ASSERT_NE(bars, nullptr);
  ASSERT_EQ(bars->size(), 1u);
  const DayRecord& bar = bars->front();
  EXPECT_EQ(bar.date, 20080604u);
  EXPECT_EQ(bar.open, 1001);
  EXPECT_EQ(bar.close, 1103);
  EXPECT_EQ(bar.high, 9000);
  EXPECT_EQ(bar.low, 10);
  EXPECT_EQ(bar.volume, 60u);
  EXPECT_EQ(bar.amount, 6);
  EXPECT_EQ(bar.reference, 77u);
  EXPECT_EQ(bar.flags, kBarFlagExRights);
  EXPECT_EQ(bar.attachment, 5u);
  // A group cut short by the end of the bars is the one bar unchanged.
  const PeriodRequest threeDays = Request(3);
  EXPECT_EQ(m_compressor.Compress(std::span(source).first(1), &threeDays, 2, 0, true)->front(), source[0]);
}

TEST_F(BarCompressor, MinuteGroupsFollowTheTradingSessions) {
  // Without a market table the standard day applies; the afternoon starts at offset 121.
  const PeriodRequest fifteen = Request(3, kKindFiveMinuteBars, StockCode(0x1101, "600000"));
  std::vector<DayRecord> source = Minutes(MinuteDays(2024, 1, 5, {930, 935, 940, 945, 950, 1305, 1310, 1315}));
  EXPECT_EQ(Dates(m_compressor.Compress(source, &fifteen, 0, 0, true)),
            MinuteDays(2024, 1, 5, {930, 945, 950, 1310, 1315}));

  // With a market table whose sessions are 570-690 and 780-900, 13:05 to 13:15 make one bar.
  ASSERT_EQ(Build(Shanghai({Instrument(0x1101, "600000", "浦发银行")})), 1);
  EXPECT_EQ(Dates(m_compressor.Compress(source, &fifteen, 0, 0, true)),
            MinuteDays(2024, 1, 5, {930, 945, 950, 1315}));

  // One-minute bars of two days never share a bar; times outside the sessions stand alone.
  const PeriodRequest five = Request(5, kKindMinuteBars);
  std::vector<std::uint32_t> dates = MinuteDays(2024, 1, 4, {1458, 1459, 1500});
  for (std::uint32_t date : MinuteDays(2024, 1, 5, {931, 932, 1200, 1201})) dates.push_back(date);
  source = Minutes(dates);
  EXPECT_EQ(Dates(m_compressor.Compress(source, &five, 0, 0, true)),
            (std::vector<std::uint32_t>{dates[2], dates[4], dates[5], dates[6]}));
}

TEST_F(BarCompressor, NativePeriodsSlotsAndKinds) {
  std::vector<DayRecord> source = Days({20080602, 20080603});
  const PeriodRequest week = Request(7);
  ASSERT_NE(m_compressor.Compress(source, &week, 0, 0, true), nullptr);
  const std::vector<DayRecord> before = m_compressor.Result(0);

  const PeriodRequest native = Request(1);
  EXPECT_EQ(m_compressor.Compress(source, &native, 0, 0, false), nullptr);
  EXPECT_EQ(m_compressor.Result(0), before);
  const auto* copy = m_compressor.Compress(source, &native, 0, 0, true);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(*copy, source);

  SetServerCapabilityWord(0x2000);
  EXPECT_EQ(Dates(m_compressor.Compress(source, &week, 1, 0, true)), Dates(&source));
  SetServerCapabilityWord(0);

  EXPECT_EQ(m_compressor.Compress(source, &week, 3, 0, true), nullptr);
  EXPECT_EQ(m_compressor.Compress(source, &week, -1, 0, true), nullptr);
  EXPECT_EQ(m_compressor.Compress(source, nullptr, 0, 0, true), nullptr);
  const PeriodRequest second = Request(5, 0x00E0);
  EXPECT_EQ(m_compressor.Compress(source, &second, 0, 0, true), nullptr);
  const PeriodRequest other = Request(5, 0x0777);
  EXPECT_EQ(Dates(m_compressor.Compress(source, &other, 0, 0, true)), Dates(&source));
  EXPECT_EQ(m_compressor.Compress(std::span<DayRecord>(source).first(0), &week, 0, 0, true), nullptr);
}

TEST_F(BarCompressor, AdjustingChangesTheCallersBarsEvenForACopy) {
  LoadExRights("");
  const StockCode code(0x1101, "600000");
  FindExRightsRecords(&code)->push_back(std::make_unique<ExRightsItem>(ExRightsItem::Make(20080603, 1.0f, 0, 0, 0)));
  std::vector<DayRecord> source = Days({20080602, 20080603});
  const PeriodRequest native = Request(1);
  const auto* copy = m_compressor.Compress(source, &native, 0, kAdjustForward, true);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(source[0].close, 1101 / 2);
  EXPECT_EQ((*copy)[0].close, 1101 / 2);
  EXPECT_EQ(source[1].close, 1102);
}

TEST_F(BarCompressor, RequestBodiesAreRead) {
  std::vector<std::byte> body(24);
  const std::int16_t units = 7;
  const std::uint16_t kind = 0x10;
  std::memcpy(body.data(), &units, 2);
  std::memcpy(body.data() + 10, &kind, 2);
  const auto code = StockCode(0x1101, "600000").ToBytes();
  std::memcpy(body.data() + 12, code.data(), 8);
  PeriodRequest request;
  ASSERT_TRUE(request.Read(body));
  EXPECT_EQ(request.units, 7);
  EXPECT_EQ(request.kind, 0x10);
  EXPECT_EQ(request.code, StockCode(0x1101, "600000"));
  PeriodRequest untouched;
  untouched.units = 99;
  EXPECT_FALSE(untouched.Read(std::span(body).first(23)));
  EXPECT_EQ(untouched.units, 99);
}

}  // namespace
