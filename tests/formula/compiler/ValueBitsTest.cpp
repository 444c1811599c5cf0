// The tests on the bits of a value say what the comparisons of doubles say, for the values that
// make them differ (the missing value, its negative and its neighbours, infinities, NaNs of either
// sign, both zeros, the limits), and the arithmetic of one bar keeps the rules of the nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "formula/compiler/FormulaValue.h"
#include "formula/compiler/ValueBits.h"

namespace {

using formula::InvalidValue;
namespace vb = formula::valuebits;

bool Top(std::uint64_t word) { return (word >> 63) != 0; }

std::uint64_t BitsOf(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

std::vector<double> Awkward() {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  return {InvalidValue,
          -InvalidValue,
          std::nextafter(InvalidValue, 0.0),
          std::nextafter(InvalidValue, inf),
          0.0,
          -0.0,
          1.0,
          -20.5,
          1e100,
          std::nextafter(1e100, 0.0),
          -1e100,
          std::numeric_limits<double>::max(),
          std::numeric_limits<double>::denorm_min(),
          inf,
          -inf,
          nan,
          -nan};
}

TEST(ValueBits, TestsOnTheBitsAgreeWithComparisons) {
  for (const double v : Awkward()) {
    SCOPED_TRACE(v);
    EXPECT_EQ(Top(vb::Missing(v)), v == InvalidValue);
    EXPECT_EQ(Top(vb::Zero(v)), v == 0.0);
    EXPECT_EQ(Top(vb::NotPlain(v)), v == InvalidValue || !std::isfinite(v));
    EXPECT_EQ(Top(vb::NotBelow(v, BitsOf(1e100))), !(std::fabs(v) < 1e100));
    EXPECT_EQ(vb::Mask(vb::Missing(v)), v == InvalidValue ? ~std::uint64_t{0} : 0u);
    EXPECT_EQ(BitsOf(vb::Select(~std::uint64_t{0}, v, 3.0)), BitsOf(v));
    EXPECT_EQ(BitsOf(vb::Select(0, 3.0, v)), BitsOf(v));
  }
}

TEST(ValueBits, ScansFindTheLastOddValue) {
  std::vector<formula::FormulaValue> values(40, formula::FormulaValue(2.0));
  EXPECT_TRUE(vb::NoneOdd(values.data(), 0, 40, vb::kNotPlain));
  EXPECT_EQ(vb::OddEnd(values.data(), 0, 40, vb::kNotPlain), 0);
  values[7] = InvalidValue;
  values[30] = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(vb::NoneOdd(values.data(), 0, 40, vb::kNotPlain));
  EXPECT_TRUE(vb::NoneOdd(values.data(), 8, 30, vb::kNotPlain));
  EXPECT_EQ(vb::OddEnd(values.data(), 0, 40, vb::kNotPlain), 31);
  EXPECT_EQ(vb::OddEnd(values.data(), 0, 30, vb::kNotPlain), 8);
  EXPECT_EQ(vb::OddEnd(values.data(), 8, 30, vb::kNotPlain), 8);
}

// The rules of the nodes' own loops: missing where an operand is missing, 0 for a 0 divisor.
double NodeRule(std::uint8_t op, double x, double y) {
  if (x == InvalidValue || y == InvalidValue) return InvalidValue;
  switch (op) {
    case 43: return x + y;
    case 45: return x - y;
    case 42: return x * y;
    default: return y == 0.0 ? 0.0 : x / y;
  }
}

TEST(ValueBits, ArithmeticOfOneBarKeepsTheRulesOfTheNodes) {
  for (const double x : Awkward()) {
    for (const double y : Awkward()) {
      SCOPED_TRACE(testing::Message() << x << " and " << y);
      const double sum = formula::ArithmeticOfBar<43>(x, y);
      const double difference = formula::ArithmeticOfBar<45>(x, y);
      const double product = formula::ArithmeticOfBar<42>(x, y);
      const double quotient = formula::ArithmeticOfBar<47>(x, y);
      // NaNs compare as NaNs, whatever their payload.
      auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || BitsOf(a) == BitsOf(b); };
      EXPECT_TRUE(same(sum, NodeRule(43, x, y)));
      EXPECT_TRUE(same(difference, NodeRule(45, x, y)));
      EXPECT_TRUE(same(product, NodeRule(42, x, y)));
      EXPECT_TRUE(same(quotient, NodeRule(47, x, y)));
    }
  }
}

}  // namespace
