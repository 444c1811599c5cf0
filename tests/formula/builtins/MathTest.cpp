#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "formula/builtins/maths/MathBodies.h"
#include "tests/formula/builtins/BodyFixture.h"

namespace formulatest {
namespace {

using namespace formula;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(MathTest, ComputesTheSeriesOfEachRow) {
  const SeriesCase rows[] = {
      {"CROSS from below", &BuiltinCROSS, {Ser({1, 2, 3}), Ser({2, 2, 2})}, {kNone, 0, 1}},
      {"CROSS needs the bar before", &BuiltinCROSS, {Ser({1, kNone, 3}), Ser({2, 2, 2})}, {kNone, kNone, kNone}},
      {"CROSS after a leading gap", &BuiltinCROSS, {Ser({kNone, 1, 3}), Ser({2, 2, 2})}, {kNone, kNone, 1}},
      {"CROSS touching is not crossing", &BuiltinCROSS, {Ser({1, 2, 2}), Num(2)}, {kNone, 0, 0}},
      {"CROSS of a series over a level", &BuiltinCROSS, {Ser({3, 1, 3}), Num(2)}, {kNone, 0, 1}},
      {"CROSS of a level over a falling series", &BuiltinCROSS, {Num(2), Ser({3, 1})}, {kNone, 1}},
      {"MOD of a series", &BuiltinMOD, {Ser({7, -7, 9, kNone}), Num(3)}, {1, -1, 0, kNone}},
      {"MOD by a series", &BuiltinMOD, {Num(7), Ser({3, 0, -3, kNone})}, {1, kNone, 1, kNone}},
      {"MOD of two series", &BuiltinMOD, {Ser({7.9, 8}), Ser({2.5, kNone})}, {1, kNone}},
      {"NOT", &BuiltinNOT, {Ser({0, 0.5, kNone})}, {1, 0, kNone}},
      {"REVERSE spreads a scalar", &BuiltinREVERSE, {Num(5)}, {-5, -5, -5}},
      {"SGN of 0", &BuiltinSGN, {Num(0)}, {0, 0, 0}},
      {"SGN", &BuiltinSGN, {Ser({-2, 0, 3, kNone})}, {-1, 0, 1, kNone}},
      {"SQRT keeps a missing bar", &BuiltinSQRT, {Ser({4, kNone, 9})}, {2, kNone, 3}},
      {"SQRT of -1 is NaN", &BuiltinSQRT, {Num(-1)}, {kNaN, kNaN}},
      {"LN of the decimal base is 1", &BuiltinLN, {Ser({2.71828, 0, -1})}, {1, -kInf, kNaN}},
      {"LOG", &BuiltinLOG, {Ser({100, 0.001})}, {2, -3}},
      {"EXP overflows to infinity", &BuiltinEXP, {Ser({0, 1000})}, {1, kInf}},
      {"ACOS outside -1 to 1 is NaN", &BuiltinACOS, {Ser({1, 2})}, {0, kNaN}},
      {"ASIN", &BuiltinASIN, {Ser({0, 1})}, {0, std::asin(1.0)}},
      {"ATAN", &BuiltinATAN, {Ser({0, 1})}, {0, std::atan(1.0)}},
      {"COS", &BuiltinCOS, {Ser({0})}, {1}},
      {"SIN", &BuiltinSIN, {Ser({0, 1})}, {0, std::sin(1.0)}},
      {"TAN", &BuiltinTAN, {Ser({0, 1})}, {0, std::tan(1.0)}},
      {"POW spreads scalars", &BuiltinPOW, {Num(2), Num(10)}, {1024, 1024}},
      {"POW missing either", &BuiltinPOW, {Ser({2, kNone, 3}), Ser({2, 2, kNone})}, {4, kNone, kNone}},
  };
  for (const SeriesCase& row : rows) {
    SCOPED_TRACE(row.label);
    // Unary bodies spread scalars over the bars of the source; give scalar-only rows two bars.
    BodyCall call(BarsOf(row.args) > 0 ? BarsOf(row.args) : static_cast<std::int32_t>(row.expected.size()));
    AddArgs(call, row.args);
    ASSERT_EQ(call.Run(row.body), SeriesResult);
    EXPECT_TRUE(SeriesNear(call.Values(), row.expected, 1e-15));
  }
}

TEST(MathTest, LnDividesByTheDecimalBase) {
  BodyCall call(1);
  call.Scalar(std::exp(1.0));
  ASSERT_EQ(call.Run(&BuiltinLN), SeriesResult);
  EXPECT_GT(call.Values()[0], 1.0);
  EXPECT_NEAR(call.Values()[0], 1.0000006727, 1e-10);
}

TEST(MathTest, ScalarAndFailedCallsYieldANumberAndLeaveTheTarget) {
  const ScalarCase rows[] = {
      {"MOD truncates both", &BuiltinMOD, {Num(7.9), Num(2.5)}, 2, 1},
      {"MOD has the sign of the dividend", &BuiltinMOD, {Num(-7), Num(3)}, 2, -1},
      {"MOD by a negative divisor", &BuiltinMOD, {Num(7), Num(-3)}, 2, 1},
      {"MOD by 0", &BuiltinMOD, {Num(7), Num(0)}, 2, kNone},
      {"MOD of a missing value", &BuiltinMOD, {Num(kNone), Num(3)}, 2, kNone},
      {"CROSS of two scalars", &BuiltinCROSS, {Num(1), Num(2)}, 2, kNone},
      {"CROSS without bars", &BuiltinCROSS, {Ser({1, 2}), Num(1)}, 0, kNone},
      {"NOT of a scalar", &BuiltinNOT, {Num(0)}, 2, kNone},
      {"POW with one argument", &BuiltinPOW, {Num(2)}, 2, kNone, 0},
      {"CROSS with one argument", &BuiltinCROSS, {Ser({1, 2})}, 2, kNone},
      {"SQRT without arguments", &BuiltinSQRT, {}, 2, kNone, 0},
  };
  for (const ScalarCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(YieldsScalar(row));
  }
}

// Fixed fault: a divisor strictly between -1 and 1 truncates to 0 and was divided by.
TEST(MathTest, ModByAFractionBelowOneIsMissing) {
  for (double divisor : {0.5, -0.5, 0.999, kNaN}) {
    SCOPED_TRACE(divisor);
    EXPECT_TRUE(YieldsScalar({"scalar", &BuiltinMOD, {Num(7), Num(divisor)}, 2, kNone}));
    EXPECT_TRUE(RunsTo({"series", &BuiltinMOD, {Ser({7, 8}), Num(divisor)}, {kNone, kNone}}));
    EXPECT_TRUE(RunsTo({"series divisor", &BuiltinMOD, {Num(7), Ser({divisor, 2})}, {kNone, 1}}));
  }
}

// Fixed fault: the operands were cut to 32 bits, so large values wrapped around before dividing.
TEST(MathTest, ModOfLargeValuesDoesNotWrap) {
  EXPECT_TRUE(YieldsScalar({"large dividend", &BuiltinMOD, {Num(3e9), Num(7)}, 2, 4}));
  EXPECT_TRUE(YieldsScalar({"divisor of 2^32", &BuiltinMOD, {Num(7), Num(4294967296.0)}, 2, 7}));
  EXPECT_TRUE(YieldsScalar({"lowest by -1", &BuiltinMOD, {Num(-2147483648.0), Num(-1)}, 2, 0}));
}

TEST(MathTest, ModInSingleBarModeAnswersOneBarWithoutASeries) {
  BodyCall call(3);
  call.Series({7, 8, 9}).Scalar(4).SingleBar(1);
  EXPECT_EQ(call.Run(&BuiltinMOD), 0);
  EXPECT_EQ(call.target.values, nullptr);
  call.target.barIndex = 5;
  EXPECT_EQ(call.Run(&BuiltinMOD), kNone);
}

TEST(MathTest, PartialCalculationStartsAtTheRestartBar) {
  std::vector<double> data(1000);
  for (int i = 0; i < 1000; ++i) data[i] = 1 + i % 4;
  struct Form {
    BuiltinBody body;
    int arguments;
  };
  const Form forms[] = {{&BuiltinCROSS, 2}, {&BuiltinMOD, 2}, {&BuiltinNOT, 1},  {&BuiltinREVERSE, 1},
                        {&BuiltinSGN, 1},   {&BuiltinSQRT, 1}, {&BuiltinLN, 1}, {&BuiltinPOW, 2}};
  for (const Form& form : forms) {
    BodyCall call(1000);
    call.Series(data).Range(5, 1000);
    if (form.arguments == 2) call.Scalar(2);
    ASSERT_EQ(call.Run(form.body), SeriesResult);
    const std::vector<double> values = call.Values();
    ASSERT_EQ(values.size(), 1000u);
    EXPECT_EQ(values[699], kNone);
    EXPECT_NE(values[700], kNone);
  }
}

}  // namespace
}  // namespace formulatest
