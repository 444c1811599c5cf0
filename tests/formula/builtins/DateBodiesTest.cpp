// Date and time differences, also across a change of the clocks, the bar search by date and
// time, and the instrument numbers.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "formula/builtins/time/DateBodies.h"
#include "formula/builtins/LibraryBodies.h"
#include "formula/compiler/BuiltinRegistry.h"
#include "foundation/PackedDate.h"
#include "tests/formula/builtins/LibraryBodyFixture.h"
#include "tests/formula/builtins/BodyFixture.h"
#include "tests/formula/builtins/SourceFixture.h"

namespace formulatest {
namespace {

// Puts the process in another time zone for the life of the scope.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    if (const char* old = std::getenv("TZ")) m_old = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    if (m_old) {
      setenv("TZ", m_old->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  ZoneScope(const ZoneScope&) = delete;
  ZoneScope& operator=(const ZoneScope&) = delete;

 private:
  std::optional<std::string> m_old;
};

struct DayCase {
  const char* label;
  double a;
  double b;
  double expected;
};

// DATEDIFF in the given zone on one bar per row.
void ExpectDays(const DayCase* begin, const DayCase* end) {
  for (const DayCase* row = begin; row != end; ++row) {
    SCOPED_TRACE(row->label);
    BodyCall call(1);
    call.Scalar(row->a).Scalar(row->b);
    ASSERT_EQ(call.Run(LibraryBody("DATEDIFF")), formula::SeriesResult);
    EXPECT_TRUE(SeriesNear(call.Values(), {row->expected}));
  }
}

TEST(DateBodiesTest, DateDifferencesCountCalendarDays) {
  const DayCase cases[] = {
      {"one day", 20050301, 20050228, 1},
      {"swapped", 20050228, 20050301, -1},
      {"a leap year", 20040301, 20040228, 2},
      {"a whole year", 20060101, 20050101, 365},
      {"month 13 rolls into January", 20051301, 20060101, 0},
      {"day 0 is the last day of the month before", 20050300, 20050228, 0},
      {"fractions are cut", 20050301.9, 20050228.2, 1},
      {"a date of 0", 0, 20050228, kNone},
      {"a negative date", 20050301, -20050228, kNone},
      {"a missing date", kNone, 20050228, kNone},
  };
  ExpectDays(std::begin(cases), std::end(cases));
}

// DATEDIFF was a day short across a change to summer time (a 23-hour day).
TEST(DateBodiesTest, DateDifferencesAcrossAClockChange) {
  const DayCase cases[] = {
      {"over the spring change", 20240311, 20240310, 1},
      {"a month over the spring change", 20240401, 20240301, 31},
      {"over the autumn change", 20241104, 20241103, 1},
      {"back over the spring change", 20240309, 20240311, -2},
  };
  for (const char* zone : {"America/New_York", "Europe/Berlin", "Asia/Shanghai"}) {
    SCOPED_TRACE(zone);
    ZoneScope scope(zone);
    if (std::string(zone) == "America/New_York") {
      // The zone is really in place: 2024-03-10 has 23 hours there.
      std::tm first{0, 0, 0, 10, 2, 124, 0, 0, -1};
      std::tm second{0, 0, 0, 11, 2, 124, 0, 0, -1};
      ASSERT_EQ(std::mktime(&second) - std::mktime(&first), 23 * 3600);
    }
    ExpectDays(std::begin(cases), std::end(cases));
  }
}

TEST(DateBodiesTest, TimeDifferencesByUnit) {
  struct Case {
    const char* unit;
    double a;
    double b;
    double expected;
  };
  // -90061 seconds: one day, one hour, one minute and one second back.
  const Case cases[] = {
      {"GetDays", 100000, 190061, -1},      {"GetTotalHours", 100000, 190061, -25},
      {"GetHours", 100000, 190061, -1},     {"GetTotalMinutes", 100000, 190061, -1501},
      {"GetMinutes", 100000, 190061, -1},   {"GetTotalSeconds", 100000, 190061, -90061},
      {"GetSeconds", 100000, 190061, -1},   {"getdays", 190061, 100000, 1},
      {"GETHOURS", 190061, 100000, 1},      {"GetDays", 0, 100000, kNone},
      {"GetTotalSeconds", 1.9, 1.2, 0},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.unit);
    BodyCall call(2);
    call.Scalar(row.a).Scalar(row.b).Text(row.unit);
    ASSERT_EQ(call.Run(LibraryBody("TIMEDIFF")), formula::SeriesResult);
    EXPECT_TRUE(SeriesNear(call.Values(), {row.expected, row.expected}));
  }
}

TEST(DateBodiesTest, RefusedDifferencesLeaveTheTarget) {
  const ScalarCase cases[] = {
      {"TIMEDIFF with an unknown unit", LibraryBody("TIMEDIFF"), {Num(2), Num(1), Txt("GetWeeks")}, 2, formula::InvalidValue},
      {"TIMEDIFF with a number for the unit", LibraryBody("TIMEDIFF"), {Num(2), Num(1), Num(3)}, 2, formula::InvalidValue,
       formula::kBodyStatusFailed},
      {"TIMEDIFF with two arguments", LibraryBody("TIMEDIFF"), {Num(2), Num(1)}, 2, formula::InvalidValue,
       formula::kBodyStatusFailed},
      {"DATEDIFF with one argument", LibraryBody("DATEDIFF"), {Num(20050301)}, 2, formula::InvalidValue,
       formula::kBodyStatusFailed},
      {"FINDINDEXBYTIME with a number", LibraryBody("FINDINDEXBYTIME"), {Num(20240102)}, 2, formula::InvalidValue,
       formula::kBodyStatusFailed},
  };
  for (const ScalarCase& row : cases) EXPECT_TRUE(YieldsScalar(row)) << row.label;
}

TEST(DateBodiesTest, FindIndexByTimeFindsTheLastMatchingBar) {
  // Minute bars of 2024-01-02 and 2024-01-03 at 09:30 and 10:00.
  const std::vector<double> words = {3401020930, 3401021000, 3401030930, 3401031000};
  struct Case {
    const char* text;
    double expected;
  };
  const Case cases[] = {
      {"20240102", 1},          {"093000", 2},   {"20240103 093000", 2}, {"20240102 100000", 1},
      {"20240105", kNone},      {"235959", kNone}, {"x", kNone},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.text);
    SourceCall s;
    s.source.SetField(kFieldDateWord, words);
    s.call.Text(row.text);
    ASSERT_EQ(s.call.Run(LibraryBody("FINDINDEXBYTIME")), formula::SeriesResult);
    EXPECT_TRUE(SeriesNear(s.call.Values(), std::vector<double>(4, row.expected)));
  }
}

TEST(DateBodiesTest, InstrumentNumbers) {
  struct Case {
    const char* label;
    std::uint32_t options;
    std::uint16_t type;
    const char* code;
    double split;
    double tick;
  };
  const Case cases[] = {
      {"both adjustments", formula::kSourceForwardAdjust | formula::kSourceBackwardAdjust, 0x1101, "600000", 1,
       static_cast<double>(0.01f)},
      {"backward adjustment", formula::kSourceBackwardAdjust, 0x1104, "500001", 2, static_cast<double>(0.001f)},
      {"none, without an instrument", 0, 0x1104, "", 0, static_cast<double>(0.01f)},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    SourceCall s;
    TestSource source(row.options);
    source.SetField(formula::kSeriesClose, {1, 2, 3});
    formula::StockCode stock;
    stock.marketType = row.type;
    stock.code = row.code;
    source.SetCurrentStock(stock, {});
    s.call.target.dataSource = &source;
    EXPECT_EQ(s.call.Run(LibraryBody("ISSPLIT")), row.split);
    ASSERT_EQ(s.call.Run(LibraryBody("MINDIFF")), formula::SeriesResult);
    EXPECT_TRUE(SeriesNear(s.call.Values(), {row.tick, row.tick, row.tick}));
    ASSERT_EQ(s.call.Run(LibraryBody("VOLUNIT")), formula::SeriesResult);
    EXPECT_EQ(s.call.target.count, 3);
  }
}

TEST(DateBodiesTest, TodayAndNowReadTheClock) {
  BodyCall call(0);
  const double today = call.Run(LibraryBody("CURRENTDATE"), false);
  EXPECT_GE(today, 19700101);
  EXPECT_LE(today, 99991231);
  const double now = call.Run(LibraryBody("CURRENTTIME"), false);
  EXPECT_GE(now, 0);
  EXPECT_LE(now, 235959);
}

}  // namespace
}  // namespace formulatest
