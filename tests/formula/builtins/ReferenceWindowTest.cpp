#include <gtest/gtest.h>

#include "formula/builtins/statistics/MovingAverageBodies.h"
#include "formula/builtins/reference/ReferenceBodies.h"
#include "formula/builtins/reference/WindowBodies.h"
#include "tests/formula/builtins/BodyFixture.h"

namespace formulatest {
namespace {

using namespace formula;

TEST(ReferenceWindowTest, ComputesTheSeriesOfEachRow) {
  const SeriesCase rows[] = {
      // REF: before bar N, the first present value among the first N bars.
      {"REF 1", &BuiltinREF, {Ser({10, 11, 12}), Num(1)}, {10, 10, 11}},
      {"REF 0 copies", &BuiltinREF, {Ser({10, kNone, 12}), Num(0)}, {10, kNone, 12}},
      {"REF -1 reads ahead", &BuiltinREF, {Ser({10, 11, 12}), Num(-1)}, {11, 12, kNone}},
      {"REF 2 over a leading gap", &BuiltinREF, {Ser({kNone, 5, 6, 7}), Num(2)}, {5, 5, kNone, 5}},
      {"REF with nothing before", &BuiltinREF, {Ser({kNone, kNone, 3}), Num(1)}, {kNone, kNone, kNone}},
      {"REF 1.9 is 1", &BuiltinREF, {Ser({10, 11, 12}), Num(1.9)}, {10, 10, 11}},
      {"REF series offset", &BuiltinREF, {Ser({10, 11, 12, 13}), Ser({1, kNone, 2, 0})}, {10, kNone, 10, 13}},
      {"REF of a scalar under a series offset", &BuiltinREF, {Num(7), Ser({1, kNone, -5})}, {7, kNone, kNone}},
      // BACKSET: later true bars overwrite the 0 of earlier false ones.
      {"BACKSET signal at the end", &BuiltinBACKSET, {Ser({0, 0, 0, 1}), Num(3)}, {0, 1, 1, 1}},
      {"BACKSET signal at the start", &BuiltinBACKSET, {Ser({1, 0, 0, 0}), Num(3)}, {1, 0, 0, 0}},
      {"BACKSET 0 writes nothing on a true bar", &BuiltinBACKSET, {Ser({0, 1}), Num(0)}, {0, kNone}},
      {"BACKSET skips a missing bar", &BuiltinBACKSET, {Ser({0, kNone, 0, 1}), Num(3)}, {0, kNone, 1, 1}},
      {"BACKSET period first", &BuiltinBACKSET, {Num(2), Ser({0, 0, 1})}, {0, 1, 1}},
      {"BACKSET series period", &BuiltinBACKSET, {Ser({0, 0, 1, 1}), Ser({1, 1, 3, kNone})}, {1, 1, 1, kNone}},
      // Counters.
      {"BARSCOUNT", &BuiltinBARSCOUNT, {Ser({5, 5, 5, 5, 5})}, {1, 2, 3, 4, 5}},
      {"BARSCOUNT skips a gap", &BuiltinBARSCOUNT, {Ser({5, 5, kNone, 5, 5})}, {1, 2, kNone, 3, 4}},
      {"BARSLAST", &BuiltinBARSLAST, {Ser({0, 1, 0, 0, 1, 0})}, {0, 1, 2, 3, 1, 2}},
      {"BARSLAST over a gap", &BuiltinBARSLAST, {Ser({1, kNone, 0})}, {1, kNone, 2}},
      {"BARSSINCE", &BuiltinBARSSINCE, {Ser({0, 1, 0, 0})}, {kNone, 0, 1, 2}},
      {"LAST", &BuiltinLAST, {Ser({1, 1, 0, 1})}, {1, 2, 0, 1}},
      // COUNT and SUM: a period of 0 or 1 counts from bar 0; an empty count is missing.
      {"COUNT 3", &BuiltinCOUNT, {Ser({1, 1, 0, 0, 0}), Num(3)}, {1, 2, 2, 1, kNone}},
      {"COUNT series period", &BuiltinCOUNT, {Ser({1, 1, 0, 0, 0}), Ser({3, 3, 3, 3, 3})}, {1, 2, 2, 1, kNone}},
      {"COUNT 1 from bar 0", &BuiltinCOUNT, {Ser({1, 0, 1}), Num(1)}, {1, 1, 2}},
      {"COUNT 0 from bar 0", &BuiltinCOUNT, {Ser({1, 0, 1}), Num(0)}, {1, 1, 2}},
      {"COUNT period first", &BuiltinCOUNT, {Num(2), Ser({1, 0, 0})}, {1, 1, kNone}},
      {"COUNT missing series period is 0", &BuiltinCOUNT, {Ser({1, 0, 0}), Ser({2, 2, kNone})}, {1, 1, 1}},
      {"SUM 2", &BuiltinSUM, {Ser({1, 2, 3}), Num(2)}, {1, 3, 5}},
      {"SUM 1 is the running total", &BuiltinSUM, {Ser({1, 2, 3}), Num(1)}, {1, 3, 6}},
      {"SUM 0 is the running total", &BuiltinSUM, {Ser({1, 2, 3}), Num(0)}, {1, 3, 6}},
      {"SUM skips a gap", &BuiltinSUM, {Ser({1, kNone, 3}), Num(2)}, {1, 1, 3}},
      {"SUM window of gaps", &BuiltinSUM, {Ser({1, kNone, kNone}), Num(2)}, {1, 1, kNone}},
      {"SUM 2.5 reaches back one and a half", &BuiltinSUM, {Ser({1, 2, 3, 4}), Num(2.5)}, {1, 3, 6, 9}},
      {"SUM series period", &BuiltinSUM, {Ser({1, 2, 3}), Ser({2, 2, 2})}, {1, 3, 5}},
      // HHV, LLV and their bar distances.
      {"HHV 3", &BuiltinHHV, {Ser({1, 5, 2, 2, 1}), Num(3)}, {1, 5, 5, 5, 2}},
      {"HHV 1 copies", &BuiltinHHV, {Ser({1, kNone, 2}), Num(1)}, {1, kNone, 2}},
      {"HHV 0 is the running maximum", &BuiltinHHV, {Ser({1, 5, 2, 2, 1}), Num(0)}, {1, 5, 5, 5, 5}},
      {"HHV period first", &BuiltinHHV, {Num(2), Ser({1, 5, 2})}, {1, 5, 5}},
      {"HHV over a gap", &BuiltinHHV, {Ser({4, kNone, 1}), Num(2)}, {4, 4, 1}},
      {"HHV series period", &BuiltinHHV, {Ser({1, 5, 2, 2, 1}), Ser({3, 3, kNone, 1, 9})}, {1, 5, kNone, 2, 5}},
      {"LLV 2", &BuiltinLLV, {Ser({3, 1, 2}), Num(2)}, {3, 1, 1}},
      {"LLV series period", &BuiltinLLV, {Ser({3, 1, 2}), Ser({2, 2, 2})}, {3, 1, 1}},
      {"LLV series period missing", &BuiltinLLV, {Ser({3, 1, 2}), Ser({2, kNone, 2})}, {3, kNone, 1}},
      {"HHVBARS keeps the earlier of equal highs", &BuiltinHHVBARS, {Ser({1, 5, 2, 5}), Num(3)}, {0, 0, 1, 2}},
      {"HHVBARS counts missing bars", &BuiltinHHVBARS, {Ser({5, kNone, 2}), Num(0)}, {0, 1, 2}},
      {"LLVBARS", &BuiltinLLVBARS, {Ser({3, 1, 2, 0}), Num(2)}, {0, 0, 1, 0}},
      {"LLVBARS series period", &BuiltinLLVBARS, {Ser({3, 1, 2, 0}), Ser({2, 2, 2, 2})}, {0, 0, 1, 0}},
      // SUMBARS: present bars walked back until the sum reaches the threshold.
      {"SUMBARS 10", &BuiltinSUMBARS, {Ser({4, 4, 4}), Num(10)}, {kNone, kNone, 3}},
      {"SUMBARS 4", &BuiltinSUMBARS, {Ser({4, 4, 4}), Num(4)}, {1, 1, 1}},
      {"SUMBARS counts present bars only", &BuiltinSUMBARS, {Ser({4, kNone, 4}), Num(8)}, {kNone, kNone, 2}},
      {"SUMBARS missing bar with a threshold of 0", &BuiltinSUMBARS, {Ser({1, kNone}), Num(0)}, {1, 0}},
      {"SUMBARS negative values on the way", &BuiltinSUMBARS, {Ser({5, -3, 1, 1}), Num(4)}, {1, kNone, kNone, 4}},
      {"SUMBARS series threshold", &BuiltinSUMBARS, {Ser({4, 4, 4}), Ser({4, kNone, 10})}, {1, kNone, 3}},
  };
  for (const SeriesCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(RunsTo(row));
  }
}

// Fixed fault: HHV started from -2147483648 and LLV from 2147483647, so values beyond the range of a
// 32-bit integer (turnover, large volumes) were never taken.
TEST(ReferenceWindowTest, ExtremesTakeValuesBeyondThirtyTwoBits) {
  const SeriesCase rows[] = {
      {"LLV of large amounts", &BuiltinLLV, {Ser({3e9, 5e9, 4e9}), Num(2)}, {3e9, 3e9, 4e9}},
      {"HHV of large amounts", &BuiltinHHV, {Ser({3e9, 5e9, 4e9}), Num(2)}, {3e9, 5e9, 5e9}},
      {"HHV of large negatives", &BuiltinHHV, {Ser({-3e9, -5e9}), Num(2)}, {-3e9, -3e9}},
      {"LLVBARS of large amounts", &BuiltinLLVBARS, {Ser({3e9, 5e9, 4e9}), Num(3)}, {0, 1, 2}},
      {"HHV series period", &BuiltinHHV, {Ser({-3e9, -5e9}), Ser({2, 2})}, {-3e9, -3e9}},
  };
  for (const SeriesCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(RunsTo(row));
  }
}

TEST(ReferenceWindowTest, CallsThatCannotRunYieldNothingAndLeaveTheTarget) {
  const ScalarCase rows[] = {
      {"REF of two scalars", &BuiltinREF, {Num(3), Num(1)}, 3, kNone},
      {"COUNT of two scalars", &BuiltinCOUNT, {Num(3), Num(1)}, 3, kNone},
      {"HHV without bars", &BuiltinHHV, {Ser({1, 2}), Num(1)}, 0, kNone},
      {"SUMBARS with one argument", &BuiltinSUMBARS, {Ser({1, 2})}, 2, kNone},
      {"BARSCOUNT of a scalar", &BuiltinBARSCOUNT, {Num(1)}, 3, kNone},
      {"BARSLAST of a missing scalar", &BuiltinBARSLAST, {Num(kNone)}, 3, kNone},
      {"BARSSINCE without bars", &BuiltinBARSSINCE, {Ser({1})}, 0, kNone},
      {"REF without arguments", &BuiltinREF, {}, 3, kNone, 0},
      {"LAST without arguments", &BuiltinLAST, {}, 3, kNone, 0},
  };
  for (const ScalarCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(YieldsScalar(row));
  }
}

TEST(ReferenceWindowTest, LastSpreadsAScalarOverTheBars) {
  BodyCall call(3);
  call.Scalar(1);
  ASSERT_EQ(call.Run(&BuiltinLAST), SeriesResult);
  EXPECT_TRUE(SeriesNear(call.Values(), {1, 2, 3}));
  BodyCall missing(2);
  missing.Scalar(kNone);
  ASSERT_EQ(missing.Run(&BuiltinLAST), SeriesResult);
  EXPECT_TRUE(SeriesNear(missing.Values(), {kNone, kNone}));
}

TEST(ReferenceWindowTest, PartialCalculationLeavesTheBarsBeforeTheRestartEmpty) {
  std::vector<double> data(1000);
  for (int i = 0; i < 1000; ++i) data[i] = (i % 3 == 0) ? 1 : 0;
  struct Form {
    const char* label;
    BuiltinBody body;
    int parameters;  // scalar parameters after the data
  };
  const Form forms[] = {
      {"REF", &BuiltinREF, 1},         {"BACKSET", &BuiltinBACKSET, 1},   {"BARSCOUNT", &BuiltinBARSCOUNT, 0},
      {"BARSLAST", &BuiltinBARSLAST, 0}, {"BARSSINCE", &BuiltinBARSSINCE, 0}, {"LAST", &BuiltinLAST, 0},
      {"COUNT", &BuiltinCOUNT, 1},     {"SUM", &BuiltinSUM, 1},           {"HHV", &BuiltinHHV, 1},
      {"LLV", &BuiltinLLV, 1},         {"HHVBARS", &BuiltinHHVBARS, 1},   {"LLVBARS", &BuiltinLLVBARS, 1},
      {"SUMBARS", &BuiltinSUMBARS, 1}, {"SMA", &BuiltinSMA, 2},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.label);
    BodyCall call(1000);
    call.Series(data).Range(10, 1000);
    for (int p = 0; p < form.parameters; ++p) call.Scalar(p == 0 ? 3 : 1);
    ASSERT_EQ(call.Run(form.body), SeriesResult);
    const std::vector<double> values = call.Values();
    ASSERT_EQ(values.size(), 1000u);
    for (int i = 0; i < 700; ++i) ASSERT_EQ(values[i], kNone) << "bar " << i;
    EXPECT_NE(values[999], kNone);
    if (form.body == &BuiltinBARSCOUNT) {
      EXPECT_EQ(values[700], 1);
    }
  }
}

}  // namespace
}  // namespace formulatest
