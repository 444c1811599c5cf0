#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "formula/builtins/statistics/MovingAverageBodies.h"
#include "tests/formula/builtins/BodyFixture.h"

namespace formulatest {
namespace {

using namespace formula;

const double kNegInf = -std::numeric_limits<double>::infinity();
const double kNegNaN = -std::numeric_limits<double>::quiet_NaN();

TEST(MovingAverageTest, ComputesTheSeriesOfEachRow) {
  const SeriesCase rows[] = {
      // MA: partial windows from the first bar, no empty warm-up.
      {"MA 5 from the first bar", &BuiltinMA, {Ser({1, 2, 3, 4, 5, 6}), Num(5)}, {1, 1.5, 2, 2.5, 3, 4}},
      {"MA skips a gap", &BuiltinMA, {Ser({3, kNone, 5, 7}), Num(3)}, {3, 3, 4, 6}},
      {"MA window of gaps only", &BuiltinMA, {Ser({kNone, kNone, 5}), Num(2)}, {kNone, kNone, 5}},
      {"MA 1 copies", &BuiltinMA, {Ser({1, kNone, 3}), Num(1)}, {1, kNone, 3}},
      {"MA 0 copies", &BuiltinMA, {Ser({1, kNone, 3}), Num(0)}, {1, kNone, 3}},
      {"MA 2.9 is a period of 2", &BuiltinMA, {Ser({1, 3, 5}), Num(2.9)}, {1, 2, 4}},
      {"MA series shorter than the period", &BuiltinMA, {Ser({2, 4}), Num(10)}, {2, 3}},
      {"MA period first", &BuiltinMA, {Num(5), Ser({1, 2, 3, 4, 5, 6})}, {1, 1.5, 2, 2.5, 3, 4}},
      {"MA fractional period first divides full windows by it", &BuiltinMA, {Num(2.5), Ser({1, 2, 3, 4})},
       {1, 1.5, 2.4, 3.6}},
      {"MA series period", &BuiltinMA, {Ser({1, 2, 3, 4, 5}), Ser({3, 3, 3, 3, 3})}, {1, 1.5, 2, 3, 4}},
      {"MA series period: a missing period copies", &BuiltinMA, {Ser({1, 2, 3, 4}), Ser({kNone, 2, kNone, 2})},
       {kNone, 1.5, 3, 3.5}},
      {"MA series period of 0 copies", &BuiltinMA, {Ser({1, kNone, 3}), Ser({0, 0, 0})}, {1, kNone, 3}},
      {"MA starts at the series period's first value", &BuiltinMA, {Ser({1, 2, 3}), Ser({kNone, 2, 2})},
       {kNone, 1.5, 2.5}},
      // DMA: seeded with the first present value; the weight is used as given.
      {"DMA half", &BuiltinDMA, {Ser({2, 4}), Num(0.5)}, {2, 3}},
      {"DMA 1 copies", &BuiltinDMA, {Ser({2, 4, 7}), Num(1)}, {2, 4, 7}},
      {"DMA 0 holds the first value", &BuiltinDMA, {Ser({2, 4, 7}), Num(0)}, {2, 2, 2}},
      {"DMA weight above 1", &BuiltinDMA, {Ser({2, 4}), Num(1.5)}, {2, 5}},
      {"DMA bridges a gap", &BuiltinDMA, {Ser({kNone, 2, kNone, 4}), Num(0.5)}, {kNone, 2, kNone, 3}},
      {"DMA weight first", &BuiltinDMA, {Num(0.5), Ser({2, 4})}, {2, 3}},
      {"DMA series weight", &BuiltinDMA, {Ser({2, 4, 8}), Ser({0.5, kNone, 0.5})}, {2, kNone, 5}},
      // EMA: seeded with the first present value.
      {"EMA 3", &BuiltinEMA, {Ser({2, 4}), Num(3)}, {2, 3}},
      {"EMA bridges a gap", &BuiltinEMA, {Ser({kNone, 2, kNone, 4}), Num(3)}, {kNone, 2, kNone, 3}},
      {"EMA 1 copies", &BuiltinEMA, {Ser({2, 4, 9}), Num(1)}, {2, 4, 9}},
      {"EMA 3.7 is a period of 3", &BuiltinEMA, {Ser({2, 4}), Num(3.7)}, {2, 3}},
      {"EMA reads a negative infinity as 0", &BuiltinEMA, {Ser({2, kNegInf}), Num(3)}, {2, 1}},
      {"EMA reads a negative NaN as 0", &BuiltinEMA, {Ser({2, kNegNaN}), Num(3)}, {2, 1}},
      // WMA: the current bar weighs N; weights of missing bars are left out.
      {"WMA 3", &BuiltinWMA, {Ser({1, 2, 3}), Num(3)}, {1, 8.0 / 5, 14.0 / 6}},
      {"WMA leaves out a missing bar", &BuiltinWMA, {Ser({kNone, 4, 6}), Num(3)}, {kNone, 4, (3 * 6 + 2 * 4) / 5.0}},
      {"WMA full windows slide", &BuiltinWMA, {Ser({1, 2, 3, 4}), Num(2)}, {1, 5.0 / 3, 8.0 / 3, 11.0 / 3}},
      {"WMA 1 copies", &BuiltinWMA, {Ser({5, kNone, 7}), Num(1)}, {5, kNone, 7}},
      {"WMA reads a negative infinity as 0", &BuiltinWMA, {Ser({3, kNegInf}), Num(2)}, {3, 1}},
      // SMA: the first present bar only seeds the average.
      {"SMA 3 1", &BuiltinSMA, {Ser({3, 6, 9}), Num(3), Num(1)}, {kNone, 4, 17.0 / 3}},
      {"SMA bridges a gap", &BuiltinSMA, {Ser({kNone, 3, kNone, 6}), Num(3), Num(1)}, {kNone, kNone, kNone, 4}},
      {"SMA N equal to M copies from the second bar", &BuiltinSMA, {Ser({3, 6, 9}), Num(2), Num(2)},
       {kNone, 6, 9}},
  };
  for (const SeriesCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(RunsTo(row));
  }
}

TEST(MovingAverageTest, CallsThatCannotRunYieldNothingAndLeaveTheTarget) {
  const ScalarCase rows[] = {
      {"MA of two scalars", &BuiltinMA, {Num(3), Num(4)}, 10, kNone},
      {"MA with one argument", &BuiltinMA, {Ser({1, 2})}, 2, kNone},
      {"MA without bars", &BuiltinMA, {Ser({1, 2}), Num(2)}, 0, kNone},
      {"DMA of two scalars", &BuiltinDMA, {Num(3), Num(0.5)}, 10, kNone},
      {"EMA period 0", &BuiltinEMA, {Ser({1, 2}), Num(0)}, 2, kNone},
      {"EMA period -1", &BuiltinEMA, {Ser({1, 2}), Num(-1)}, 2, kNone},
      {"EMA period 0.9", &BuiltinEMA, {Ser({1, 2}), Num(0.9)}, 2, kNone},
      {"EMA of a scalar", &BuiltinEMA, {Num(5), Num(3)}, 2, kNone},
      {"EMA of a missing scalar", &BuiltinEMA, {Num(kNone), Num(3)}, 2, kNone},
      {"WMA period 0", &BuiltinWMA, {Ser({1, 2}), Num(0)}, 2, kNone},
      {"WMA of a scalar", &BuiltinWMA, {Num(5), Num(3)}, 2, kNone},
      {"SMA M above N", &BuiltinSMA, {Ser({1, 2}), Num(2), Num(3)}, 2, kNone},
      {"SMA 0 0", &BuiltinSMA, {Ser({1, 2}), Num(0), Num(0)}, 2, kNone},
      {"SMA of a scalar", &BuiltinSMA, {Num(4), Num(3), Num(1)}, 2, kNone},
      {"no arguments", &BuiltinMA, {}, 2, kNone, 0},
      {"EMA without arguments", &BuiltinEMA, {}, 2, kNone, 0},
      {"SMA without arguments", &BuiltinSMA, {}, 2, kNone, 0},
  };
  for (const ScalarCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(YieldsScalar(row));
  }
}

TEST(MovingAverageTest, PartialCalculationStartsThreeHundredBarsBeforeTheEnd) {
  std::vector<double> closes(1000);
  for (int i = 0; i < 1000; ++i) closes[i] = 10 + i % 7;
  for (BuiltinBody body : {&BuiltinMA, &BuiltinDMA, &BuiltinEMA, &BuiltinWMA}) {
    BodyCall call(1000);
    call.Series(closes).Scalar(body == &BuiltinDMA ? 0.5 : 5).Range(10, 1000);
    ASSERT_EQ(call.Run(body), SeriesResult);
    const std::vector<double> values = call.Values();
    ASSERT_EQ(values.size(), 1000u);
    EXPECT_EQ(values[699], kNone);
    EXPECT_NE(values[700], kNone);
    EXPECT_NE(values[999], kNone);
  }
  BodyCall call(1000);
  call.Series(closes).Scalar(3).Scalar(1).Range(10, 1000);
  ASSERT_EQ(call.Run(&BuiltinSMA), SeriesResult);
  EXPECT_EQ(call.Values()[700], kNone);  // seeds the average
  EXPECT_NE(call.Values()[701], kNone);
}

TEST(MovingAverageTest, RecursionsLeaveTheirLastValueInTheTargetScalar) {
  BodyCall ema(2);
  ema.Series({2, 4}).Scalar(3);
  ASSERT_EQ(ema.Run(&BuiltinEMA), SeriesResult);
  EXPECT_EQ(ema.target.scalar.GetValue(), 3.0);
  BodyCall sma(3);
  sma.Series({3, 6, 9}).Scalar(3).Scalar(1);
  ASSERT_EQ(sma.Run(&BuiltinSMA), SeriesResult);
  EXPECT_DOUBLE_EQ(sma.target.scalar.GetValue(), 17.0 / 3);
}

// Fixed fault: cleaning a negative infinity wrote 0 into the argument's series, which may be a
// data source's own array lent to the calculation.
TEST(MovingAverageTest, CleaningNeverWritesIntoALentSeries) {
  const std::vector<double> lent = {2, kNegInf, 6, kNegNaN};
  for (BuiltinBody body : {&BuiltinEMA, &BuiltinWMA, &BuiltinSMA}) {
    BodyCall call(4);
    call.Series(lent, true).Scalar(3);
    if (body == &BuiltinSMA) call.Scalar(1);
    ASSERT_EQ(call.Run(body), SeriesResult);
    const std::vector<double> after = call.formula.SeriesNow(call.args.GetAt(0));
    EXPECT_EQ(after[0], 2);
    EXPECT_EQ(after[1], kNegInf);
    EXPECT_EQ(after[2], 6);
    EXPECT_TRUE(std::isnan(after[3]) && std::signbit(after[3]));
  }
}

}  // namespace
}  // namespace formulatest
