#include "formula/builtins/time/DateTimeText.h"

#include <cstdio>
#include <ctime>

namespace formula {
namespace {

bool LocalFields(foundation::CalendarTime time, std::tm& out) {
  if (time <= 0) return false;
  const auto seconds = static_cast<std::time_t>(time);
  return localtime_r(&seconds, &out) != nullptr;
}

}  // namespace

std::string GetWeekdayName(std::int32_t dayOfWeek) {
  static const char* const kNames[] = {"日", "一", "二", "三", "四", "五", "六"};
  return dayOfWeek >= 1 && dayOfWeek <= 7 ? kNames[dayOfWeek - 1] : "";
}

std::string GetTradeSignalKindName(std::uint32_t flags) {
  if ((flags & 0x10000) != 0) return "开仓";
  if ((flags & 0x40000) != 0) return "加仓";
  if ((flags & 0x20000) != 0) return "平仓";
  if ((flags & 0x80000) != 0) return "减仓";
  return "未指定";
}

std::uint32_t PackedMinuteToDate(std::uint32_t packed) {
  const std::uint32_t yearOffset = packed / 100000000;
  const std::uint32_t monthDay = (packed % 100000000) / 10000;
  return (1990 + yearOffset) * 10000 + monthDay;
}

std::string FormatDateTimeValue(std::uint32_t packed, std::int32_t period, std::int32_t type) {
  if (packed == 0) return "";
  char text[64] = {};
  if (period == 9 && type == 2) {
    const std::uint32_t rest = packed % 1000000;
    std::snprintf(text, sizeof text, "%02u/%02u-%02u:%02u:%02u", packed / 100000000, (packed / 1000000) % 100,
                  rest / 10000, (rest / 100) % 100, packed % 100);
    return text;
  }
  if (period == 9 && type == 1) {
    const std::uint32_t year = 1990 + packed / 100000000;
    std::snprintf(text, sizeof text, "%04u/%02u/%02u-%02u:%02u", year, (packed / 1000000) % 100,
                  (packed / 10000) % 100, (packed / 100) % 100, packed % 100);
    return text;
  }
  const bool dayPeriod = period >= 6 && period <= 9;
  const bool minutePeriod = (period >= 1 && period <= 5) || period == 10;
  if (!dayPeriod && !minutePeriod) {
    std::snprintf(text, sizeof text, "%i", static_cast<std::int32_t>(packed));
    return text;
  }
  std::tm local{};
  if (dayPeriod) {
    // An undecodable word has no date to show.
    if (!LocalFields(foundation::PackedDateToTime(packed, period, type), local)) return "";
    std::snprintf(text, sizeof text, "%04d/%02d/%02d,%s", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  GetWeekdayName(local.tm_wday + 1).c_str());
    return text;
  }
  // The date, time and weekday all come from the one reading of the minute word, so that a word
  // below 10^9 is the nineties throughout.
  const std::uint32_t date = PackedMinuteToDate(packed);
  const int hour = static_cast<int>((packed / 100) % 100);
  const int minute = static_cast<int>(packed % 100);
  if (!LocalFields(foundation::MakeLocalTime(static_cast<int>(date / 10000), static_cast<int>((date % 10000) / 100),
                                             static_cast<int>(date % 100), hour, minute, 0),
                   local)) {
    return "";
  }
  std::snprintf(text, sizeof text, "%04u/%02u/%02u/%02d:%02d,%s", date / 10000, (date % 10000) / 100, date % 100, hour,
                minute, GetWeekdayName(local.tm_wday + 1).c_str());
  return text;
}

foundation::CalendarTime PackedValueToDate(std::uint32_t packed, std::int32_t period, std::int32_t type) {
  if (packed == 0) return 0;
  if (period == 9 && type == 2) {
    std::tm now{};
    const std::time_t seconds = std::time(nullptr);
    localtime_r(&seconds, &now);
    return foundation::MakeLocalTime(now.tm_year + 1900, static_cast<int>(packed / 100000000),
                                     static_cast<int>((packed / 1000000) % 100), 0, 0, 0);
  }
  if (period == 9 && type == 1) {
    return foundation::MakeLocalTime(static_cast<int>(1990 + packed / 100000000), static_cast<int>((packed / 1000000) % 100),
                                     static_cast<int>((packed % 1000000) / 10000), 0, 0, 0);
  }
  return foundation::PackedDateToTime(packed, period, type);
}

}  // namespace formula
