#pragma once
// Single-precision arithmetic of the functions that work in floats (turning points, cost
// distribution, the parabolic stop's acceleration): a double narrowed to a float without the
// undefined behaviour of a plain conversion out of range.

#include <limits>

namespace formula {

// The nearest float; doubles beyond the float range become an infinity of their sign, NaN stays
// NaN.
inline float ToFloat(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  if (value > kMax) return kInfinity;
  if (value < -kMax) return -kInfinity;
  return static_cast<float>(value);
}

}  // namespace formula
