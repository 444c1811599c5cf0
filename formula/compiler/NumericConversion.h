#pragma once
// The one place where the formula engine turns doubles into integers. A plain cast of NaN, an
// infinity or an out-of-range double is undefined in C++; these helpers give the answer that the
// engine's stored data and formulas were made with instead: the lowest integer of the width
// (0x80000000 for 32 bits).

#include <cstdint>

namespace formula {

// Truncates toward zero; NaN, infinities and doubles outside the int32 range give INT32_MIN.
std::int32_t DoubleToInt32(double value);

// Truncates toward zero; NaN, infinities and doubles outside the int64 range give INT64_MIN.
std::int64_t DoubleToInt64(double value);

}  // namespace formula
