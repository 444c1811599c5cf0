#include "formula/compiler/PeriodWords.h"

#include <algorithm>
#include <vector>

#include "formula/compiler/FormulaText.h"
#include "formula/compiler/NumericConversion.h"
#include "formula/compiler/SeriesBuffer.h"
#include "foundation/PackedDate.h"

namespace formula {
namespace {

constexpr const char* kStandardWords[] = {"MIN1", "MIN5", "MIN15", "MIN30", "MIN60", "DAY", "WEEK", "MONTH"};

struct PeriodInfo {
  std::uint16_t multiple;
  std::uint16_t mask;
};
// Base bars per bar and the base data of the period types 1 to 10 (9 has none).
constexpr PeriodInfo kPeriodInfo[] = {
    {1, 192}, {1, 48}, {3, 48}, {6, 48}, {12, 48}, {1, 16}, {7, 16}, {30, 16}, {0, 0}, {36, 48},
};

constexpr std::int64_t kDay = 86400;

}  // namespace

std::int32_t PeriodCode(const std::string& word) {
  const std::string upper = ToUpperAscii(word);
  for (std::int32_t i = 0; i < 8; ++i) {
    if (upper == kStandardWords[i]) return i + 1;
  }
  return 0;
}

std::int32_t ParseCustomPeriod(const std::string& word, PeriodRecord* record, std::uint16_t* mask,
                               std::int32_t* unit) {
  const std::string upper = ToUpperAscii(word);
  if (upper.size() <= 3) return 0;
  // A count must be written: the unit word alone, or followed by anything but digits, is none.
  const std::string tail = upper.substr(3);
  if (tail.size() > 5 || !std::all_of(tail.begin(), tail.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
  const long count = std::strtol(tail.c_str(), nullptr, 10);
  if (count < 1 || count > 32767) return 0;
  const std::string unitWord = upper.substr(0, 3);
  std::int32_t u = 0;
  std::uint16_t m = 0;
  if (unitWord == "SEC") {
    u = 2, m = 224;
  } else if (unitWord == "MIN") {
    u = 1, m = 192;
  } else if (unitWord == "DAY") {
    u = 0, m = 16;
  } else {
    return 0;
  }
  if (record != nullptr) {
    record->periodCode = 9;
    record->count = static_cast<std::uint16_t>(count);
    record->mask = m;
    record->unit = u;
  }
  if (mask != nullptr) *mask = m;
  if (unit != nullptr) *unit = u;
  return 9;
}

std::int32_t ParsePeriodWord(const std::string& word, PeriodRecord* record, std::uint16_t* mask, std::int32_t* unit) {
  if (const std::int32_t code = PeriodCode(word)) {
    const PeriodInfo& info = kPeriodInfo[code - 1];
    if (record != nullptr) {
      record->periodCode = static_cast<std::uint16_t>(code);
      record->count = info.multiple;
      record->mask = info.mask;
      record->unit = -1;
    }
    if (mask != nullptr) *mask = info.mask;
    if (unit != nullptr) *unit = -1;
    return code;
  }
  return ParseCustomPeriod(word, record, mask, unit);
}

bool IsPeriodWord(const std::string& word) {
  PeriodRecord scratch;
  return PeriodCode(word) != 0 || ParseCustomPeriod(word, &scratch, nullptr, nullptr) != 0;
}

bool PeriodTimeSpan(std::int32_t periodCode, std::int32_t count, std::int32_t unit, std::int64_t* seconds) {
  std::int64_t span = 0;
  switch (periodCode) {
    case 1: span = 60; break;
    case 2: span = 5 * 60; break;
    case 3: span = 15 * 60; break;
    case 4: span = 30 * 60; break;
    case 5: span = 60 * 60; break;
    case 6: span = kDay; break;
    case 7: span = 7 * kDay; break;
    case 8: span = 30 * kDay; break;
    case 10: span = 180 * 60; break;
    case 9: span = unit == 2 ? count : unit == 1 ? std::int64_t{count} * 60 : std::int64_t{count} * kDay; break;
    default: return false;
  }
  if (seconds != nullptr) *seconds = span;
  return true;
}

namespace {

// Whether the bars of a source are dated by day (the time of a bar is then its whole day).
bool DatedByDay(const CZQDataSource* source) {
  const std::int32_t period = source->GetPeriod();
  return period == 6 || period == 7 || period == 8 || (period == 9 && source->GetUnit() == 0) || period == 0;
}

// The calendar times of the bars of a source: the last second a bar covers, so that a bar of a
// day or longer covers the whole of its last day.
std::vector<std::int64_t> BarEndTimes(CZQDataSource* source) {
  std::vector<std::int64_t> times;
  const FormulaValue* dates = source->GetSeries(kFieldDate);
  const std::int32_t count = source->GetBarCount();
  if (dates == nullptr || count <= 0) return times;
  const bool byDay = DatedByDay(source);
  const std::int32_t period = source->GetPeriod() == 0 ? 6 : source->GetPeriod();
  times.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const double packed = dates[i].GetValue();
    std::int64_t time = 0;
    if (packed != InvalidValue && packed > 0) {
      time = foundation::PackedDateToTime(static_cast<std::uint64_t>(DoubleToInt64(packed)), period, source->GetUnit());
    }
    times.push_back(time != 0 && byDay ? time + kDay - 1 : time);
  }
  return times;
}

}  // namespace

void AlignToHostBars(SeriesBuffer* series, CZQDataSource* other, CZQDataSource* host) {
  if (series == nullptr || series->values == nullptr || other == nullptr || host == nullptr) return;
  const std::vector<std::int64_t> hostTimes = BarEndTimes(host);
  const std::vector<std::int64_t> otherTimes = BarEndTimes(other);
  if (hostTimes.empty() || otherTimes.empty()) return;
  const std::int32_t n = std::min<std::int32_t>(series->count, static_cast<std::int32_t>(otherTimes.size()));
  std::vector<double> copy(static_cast<std::size_t>(std::max(n, 0)));
  for (std::int32_t i = 0; i < n; ++i) copy[static_cast<std::size_t>(i)] = series->values[i].GetValue();
  const auto count = static_cast<std::int32_t>(hostTimes.size());
  series->Allocate(count, InvalidValue);
  if (series->values == nullptr || n <= 0) return;
  std::int64_t firstSpan = 0;
  PeriodTimeSpan(other->GetPeriod(), other->GetPeriodRecord().count, other->GetUnit(), &firstSpan);
  if (other->GetPeriod() == 8) firstSpan = 31 * kDay;  // the longest month
  std::int32_t covering = 0;
  double last = InvalidValue;
  bool mapped = false;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int64_t time = hostTimes[static_cast<std::size_t>(i)];
    if (time == 0) continue;
    // The bar of the other period that covers this one: the first that ends at or after it.
    while (covering < n && otherTimes[static_cast<std::size_t>(covering)] < time) ++covering;
    if (covering >= n) {
      // After the last bar of the other period: its last value stands.
      if (mapped) series->values[i].SetValue(last);
      continue;
    }
    // Before the first bar of the other period begins, there is nothing of it to take.
    if (covering == 0 && time <= otherTimes[0] - firstSpan) continue;
    last = copy[static_cast<std::size_t>(covering)];
    mapped = true;
    series->values[i].SetValue(last);
  }
}

}  // namespace formula
