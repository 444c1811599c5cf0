#pragma once
// Formatting of the values that tables, status bars, chart titles and panels show: a sign chosen
// against a reference value, a number of decimals or a zero-padded integer, an optional "%", and
// the shared text of a missing value. The text is written as UTF-8 into a caller's buffer, always
// terminated and never past its end, so formatting a table allocates nothing.

#include <cstdint>
#include <ctime>
#include <span>
#include <string_view>

namespace settings {

// Format flags.
namespace value_format {
inline constexpr std::int16_t kNoPlus = 0x01;       // a value above the reference gets " " for "+"
inline constexpr std::int16_t kNoMinus = 0x02;      // a value below the reference gets " " for "-"
inline constexpr std::int16_t kPercent = 0x04;      // "%" after every formatted number
inline constexpr std::int16_t kBlankEmpty = 0x08;   // a missing value is " "
inline constexpr std::int16_t kZeroAsFixed = 0x10;  // integer form: zero is " 0.00"
inline constexpr std::int16_t kZeroAsPercent = 0x20;  // integer form: zero is " 0.00%"
}  // namespace value_format

// A buffer that holds any formatted value.
inline constexpr std::size_t kValueTextSize = 64;

// The text of value / unit. Decimals -N: the truncated quotient zero-padded to N digits; 0: the
// quotient rounded to a whole number; N: N decimals. A value of 0 or a negative unit is a missing
// value, and so is a quotient that rounds to 0 at 0 decimals. Returns the text's length.
std::size_t FormatSignedValue(std::int32_t value, std::int32_t reference, std::int32_t unit,
                              std::int16_t decimals, std::span<char> out, std::int16_t flags);
// The same for a double; 0 decimals print the truncated quotient, and only 0.0 (or a value that is
// not a number) is missing.
std::size_t FormatSignedDouble(double value, std::int32_t reference, std::int32_t unit,
                               std::int16_t decimals, std::span<char> out, std::int16_t flags);
std::size_t FormatUnsignedValue(std::uint32_t value, std::int32_t reference, std::int32_t unit,
                                std::int16_t decimals, std::span<char> out, std::int16_t flags);
std::size_t FormatDoubleValue(double value, std::int32_t reference, std::int32_t unit,
                              std::int16_t decimals, std::span<char> out, std::int16_t flags);

// The calendar time of a date number: YYYYMMDD (00:00), MMDDhhmm of the current year, or
// YMMDDhhmm with the year counted from 1990; -1 when a field is out of range.
std::int64_t ParseDateTimeNumber(long number);

// '~', '`' or '^' for n mod 3 of 0, 1 or 2: the mark in front of numbered lines of text panels.
char RotatingMarkChar(int n);

// The weekday character for 1 (Sunday, "日") to 7 ("六"); "" for other numbers.
std::string_view GetWeekdayName(int day);

}  // namespace settings
