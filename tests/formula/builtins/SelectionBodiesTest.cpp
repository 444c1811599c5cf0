// Windows of conditions, bar positions, numbers as texts, the explanation icon, the smoothed
// candle line and the current instrument's figures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/builtins/market/SelectionBodies.h"
#include "tests/formula/builtins/BodyFixture.h"
#include "tests/formula/builtins/SourceFixture.h"

namespace formulatest {
namespace {

using namespace formula;

TEST(SelectionBodiesTest, SeriesResults) {
  const SeriesCase cases[] = {
      {"EXIST over 3 bars", &BuiltinEXIST, {Ser({0, 0, 5, 0, 0, 0}), Num(3)}, {0, 0, 1, 1, 1, 0}},
      {"EVERY over 2 bars", &BuiltinEVERY, {Ser({1, 1, 0, 1}), Num(2)}, {1, 1, 0, 0}},
      {"EXIST over 1 bar is the whole history", &BuiltinEXIST, {Ser({0, 2, 0, 0}), Num(1)}, {0, 1, 1, 1}},
      {"EXIST over 0 bars is the whole history", &BuiltinEXIST, {Ser({0, 2, 0, 0}), Num(0)}, {0, 1, 1, 1}},
      {"a missing bar gives 0, a missing value earlier counts as non-zero", &BuiltinEXIST,
       {Ser({kNone, 0, 0}), Num(2)}, {0, 1, 0}},
      {"BARPOS", &BuiltinBARPOS, {}, {0, 1, 2}},
      {"DATACOUNT", &BuiltinDATACOUNT, {}, {2, 2, 2}},
      {"ISLASTBAR", &BuiltinISLASTBAR, {}, {0, 0, 1}},
      {"OKLine of a style outside 1 to 4", &BuiltinOKLINE,
       {Num(2.5), Ser({10, 11}), Ser({12, 12}), Ser({9, 10}), Ser({11, 10.5})}, {kNone, kNone}},
      {"OKLine style 4", &BuiltinOKLINE, {Num(4), Ser({10, 11}), Ser({12, 12}), Ser({9, 10}), Ser({11, 10.5})},
       {10.75, 10.75}},
      {"OKLine style 1", &BuiltinOKLINE, {Num(1), Ser({10, 11}), Ser({12, 12}), Ser({9, 10}), Ser({11, 10.5})},
       {10, 10.375}},
  };
  for (const SeriesCase& row : cases) {
    SCOPED_TRACE(row.label);
    BodyCall call(row.args.empty() ? 3 : BarsOf(row.args));
    AddArgs(call, row.args);
    ASSERT_EQ(call.Run(row.body), SeriesResult);
    EXPECT_TRUE(SeriesNear(call.Values(), row.expected));
  }
}

TEST(SelectionBodiesTest, NumbersAsTexts) {
  BodyCall last(3);
  last.Series({1, 2, 12.346}).Scalar(2);
  ASSERT_EQ(last.Run(&BuiltinNUMTOSTR), SeriesResult);
  EXPECT_EQ(last.target.GetTextAt(0), "12.35");
  EXPECT_TRUE(SeriesNear(last.Values(), {kNone, kNone, kNone}));

  BodyCall every(3);
  every.Series({1.4, kNone, 2.6}).Scalar(0);
  ASSERT_EQ(every.Run(&BuiltinARRAYNUMTOSTR), SeriesResult);
  EXPECT_EQ(every.target.GetTextAt(0), "1");
  EXPECT_FALSE(every.target.HasTextAt(1));
  EXPECT_EQ(every.target.GetTextAt(2), "3");

  BodyCall seriesDecimals(2);
  seriesDecimals.Series({1, 2}).Series({2, 2});
  EXPECT_EQ(seriesDecimals.Run(&BuiltinNUMTOSTR), 0);
  BodyCall missingLast(2);
  missingLast.Series({1, kNone}).Scalar(2);
  EXPECT_EQ(missingLast.Run(&BuiltinNUMTOSTR), 0);
}

TEST(SelectionBodiesTest, ExplanationIconMarksTheBarsWhereItsConditionHolds) {
  BodyCall call(4);
  call.Series({0, 2, kNone, 1}).Scalar(3);
  ASSERT_EQ(call.Run(&BuiltinEXPLAINICON), SeriesResult);
  EXPECT_TRUE(SeriesNear(call.Values(), {kNone, 2, kNone, 1}));
  EXPECT_EQ(DumpCommands(call.target), (std::vector<std::string>{"1=2 20 3 0 0 0 []", "3=1 20 3 0 0 0 []"}));
}

TEST(SelectionBodiesTest, RefusedCalls) {
  const ScalarCase cases[] = {
      {"EXIST with one argument", &BuiltinEXIST, {Ser({1})}, 1, InvalidValue, kBodyStatusFailed},
      {"EXPLAIN with one argument", &BuiltinEXPLAIN, {Num(1)}, 1, 0, kBodyStatusFailed},
      {"EXPLAIN computes nothing", &BuiltinEXPLAIN, {Num(1), Txt("x")}, 1, 0},
      {"EXPLAINEX with five arguments", &BuiltinEXPLAINEX, {Num(1), Num(1), Num(1), Num(1), Num(1)}, 1, 0},
      {"OKLine with four arguments", &BuiltinOKLINE, {Num(1), Num(1), Num(1), Num(1)}, 1, InvalidValue,
       kBodyStatusFailed},
  };
  for (const ScalarCase& row : cases) EXPECT_TRUE(YieldsScalar(row)) << row.label;
}

TEST(SelectionBodiesTest, CurrentInstrument) {
  struct Case {
    const char* label;
    std::uint16_t type;
    const char* code;
    double category;
  };
  const Case cases[] = {
      {"an index of Shanghai", 0x1100, "000001", 0},
      {"a Shanghai share", 0x1101, "600000", 1},
      {"futures", 0x4001, "IF01", 7},
      {"no instrument", 0x1101, "", -1},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    SourceCall s;
    s.source.SetField(kSeriesClose, {1, 2});
    StockCode stock;
    stock.marketType = row.type;
    stock.code = row.code;
    s.source.SetCurrentStock(stock, {});
    EXPECT_EQ(s.call.Run(&BuiltinCATEGORY), row.category);
    ASSERT_EQ(s.call.Run(&BuiltinSTKLABEL), SeriesResult);
    EXPECT_EQ(s.call.target.GetTextAt(0), row.code);
    EXPECT_TRUE(SeriesNear(s.call.Values(), {kNone, kNone}));
  }
}

}  // namespace
}  // namespace formulatest
