#include <gtest/gtest.h>

#include "formula/builtins/text/TextBodies.h"
#include "tests/formula/builtins/BodyFixture.h"

namespace formulatest {
namespace {

using namespace formula;

TEST(TextTest, StroutGivesOneSlotPerArgumentCarryingItsText) {
  BodyCall call(5);
  call.Text("上涨").Scalar(3).Text("B");
  ASSERT_EQ(call.Run(&BuiltinSTROUT), SeriesResult);
  EXPECT_TRUE(SeriesNear(call.Values(), {kNone, kNone, kNone}));
  EXPECT_EQ(call.target.GetTextAt(0), "上涨");
  EXPECT_FALSE(call.target.HasTextAt(1));
  EXPECT_EQ(call.target.GetTextAt(2), "B");
}

TEST(TextTest, StroutWithoutArgumentsOrTargetCannotRun) {
  BodyCall call(5);
  EXPECT_EQ(call.Run(&BuiltinSTROUT), kNone);
  EXPECT_EQ(call.status, 0);
  FormulaValue storage(kUnsetResult);
  std::int32_t status = kBodyStatusUnset;
  call.Text("A");
  EXPECT_EQ(BuiltinSTROUT(&storage, &call.formula, &call.args, nullptr, &status)->GetValue(), kNone);
  EXPECT_EQ(status, 0);
}

TEST(TextTest, DatesAreFormattedAndKeepTheirNumbers) {
  struct Row {
    const char* label;
    std::vector<double> dates;
    std::string format;
    std::vector<double> numbers;
    std::vector<std::string> texts;
  };
  const Row rows[] = {
      {"dashes", {20040315, kNone, 20121231}, "%Y-%m-%d", {20040315, kNone, 20121231}, {"2004-03-15", "", "2012-12-31"}},
      {"full-width words", {20040315}, "%Y年%m月%d日", {20040315}, {"2004年03月15日"}},
      {"fraction dropped", {20040315.9}, "%d", {20040315.9}, {"15"}},
      {"no date before 1970", {19600101, 0, -5}, "%Y", {19600101, 0, -5}, {"", "", ""}},
      {"leading gap", {kNone, 20040315}, "%m", {kNone, 20040315}, {"", "03"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    BodyCall call(static_cast<std::int32_t>(row.dates.size()));
    call.Series(row.dates).Text(row.format);
    ASSERT_EQ(call.Run(&BuiltinDATETOSTR), SeriesResult);
    EXPECT_TRUE(SeriesNear(call.Values(), row.numbers));
    for (std::size_t i = 0; i < row.texts.size(); ++i) EXPECT_EQ(call.target.values[i].GetText(), row.texts[i]);
  }
}

TEST(TextTest, AFormatThatIsNotATextOrAScalarDateCannotRun) {
  const ScalarCase rows[] = {
      {"numeric format", &BuiltinDATETOSTR, {Ser({20040315}), Num(3)}, 1, kNone},
      {"scalar date", &BuiltinDATETOSTR, {Num(20040315), Txt("%Y")}, 1, kNone},
      {"one argument", &BuiltinDATETOSTR, {Ser({20040315})}, 1, kNone},
      {"no arguments", &BuiltinDATETOSTR, {}, 1, kNone, 0},
  };
  for (const ScalarCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(YieldsScalar(row));
  }
}

TEST(TextTest, OverlongDateTextsAreLeftOut) {
  std::string format;
  for (int i = 0; i < 20000; ++i) format += "%Y";
  EXPECT_EQ(FormatCalendarTime(1079280000, format), "");
  EXPECT_EQ(FormatCalendarTime(1079280000, "%Y"), "2004");
  EXPECT_EQ(FormatCalendarTime(1079280000, ""), "");
}

TEST(TextTest, RefxReadsAhead) {
  const std::vector<double> close = {10, 11, 12, 13, 14};
  const SeriesCase rows[] = {
      {"REFX 1", &BuiltinREFX, {Ser(close), Num(1)}, {11, 12, 13, 14, kNone}},
      {"REFX 0", &BuiltinREFX, {Ser(close), Num(0)}, close},
      {"REFX -1", &BuiltinREFX, {Ser(close), Num(-1)}, {kNone, 10, 11, 12, 13}},
      {"REFX 1.5", &BuiltinREFX, {Ser(close), Num(1.5)}, {11, 12, 13, 14, kNone}},
      {"REFX -0.5 is the bar itself", &BuiltinREFX, {Ser(close), Num(-0.5)}, {10, 10, 11, 12, 13}},
      {"REFX series", &BuiltinREFX, {Ser(close), Ser({4, kNone, 1, -3, 0})}, {14, kNone, 13, 10, 14}},
      {"REFX huge offset", &BuiltinREFX, {Ser(close), Num(1e300)}, {kNone, kNone, kNone, kNone, kNone}},
  };
  for (const SeriesCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(RunsTo(row));
  }
  EXPECT_TRUE(YieldsScalar({"REFX of a scalar", &BuiltinREFX, {Num(3), Num(1)}, 5, kNone}));
  EXPECT_TRUE(YieldsScalar({"REFX without arguments", &BuiltinREFX, {}, 5, kNone, 0}));
}

}  // namespace
}  // namespace formulatest
