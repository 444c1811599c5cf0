#pragma once
// Random fixture series for the property tests of the window functions: gaps anywhere, leading
// gaps, whole-number data (whose sums are exact) or decimals, and periods that are whole,
// fractional, zero, negative or a series of their own.

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "formula/compiler/FormulaValue.h"
#include "formula/compiler/NumericConversion.h"

namespace formulatest {

class RandomSeries {
 public:
  explicit RandomSeries(std::uint32_t seed) : m_engine(seed) {}

  int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(m_engine); }

  // A data series of 1 to maxLength bars.
  std::vector<double> Data(int maxLength = 120) {
    const int length = Int(1, maxLength);
    const bool whole = Chance(0.5);
    const double gaps = Chance(0.3) ? 0.0 : 0.2;
    const int leading = Chance(0.25) ? Int(1, 12) : 0;
    std::vector<double> data(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
      if (i < leading || Chance(gaps)) {
        data[i] = formula::InvalidValue;
      } else if (whole) {
        data[i] = Int(-6, 6);
      } else {
        data[i] = Int(-5000, 5000) / 100.0;
      }
    }
    return data;
  }
  // A scalar period: mostly whole, sometimes fractional, zero or negative.
  double Period() {
    switch (Int(0, 5)) {
      case 0: return Int(-2, 1);
      case 1: return Int(2, 6) + 0.5;
      case 2: return Int(1, 150);
      default: return Int(1, 25);
    }
  }
  // A period series of the given length, some bars missing.
  std::vector<double> Periods(std::size_t length) {
    std::vector<double> periods(length);
    for (double& p : periods) p = Chance(0.1) ? formula::InvalidValue : Int(-1, 15) + (Chance(0.2) ? 0.5 : 0.0);
    return periods;
  }

 private:
  std::mt19937 m_engine;
};

inline bool Present(double v) { return v != formula::InvalidValue; }
inline std::int64_t Trunc32(double v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(formula::DoubleToInt64(v))));
}

}  // namespace formulatest
