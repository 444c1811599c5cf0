#include "foundation/PackedDate.h"

#include <gtest/gtest.h>

#include <ctime>

#include "foundation/DateCode.h"

namespace foundation {

namespace {

// The expected local time, composed independently of the code under test.
CalendarTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  return static_cast<CalendarTime>(std::mktime(&tm));
}

int CurrentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm.tm_year + 1900;
}

TEST(PackedDateTest, ConvertsEveryFormByPeriodAndType) {
  const struct {
    std::uint64_t value;
    int period;
    int type;
    CalendarTime expected;
  } cases[] = {
      {20120615, -1, -1, Local(2012, 6, 15)},
      {20120615, 6, 0, Local(2012, 6, 15)},              // any other period reads day dates
      {2206151030, 1, 0, Local(2012, 6, 15, 10, 30)},
      {2206151030, 5, 0, Local(2012, 6, 15, 10, 30)},
      {2206151030, 9, 1, Local(2012, 6, 15, 10, 30)},
      {2206151030, -1, -1, Local(2012, 6, 15, 10, 30)},  // a minute key among day dates
      {506151030, 1, 0, Local(1970, 6, 15, 10, 30)},     // year 1905 raised to 1970
      {506151030, -1, -1, 0},                            // ... but kept, giving no time
      {1900, -1, -1, 0},
      {1901, -1, -1, 0},                                 // a year before 1970
      {0, 1, 0, 0},
      {20121340, -1, -1, Local(2012, 1, 1)},             // month 13 and day 40 become 1
      {20120231, -1, -1, Local(2012, 3, 2)},             // 31 February rolls into March
      {19700615, -1, -1, Local(1970, 6, 15)},
      {1231235959, 9, 2, Local(CurrentYear(), 12, 31, 23, 59, 59)},
      {615093000, 9, 2, Local(CurrentYear(), 6, 15, 9, 30, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " period " << c.period << " type " << c.type);
    EXPECT_EQ(PackedDateToTime(c.value, c.period, c.type), c.expected);
  }
}

TEST(PackedDateTest, DatesBeyond2038KeepTheirDay) {
  // Fixed fault: day dates from 2038 on came out as 1 January 2037 with hour and minute from mmdd.
  const struct {
    std::uint64_t value;
    CalendarTime expected;
  } cases[] = {
      {20380615, Local(2038, 6, 15)},
      {20380120, Local(2038, 1, 20)},
      {20501231, Local(2050, 12, 31)},
      {99991231, Local(9999, 12, 31)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const CalendarTime time = PackedDateToTime(c.value, -1, -1);
    EXPECT_EQ(time, c.expected);
    EXPECT_GT(time, CalendarTime{0x7FFFFFFF});
    EXPECT_EQ(CTimeToDate(time), static_cast<int>(c.value));
  }
}

TEST(PackedDateTest, MinuteKeysFrom2033NeedMoreThan32Bits) {
  // Fixed fault: (year - 1990) * 10^8 + MMDDhhmm passes 2^32 in 2033, so a 32-bit key wrapped.
  const std::uint64_t key2032 = 42ull * 100000000 + 12312359;
  const std::uint64_t key2033 = 43ull * 100000000 + 1010930;
  const std::uint64_t key2100 = 110ull * 100000000 + 6151030;
  EXPECT_LE(key2032, 0xFFFFFFFFull);
  EXPECT_GT(key2033, 0xFFFFFFFFull);
  EXPECT_EQ(PackedDateToTime(key2032, 1, 0), Local(2032, 12, 31, 23, 59));
  EXPECT_EQ(PackedDateToTime(key2033, 1, 0), Local(2033, 1, 1, 9, 30));
  EXPECT_EQ(PackedDateToTime(key2100, 9, 1), Local(2100, 6, 15, 10, 30));
}

TEST(PackedDateTest, HugeValuesGiveNoTimeWithoutOverflow) {
  EXPECT_EQ(PackedDateToTime(UINT64_MAX, 1, 0), 0);
  EXPECT_EQ(PackedDateToTime(UINT64_MAX, 9, 2), Local(CurrentYear(), 1, 9, 55, 16, 15));
  EXPECT_EQ(PackedDateToTime(UINT64_MAX, -1, -1), 0);
}

TEST(PackedDateTest, TodayAndNowFollowTheLocalClock) {
  const std::time_t before = std::time(nullptr);
  const int today = GetTodayNumber();
  const int now = GetNowNumber();
  const std::time_t after = std::time(nullptr);
  // Both were read between before and after (a date change in between allows either day).
  const int dayBefore = CTimeToDate(before);
  const int dayAfter = CTimeToDate(after);
  EXPECT_TRUE(today == dayBefore || today == dayAfter) << today;
  EXPECT_GE(now, 0);
  EXPECT_LT(now, 240000);
  EXPECT_LT(now % 100, 60);
  EXPECT_LT(now / 100 % 100, 60);
  const CalendarTime composed = MakeLocalTime(today / 10000, today / 100 % 100, today % 100,
                                              now / 10000, now / 100 % 100, now % 100);
  EXPECT_GE(composed + 1, before);
  EXPECT_LE(composed, after + 1);
}

TEST(PackedDateTest, PreviousWeekday) {
  const struct {
    int date;
    int expected;
  } cases[] = {
      {20120618, 20120615},  // Monday -> Friday
      {20120617, 20120615},  // Sunday -> Friday
      {20120616, 20120615},  // Saturday -> Friday
      {20120615, 20120614},  // Friday -> Thursday
      {20120301, 20120229},  // across a leap day (Thursday)
      {20130101, 20121231},  // across a year (Tuesday -> Monday)
      {20120100, -1},
      {18991231, -1},
      {19000101, -1},        // before 1970
      {19700105, 19700102},  // Monday -> Friday
      {19700101, -1},        // Thursday; the day before is 1969
      {20120031, 20111230},  // month 0 is December of the year before (a Saturday)
      {20120000, -1},
      {20121301, -1},
      {20120632, -1},
      {20120631, 20120629},  // 31 June is 1 July, a Sunday
      {20380615, 20380614},  // beyond 2038
      {-20120615, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(GetPreviousWeekday(c.date), c.expected);
  }
}

TEST(PackedDateTest, DateTimeText) {
  const struct {
    int date;
    int time;
    const char* text;
  } cases[] = {
      {20120615, -1, "2012年06月15日"},
      {0, 93000, "09:30:00"},
      {20120615, 93000, "2012年06月15日09:30:00"},
      {19710101, 120000, "12:00:00"},
      {19710102, -1, "1971年01月02日"},
      {20120615, 0, "2012年06月15日00:00:00"},
      {0, -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatDateTimeText(c.date, c.time), c.text);
  }
}

TEST(PackedDateTest, CTimeToDateIgnoresTheTimeOfDay) {
  const struct {
    CalendarTime time;
    int date;
  } cases[] = {
      {Local(2012, 6, 15), 20120615},
      {Local(2012, 6, 15, 23, 59, 59), 20120615},
      {Local(2012, 6, 15, 23, 59, 59) + 1, 20120616},
      {Local(2000, 2, 29, 12), 20000229},
  };
  for (const auto& c : cases) EXPECT_EQ(CTimeToDate(c.time), c.date) << c.time;
}

TEST(PackedDateTest, ParseTimeOfDayGivesTodayAtThatHourAndMinute) {
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  const auto at = [&today](int hour, int minute) {
    return Local(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday, hour, minute, 0);
  };
  EXPECT_EQ(ParseTimeOfDay("9:5"), at(9, 5));
  EXPECT_EQ(ParseTimeOfDay("14:30:59"), at(14, 30));  // a third part is not read
  EXPECT_EQ(ParseTimeOfDay("09:05"), at(9, 5));
  EXPECT_EQ(ParseTimeOfDay(":"), at(0, 0));  // empty parts read as 0
  EXPECT_EQ(ParseTimeOfDay("930"), 0);
  EXPECT_EQ(ParseTimeOfDay(""), 0);
  EXPECT_EQ(ParseTimeOfDay(std::string_view()), 0);
  // The date of the result is today's, wherever the day boundary lies.
  EXPECT_EQ(CTimeToDate(ParseTimeOfDay("23:59")), (today.tm_year + 1900) * 10000 + (today.tm_mon + 1) * 100 + today.tm_mday);
}

}  // namespace

}  // namespace foundation
