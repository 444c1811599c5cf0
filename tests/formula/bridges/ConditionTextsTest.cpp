#include <gtest/gtest.h>

#include <string>

#include "formula/bridges/CFormulaCondition.h"
#include "formula/bridges/ConditionTexts.h"
#include "platform/Archive.h"

namespace formulatest {
namespace {

using namespace formula;

TEST(ConditionTextsTest, ComparisonTexts) {
  struct Case {
    std::uint8_t op;
    const char* value1;
    const char* value2;
    const char* expected;
  };
  const Case cases[] = {
      {0, "10.500", "", "大于10.5"},
      {1, "3", "", "小于3"},
      {2, "1.000", "", "等于1"},
      {3, "10.500", "20", "介于10.5与20之间"},
      {4, "0.25", "", "上穿0.25"},
      {5, "100.", "", "下破100"},
      // Fault pinned: the counted crossings read their operator name past the end of the table.
      {6, "5.9", "10.50", "5周期后上穿10.5"},
      {7, "3", "2", "3周期后下破2"},
      {8, "1", "2", ""},
      {255, "1", "2", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.op));
    EXPECT_EQ(DescribeComparison(ConditionComparison{c.op, c.value1, c.value2}), c.expected);
  }
  std::int32_t count = -1;
  const auto names = GetOperatorNames(&count);
  EXPECT_EQ(count, 6);
  ASSERT_EQ(names.size(), 6u);
  EXPECT_STREQ(names[5], "下破");
}

TEST(ConditionTextsTest, PeriodTextsAndNames) {
  CFormulaCondition condition;
  struct Case {
    std::int32_t period;
    PeriodDetail detail;  // the condition's own, used by period 9
    const char* expected;
  };
  const Case cases[] = {
      {9, {12, kPeriodUnitFiveMinutes}, "60 分钟"},
      {9, {3, kPeriodUnitSeconds}, "3 秒"},
      {9, {15, kPeriodUnitMinutes}, "15 分钟"},
      {9, {4, kPeriodUnitDays}, "4 日"},
      {9, {1, kPeriodUnitUnknown}, "未知周期"},
      {9, {1, 77}, ""},
      {10, {}, "180 分钟"},
      {7, {}, "7 日"},
      {6, {}, "1 日"},
      {2, {}, "5 分钟"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    condition.SetPeriodDetail(c.detail);
    EXPECT_EQ(DescribePeriod(&condition, c.period), c.expected);
  }

  std::int32_t index = 99;
  EXPECT_EQ(GetPeriodName(1, &index), "1分钟线");
  EXPECT_EQ(index, 0);
  EXPECT_EQ(GetPeriodName(9, &index), "多周期");
  EXPECT_EQ(index, 8);
  for (std::int32_t outside : {0, 10, -1}) {
    index = 99;
    EXPECT_EQ(GetPeriodName(outside, &index), "");
    EXPECT_EQ(index, -1);
  }
  EXPECT_EQ(PeriodOfName("周线"), 7);
  EXPECT_EQ(PeriodOfName("多周期"), 9);
  EXPECT_EQ(PeriodOfName("周 线"), 6);
  EXPECT_EQ(PeriodOfName(""), 6);
}

TEST(ConditionTextsTest, MultiPeriodFields) {
  struct Case {
    const char* period;
    const char* count;
    const char* unit;
    std::int32_t answer;
    PeriodDetail expected;
  };
  const Case cases[] = {
      {"多周期", "5", "分钟", 1, {5, kPeriodUnitMinutes}},
      {"多周期", "2", "日", 1, {2, kPeriodUnitDays}},
      {"多周期", "30", "秒", 1, {30, kPeriodUnitSeconds}},
      {"多周期", "7", "周", 1, {7, 99}},  // an unknown unit keeps the one before
      {"多周期", "0", "日", 0, {0, kPeriodUnitDays}},
      {"多周期", "-3", "日", 0, {-3, kPeriodUnitDays}},
      {"日线", "5", "分钟", 1, {8, 99}},  // another period changes nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.period) + c.count + c.unit);
    CFormulaCondition condition;
    condition.SetPeriodDetail({8, 99});
    EXPECT_EQ(ReadMultiPeriod(c.period, c.count, c.unit, &condition), c.answer);
    EXPECT_EQ(condition.GetPeriodDetail(), c.expected);
  }
}

TEST(ConditionTextsTest, DescribeByKind) {
  CFormulaCondition condition;
  condition.SetFormulaName("NOSUCHFORMULA");
  condition.SetLineName("DIF");
  condition.SetComparison({0, "1.50", ""});
  condition.SetPeriod(6, nullptr);
  const std::string caption = "条件";
  struct Case {
    std::int32_t kind;
    bool withCaption;
    const char* expected;
  };
  const Case cases[] = {
      {kConditionKindLine, true, "[1 日]条件:NOSUCHFORMULA指标线DIF大于1.5"},
      {kConditionKindLine, false, ""},
      {kConditionKindExplorer, true, "[1 日]条件:NOSUCHFORMULA"},
      {kConditionKindExplorer, false, ""},
      {kConditionKindSystem, true, "[1 日]条件:NOSUCHFORMULA"},
      {kConditionKindColourK, true, "[1 日]条件:NOSUCHFORMULA"},
      {kConditionKindAlarmLine, false, "NOSUCHFORMULA:[DIF]大于1.5"},
      {3, true, ""},
      {kConditionKindUnset, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    condition.SetKind(c.kind);
    EXPECT_EQ(condition.Describe(c.withCaption ? &caption : nullptr), c.expected);
  }
}

TEST(ConditionTextsTest, ConditionArchiveAndPeriod) {
  CFormulaCondition condition;
  EXPECT_EQ(condition.GetKind(), kConditionKindUnset);
  EXPECT_EQ(condition.GetPeriod(), 64);
  EXPECT_EQ(condition.GetComparison().op, 255);

  const PeriodDetail detail{12, kPeriodUnitFiveMinutes};
  condition.SetPeriod(0, &detail);  // 0 and -1 are no period
  condition.SetPeriod(0x1FFFF, &detail);
  EXPECT_EQ(condition.GetPeriod(), 64);
  condition.SetPeriod(9, &detail);
  EXPECT_EQ(condition.GetPeriod(), 9);
  EXPECT_EQ(condition.GetPeriodDetail(), detail);

  condition.SetFormulaName("MACD");
  condition.SetKind(kConditionKindLine);
  condition.SetLineName("DEA");
  condition.SetComparison({3, "1", "2.5"});
  platform::Archive out;
  ASSERT_TRUE(condition.Serialize(out));
  const std::string bytes(reinterpret_cast<const char*>(out.Bytes().data()), out.Bytes().size());
  // Formula name, kind, period, line name, detail, operator, the two values.
  EXPECT_EQ(bytes, std::string("\x04MACD\x01\x00\x00\x00\x09\x00\x03"
                               "DEA\x0C\x00\x30\x00\x03\x01"
                               "1\x03"
                               "2.5",
                               26));
  CFormulaCondition loaded;
  platform::Archive in(bytes);
  ASSERT_TRUE(loaded.Serialize(in));
  EXPECT_EQ(loaded, condition);

  // A record cut anywhere is refused and changes nothing.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    SCOPED_TRACE(size);
    CFormulaCondition partial;
    partial.SetFormulaName("KEEP");
    platform::Archive cut(bytes.substr(0, size));
    EXPECT_FALSE(partial.Serialize(cut));
    EXPECT_EQ(partial.GetFormulaName(), "KEEP");
    EXPECT_EQ(partial.GetKind(), kConditionKindUnset);
  }
}

}  // namespace
}  // namespace formulatest
