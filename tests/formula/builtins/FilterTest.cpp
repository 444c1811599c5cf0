#include <gtest/gtest.h>

#include "formula/builtins/signals/FilterBodies.h"
#include "formula/builtins/statistics/OrderBodies.h"
#include "formula/builtins/DataSourceAccess.h"
#include "tests/formula/builtins/BodyFixture.h"

namespace formulatest {
namespace {

using namespace formula;

std::vector<double> Plus(double base, int count) {
  std::vector<double> values;
  for (int i = 0; i < count; ++i) values.push_back(base + i);
  return values;
}

TEST(FilterTest, ComputesTheSeriesOfEachRow) {
  const std::vector<double> x = Plus(10, 11);
  const std::vector<double> y = Plus(100, 11);
  std::vector<double> fires5(11, 0), fires5and8(11, 0);
  fires5[5] = 1;
  fires5and8[5] = fires5and8[8] = 1;
  const SeriesCase rows[] = {
      // ALTFILTER: after a kept signal, later ones wait for B.
      {"ALTFILTER", &BuiltinALTFILTER, {Ser({0, 1, 1, 0, 0, 1}), Ser({0, 0, 0, 1, 0, 0})}, {0, 1, 0, 0, 0, 1}},
      {"ALTFILTER A and B on one bar re-arm", &BuiltinALTFILTER, {Ser({1, 1}), Ser({1, 0})}, {1, 1}},
      {"ALTFILTER missing A is a signal", &BuiltinALTFILTER, {Ser({kNone, 1}), Num(0)}, {kNone, 0}},
      // FILTERX: a signal clears the signals of the N bars before it.
      {"FILTERX both survive", &BuiltinFILTERX, {Ser({0, 0, 1, 0, 0, 0, 1}), Num(3)}, {0, 0, 1, 0, 0, 0, 1}},
      {"FILTERX the later survives", &BuiltinFILTERX, {Ser({0, 0, 0, 0, 1, 0, 1}), Num(3)}, {0, 0, 0, 0, 0, 0, 1}},
      {"FILTERX near bar 0 clears nothing", &BuiltinFILTERX, {Ser({1, 1}), Num(3)}, {1, 1}},
      {"FILTERX clears a missing bar too", &BuiltinFILTERX, {Ser({kNone, 0, 1}), Num(2)}, {0, 0, 1}},
      {"FILTERX series N", &BuiltinFILTERX, {Ser({1, 1, 1, 1}), Ser({1, 1, 0, 1})}, {0, 1, 0, 1}},
      // SETVAL: the firing bar shows X, Y goes to the bars after (N > 0) or before (N < 0).
      {"SETVAL 2", &BuiltinSETVAL, {Ser(fires5), Ser(x), Num(2), Ser(y)}, {10, 11, 12, 13, 14, 15, 106, 107, 18, 19, 20}},
      {"SETVAL 2 closing bar fires", &BuiltinSETVAL, {Ser(fires5and8), Ser(x), Num(2), Ser(y)},
       {10, 11, 12, 13, 14, 15, 106, 107, 18, 19, 20}},
      {"SETVAL -2", &BuiltinSETVAL, {Ser(fires5), Ser(x), Num(-2), Ser(y)}, {10, 11, 12, 103, 104, 15, 16, 17, 18, 19, 20}},
      {"SETVAL 0", &BuiltinSETVAL, {Ser({0, 1, kNone}), Ser({1, 2, 3}), Num(0), Num(9)}, {1, 9, kNone}},
      // VALUEWHEN holds the value of the last true bar.
      {"VALUEWHEN", &BuiltinVALUEWHEN, {Ser({0, 1, 0, kNone}), Ser({5, 6, 7, 8})}, {5, 6, 6, kNone}},
      {"VALUEWHEN after a skipped bar", &BuiltinVALUEWHEN, {Ser({1, kNone, 0}), Ser({5, 6, 7})}, {5, kNone, kNone}},
      // LONGCROSS: a cross after at least N bars below; touching resets.
      {"LONGCROSS 3", &BuiltinLONGCROSS, {Ser({1, 1, 1, 5}), Num(2), Num(3)}, {kNone, 0, 0, 1}},
      {"LONGCROSS touching resets", &BuiltinLONGCROSS, {Ser({1, 2, 1, 5}), Num(2), Num(2)}, {kNone, 0, 0, 0}},
      {"LONGCROSS after a leading gap", &BuiltinLONGCROSS, {Ser({kNone, 1, 5}), Num(2), Num(1)}, {kNone, kNone, 1}},
      // BETWEEN: strictly inside; bounds are not swapped.
      {"BETWEEN", &BuiltinBETWEEN, {Ser({1, 2, 3, kNone}), Num(1), Num(3)}, {0, 1, 0, kNone}},
      {"BETWEEN reversed bounds", &BuiltinBETWEEN, {Num(2), Num(3), Num(1)}, {0}},
      // TMA: the first bar is B·X.
      {"TMA", &BuiltinTMA, {Ser({2, 4}), Num(0.5), Num(0.5)}, {1, 2.5}},
      {"TMA bridges a gap", &BuiltinTMA, {Ser({2, kNone, 4}), Num(0.5), Num(0.5)}, {1, kNone, 2.5}},
      // HOD and LOD: the position among the window, ties counting toward the position.
      {"HOD 3", &BuiltinHOD, {Ser({1, 3, 2, 5}), Num(3)}, {1, 1, 2, 1}},
      {"LOD 3", &BuiltinLOD, {Ser({1, 3, 2, 5}), Num(3)}, {1, 2, 2, 3}},
      {"HOD tie", &BuiltinHOD, {Ser({4, 4}), Num(2)}, {1, 2}},
      {"HOD 0 counts from bar 0", &BuiltinHOD, {Ser({3, 1, 2}), Num(0)}, {1, 2, 2}},
      {"LOD counts a missing value as a number", &BuiltinLOD, {Ser({5, kNone, 3}), Num(3)}, {1, kNone, 1}},
      {"HOD fractional N", &BuiltinHOD, {Ser({1, 2, 3}), Num(1.5)}, {1, 0.5, 0.5}},
      {"HOD negative N counts nothing", &BuiltinHOD, {Ser({1, 2, 3}), Num(-2)}, {-2, -2, -2}},
      // MD: constant series stay; a one-way series smooths with 4/9.
      {"MD constant", &BuiltinMD, {Ser({5, 5, 5}), Num(2)}, {5, 5, 5}},
      {"MD one way", &BuiltinMD, {Ser({1, 2, 3}), Num(2)}, {1, 13.0 / 9, 173.0 / 81}},
      {"MD reading past the last bar", &BuiltinMD, {Ser({1, 2, 3}), Num(-1)}, {1, 13.0 / 9, kNone}},
  };
  for (const SeriesCase& row : rows) {
    SCOPED_TRACE(row.label);
    BodyCall call(BarsOf(row.args) > 0 ? BarsOf(row.args) : static_cast<std::int32_t>(row.expected.size()));
    AddArgs(call, row.args);
    ASSERT_EQ(call.Run(row.body), SeriesResult);
    EXPECT_TRUE(SeriesNear(call.Values(), row.expected, 1e-12));
  }
}

TEST(FilterTest, TrueRangeReadsHighLowAndTheCloseBefore) {
  BodyCall call(3);
  call.source.SetField(kSeriesHigh, {10, 12, 12});
  call.source.SetField(kSeriesLow, {8, 11, 11});
  call.source.SetField(kSeriesClose, {9, 11.5, kNone});
  ASSERT_EQ(call.Run(&BuiltinTR, false), SeriesResult);
  EXPECT_TRUE(SeriesNear(call.Values(), {2, 3, kNone}));
  EXPECT_EQ(call.status, kBodyStatusUnset);
  call.source.fields.erase(kSeriesLow);
  EXPECT_EQ(call.Run(&BuiltinTR, false), kNone);
}

TEST(FilterTest, CallsThatCannotRunYieldTheirAnswer) {
  const ScalarCase rows[] = {
      {"ALTFILTER with one argument", &BuiltinALTFILTER, {Num(1)}, 3, kNone, 0},
      {"SETVAL with three arguments", &BuiltinSETVAL, {Num(1), Num(2), Num(3)}, 3, kNone, 0},
      {"HOD without arguments", &BuiltinHOD, {}, 3, kNone, 0},
      {"TMA with two arguments", &BuiltinTMA, {Num(1), Num(2)}, 3, kNone, 0},
  };
  for (const ScalarCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(YieldsScalar(row));
  }
}

TEST(FilterTest, WithoutTheFormulaTheFiltersAnswerZeroAndTheOthersNothing) {
  struct Row {
    BuiltinBody body;
    double expected;
  };
  const Row rows[] = {{&BuiltinALTFILTER, 0}, {&BuiltinFILTERX, 0},  {&BuiltinHOD, 0},       {&BuiltinLOD, 0},
                      {&BuiltinMD, kNone},   {&BuiltinBETWEEN, kNone}, {&BuiltinVALUEWHEN, kNone}};
  for (const Row& row : rows) {
    BodyCall call(3);
    call.Scalar(1).Scalar(2).Scalar(3);
    FormulaValue storage(kUnsetResult);
    std::int32_t status = kBodyStatusUnset;
    EXPECT_EQ(row.body(&storage, nullptr, &call.args, &call.target, &status)->GetValue(), row.expected);
    EXPECT_EQ(status, kBodyStatusUnset);
  }
}

TEST(FilterTest, WithoutADataSourceNothingIsComputed) {
  BodyCall call(3);
  call.target.dataSource = nullptr;
  call.Series({1, 2, 3}).Scalar(2);
  EXPECT_EQ(call.Run(&BuiltinHOD), kNone);
  EXPECT_EQ(call.Run(&BuiltinFILTERX), kNone);
  EXPECT_EQ(call.target.values, nullptr);
}

TEST(FilterTest, RunningValuesStayInTheTargetScalar) {
  BodyCall call(2);
  call.Series({2, 4}).Scalar(0.5).Scalar(0.5);
  ASSERT_EQ(call.Run(&BuiltinTMA), SeriesResult);
  EXPECT_EQ(call.target.scalar.GetValue(), 2.5);
}

}  // namespace
}  // namespace formulatest
