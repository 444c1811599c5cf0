#include <gtest/gtest.h>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CFunExpresion.h"
#include "formula/builtins/CalculationBodies.h"
#include "formula/builtins/statistics/MovingAverageBodies.h"
#include "formula/builtins/text/TextBodies.h"
#include "tests/formula/builtins/BodyFixture.h"

namespace formulatest {
namespace {

using namespace formula;

TEST(CalculationBodiesTest, EveryNameOfTheLibraryGetsItsBody) {
  RegisterCalculationBodies();
  BuiltinRegistry registry;
  registry.Fill();
  const char* names[] = {"MA",   "DMA",  "EMA",  "WMA",  "SMA",     "AVEDEV",    "DEVSQ", "STD",     "STDP",
                         "VAR",  "VARP", "REF",  "BACKSET", "BARSCOUNT", "BARSLAST", "BARSSINCE", "LAST",
                         "COUNT", "SUM", "HHV",  "LLV",  "HHVBARS", "LLVBARS",   "SUMBARS", "IF",    "ISUP",
                         "ISDOWN", "ISEQUAL", "ABS", "MAX", "MIN", "CROSS", "MOD", "NOT", "REVERSE", "SGN",
                         "ACOS", "ASIN", "ATAN", "COS", "EXP", "LN", "LOG", "SIN", "SQRT", "TAN", "POW",
                         "FORCAST", "SLOPE", "STROUT", "DATETOSTR", "REFX"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const CFunExpresion* entry = registry.Find(name);
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->GetBody(), nullptr);
  }
  EXPECT_EQ(registry.Find("ma")->GetBody(), &BuiltinMA);
  EXPECT_EQ(registry.Find("REFX")->GetBody(), &BuiltinREFX);
}

TEST(CalculationBodiesTest, ARegisteredBodyRunsThroughItsEntry) {
  RegisterCalculationBodies();
  BuiltinRegistry registry;
  registry.Fill();
  BodyCall call(3);
  call.Series({1, 2, 3}).Scalar(2);
  double out = kUnsetResult;
  EXPECT_EQ(registry.Find("MA")->Call(&call.formula, &call.args, &call.target, &out), kBodyStatusUnset);
  EXPECT_EQ(out, SeriesResult);
  EXPECT_TRUE(SeriesNear(call.Values(), {1, 1.5, 2.5}));
}

}  // namespace
}  // namespace formulatest
