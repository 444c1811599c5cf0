#include "formula/compiler/NumericConversion.h"

#include <cmath>
#include <limits>

namespace formula {

std::int32_t DoubleToInt32(double value) {
  // The range test is written so that NaN fails it.
  if (!(value > -2147483649.0 && value < 2147483648.0)) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

std::int64_t DoubleToInt64(double value) {
  // 2^63 is exact as a double; every double below it and above -2^63 - 1 truncates into range.
  constexpr double kLimit = 9223372036854775808.0;
  if (!(value >= -kLimit && value < kLimit)) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

}  // namespace formula
