#include "foundation/PackedDate.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "foundation/AsciiText.h"
#include "foundation/TextSplit.h"

namespace foundation {

namespace {

constexpr std::uint64_t kYearFactor = 100000000;  // the years' place of a minute key

struct Fields {
  std::int64_t year = 0;
  std::int64_t month = 0;
  std::int64_t day = 0;
  std::int64_t hour = 0;
  std::int64_t minute = 0;
  std::int64_t second = 0;
};

// The minute form: MMDDhhmm in the low eight digits, the year above them.
Fields MinuteFields(std::uint64_t value) {
  const std::uint64_t low = value % kYearFactor;
  const std::uint64_t lead = low / 10000;
  Fields f;
  f.month = static_cast<std::int64_t>(lead / 100);
  f.day = static_cast<std::int64_t>(lead % 100);
  f.hour = static_cast<std::int64_t>((low % 10000) / 100);
  f.minute = static_cast<std::int64_t>(low % 100);
  const std::uint64_t t = value / 10000;
  // Keys of the (year - 1990) form have six or more digits above hhmm; shorter ones are 19yy.
  f.year = static_cast<std::int64_t>(t >= 100000 ? 1990 + t / 10000 : 1900 + t / 10000);
  return f;
}

std::tm LocalFields(std::time_t time) {
  std::tm tm{};
  localtime_r(&time, &tm);
  return tm;
}

}  // namespace

CalendarTime MakeLocalTime(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1970 || year > 9999) return 0;
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;  // daylight saving as the zone decides
  const std::time_t time = std::mktime(&tm);
  if (time <= 0) return 0;
  return static_cast<CalendarTime>(time);
}

CalendarTime PackedDateToTime(std::uint64_t value, int period, int type) {
  const std::uint64_t low = value % kYearFactor;
  if (low <= 1900) return 0;
  const std::uint64_t lead = low / 10000;

  Fields f;
  bool raiseTo1970 = false;
  if (period == kPeriodMultiple && type == 2) {
    // MMDDhhmmss of the current year.
    f.year = LocalFields(std::time(nullptr)).tm_year + 1900;
    f.month = static_cast<std::int64_t>(value / kYearFactor);
    f.day = static_cast<std::int64_t>(low / 1000000);
    f.hour = static_cast<std::int64_t>((value % 1000000) / 10000);
    f.minute = static_cast<std::int64_t>((value % 10000) / 100);
    f.second = static_cast<std::int64_t>(value % 100);
  } else if ((period >= 1 && period <= 5) || (period == kPeriodMultiple && type == 1)) {
    f = MinuteFields(value);
    raiseTo1970 = true;
  } else if (lead < 1970) {
    // Not a day date: read as a minute key, keeping a year before 1970 (which gives no time).
    f = MinuteFields(value);
  } else {
    // A day date, in any year the calendar time can hold.
    f.year = static_cast<std::int64_t>(lead);
    f.month = static_cast<std::int64_t>((low % 10000) / 100);
    f.day = static_cast<std::int64_t>(low % 100);
  }
  if (raiseTo1970 && f.year < 1970) f.year = 1970;
  if (f.day < 1 || f.day > 31) f.day = 1;
  if (f.month < 1 || f.month > 12) f.month = 1;
  if (f.year < 1970 || f.year > 9999) return 0;
  return MakeLocalTime(static_cast<int>(f.year), static_cast<int>(f.month), static_cast<int>(f.day),
                       static_cast<int>(f.hour), static_cast<int>(f.minute),
                       static_cast<int>(f.second));
}

int GetTodayNumber() { return CTimeToDate(std::time(nullptr)); }

int GetNowNumber() {
  const std::tm tm = LocalFields(std::time(nullptr));
  return tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec;
}

int CTimeToDate(CalendarTime time) {
  const auto when = static_cast<std::time_t>(time);
  std::tm tm{};
  if (localtime_r(&when, &tm) == nullptr) return 0;
  return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

CalendarTime ParseTimeOfDay(std::string_view text) {
  std::vector<std::string> parts;
  if (SplitString(text, ":", parts) < 2) return 0;
  const std::tm today = LocalFields(std::time(nullptr));
  return MakeLocalTime(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday, ReadLeadingDecimal(parts[0]),
                       ReadLeadingDecimal(parts[1]), 0);
}

int GetPreviousWeekday(int date) {
  using namespace std::chrono;
  const int y = date / 10000;
  const int m = date / 100 % 100;
  const int d = date % 100;
  if (y < 1900 || y > 9999 || m < 0 || m > 12 || d <= 0 || d >= 32) return -1;
  // Month 0 is December of the year before; a day past the month's end rolls forward.
  const year_month first = m == 0 ? year(y - 1) / December : year(y) / month(static_cast<unsigned>(m));
  const sys_days day = sys_days(first / 1) + days(d - 1);
  if (year_month_day(day).year() < year(1970)) return -1;
  const unsigned weekday = std::chrono::weekday(day).c_encoding();  // 0 Sunday
  const int back = weekday == 0 ? 2 : (weekday == 1 ? 3 : 1);
  const year_month_day result(day - days(back));
  if (result.year() < year(1970)) return -1;
  return static_cast<int>(result.year()) * 10000 + static_cast<int>(unsigned(result.month())) * 100 +
         static_cast<int>(unsigned(result.day()));
}

std::string FormatDateTimeText(int date, int time) {
  std::string text;
  char buffer[64];
  if (date > 19710101) {
    std::snprintf(buffer, sizeof buffer, "%04d年%02d月%02d日", date / 10000, date / 100 % 100,
                  date % 100);
    text += buffer;
  }
  if (time >= 0) {
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", time / 10000, time / 100 % 100,
                  time % 100);
    text += buffer;
  }
  return text;
}

}  // namespace foundation
