#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formula/builtins/BuiltinCall.h"
#include "tests/formula/builtins/BodyFixture.h"

namespace formulatest {
namespace {

using namespace formula;
using Outcome = BuiltinCall::Outcome;

// What a call lacks before the checks run.
enum class Lack { kNothing, kList, kSecondNode, kFormula, kSource, kBars, kTarget };

TEST(BuiltinCallTest, ChecksEndAtTheFirstNeedThatFails) {
  struct Row {
    std::string label;
    CallNeeds needs;
    Lack lack;
    Outcome outcome;
    std::int32_t status;
  };
  const Row rows[] = {
      {"all there", {.nodes = 2, .bars = true}, Lack::kNothing, Outcome::kReady, kBodyStatusUnset},
      {"no list", {.nodes = 2}, Lack::kList, Outcome::kShortList, kBodyStatusFailed},
      {"short list", {.arguments = 3, .nodes = 2}, Lack::kNothing, Outcome::kShortList, kBodyStatusFailed},
      {"a node missing", {.nodes = 2}, Lack::kSecondNode, Outcome::kMissingNode, kBodyStatusUnset},
      {"an optional node missing", {.nodes = 1}, Lack::kSecondNode, Outcome::kReady, kBodyStatusUnset},
      {"no formula", {.nodes = 2}, Lack::kFormula, Outcome::kMissingNode, kBodyStatusUnset},
      {"no formula needed", {.nodes = 2, .formula = false}, Lack::kFormula, Outcome::kReady, kBodyStatusUnset},
      {"no data source", {.nodes = 2}, Lack::kSource, Outcome::kNoSource, kBodyStatusUnset},
      {"no data source needed", {.nodes = 2, .source = false}, Lack::kSource, Outcome::kReady, kBodyStatusUnset},
      {"no bars", {.nodes = 2, .bars = true}, Lack::kBars, Outcome::kNoSource, kBodyStatusUnset},
      {"no bars needed", {.nodes = 2}, Lack::kBars, Outcome::kReady, kBodyStatusUnset},
      {"no target", {.nodes = 2, .source = false}, Lack::kTarget, Outcome::kNoSource, kBodyStatusUnset},
      {"no target needed", {.nodes = 2, .source = false, .target = false}, Lack::kTarget, Outcome::kReady,
       kBodyStatusUnset},
      {"only the count", ArgumentsOnly(2), Lack::kFormula, Outcome::kReady, kBodyStatusUnset},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    BodyCall call(row.lack == Lack::kBars ? 0 : 3);
    call.Scalar(1);
    if (row.lack == Lack::kSecondNode) {
      call.Add(nullptr);
    } else {
      call.Scalar(2);
    }
    if (row.lack == Lack::kSource) call.target.dataSource = nullptr;
    CExpression* formula = row.lack == Lack::kFormula ? nullptr : &call.formula;
    FormulaArgList* args = row.lack == Lack::kList ? nullptr : &call.args;
    SeriesBuffer* target = row.lack == Lack::kTarget ? nullptr : &call.target;
    const BuiltinCall checked(formula, args, target, &call.status, row.needs);
    EXPECT_EQ(checked.GetOutcome(), row.outcome);
    EXPECT_EQ(call.status, row.status);
    EXPECT_EQ(checked.ArgumentsMissing(), row.outcome == Outcome::kShortList || row.outcome == Outcome::kMissingNode);
  }
}

TEST(BuiltinCallTest, ArgumentsAreSpreadOverTheBarsAndLinesKnowNoSeriesMarker) {
  BodyCall call(4);
  call.Series({1, kNone, 3}).Scalar(7).Scalar(SeriesResult).Add(nullptr);
  BuiltinCall checked(&call.formula, &call.args, &call.target, &call.status, EveryArgumentPerBar(3));
  ASSERT_TRUE(checked.Ready());
  ASSERT_EQ(checked.Evaluated(), 3u);
  // The target holds one missing slot per bar.
  EXPECT_TRUE(SeriesNear(call.Values(), {kNone, kNone, kNone, kNone}));
  const double series[] = {checked.At(0, 0), checked.At(0, 1), checked.At(0, 2), checked.At(0, 3)};
  EXPECT_EQ(std::vector<double>(std::begin(series), std::end(series)), (std::vector<double>{1, kNone, 3, kNone}));
  EXPECT_EQ(checked.At(1, 3), 7.0);
  EXPECT_EQ(checked.FirstPresent(0), 0);
  // A number that only says "the result is a series" is a number to the spread reading and missing
  // to the line reading.
  EXPECT_EQ(checked.At(2, 1), SeriesResult);
  EXPECT_EQ(checked.LineAt(2, 1), kNone);
  EXPECT_FALSE(checked.LinesPresent(0, 2, 0));
  EXPECT_TRUE(checked.LinesPresent(0, 1, 2));
  EXPECT_EQ(checked.LineCopy(1), (std::vector<double>{7, 7, 7, 7}));
  EXPECT_EQ(checked.LineCopy(0), (std::vector<double>{1, kNone, 3}));
  // A node left out evaluates to no value.
  checked.Evaluate(4);
  EXPECT_EQ(checked.At(3, 0), kNone);
}

TEST(BuiltinCallTest, ThePairOfAWindowFunctionTakesTheSeriesAsData) {
  struct Row {
    std::string label;
    std::vector<Arg> args;
    bool anySeries;
    std::int32_t length;
    double dataAt1;
    double parameterAt1;
  };
  const Row rows[] = {
      {"series, period", {Ser({1, 2, 3}), Num(2)}, true, 3, 2, 2},
      {"period, series", {Num(2), Ser({4, 5})}, true, 2, 5, 2},
      {"two series", {Ser({1, 2}), Ser({8, 9, 10})}, true, 3, 2, 9},
      {"two numbers", {Num(1), Num(2)}, false, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    BodyCall call(3);
    AddArgs(call, row.args);
    const BuiltinCall checked(&call.formula, &call.args, &call.target, &call.status, WindowPair());
    ASSERT_TRUE(checked.Ready());
    EXPECT_EQ(checked.AnySeries(), row.anySeries);
    EXPECT_EQ(checked.SeriesLength(), row.length);
    if (!row.anySeries) continue;
    EXPECT_EQ(checked.Data().At(1), row.dataAt1);
    EXPECT_EQ(checked.Parameter(1), row.parameterAt1);
  }
}

TEST(BuiltinCallTest, TheLoopSkipsMissingInputsAsItsRuleSaysAndMissingResults) {
  struct Row {
    std::string label;
    std::vector<Arg> args;
    MissingInputs rule;
    std::vector<double> expected;
  };
  const Row rows[] = {
      {"every input tested", {Ser({1, kNone, 3, 4}), Num(10)}, MissingInputs::kEvery, {11, kNone, 13, 14}},
      {"a missing scalar leaves every bar missing",
       {Ser({1, 2, 3, 4}), Num(kNone)},
       MissingInputs::kEvery,
       {kNone, kNone, kNone, kNone}},
      {"only series tested: the scalar takes part as its number",
       {Ser({1, kNone, 3, 4}), Num(kNone)},
       MissingInputs::kSeriesOnly,
       {1 + kNone, kNone, 3 + kNone, 4 + kNone}},
      {"a result of no value stays missing", {Ser({1, 2, -1, 4}), Num(0)}, MissingInputs::kEvery, {1, 2, kNone, 4}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    BodyCall call(4);
    AddArgs(call, row.args);
    const BuiltinCall checked(&call.formula, &call.args, &call.target, &call.status, EveryArgumentPerBar(2));
    ASSERT_TRUE(checked.Ready());
    // A negative sum stands for a result without a value.
    checked.ForEachBar<0, 1>(
        checked.Out(), checked.Bars(), [](double x, double y) { return x + y < 0.0 ? kNone : x + y; }, row.rule);
    EXPECT_TRUE(SeriesNear(call.Values(), row.expected));
  }
}

TEST(BuiltinCallTest, TheLoopStartsWhereAPartialCalculationAsks) {
  std::vector<double> ramp;
  for (int i = 0; i < 1000; ++i) ramp.push_back(i);
  BodyCall call(1000);
  call.Series(ramp).Range(10, 1000);
  const BuiltinCall checked(&call.formula, &call.args, &call.target, &call.status, {.nodes = 1, .evaluate = 1});
  ASSERT_TRUE(checked.Ready());
  FormulaValue storage(kUnsetResult);
  EXPECT_EQ(checked.MapOverBars<0>(&storage, [](double x) { return -x; })->GetValue(), SeriesResult);
  const std::vector<double> values = call.Values();
  ASSERT_EQ(values.size(), 1000u);
  EXPECT_EQ(values[699], kNone);
  EXPECT_EQ(values[700], -700.0);
  EXPECT_EQ(values[999], -999.0);
}

}  // namespace
}  // namespace formulatest
