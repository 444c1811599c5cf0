// The quote, time, index, finance and real-time field built-ins over a real data source.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/builtins/time/DateTimeText.h"
#include "formula/builtins/quotes/QuoteFieldBodies.h"
#include "formula/builtins/RuntimeBodies.h"
#include "formula/builtins/time/TimeBodies.h"
#include "marketdata/HisFinance.h"
#include "platform/AtomicFile.h"
#include "platform/ByteWriter.h"
#include "tests/formula/builtins/BodyFixture.h"
#include "tests/formula/builtins/MarketHostFixture.h"

namespace formulatest {
namespace {

using formula::CZQDataSource;
using formula::InvalidValue;
using formula::LowestValue;
using formula::SeriesResult;

formula::BuiltinBody MarketBody(const char* name) {
  static const bool registered = [] {
    formula::RegisterQuoteFieldBodies();
    formula::RegisterTimeBodies();
    formula::RegisterMarketBodies();
    return true;
  }();
  (void)registered;
  formula::BuiltinBody body = formula::FindBuiltinBody(name);
  EXPECT_NE(body, nullptr) << name;
  return body;
}

// A call of a body on a real data source.
struct RealSourceCall : BodyCall {
  explicit RealSourceCall(CZQDataSource& real) { target.dataSource = &real; }
};

double SingleBar(CZQDataSource& source, const char* name, std::int32_t bar) {
  RealSourceCall call(source);
  call.SingleBar(bar);
  return call.Run(MarketBody(name));
}

std::vector<double> WholeSeries(CZQDataSource& source, const char* name) {
  RealSourceCall call(source);
  EXPECT_EQ(call.Run(MarketBody(name)), SeriesResult) << name;
  return call.Values();
}

TEST(QuoteFieldBodies, CloseIsLentNotCopied) {
  std::vector<marketdata::DayRecord> bars;
  for (std::uint32_t i = 0; i < 250; ++i) bars.push_back(MakeBar(20240101 + i, 100, 200, 50, 100 + i));
  bars[7].close = 0x7FFFFFFF;
  bars[7].reference = 2500;
  CZQDataSource source;
  PrepareStock(source, bars);
  {
    RealSourceCall call(source);
    ASSERT_EQ(call.Run(MarketBody("CLOSE")), SeriesResult);
    EXPECT_EQ(call.target.values, source.GetSeries(formula::kFieldClose));
    EXPECT_EQ(call.target.count, 250);
    EXPECT_NE(call.target.TestFlags(formula::SeriesFlagBorrowed), 0u);
    EXPECT_EQ(call.target.values[7].GetValue(), InvalidValue);
    call.target.Release();
  }
  // Releasing the view left the source's array as it was.
  EXPECT_EQ(source.GetSeries(formula::kFieldClose)[249].GetValue(), 3.49);
  const struct {
    const char* name;
    std::int32_t bar;
    double expected;
  } rows[] = {{"CLOSE", 249, 3.49}, {"CLOSE", 250, InvalidValue}, {"CLOSE", -1, InvalidValue},
              {"CLOSE", 7, InvalidValue}, {"HIGH", 0, 2.0}, {"LOW", 0, 0.5}, {"OPEN", 0, 1.0},
              {"VOL", 0, 1000}, {"AMOUNT", 0, 5000}, {"NETVALUE", 7, 2.5}, {"NETVALUE", 0, InvalidValue}};
  for (const auto& row : rows) EXPECT_EQ(SingleBar(source, row.name, row.bar), row.expected) << row.name << row.bar;
  EXPECT_EQ(formula::BuiltinBodyName("H"), "HIGH");

  CZQDataSource empty;
  EXPECT_EQ(SingleBar(empty, "CLOSE", 0), InvalidValue);
  RealSourceCall none(empty);
  none.target.dataSource = nullptr;
  EXPECT_EQ(none.Run(MarketBody("CLOSE")), InvalidValue);
}

TEST(TimeBodies, DayAndMinuteBarsInLocalTime) {
  // Monday 2024-01-15, Sunday 2024-01-14, Saturday 2024-01-20; a word of 1900 decodes to no time.
  CZQDataSource day;
  PrepareStock(day, BarsOnDates({20240115, 20240114, 20240120, 1900}, {1, 1, 1, 1}));
  EXPECT_EQ(WholeSeries(day, "DATE"), (std::vector<double>{20240115, 20240114, 20240120, InvalidValue}));
  EXPECT_EQ(WholeSeries(day, "WEEKDAY"), (std::vector<double>{1, 0, 6, InvalidValue}));
  EXPECT_EQ(WholeSeries(day, "TIME"), (std::vector<double>{0, 0, 0, InvalidValue}));
  const struct {
    const char* name;
    double expected;
  } dayRows[] = {{"YEAR", 2024}, {"MONTH", 1}, {"DAY", 15}, {"HOUR", 0}, {"MINUTE", 0}, {"SECOND", 0}};
  for (const auto& row : dayRows) EXPECT_EQ(SingleBar(day, row.name, 0), row.expected) << row.name;
  EXPECT_EQ(SingleBar(day, "DATE", 4), InvalidValue);
  EXPECT_EQ(SingleBar(day, "DATE", 3), InvalidValue);

  // 5-minute (period 2) and 1-minute (period 1) bars: (year - 1990) * 10^8 + MMDDhhmm.
  for (const std::uint16_t period : {std::uint16_t{2}, std::uint16_t{1}}) {
    CZQDataSource minutes;
    PrepareStock(minutes, BarsOnDates({3401151030u, 3401151031u, 3401142359u}, {1, 1, 1}), period);
    EXPECT_EQ(WholeSeries(minutes, "DATE"), (std::vector<double>{20240115, 20240115, 20240114}));
    EXPECT_EQ(WholeSeries(minutes, "TIME"), (std::vector<double>{103000, 103100, 235900}));
    EXPECT_EQ(WholeSeries(minutes, "HOUR"), (std::vector<double>{10, 10, 23}));
    EXPECT_EQ(WholeSeries(minutes, "MINUTE"), (std::vector<double>{30, 31, 59}));
    EXPECT_EQ(WholeSeries(minutes, "SECOND"), (std::vector<double>{0, 0, 0}));
    // 2024-01-15 10:30 in Asia/Shanghai.
    EXPECT_EQ(SingleBar(minutes, "DATETIME", 0), 1705285800.0);
  }
  // A bar without a date word has no time.
  CZQDataSource missing;
  std::vector<marketdata::DayRecord> bars = BarsOnDates({20240115, 20240116}, {1, 1});
  bars[1].date = 0x7FFFFFFF;
  PrepareStock(missing, bars);
  EXPECT_EQ(WholeSeries(missing, "YEAR"), (std::vector<double>{2024, InvalidValue}));
}

TEST(TimeBodies, BarTimesAreKeptUntilTheBarsChange) {
  CZQDataSource source;
  PrepareStock(source, BarsOnDates({20240115, 20240116}, {1, 1}));
  const CZQDataSource::BarTime* first = source.GetBarTimes().data();
  EXPECT_EQ(WholeSeries(source, "DAY"), (std::vector<double>{15, 16}));
  EXPECT_EQ(source.GetBarTimes().data(), first);
  PrepareStock(source, BarsOnDates({20240215, 20240216}, {1, 1}));
  EXPECT_EQ(WholeSeries(source, "MONTH"), (std::vector<double>{2, 2}));
}

TEST(TimeBodies, PackedDateToSeconds) {
  EXPECT_EQ(formula::PackedDateToSeconds(20240115), 1705248000);
  EXPECT_EQ(formula::PackedDateToSeconds(2101151030), 1295058600);
  EXPECT_EQ(formula::PackedDateToSeconds(20241315), -1);
  EXPECT_EQ(formula::PackedDateToSeconds(20240132), -1);
  const std::int64_t now = formula::PackedDateToSeconds(1151030);
  EXPECT_GT(now, 0);
}

TEST(MarketBodies, IndexSeriesAlignedToTheInstrument) {
  MarketHost host;
  host.Add(0x1100, "1A0001").bars = BarsOnDates({20240102, 20240103, 20240105}, {200, 300, 500});
  host.Add(0x1200, "2A01").bars = BarsOnDates({20240102, 20240103, 20240105}, {20, 30, 50});
  CZQDataSource shanghai;
  PrepareStock(shanghai, BarsOnDates({20240102, 20240104, 20240105}, {1, 1, 1}));
  EXPECT_EQ(WholeSeries(shanghai, "INDEXC"), (std::vector<double>{2, 5, 5}));
  EXPECT_EQ(SingleBar(shanghai, "INDEXO", 1), 5.0);
  EXPECT_EQ(SingleBar(shanghai, "INDEXO", 3), InvalidValue);
  EXPECT_EQ(SingleBar(shanghai, "INDEXO", -1), InvalidValue);
  CZQDataSource shenzhen;
  PrepareStock(shenzhen, BarsOnDates({20240103}, {1}), 6, 0x1201, "000001");
  EXPECT_EQ(WholeSeries(shenzhen, "INDEXC"), (std::vector<double>{0.3}));
  EXPECT_EQ(WholeSeries(shenzhen, "INDEXV"), (std::vector<double>{1000}));
  // Every index call of a calculation reads the same index bars.
  const int fetched = host.Count(formula::kQueryBars);
  WholeSeries(shanghai, "INDEXH");
  WholeSeries(shanghai, "INDEXL");
  EXPECT_EQ(host.Count(formula::kQueryBars), fetched);
}

TEST(MarketBodies, RealTimeAndFinanceFields) {
  MarketHost host;
  HostInstrument& stock = host.Add(0x1101, "600000");
  stock.quote = std::make_unique<formula::DynaQuoteRecord>();
  stock.quote->code = foundation::StockCode(0x1101, "600000");
  stock.quote->last = 1050;
  stock.quote->totalVolume = 12345;
  stock.quote->innerVolume = 5000;
  stock.quote->outerVolume = 7345;
  stock.quote->handSize = 100;
  stock.quote->askPrice = {1051, 1052, 1053, 0, 0};
  stock.quote->bidVolume = {300, 200, 100, 0, 0};
  stock.finance = std::make_unique<marketdata::FinanceRecord>();
  for (std::size_t k = 1; k < 40; ++k) stock.finance->words[k] = static_cast<float>(k);
  CZQDataSource source;
  PrepareStock(source, BarsOnDates({20240102, 20240103}, {1, 1}));
  // A status no body writes: rows that expect it expect the status untouched.
  constexpr std::int32_t kKept = 7;
  const struct {
    const char* label;
    const char* body;
    std::vector<Arg> args;
    double expected;
    std::int32_t status;
  } rows[] = {
      {"DYNAINFO(7)", "DYNAINFO", {Num(7)}, 10.5, kKept},
      {"DYNAINFO(10049)", "DYNAINFO", {Num(10049)}, 10.5, kKept},
      {"DYNAINFO(8)", "DYNAINFO", {Num(8)}, 123, kKept},
      {"DYNAINFO(24)", "DYNAINFO", {Num(24)}, LowestValue, kKept},
      {"DYNAINFO(C)", "DYNAINFO", {Ser({7, 7})}, LowestValue, kKept},
      {"DYNAINFO()", "DYNAINFO", {}, InvalidValue, 0},
      {"FINANCE(1)", "FINANCE", {Num(1)}, 3, kKept},
      {"FINANCE(37.9)", "FINANCE", {Num(37.9)}, 39, kKept},
      {"FINANCE(38)", "FINANCE", {Num(38)}, LowestValue, kKept},
      {"FINANCE(-2)", "FINANCE", {Num(-2)}, LowestValue, kKept},
      {"CAPITAL", "CAPITAL", {}, 900, kKept},
      {"ASKPRICE(1)", "ASKPRICE", {Num(1)}, 10.51, kKept},
      {"ASKPRICE(2.9)", "ASKPRICE", {Num(2.9)}, 10.52, kKept},
      {"ASKPRICE(4)", "ASKPRICE", {Num(4)}, InvalidValue, kKept},
      {"ASKPRICE(0)", "ASKPRICE", {Num(0)}, InvalidValue, kKept},
      {"ASKPRICE(C)", "ASKPRICE", {Ser({1, 1})}, InvalidValue, kKept},
      {"BIDVOL(1)", "BIDVOL", {Num(1)}, 3, kKept},
      {"BIDVOL()", "BIDVOL", {}, InvalidValue, 0},
      {"BUYVOL", "BUYVOL", {}, 73, kKept},
      {"SELLVOL", "SELLVOL", {}, 50, kKept},
      {"PROFFIN", "PROFFIN", {Num(1), Num(2)}, InvalidValue, 0},
      {"ADVANCE", "ADVANCE", {}, 0, -1},
      {"DECLINE", "DECLINE", {}, 0, -1},
      {"EXTDATA(5)", "EXTDATA", {Num(5)}, 0, -1},
      {"ISBUYORDER", "ISBUYORDER", {}, 0, -1},
  };
  for (const auto& row : rows) {
    RealSourceCall call(source);
    AddArgs(call, row.args);
    call.status = kKept;
    EXPECT_TRUE(SameNumber(call.Run(MarketBody(row.body)), row.expected, 1e-12)) << row.label;
    EXPECT_EQ(call.status, row.status) << row.label;
    EXPECT_EQ(call.target.count, 0) << row.label << " writes no series";
  }
  // Without a real-time record the quote fields have no value.
  CZQDataSource other;
  PrepareStock(other, BarsOnDates({20240102}, {1}), 6, 0x1101, "600001");
  RealSourceCall call(other);
  EXPECT_EQ(call.Run(MarketBody("SELLVOL")), LowestValue);
}

TEST(MarketBodies, HistoricalFinanceByReportDate) {
  // Two reports of 600000 whose value 5 is 1.5 and 2.5.
  WriteHistoryFinance("600000", {{20231231, 1.5f}, {20240331, 2.5f}});
  CZQDataSource source;
  PrepareStock(source, BarsOnDates({20240102}, {1}));
  {
    RealSourceCall call(source);
    call.Text("5");
    ASSERT_EQ(call.Run(MarketBody("PROFFINON")), SeriesResult);
    EXPECT_EQ(call.Values(), (std::vector<double>{1.5, 2.5}));
    ASSERT_NE(call.target.values[1].GetCommand(), nullptr);
    EXPECT_EQ(call.target.values[1].GetCommand()->number, 20240331.0);
  }
  {
    RealSourceCall call(source);
    call.Text("5").Scalar(20240331).Scalar(20240331);
    ASSERT_EQ(call.Run(MarketBody("PROFFINON")), SeriesResult);
    EXPECT_EQ(call.Values(), (std::vector<double>{2.5}));
  }
  {
    // An unknown field fills nothing.
    RealSourceCall call(source);
    call.Text("1000");
    EXPECT_EQ(call.Run(MarketBody("PROFFINON")), SeriesResult);
    EXPECT_EQ(call.target.count, 0);
  }
}

TEST(MarketBodies, CloseAtOrAboveOpen) {
  CZQDataSource source;
  PrepareStock(source, {MakeBar(20240102, 100, 120, 90, 110), MakeBar(20240103, 120, 120, 90, 110)});
  const struct {
    std::int32_t bar;
    std::int32_t expected;
  } rows[] = {{0, 1}, {1, 0}};
  for (const auto& row : rows) {
    RealSourceCall call(source);
    call.SingleBar(row.bar);
    EXPECT_EQ(formula::IsCloseAtOrAboveOpen(&call.formula, &call.args, &call.target, &call.status), row.expected);
  }
  RealSourceCall whole(source);
  EXPECT_EQ(formula::IsCloseAtOrAboveOpen(&whole.formula, &whole.args, &whole.target, &whole.status), 1);
  EXPECT_EQ(whole.target.values, source.GetSeries(formula::kFieldOpen));
}

TEST(DateTimeText, PackedWordsAsText) {
  const struct {
    std::uint32_t packed;
    std::int32_t period;
    std::int32_t type;
    const char* expected;
  } rows[] = {
      {1506151030u, 9, 1, "2005/06/15-10:30"},
      {1506151030u, 2, 0, "2005/06/15/10:30,三"},
      {615103045u, 9, 2, "06/15-10:30:45"},
      {20240115u, 6, 0, "2024/01/15,一"},
      {20240114u, 7, -1, "2024/01/14,日"},
      {20240115u, 11, 0, "20240115"},
      {0u, 6, 0, ""},
      {0u, 9, 1, ""},
      {0u, 2, 0, ""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(formula::FormatDateTimeValue(row.packed, row.period, row.type), row.expected) << row.packed;
  }
}

// Fixed fault: a packed minute word below 10^9 read as 1900 to 1909 here but as 1990 to 1999 when
// formatted and decoded.
TEST(DateTimeText, MinuteWordsBelowTenDigitsAreTheNineties) {
  EXPECT_EQ(formula::PackedMinuteToDate(912311530u), 19991231u);
  EXPECT_EQ(formula::PackedMinuteToDate(1506151030u), 20050615u);
  EXPECT_EQ(formula::FormatDateTimeValue(912311530u, 9, 1), "1999/12/31-15:30");
  EXPECT_EQ(formula::FormatDateTimeValue(912311530u, 2, 0), "1999/12/31/15:30,五");
}

TEST(DateTimeText, NamesAndMarketTests) {
  EXPECT_EQ(formula::GetWeekdayName(1), "日");
  EXPECT_EQ(formula::GetWeekdayName(7), "六");
  EXPECT_EQ(formula::GetWeekdayName(0), "");
  EXPECT_EQ(formula::GetWeekdayName(8), "");
  EXPECT_EQ(formula::GetTradeSignalKindName(0x20000 | 0x40000), "加仓");
  EXPECT_EQ(formula::GetTradeSignalKindName(0x10000 | 0x80000), "开仓");
  EXPECT_EQ(formula::GetTradeSignalKindName(0x80000), "减仓");
  EXPECT_EQ(formula::GetTradeSignalKindName(0x1), "未指定");
  EXPECT_TRUE(formula::IsIndexOrOtherStock(0x1100));
  EXPECT_TRUE(formula::IsIndexOrOtherStock(0x120E));
  EXPECT_FALSE(formula::IsIndexOrOtherStock(0x1000));
  EXPECT_FALSE(formula::IsIndexOrOtherStock(0x1101));
  EXPECT_TRUE(formula::IsSameMarketClass(0x1101, 0x1F0F));
  EXPECT_FALSE(formula::IsSameMarketClass(0x1101, 0x2101));
}

}  // namespace
}  // namespace formulatest
