#include <gtest/gtest.h>

#include "formula/builtins/DataSourceAccess.h"
#include "formula/builtins/maths/LogicBodies.h"
#include "tests/formula/builtins/BodyFixture.h"

namespace formulatest {
namespace {

using namespace formula;

TEST(LogicTest, ComputesTheSeriesOfEachRow) {
  const std::vector<double> close = {10, 12, kNone, 9};
  const std::vector<double> open = {11, 12, 8, 5};
  const SeriesCase rows[] = {
      {"IF selects per bar", &BuiltinIF, {Ser({1, 0, kNone, 2}), Num(1), Num(0)}, {1, 0, kNone, 1}},
      {"IF 1 is the first series", &BuiltinIF, {Num(1), Ser(close), Ser(open)}, close},
      {"IF 0 is the second series", &BuiltinIF, {Num(0), Ser(close), Ser(open)}, open},
      {"IF copies a missing choice", &BuiltinIF, {Ser({1, 1, 1, 0}), Ser(close), Num(0)}, {10, 12, kNone, 0}},
      {"IF short series are missing past their end", &BuiltinIF, {Ser({1, 1, 1, 1}), Ser({3, 4}), Num(0)},
       {3, 4, kNone, kNone}},
      {"ABS", &BuiltinABS, {Ser({-1.5, kNone, 2, -0.0})}, {1.5, kNone, 2, 0}},
      {"MAX of two series", &BuiltinMAX, {Ser(close), Ser(open)}, {11, 12, kNone, 9}},
      {"MAX floors at a scalar", &BuiltinMAX, {Ser(close), Num(10)}, {10, 12, kNone, 10}},
      {"MAX scalar first", &BuiltinMAX, {Num(10), Ser(close)}, {10, 12, kNone, 10}},
      {"MIN of two series", &BuiltinMIN, {Ser(close), Ser(open)}, {10, 12, kNone, 5}},
      {"MIN with a missing scalar takes the series", &BuiltinMIN, {Ser(close), Num(kNone)}, {10, 12, kNone, 9}},
      {"MAX with a missing scalar is missing", &BuiltinMAX, {Ser(close), Num(kNone)}, {kNone, kNone, kNone, kNone}},
  };
  for (const SeriesCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(RunsTo(row));
  }
}

TEST(LogicTest, ScalarAndFailedCallsYieldANumberAndLeaveTheTarget) {
  const ScalarCase rows[] = {
      {"MAX of two scalars", &BuiltinMAX, {Num(3), Num(5)}, 2, 5},
      {"MIN of two scalars", &BuiltinMIN, {Num(3), Num(5)}, 2, 3},
      {"MIN with a missing scalar", &BuiltinMIN, {Num(3), Num(kNone)}, 2, kNone},
      {"ABS of a scalar over a series", &BuiltinABS, {Num(-3.5)}, 2, kNone},
      {"ABS of a missing value", &BuiltinABS, {Num(kNone)}, 2, kNone},
      {"IF with two arguments", &BuiltinIF, {Num(1), Num(2)}, 2, kNone, 0},
      {"ABS without arguments", &BuiltinABS, {}, 2, kNone, 0},
      {"MAX with one argument", &BuiltinMAX, {Num(1)}, 2, kNone},
  };
  for (const ScalarCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(YieldsScalar(row));
  }
}

TEST(LogicTest, SingleBarModeAnswersOneBar) {
  struct Row {
    const char* label;
    BuiltinBody body;
    std::vector<Arg> args;
    std::int32_t bar;
    double expected;
  };
  const Row rows[] = {
      {"ABS of a scalar", &BuiltinABS, {Num(-3.5)}, 0, 3.5},
      {"ABS of a series", &BuiltinABS, {Ser({1, -4})}, 1, 4},
      {"ABS past the end", &BuiltinABS, {Ser({1, -4})}, 2, kNone},
      {"MAX of two series", &BuiltinMAX, {Ser({1, 7}), Ser({3, 2})}, 1, 7},
      {"MIN with a missing bar", &BuiltinMIN, {Ser({1, kNone}), Ser({3, 2})}, 1, kNone},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    BodyCall call(2);
    AddArgs(call, row.args);
    call.SingleBar(row.bar);
    EXPECT_TRUE(SameNumber(call.Run(row.body), row.expected, 0));
    EXPECT_EQ(call.target.values, nullptr);
  }
}

class ShapeTest : public testing::Test {
 protected:
  void SetUp() override {
    call.source.SetField(kSeriesOpen, {10, 10, 10, kNone});
    call.source.SetField(kSeriesClose, {10, 11, 9, 9});
  }
  BodyCall call{4};
};

TEST_F(ShapeTest, ComparesCloseWithOpenAtEveryBar) {
  struct Row {
    BuiltinBody body;
    std::vector<double> expected;
  };
  const Row rows[] = {
      {&BuiltinISEQUAL, {1, 0, 0, kNone}},
      {&BuiltinISUP, {0, 1, 0, kNone}},
      {&BuiltinISDOWN, {0, 0, 1, kNone}},
  };
  for (const Row& row : rows) {
    ASSERT_EQ(call.Run(row.body), SeriesResult);
    EXPECT_TRUE(SeriesNear(call.Values(), row.expected));
  }
}

TEST_F(ShapeTest, SingleBarModeReadsOneBar) {
  call.SingleBar(1);
  EXPECT_EQ(call.Run(&BuiltinISUP), 1);
  call.target.barIndex = 3;
  EXPECT_EQ(call.Run(&BuiltinISUP), kNone);
  call.target.barIndex = 4;
  EXPECT_EQ(call.Run(&BuiltinISDOWN), kNone);
  call.target.barIndex = -1;
  EXPECT_EQ(call.Run(&BuiltinISEQUAL), kNone);
  EXPECT_EQ(call.target.values, nullptr);
}

TEST_F(ShapeTest, NoOpenSeriesGivesNothing) {
  call.source.fields.erase(kSeriesOpen);
  EXPECT_EQ(call.Run(&BuiltinISUP), kNone);
  EXPECT_EQ(call.target.values, nullptr);
}

}  // namespace
}  // namespace formulatest
