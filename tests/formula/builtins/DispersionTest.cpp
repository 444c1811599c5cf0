#include <gtest/gtest.h>

#include <cmath>

#include "formula/builtins/statistics/DispersionBodies.h"
#include "tests/formula/builtins/BodyFixture.h"

namespace formulatest {
namespace {

using namespace formula;

TEST(DispersionTest, ComputesTheSeriesOfEachRow) {
  const double third = 1.0 / 3;
  const SeriesCase rows[] = {
      // STD: bar 0 empty, warm-up bars with N in the formula, then full windows.
      {"STD 3", &BuiltinSTD, {Ser({2, 4, 4, 4, 5}), Num(3)}, {kNone, 2, std::sqrt(4 * third), 0, std::sqrt(third)}},
      {"STD 1 gives nothing", &BuiltinSTD, {Ser({2, 4, 4}), Num(1)}, {kNone, kNone, kNone}},
      {"STD after a leading gap", &BuiltinSTD, {Ser({kNone, 2, 4, 4}), Num(3)},
       {kNone, std::sqrt(4 * third), kNone, std::sqrt(4 * third)}},
      {"STD shorter than the period", &BuiltinSTD, {Ser({1, 3}), Num(5)}, {kNone, std::sqrt((5 * 10.0 - 16) / 20)}},
      {"STD 2.8 is a period of 2", &BuiltinSTD, {Ser({1, 3}), Num(2.8)}, {kNone, std::sqrt(2.0)}},
      // The other members run over every bar with the full-window divisors.
      {"VARP 2", &BuiltinVARP, {Ser({1, 3}), Num(2)}, {0.25, 1}},
      {"VARP skips a gap", &BuiltinVARP, {Ser({1, kNone, 3}), Num(2)}, {0.25, 0.25, 2.25}},
      {"VAR 1 is VAR 2", &BuiltinVAR, {Ser({1, 3, 4}), Num(1)}, {0.5, 2, 0.5}},
      {"VAR 2", &BuiltinVAR, {Ser({1, 3, 4}), Num(2)}, {0.5, 2, 0.5}},
      {"STDP 2", &BuiltinSTDP, {Ser({1, 3}), Num(2)}, {0.5, 1}},
      {"DEVSQ 2", &BuiltinDEVSQ, {Ser({1, 3}), Num(2)}, {0.25, 2}},
      {"DEVSQ window of gaps", &BuiltinDEVSQ, {Ser({1, kNone, kNone}), Num(2)}, {0.25, 0.25, kNone}},
      {"AVEDEV 3", &BuiltinAVEDEV, {Ser({1, 2, 3, 4}), Num(3)}, {kNone, 0.5, 2 * third, 2 * third}},
      {"AVEDEV divides by the bars of the window", &BuiltinAVEDEV, {Ser({kNone, 4}), Num(3)}, {kNone, 1}},
      {"AVEDEV only at present bars", &BuiltinAVEDEV, {Ser({1, 3, kNone}), Num(2)}, {kNone, 1, kNone}},
  };
  for (const SeriesCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(RunsTo(row, 1e-12));
  }
}

// Fixed fault: a window whose values add up to 0 (or whose spread is 0) got no statistic at all.
TEST(DispersionTest, WindowsSummingToZeroOrConstantStillGetTheirStatistic) {
  const SeriesCase rows[] = {
      {"VAR of -1 and 1", &BuiltinVAR, {Ser({-1, 1}), Num(2)}, {0.5, 2}},
      {"VARP of -1 and 1", &BuiltinVARP, {Ser({-1, 1}), Num(2)}, {0.25, 1}},
      {"STD of -1 and 1", &BuiltinSTD, {Ser({-1, 1}), Num(2)}, {kNone, std::sqrt(2.0)}},
      {"STDP of -1 and 1", &BuiltinSTDP, {Ser({-1, 1}), Num(2)}, {0.5, 1}},
      {"DEVSQ of -1 and 1", &BuiltinDEVSQ, {Ser({-1, 1}), Num(2)}, {0.25, 2}},
      {"AVEDEV of -1 and 1", &BuiltinAVEDEV, {Ser({-1, 1}), Num(2)}, {kNone, 1}},
      {"AVEDEV of a constant window", &BuiltinAVEDEV, {Ser({3, 3, 3}), Num(3)}, {kNone, 0, 0}},
      {"VAR of zeros", &BuiltinVAR, {Ser({0, 0}), Num(2)}, {0, 0}},
      {"STD of a constant window", &BuiltinSTD, {Ser({4, 4, 4}), Num(3)}, {kNone, std::sqrt(32.0 / 6), 0}},
  };
  for (const SeriesCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(RunsTo(row));
  }
}

// Fixed fault: rounding made the spread of a constant window slightly negative, and its square
// root NaN.
TEST(DispersionTest, ConstantDecimalWindowsGiveZeroNotNaN) {
  for (BuiltinBody body : {&BuiltinSTD, &BuiltinSTDP, &BuiltinVAR, &BuiltinVARP, &BuiltinDEVSQ}) {
    BodyCall call(6);
    call.Series({0.1, 0.1, 0.1, 0.1, 0.1, 0.1}).Scalar(3);
    ASSERT_EQ(call.Run(body), SeriesResult);
    const std::vector<double> values = call.Values();
    for (std::size_t i = 2; i < values.size(); ++i) {
      EXPECT_FALSE(std::isnan(values[i]));
      EXPECT_GE(values[i], 0.0);
      EXPECT_LT(values[i], 1e-6);
    }
  }
}

// Fixed fault: the divisors N·N and N·(N - 1) were integer products, which overflow from
// N = 46341 on.
TEST(DispersionTest, LongPeriodsDivideWithoutOverflow) {
  const double n = 50000;
  const SeriesCase rows[] = {
      {"VARP 50000", &BuiltinVARP, {Ser({1, 3}), Num(n)}, {(n - 1) / (n * n), (n * 10 - 16) / (n * n)}},
      {"VAR 50000", &BuiltinVAR, {Ser({1, 3}), Num(n)}, {(n - 1) / (n * (n - 1)), (n * 10 - 16) / (n * (n - 1))}},
  };
  for (const SeriesCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(RunsTo(row, 1e-9));
  }
}

TEST(DispersionTest, CallsThatCannotRunYieldNothingAndLeaveTheTarget) {
  const ScalarCase rows[] = {
      {"STD period 0", &BuiltinSTD, {Ser({1, 2}), Num(0)}, 2, kNone},
      {"VAR period -3", &BuiltinVAR, {Ser({1, 2}), Num(-3)}, 2, kNone},
      {"AVEDEV of a scalar", &BuiltinAVEDEV, {Num(3), Num(2)}, 2, kNone},
      {"DEVSQ of a missing scalar", &BuiltinDEVSQ, {Num(kNone), Num(2)}, 2, kNone},
      {"VARP without bars", &BuiltinVARP, {Ser({1, 2}), Num(2)}, 0, kNone},
      {"STDP with one argument", &BuiltinSTDP, {Ser({1, 2})}, 2, kNone},
      {"STD without arguments", &BuiltinSTD, {}, 2, kNone, 0},
  };
  for (const ScalarCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(YieldsScalar(row));
  }
}

}  // namespace
}  // namespace formulatest
