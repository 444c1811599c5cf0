#include "settings/ValueFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>

#include "foundation/PackedDate.h"
#include "settings/CSysConfig.h"

namespace settings {
namespace {

using namespace value_format;

// Appends text at `length`, keeping the terminator inside the buffer; the new length.
std::size_t Append(std::span<char> out, std::size_t length, std::string_view text) {
  if (out.empty()) return 0;
  const std::size_t room = out.size() - 1 - length;
  const std::size_t n = text.size() < room ? text.size() : room;
  std::memcpy(out.data() + length, text.data(), n);
  out[length + n] = '\0';
  return length + n;
}

template <typename... Args>
std::size_t AppendFormat(std::span<char> out, std::size_t length, const char* format, Args... args) {
  if (out.empty()) return 0;
  const std::size_t room = out.size() - length;
  const int written = std::snprintf(out.data() + length, room, format, args...);
  if (written < 0) {
    out[length] = '\0';
    return length;
  }
  return length + (static_cast<std::size_t>(written) < room ? static_cast<std::size_t>(written) : room - 1);
}

std::size_t WriteEmpty(std::span<char> out, std::int16_t flags) {
  return Append(out, 0, (flags & kBlankEmpty) != 0 ? std::string_view(" ") : kEmptyValueText);
}

std::size_t WithPercent(std::span<char> out, std::size_t length, std::int16_t flags) {
  return (flags & kPercent) != 0 ? Append(out, length, "%") : length;
}

char SignOf(int comparison, std::int16_t flags) {
  if (comparison > 0) return (flags & kNoPlus) != 0 ? ' ' : '+';
  if (comparison < 0) return (flags & kNoMinus) != 0 ? ' ' : '-';
  return ' ';
}

// Zero-padded widths beyond what a buffer can hold are cut to it.
int PadWidth(std::int16_t decimals, std::span<char> out) {
  const int wanted = -static_cast<int>(decimals);
  const int most = static_cast<int>(out.size());
  return wanted < most ? wanted : most;
}

int DecimalCount(std::int16_t decimals) { return decimals < 40 ? decimals : 40; }

// The digits of magnitude / unit with `decimals` places, unit being 10 to that power.
struct FixedText {
  std::array<char, 48> text{};
  std::size_t length = 0;
  std::string_view View() const { return {text.data(), length}; }
};
FixedText FixedDigits(long long magnitude, std::int32_t unit, std::int16_t decimals) {
  FixedText fixed;
  char* const end = fixed.text.data() + fixed.text.size();
  char* at = std::to_chars(fixed.text.data(), end, magnitude / unit).ptr;
  *at++ = '.';
  std::array<char, 16> fraction{};
  const auto written = std::to_chars(fraction.data(), fraction.data() + fraction.size(), magnitude % unit).ptr;
  const auto digits = static_cast<std::int16_t>(written - fraction.data());
  for (std::int16_t i = digits; i < decimals; ++i) *at++ = '0';
  for (const char* c = fraction.data(); c != written; ++c) *at++ = *c;
  fixed.length = static_cast<std::size_t>(at - fixed.text.data());
  return fixed;
}

// 10 to the power, for 1 to 9 decimals; 0 for any other count.
std::int32_t PowerOfTen(std::int16_t decimals) {
  if (decimals < 1 || decimals > 9) return 0;
  std::int32_t power = 1;
  for (std::int16_t i = 0; i < decimals; ++i) power *= 10;
  return power;
}

long long TruncateToInteger(double value) {
  constexpr double kLimit = 9.2e18;
  if (!(value > -kLimit)) return -static_cast<long long>(kLimit);
  if (!(value < kLimit)) return static_cast<long long>(kLimit);
  return static_cast<long long>(value);
}

}  // namespace

std::size_t FormatSignedValue(std::int32_t value, std::int32_t reference, std::int32_t unit,
                              std::int16_t decimals, std::span<char> out, std::int16_t flags) {
  if (out.empty()) return 0;
  if (unit == 0) unit = 1;
  if (value == 0 || unit < 0) {
    if ((flags & kBlankEmpty) != 0) return Append(out, 0, " ");
    if ((flags & kZeroAsFixed) != 0) return Append(out, 0, " 0.00");
    if ((flags & kZeroAsPercent) != 0) return Append(out, 0, " 0.00%");
    return Append(out, 0, kEmptyValueText);
  }
  const char sign[2] = {SignOf(value > reference ? 1 : (value < reference ? -1 : 0), flags), '\0'};
  std::size_t length = Append(out, 0, sign);
  const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
  if (decimals < 0) {
    length = AppendFormat(out, length, "%0*lld", PadWidth(decimals, out), magnitude / unit);
  } else if (decimals > 0 && unit == PowerOfTen(decimals)) {
    // The decimals are the unit's own: the digits are the whole number's, written without the
    // floating-point formatting (tables write thousands of these at a time).
    length = Append(out, length, FixedDigits(magnitude, unit, decimals).View());
  } else if (decimals > 0) {
    length = AppendFormat(out, length, "%.*f", DecimalCount(decimals),
                          static_cast<double>(magnitude) / static_cast<double>(unit));
  } else if (magnitude / unit != 0) {
    length = AppendFormat(out, length, "%.f", static_cast<double>(magnitude) / static_cast<double>(unit));
  } else if (2 * magnitude >= unit) {
    // A quotient from 0.5 to 0.99 rounds to 1: it is a value, not a missing one.
    length = Append(out, length, "1");
  } else {
    length = WriteEmpty(out, flags);
  }
  return WithPercent(out, length, flags);
}

std::size_t FormatSignedDouble(double value, std::int32_t reference, std::int32_t unit,
                               std::int16_t decimals, std::span<char> out, std::int16_t flags) {
  if (out.empty()) return 0;
  if (unit == 0) unit = 1;
  if (value == 0.0 || unit < 0 || std::isnan(value)) return WriteEmpty(out, flags);
  const double ref = reference;
  const char sign[2] = {SignOf(value > ref ? 1 : (value < ref ? -1 : 0), flags), '\0'};
  std::size_t length = Append(out, 0, sign);
  const double quotient = std::fabs(value) / static_cast<double>(unit);
  if (decimals < 0) {
    length = AppendFormat(out, length, "%0*lld", PadWidth(decimals, out), TruncateToInteger(quotient));
  } else if (decimals > 0) {
    length = AppendFormat(out, length, "%.*f", DecimalCount(decimals), quotient);
  } else if (quotient != 0.0) {
    length = AppendFormat(out, length, "%lld", TruncateToInteger(quotient));
  } else {
    length = WriteEmpty(out, flags);
  }
  return WithPercent(out, length, flags);
}

std::size_t FormatUnsignedValue(std::uint32_t value, std::int32_t reference, std::int32_t unit,
                                std::int16_t decimals, std::span<char> out, std::int16_t flags) {
  return FormatSignedDouble(static_cast<double>(value), reference, unit, decimals, out, flags);
}

std::size_t FormatDoubleValue(double value, std::int32_t reference, std::int32_t unit,
                              std::int16_t decimals, std::span<char> out, std::int16_t flags) {
  return FormatSignedDouble(value, reference, unit, decimals, out, flags);
}

std::int64_t ParseDateTimeNumber(long number) {
  char digits[32];
  const int length = std::snprintf(digits, sizeof digits, "%ld", number);
  const long hm = number % 10000 / 100;
  int year = 0;
  long monthDay = 0;
  long hour = 0;
  long minute = 0;
  if (length <= 8 && number / 10000 >= 1900) {
    year = static_cast<int>(number / 10000);
    monthDay = number % 10000;
  } else if (length <= 8) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    year = local.tm_year + 1900;
    monthDay = number / 10000;
    hour = hm;
    minute = number % 100;
  } else {
    year = static_cast<int>(number / 100000000 + 1990);
    monthDay = number % 100000000 / 10000;
    hour = hm;
    minute = number % 100;
  }
  const long month = monthDay / 100;
  const long day = monthDay % 100;
  if (day < 1 || day > 31 || month < 1 || month > 12 || hour < 0 || hour > 23 || minute < 0 || minute > 59) {
    return -1;
  }
  const foundation::CalendarTime time = foundation::MakeLocalTime(year, static_cast<int>(month), static_cast<int>(day),
                                                                  static_cast<int>(hour), static_cast<int>(minute), 0);
  return time == 0 ? -1 : time;
}

char RotatingMarkChar(int n) {
  switch (((n % 3) + 3) % 3) {
    case 0: return '~';
    case 1: return '`';
    default: return '^';
  }
}

std::string_view GetWeekdayName(int day) {
  static constexpr std::string_view kNames[] = {"日", "一", "二", "三", "四", "五", "六"};
  if (day < 1 || day > 7) return {};
  return kNames[day - 1];
}

}  // namespace settings
