// Plans of plain arithmetic against each node's own arithmetic bar by bar (ArithmeticOfBar), for
// the trees of two series and a number that run as one loop: every pair of operators, the number
// on either side, missing values, zeros of both signs, NaN, infinities and lengths that are odd.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "formula/compiler/ArithmeticPlan.h"
#include "formula/compiler/ValueBits.h"

namespace {

using formula::FormulaValue;
using formula::InvalidValue;

double Apply(std::uint8_t op, double x, double y) {
  switch (op) {
    case 43: return formula::ArithmeticOfBar<43>(x, y);
    case 45: return formula::ArithmeticOfBar<45>(x, y);
    case 42: return formula::ArithmeticOfBar<42>(x, y);
    default: return formula::ArithmeticOfBar<47>(x, y);
  }
}

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

TEST(ArithmeticPlan, TreesOfTwoSeriesAndANumberGiveEachNodesOwnValues) {
  const double kValues[] = {InvalidValue, 0.0, -0.0, std::nan(""), std::numeric_limits<double>::infinity(), 1.5,
                            -2.25, 3.0, 1e300, -7.0};
  const std::uint8_t kOps[] = {43, 45, 42, 47};
  std::mt19937 engine(5);
  for (const bool present : {false, true}) {
    for (const std::uint8_t inner : kOps) {
      for (const std::uint8_t root : kOps) {
        for (const bool numberLeft : {false, true}) {
          for (const double number : {2.0, 0.0, -0.5}) {
            formula::ArithmeticPlan plan;
            const std::int32_t a = plan.AddSeries(0);
            const std::int32_t b = plan.AddSeries(1);
            const std::int32_t node = plan.AddNode(inner, a, b);
            const std::int32_t n = plan.AddNumber(number);
            numberLeft ? plan.AddNode(root, n, node) : plan.AddNode(root, node, n);
            const std::int32_t count = 37;
            std::vector<FormulaValue> x(count), y(count), out(count, FormulaValue(-1.0));
            for (std::int32_t i = 0; i < count; ++i) {
              // Present inputs are promised for the plan that is told so: no missing value then.
              const std::size_t from = present ? 1 : 0;
              x[i].SetValue(kValues[std::uniform_int_distribution<std::size_t>(from, 9)(engine)]);
              y[i].SetValue(kValues[std::uniform_int_distribution<std::size_t>(from, 9)(engine)]);
            }
            const FormulaValue* inputs[2] = {x.data(), y.data()};
            plan.Evaluate(inputs, 3, count, out.data(), present);
            for (std::int32_t i = 0; i < count; ++i) {
              double expected = -1.0;
              if (i >= 3) {
                const double v = Apply(inner, x[i].GetValue(), y[i].GetValue());
                expected = numberLeft ? Apply(root, number, v) : Apply(root, v, number);
              }
              ASSERT_TRUE(SameBits(out[i].GetValue(), expected) ||
                          (std::isnan(out[i].GetValue()) && std::isnan(expected)))
                  << "ops " << int(inner) << " " << int(root) << (numberLeft ? " number left" : "") << " bar " << i
                  << ": " << x[i].GetValue() << ", " << y[i].GetValue() << " gave " << out[i].GetValue()
                  << " instead of " << expected;
            }
          }
        }
      }
    }
  }
}

}  // namespace
