#include <gtest/gtest.h>

#include <set>

#include "formula/builtins/maths/RoundingBodies.h"
#include "tests/formula/builtins/BodyFixture.h"

namespace formulatest {
namespace {

using namespace formula;

TEST(RoundingTest, ComputesTheSeriesOfEachRow) {
  const SeriesCase rows[] = {
      {"CEILING", &BuiltinCEILING, {Ser({1.0, -1.5, 1.2, kNone})}, {1, -1, 2, kNone}},
      {"FLOOR", &BuiltinFLOOR, {Ser({1.0, -1.5, 1.2, kNone})}, {1, -2, 1, kNone}},
      {"INTPART", &BuiltinINTPART, {Ser({-3.9, 3.9, 0.5})}, {-3, 3, 0}},
      {"FRACPART keeps the sign", &BuiltinFRACPART, {Ser({-3.9, -2.25, 2.25})}, {-0.9, -0.25, 0.25}},
      {"ROUND halves up", &BuiltinROUND, {Ser({0.5, 1.49, 2.5, 2.4999})}, {1, 1, 3, 2}},
      {"CEILING spreads a scalar", &BuiltinCEILING, {Num(2.1)}, {3, 3, 3}},
  };
  for (const SeriesCase& row : rows) {
    SCOPED_TRACE(row.label);
    BodyCall call(BarsOf(row.args) > 0 ? BarsOf(row.args) : static_cast<std::int32_t>(row.expected.size()));
    AddArgs(call, row.args);
    ASSERT_EQ(call.Run(row.body), SeriesResult);
    EXPECT_TRUE(SeriesNear(call.Values(), row.expected, 1e-14));
  }
}

// Fixed fault: ROUND truncated negative values toward zero (-2.7 gave -2, -2.5 gave -2).
TEST(RoundingTest, NegativeValuesRoundHalfAwayFromZero) {
  EXPECT_TRUE(RunsTo({"ROUND", &BuiltinROUND, {Ser({-2.7, -2.5, -2.4, -0.5, -0.4})}, {-3, -3, -2, -1, 0}}));
}

// Fixed fault: the whole part was cut to 32 bits, so 3000000000 became -1294967296.
TEST(RoundingTest, WholePartsKeepTheirSizeBeyondThirtyTwoBits) {
  const SeriesCase rows[] = {
      {"INTPART", &BuiltinINTPART, {Ser({3e9, -3e9 - 0.5})}, {3e9, -3e9}},
      {"FRACPART", &BuiltinFRACPART, {Ser({3e9 + 0.25})}, {0.25}},
      {"ROUND", &BuiltinROUND, {Ser({3e9 + 0.5})}, {3e9 + 1}},
  };
  for (const SeriesCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(RunsTo(row));
  }
}

class RandTest : public testing::Test {
 protected:
  void TearDown() override { InstallRandomSeedSource(nullptr); }
};

// Fixed fault: RAND drew once per call, so every bar showed the same number.
TEST_F(RandTest, EachBarDrawsAfreshFromTheSeededGenerator) {
  InstallRandomSeedSource([]() -> std::uint32_t { return 42; });
  BodyCall call(50);
  call.Scalar(10);
  ASSERT_EQ(call.Run(&BuiltinRAND), SeriesResult);
  RandomDraws expected(42);
  std::set<double> seen;
  for (double value : call.Values()) {
    EXPECT_EQ(value, expected.Next() % 10);
    seen.insert(value);
  }
  EXPECT_GT(seen.size(), 5u);
}

TEST_F(RandTest, TwoCallsInOneSecondDrawDifferently) {
  BodyCall first(20);
  first.Scalar(32768);
  BodyCall second(20);
  second.Scalar(32768);
  ASSERT_EQ(first.Run(&BuiltinRAND), SeriesResult);
  ASSERT_EQ(second.Run(&BuiltinRAND), SeriesResult);
  EXPECT_NE(first.Values(), second.Values());
}

// Fixed fault: a bound that truncates to 0 was divided by.
TEST_F(RandTest, BoundsOfZeroGiveNoValueAndNegativeBoundsActAsTheirSize) {
  InstallRandomSeedSource([]() -> std::uint32_t { return 7; });
  BodyCall call(4);
  call.Series({0, 0.5, -10, kNone});
  ASSERT_EQ(call.Run(&BuiltinRAND), SeriesResult);
  const std::vector<double> values = call.Values();
  EXPECT_EQ(values[0], kNone);
  EXPECT_EQ(values[1], kNone);
  EXPECT_GE(values[2], 0);
  EXPECT_LT(values[2], 10);
  EXPECT_EQ(values[3], kNone);
}

TEST(RoundingTest, CallsThatCannotRunYieldNothing) {
  const ScalarCase rows[] = {
      {"ROUND without arguments", &BuiltinROUND, {}, 3, kNone, 0},
      {"RAND without arguments", &BuiltinRAND, {}, 3, kNone, 0},
  };
  for (const ScalarCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(YieldsScalar(row));
  }
  BodyCall call(3);
  call.target.dataSource = nullptr;
  call.Scalar(1.5);
  EXPECT_EQ(call.Run(&BuiltinFLOOR), kNone);
}

TEST(RoundingTest, PartialCalculationStartsAtTheRestartBar) {
  BodyCall call(1000);
  call.Scalar(1.5).Range(1, 1000);
  ASSERT_EQ(call.Run(&BuiltinFLOOR), SeriesResult);
  EXPECT_EQ(call.Values()[699], kNone);
  EXPECT_EQ(call.Values()[700], 1);
}

}  // namespace
}  // namespace formulatest
