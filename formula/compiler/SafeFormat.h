#pragma once
// Number formats that come from formulas and their files are user text. They are never handed to
// printf as they are: a format is accepted only when it holds exactly one numeric conversion
// (d i u o x X for integers, f F e E g G a A for doubles) with literal text and "%%" around it,
// and it is rebuilt with the argument type that conversion takes.

#include <optional>
#include <string>
#include <string_view>

namespace formula {

// Whether the format holds exactly one accepted numeric conversion, and whether it is an integer
// conversion.
enum class NumberFormatKind { kInvalid, kInteger, kDouble };
NumberFormatKind ClassifyNumberFormat(std::string_view format);

// The number formatted with the user's format: an integer conversion gets the number truncated
// toward zero; nullopt when the format is not accepted.
std::optional<std::string> FormatNumber(std::string_view format, double value);

// printf's "%.3f" of a number.
std::string FormatFixed3(double value);

}  // namespace formula
