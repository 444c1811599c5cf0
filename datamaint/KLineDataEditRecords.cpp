#include "datamaint/KLineDataEditRecords.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "foundation/DateCode.h"

namespace datamaint {
namespace {

double Number(const std::string& text) {
  const double value = std::strtod(text.c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0;
}

template <class T>
T Clamped(double value) {
  if (value <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (value >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(value);
}

bool IsDay(int year, int month, int day) {
  return month >= 1 && month <= 12 && day >= 1 && day <= foundation::DaysInMonth(year, month - 1);
}

}  // namespace

std::optional<marketdata::DayRecord> BuildBarFromTexts(const BarTexts& texts, std::int32_t priceUnit) {
  if (priceUnit < 1) return std::nullopt;
  marketdata::DayRecord bar;
  bar.date = Clamped<std::uint32_t>(std::trunc(Number(texts.date)));
  const auto price = [priceUnit](const std::string& text) {
    return Clamped<std::int32_t>(std::round(Number(text) * priceUnit));
  };
  bar.open = price(texts.open);
  bar.high = price(texts.high);
  bar.low = price(texts.low);
  bar.close = price(texts.close);
  bar.volume = Clamped<std::uint32_t>(std::trunc(Number(texts.volume)));
  bar.amount = Clamped<std::int32_t>(std::trunc(Number(texts.amount) / 1000.0));
  return bar;
}

BarTexts FormatBarTexts(const marketdata::DayRecord& bar, std::int32_t priceUnit, int decimals) {
  BarTexts texts;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.f", static_cast<double>(bar.date));
  texts.date = buffer;
  const auto price = [&](std::int32_t value) {
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, priceUnit > 0 ? static_cast<double>(value) / priceUnit : 0.0);
    return std::string(buffer);
  };
  texts.open = price(bar.open);
  texts.high = price(bar.high);
  texts.low = price(bar.low);
  texts.close = price(bar.close);
  std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(bar.volume));
  texts.volume = buffer;
  std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(bar.amount) * 1000.0);
  texts.amount = buffer;
  return texts;
}

std::optional<std::vector<marketdata::DayRecord>> EditBars(std::span<const marketdata::DayRecord> bars, int index,
                                                           BarEdit edit, const marketdata::DayRecord& bar) {
  if (index < 0 || static_cast<std::size_t>(index) >= bars.size()) return std::nullopt;
  const auto at = static_cast<std::size_t>(index);
  std::vector<marketdata::DayRecord> out;
  out.reserve(bars.size() + 1);
  out.insert(out.end(), bars.begin(), bars.begin() + static_cast<std::ptrdiff_t>(at));
  switch (edit) {
    case BarEdit::kReplace:
      out.push_back(bar);
      out.insert(out.end(), bars.begin() + static_cast<std::ptrdiff_t>(at) + 1, bars.end());
      break;
    case BarEdit::kInsertBefore:
      out.push_back(bar);
      out.insert(out.end(), bars.begin() + static_cast<std::ptrdiff_t>(at), bars.end());
      break;
    case BarEdit::kDelete:
      out.insert(out.end(), bars.begin() + static_cast<std::ptrdiff_t>(at) + 1, bars.end());
      break;
  }
  return out;
}

std::optional<std::vector<marketdata::DayRecord>> ReadBarFile(std::span<const std::byte> bytes) {
  if (bytes.size() % marketdata::DayRecord::kSize != 0 || bytes.size() / marketdata::DayRecord::kSize > kMaxBarFileBars) {
    return std::nullopt;
  }
  std::vector<marketdata::DayRecord> bars(bytes.size() / marketdata::DayRecord::kSize);
  if (!bars.empty()) std::memcpy(bars.data(), bytes.data(), bytes.size());
  return bars;
}

std::string WriteBarFileBytes(std::span<const marketdata::DayRecord> bars) {
  std::string bytes(bars.size() * marketdata::DayRecord::kSize, '\0');
  if (!bars.empty()) std::memcpy(bytes.data(), bars.data(), bytes.size());
  return bytes;
}

bool IsValidBarDate(std::uint32_t date) {
  if (date / 10000 > 10000) {
    // A minute stamp: YYMMDDhhmm with the year counted from 1990.
    const std::uint32_t hour = date / 100 % 100;
    const std::uint32_t minute = date % 100;
    if (hour > 23 || minute >= 60) return false;
    const std::uint32_t day = date / 10000;
    const std::uint32_t years = day / 10000;
    if (years < 9) return false;
    return IsDay(static_cast<int>(1990 + years), static_cast<int>(day / 100 % 100), static_cast<int>(day % 100));
  }
  const int year = static_cast<int>(date / 10000);
  if (year < 1300 || year > 2999) return false;
  return IsDay(year, static_cast<int>(date / 100 % 100), static_cast<int>(date % 100));
}

std::optional<PeriodFiles> FilesOfPeriod(int periodType) {
  switch (periodType) {
    case 1: return PeriodFiles{192, "一分钟/"};
    case 2: return PeriodFiles{48, "五分钟/"};
    case 6: return PeriodFiles{16, "日线/"};
    default: return std::nullopt;
  }
}

std::optional<UploadKind> UploadKindOfPeriod(int periodType) {
  switch (periodType) {
    case 1: return UploadKind{192, 0};
    case 2: return UploadKind{48, 0};
    case 3: return UploadKind{48, 3};
    case 4: return UploadKind{48, 6};
    case 5: return UploadKind{48, 12};
    case 6: return UploadKind{16, 0};
    case 7: return UploadKind{16, 7};
    case 8: return UploadKind{16, 30};
    default: return std::nullopt;
  }
}

}  // namespace datamaint
