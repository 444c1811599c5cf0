// The time built-ins: the calendar date and time of every bar, in the local time zone. The bar
// times come from the data source, which decodes the packed bar words once and keeps them until
// its bars or period change, so a body evaluated bar by bar costs one look-up per call.
#include "formula/builtins/time/TimeBodies.h"

#include <ctime>
#include <string>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BodySupport.h"
#include "formula/builtins/quotes/QuoteFieldBodies.h"

namespace formula {
namespace {

enum class TimeField { kDate, kTime, kYear, kMonth, kDay, kHour, kMinute, kSecond, kWeekday, kDateTime };

double FieldOfTime(const CZQDataSource::BarTime& bar, TimeField field) {
  switch (field) {
    case TimeField::kDate: return bar.date;
    case TimeField::kTime: return bar.clock;
    case TimeField::kYear: return bar.date / 10000;
    case TimeField::kMonth: return bar.date / 100 % 100;
    case TimeField::kDay: return bar.date % 100;
    case TimeField::kHour: return bar.clock / 10000;
    case TimeField::kMinute: return bar.clock / 100 % 100;
    case TimeField::kSecond: return bar.clock % 100;
    case TimeField::kWeekday: return bar.weekday;
    case TimeField::kDateTime: break;
  }
  return bar.time;
}

bool IsUsableTime(double time) { return time != InvalidValue && time > 0.0; }

template <TimeField kField>
FormulaValue* TimeBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                       std::int32_t*) {
  CZQDataSource* source = ResolveDataSource(formula, args, target, nullptr);
  if (source == nullptr || source->GetSeries(kFieldDate) == nullptr || source->GetBarCount() <= 0) {
    return Yield(result, InvalidValue);
  }
  const std::vector<CZQDataSource::BarTime>& times = source->GetBarTimes();
  const auto count = static_cast<std::int32_t>(times.size());
  if (IsSingleBar(target)) {
    const std::int32_t bar = target->barIndex;
    if (bar < 0 || bar >= count || !IsUsableTime(times[static_cast<std::size_t>(bar)].time)) {
      return Yield(result, InvalidValue);
    }
    return Yield(result, FieldOfTime(times[static_cast<std::size_t>(bar)], kField));
  }
  FormulaValue* out = ResetTarget(target, count);
  if (out == nullptr) return Yield(result, InvalidValue);
  for (std::int32_t i = 0; i < count; ++i) {
    const CZQDataSource::BarTime& bar = times[static_cast<std::size_t>(i)];
    if (IsUsableTime(bar.time)) out[i].SetValue(FieldOfTime(bar, kField));
  }
  return Yield(result, SeriesResult);
}

}  // namespace

std::int64_t PackedDateToSeconds(std::int32_t packed) {
  const std::string digits = std::to_string(packed < 0 ? -static_cast<std::int64_t>(packed) : packed);
  std::int64_t year = 0;
  std::int64_t month = 0;
  std::int64_t day = 0;
  std::int64_t hour = 0;
  std::int64_t minute = 0;
  const auto monthDayTime = [&](std::int64_t value) {
    const std::int64_t d = value / 10000;
    month = d / 100;
    day = d % 100;
    hour = (value % 10000) / 100;
    minute = value % 100;
  };
  if (digits.size() <= 8) {
    const std::int64_t d = packed / 10000;
    if (d >= 1900) {
      year = d;
      month = (packed % 10000) / 100;
      day = packed % 100;
    } else {
      const std::time_t now = std::time(nullptr);
      std::tm local{};
      localtime_r(&now, &local);
      year = local.tm_year + 1900;
      monthDayTime(packed);
    }
  } else {
    year = packed / 100000000 + 1990;
    monthDayTime(packed % 100000000);
  }
  if (day < 1 || day > 31 || month < 1 || month > 12 || hour < 0 || hour > 23 || minute < 0 || minute > 59) return -1;
  std::tm fields{};
  fields.tm_year = static_cast<int>(year - 1900);
  fields.tm_mon = static_cast<int>(month - 1);
  fields.tm_mday = static_cast<int>(day);
  fields.tm_hour = static_cast<int>(hour);
  fields.tm_min = static_cast<int>(minute);
  fields.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&fields));
}

void RegisterTimeBodies() {
  RegisterBuiltinBody("DATE", &TimeBody<TimeField::kDate>);
  RegisterBuiltinBody("TIME", &TimeBody<TimeField::kTime>);
  RegisterBuiltinBody("YEAR", &TimeBody<TimeField::kYear>);
  RegisterBuiltinBody("MONTH", &TimeBody<TimeField::kMonth>);
  RegisterBuiltinBody("DAY", &TimeBody<TimeField::kDay>);
  RegisterBuiltinBody("HOUR", &TimeBody<TimeField::kHour>);
  RegisterBuiltinBody("MINUTE", &TimeBody<TimeField::kMinute>);
  RegisterBuiltinBody("SECOND", &TimeBody<TimeField::kSecond>);
  RegisterBuiltinBody("WEEKDAY", &TimeBody<TimeField::kWeekday>);
  RegisterBuiltinBody("DATETIME", &TimeBody<TimeField::kDateTime>);
}

}  // namespace formula
