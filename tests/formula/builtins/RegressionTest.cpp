#include <gtest/gtest.h>

#include "formula/builtins/statistics/RegressionBodies.h"
#include "tests/formula/builtins/BodyFixture.h"

namespace formulatest {
namespace {

using namespace formula;

TEST(RegressionTest, ComputesTheSeriesOfEachRow) {
  const SeriesCase rows[] = {
      {"SLOPE of a straight line", &BuiltinSLOPE, {Ser({1, 3, 5, 7}), Num(3)}, {kNone, 2, 2, 2}},
      {"FORCAST of a straight line", &BuiltinFORCAST, {Ser({1, 3, 5, 7}), Num(3)}, {1, 3, 5, 7}},
      {"SLOPE of a constant", &BuiltinSLOPE, {Ser({2, 2, 2}), Num(5)}, {kNone, 0, 0}},
      {"FORCAST of a constant", &BuiltinFORCAST, {Ser({2, 2, 2}), Num(5)}, {2, 2, 2}},
      {"SLOPE period first", &BuiltinSLOPE, {Num(3), Ser({1, 3, 5, 7})}, {kNone, 2, 2, 2}},
      {"SLOPE series period", &BuiltinSLOPE, {Ser({1, 3, 5, 7}), Ser({3, 3, 3, 3})}, {kNone, 2, 2, 2}},
      {"SLOPE series period of 1, 0 or missing", &BuiltinSLOPE, {Ser({1, 3, 5, 7}), Ser({3, 1, 0, kNone})},
       {kNone, kNone, kNone, kNone}},
      {"FORCAST series period of 1, 0 or missing", &BuiltinFORCAST, {Ser({1, 3, 5, 7}), Ser({3, 1, 0, kNone})},
       {1, kNone, kNone, kNone}},
      {"SLOPE counts missing bars in n", &BuiltinSLOPE, {Ser({kNone, 4, 6}), Num(3)}, {kNone, 4, 3}},
      {"FORCAST counts missing bars in n", &BuiltinFORCAST, {Ser({kNone, 4, 6}), Num(3)}, {kNone, 4, 19.0 / 3}},
      {"SLOPE fractional period", &BuiltinSLOPE, {Ser({1, 2, 4, 8}), Num(2.5)}, {kNone, 1, 8.0 / 7, -1}},
      {"SLOPE period 1 fits no line", &BuiltinSLOPE, {Ser({1, 2}), Num(1)}, {kNone, kNone}},
      {"FORCAST period 0 fits no line", &BuiltinFORCAST, {Ser({1, 2}), Num(0)}, {kNone, kNone}},
  };
  for (const SeriesCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(RunsTo(row, 1e-12));
  }
}

// Fixed fault: before the first window with a slope, FORCAST used InvalidValue (2147483647) as the
// slope and gave numbers in the billions.
TEST(RegressionTest, ForecastWithoutASlopeYetIsTheMean) {
  EXPECT_TRUE(RunsTo({"one value, then gaps", &BuiltinFORCAST, {Ser({5, kNone, kNone}), Num(3)}, {5, 2.5, 5.0 / 3}}));
}

// Fixed fault: the squared bar index was an integer product, which overflows from bar 46341 on.
TEST(RegressionTest, LongSeriesFitWithoutOverflow) {
  const int bars = 60000;
  std::vector<double> line(bars);
  for (int i = 0; i < bars; ++i) line[i] = 2.0 * i + 1;
  for (BuiltinBody body : {&BuiltinSLOPE, &BuiltinFORCAST}) {
    BodyCall call(bars);
    call.Series(line).Scalar(5);
    ASSERT_EQ(call.Run(body), SeriesResult);
    const std::vector<double> values = call.Values();
    const double expected = body == &BuiltinSLOPE ? 2.0 : line.back();
    EXPECT_NEAR(values.back(), expected, 1e-6 * expected);
    EXPECT_NEAR(values[50000], body == &BuiltinSLOPE ? 2.0 : line[50000], 1e-6 * line[50000]);
  }
}

TEST(RegressionTest, CallsThatCannotRunYieldNothingAndLeaveTheTarget) {
  const ScalarCase rows[] = {
      {"SLOPE of two scalars", &BuiltinSLOPE, {Num(1), Num(3)}, 3, kNone},
      {"FORCAST of two scalars", &BuiltinFORCAST, {Num(1), Num(3)}, 3, kNone},
      {"SLOPE without bars", &BuiltinSLOPE, {Ser({1, 2}), Num(3)}, 0, kNone},
      {"FORCAST with one argument", &BuiltinFORCAST, {Ser({1, 2})}, 2, kNone},
      {"SLOPE without arguments", &BuiltinSLOPE, {}, 2, kNone, 0},
  };
  for (const ScalarCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(YieldsScalar(row));
  }
}

}  // namespace
}  // namespace formulatest
