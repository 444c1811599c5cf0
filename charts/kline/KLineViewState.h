#pragma once
// The state record of the K-line main-chart kind and the way the K-line figure reads a 32-bit
// float of its records as a whole number.

#include <cmath>
#include <cstdint>
#include <limits>

namespace charts {

// The state record of the K-line main-chart kind, with its initial values in field order. The
// kind gives the fields their use; until it does they keep these values.
struct KLineViewState {
  std::int32_t mode = 0;
  std::int32_t markBar = -1;
  double markValue = 0.0;
  std::int32_t firstBar = -1;
  std::int32_t lastBar = -1;
  std::int32_t cursorBar = -1;
  std::int32_t shift = 0;
  std::int32_t flags = 0;
  float rangeMargin = 0.05f;
  std::int32_t spare = 0;
};

// A float (the leading field of a scale record) as an integer, truncated toward zero: 2.9 gives
// 2, -2.9 gives -2. Values past the 32-bit range stop at its ends; not-a-number gives 0.
inline std::int32_t GetTruncatedValue(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace charts
