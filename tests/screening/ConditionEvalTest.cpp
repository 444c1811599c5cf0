// Condition evaluation and condition groups: the exact tests of the evaluators on prepared bars,
// the bar searches by date, the combination of a group's hits, the day window of chained groups
// and the description of a run's conditions.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formula/bridges/CFormulaCondition.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/NameResolution.h"
#include "marketdata/DayRecord.h"
#include "screening/ConditionEval.h"
#include "screening/ConditionGroups.h"
#include "tests/childframe/StoreFormulaFixture.h"

namespace {

using screening::ConditionContext;
using screening::ConditionHit;

// A day bar of the date with the prices given (price unit 1).
marketdata::DayRecord Bar(std::uint32_t date, std::int32_t open, std::int32_t high, std::int32_t low,
                          std::int32_t close) {
  marketdata::DayRecord bar;
  bar.date = date;
  bar.open = open;
  bar.high = high;
  bar.low = low;
  bar.close = close;
  bar.volume = 100;
  bar.amount = 10;
  return bar;
}

class ConditionEvalTest : public ::testing::Test {
 protected:
  void SetUp() override { formula::SetPublishedMaps({&m_map, nullptr, storeformula::FilledRegistry()}); }
  void TearDown() override { formula::SetPublishedMaps({}); }

  // The formula of the name, kind and text becomes the run's.
  void AddFormula(const std::string& name, std::uint8_t kind, const std::string& text) {
    auto formula = std::make_unique<formula::CExpression>();
    formula->SetName(name);
    formula->SetKindByte(kind);
    formula->SetText(text);
    m_formulas.Add(std::move(formula));
  }
  void Prepare(const std::vector<marketdata::DayRecord>& bars) {
    m_bars = bars;
    formula::PeriodRecord period;
    period.periodCode = 6;
    period.count = 1;
    m_source.SetCurrentStock(formula::StockCode{0x1101, "600000"}, period);
    m_source.Prepare(m_bars.data(), static_cast<std::int32_t>(m_bars.size()), 1, 1, 0, 1, 2);
  }
  // Evaluates the condition over every prepared bar with a fresh context.
  std::int32_t Evaluate(const formula::CFormulaCondition& condition, bool everyBar = false,
                        std::vector<ConditionHit>* hits = nullptr) {
    ConditionContext context;
    context.condition = &condition;
    context.formulas = &m_formulas;
    context.source = &m_source;
    context.countEveryBar = everyBar;
    const std::int32_t result =
        screening::EvalCondition(&condition, &context, 0, static_cast<std::int32_t>(m_bars.size()));
    if (hits != nullptr) *hits = context.hits;
    return result;
  }
  static formula::CFormulaCondition Condition(const std::string& formula, std::int32_t kind, const std::string& line,
                                              std::uint8_t op, const std::string& value1,
                                              const std::string& value2 = std::string()) {
    formula::CFormulaCondition condition;
    condition.SetFormulaName(formula);
    condition.SetKind(kind);
    condition.SetLineName(line);
    condition.SetPeriod(6, nullptr);
    formula::ConditionComparison comparison;
    comparison.op = op;
    comparison.value1 = value1;
    comparison.value2 = value2;
    condition.SetComparison(comparison);
    return condition;
  }

  formula::ScopedHostAllocator m_allocator;
  formula::CFormulaNameMap m_map;
  screening::RunFormulaSet m_formulas;
  formula::CZQDataSource m_source;
  std::vector<marketdata::DayRecord> m_bars;
};

TEST_F(ConditionEvalTest, ComparisonsHoldExactlyOnTheLastBar) {
  // LX is the close, AX the open, BX the high of each bar.
  AddFormula("T", 1, "LX:CLOSE;AX:OPEN;BX:HIGH;");
  struct Case {
    const char* what;
    std::uint8_t op;
    std::int32_t open, high, close;
    const char* value1;
    const char* value2;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"between holds with the bounds reversed: L 5, A 6, B 4", 3, 6, 4, 5, "AX", "BX", 1},
      {"between holds with the bounds in order", 3, 4, 6, 5, "AX", "BX", 1},
      {"between excludes a bound", 3, 5, 6, 5, "AX", "BX", 0},
      {"greater than a number", 0, 0, 0, 5, "4.5", "", 1},
      {"greater than itself does not hold", 0, 5, 0, 5, "AX", "", 0},
      {"less than a line", 1, 6, 0, 5, "AX", "", 1},
      {"equal compares exactly", 2, 5, 0, 5, "AX", "", 1},
      {"equal to a near number does not hold", 2, 0, 0, 5, "5.0001", "", 0},
  };
  for (const Case& c : cases) {
    Prepare({Bar(20240102, 1, 1, 1, 1), Bar(20240103, c.open, c.high, 1, c.close)});
    const formula::CFormulaCondition condition = Condition("T", 1, "LX", c.op, c.value1, c.value2);
    EXPECT_EQ(Evaluate(condition), c.expected) << c.what;
  }
}

TEST_F(ConditionEvalTest, CrossingsNeedBothBarsValid) {
  AddFormula("C1", 1, "LX:CLOSE;PX:REF(CLOSE,1);");
  // The close crosses above 5 from the first to the second bar.
  Prepare({Bar(20240102, 0, 0, 0, 1), Bar(20240103, 0, 0, 0, 10)});
  std::vector<ConditionHit> hits;
  EXPECT_EQ(Evaluate(Condition("C1", 1, "LX", 4, "5"), false, &hits), 1);
  ASSERT_EQ(hits.size(), 1U);
  EXPECT_EQ(hits[0].date, 20240103);
  EXPECT_EQ(hits[0].bar, 1);
  EXPECT_FLOAT_EQ(hits[0].close, 10.0F);
  // PX is InvalidValue on the first bar: no crossing, though it is 1 then 10 on the next bars.
  Prepare({Bar(20240102, 0, 0, 0, 1), Bar(20240103, 0, 0, 0, 10)});
  EXPECT_EQ(Evaluate(Condition("C1", 1, "PX", 4, "0")), 0);
  // Break below: from above 5 to below it.
  Prepare({Bar(20240102, 0, 0, 0, 8), Bar(20240103, 0, 0, 0, 2)});
  EXPECT_EQ(Evaluate(Condition("C1", 1, "LX", 5, "5")), 1);
  EXPECT_EQ(Evaluate(Condition("C1", 1, "LX", 4, "5")), 0);
}

TEST_F(ConditionEvalTest, OneBarNeverHitsAndEveryBarCountsWithTheFlag) {
  AddFormula("T", 1, "LX:CLOSE;");
  Prepare({Bar(20240102, 0, 0, 0, 9)});
  EXPECT_EQ(Evaluate(Condition("T", 1, "LX", 0, "1")), 0) << "a single bar is no series";
  Prepare({Bar(20240102, 0, 0, 0, 9), Bar(20240103, 0, 0, 0, 0), Bar(20240104, 0, 0, 0, 9),
           Bar(20240105, 0, 0, 0, 9)});
  std::vector<ConditionHit> hits;
  EXPECT_EQ(Evaluate(Condition("T", 1, "LX", 0, "1"), true, &hits), 3);
  ASSERT_EQ(hits.size(), 3U);
  EXPECT_EQ(hits[0].date, 20240102);
  EXPECT_EQ(hits[2].date, 20240105);
  EXPECT_EQ(Evaluate(Condition("T", 1, "LX", 0, "1"), false, &hits), 1);
  EXPECT_EQ(hits.size(), 1U) << "without the flag only the last bar is tested";
}

TEST_F(ConditionEvalTest, TradeSystemCountsEntryAndExitApart) {
  AddFormula("SYS", 4, "ENTERLONG:CLOSE>0;EXITLONG:OPEN>0;");
  Prepare({Bar(20240102, 1, 1, 1, 1), Bar(20240103, 1, 1, 1, 1)});
  std::vector<ConditionHit> hits;
  EXPECT_EQ(Evaluate(Condition("SYS", 4, "", 9, ""), false, &hits), 2);
  EXPECT_EQ(hits.size(), 2U);
  Prepare({Bar(20240102, 1, 1, 1, 1), Bar(20240103, 0, 1, 1, 1)});
  EXPECT_EQ(Evaluate(Condition("SYS", 4, "", 9, "")), 1);
}

TEST_F(ConditionEvalTest, UnknownNamesGiveNoHits) {
  AddFormula("T", 1, "LX:CLOSE;AX:OPEN;");
  Prepare({Bar(20240102, 1, 1, 1, 1), Bar(20240103, 1, 1, 1, 5)});
  EXPECT_EQ(Evaluate(Condition("T", 1, "LX", 0, "NOSUCHLINE")), 0)
      << "a value text that is neither a line nor a number is not read as 0";
  EXPECT_EQ(Evaluate(Condition("T", 1, "LX", 0, "0")), 1);
  EXPECT_EQ(Evaluate(Condition("T", 1, "NOSUCH", 0, "0")), 0);
  EXPECT_EQ(Evaluate(Condition("MISSING", 1, "LX", 0, "0")), 0);
  // The main line named as its own operand counts as the number its text spells: 0.
  EXPECT_EQ(Evaluate(Condition("T", 1, "LX", 0, "LX")), 1);
  EXPECT_EQ(screening::GetConditionEvaluator(11), nullptr);
  EXPECT_NE(screening::GetConditionEvaluator(6), nullptr);
  EXPECT_EQ(Evaluate(Condition("T", 1, "LX", 6, "0")), 0) << "counted crossings are not evaluated";
}

TEST_F(ConditionEvalTest, DataFieldsCompareTheValueText) {
  formula::CFormulaCondition condition = Condition("", screening::kDataFieldKind, "10050", 3, "10", "20");
  ConditionContext context;
  context.condition = &condition;
  const std::string inside = "15.000";
  const std::string outside = "25.000";
  EXPECT_EQ(screening::EvalCondition(&condition, &context, 0, 0, &inside), 1);
  ASSERT_EQ(context.hits.size(), 1U);
  EXPECT_EQ(context.hits[0].date, -1);
  EXPECT_EQ(context.hits[0].bar, -1);
  EXPECT_FLOAT_EQ(context.hits[0].value1, 15.0F);
  EXPECT_FLOAT_EQ(context.hits[0].value2, 15.0F);
  EXPECT_EQ(screening::EvalCondition(&condition, &context, 0, 0, &outside), 0);
  condition = Condition("", screening::kDataFieldKind, "10050", 4, "10");
  EXPECT_EQ(screening::EvalCondition(&condition, &context, 0, 0, &inside), 0) << "no crossing for a field";
}

TEST(BarSearch, FindsBarsByDate) {
  const std::vector<marketdata::DayRecord> bars = {Bar(20240102, 0, 0, 0, 0), Bar(20240104, 0, 0, 0, 0),
                                                   Bar(20240108, 0, 0, 0, 0)};
  struct Case {
    std::int32_t date;
    std::int32_t before;  // mode 0
    std::int32_t after;   // mode 1
    std::int32_t from;
  };
  const Case cases[] = {
      {20240104, 1, 1, 1},  // on a bar
      {20240105, 1, 2, 2},  // between two bars
      {20240101, -1, 0, 0},  // before the first bar
      {20240109, -1, -1, 3},  // after the last bar
  };
  for (const Case& c : cases) {
    EXPECT_EQ(screening::FindBarAtDate(c.date, bars, screening::kBarBefore), c.before) << c.date;
    EXPECT_EQ(screening::FindBarAtDate(c.date, bars, screening::kBarAfter), c.after) << c.date;
    EXPECT_EQ(screening::FindBarFromDate(c.date, bars), c.from) << c.date;
  }
  EXPECT_EQ(screening::FindBarAtDate(20240104, {}, 0), -1);
  EXPECT_EQ(screening::FindBarFromDate(20240104, {}), -1);
}

ConditionHit Hit(std::int32_t date, std::int32_t bar = 0) {
  ConditionHit hit;
  hit.date = date;
  hit.bar = bar;
  return hit;
}

TEST(ConditionGroups, ModeAllNeedsTheDateInEveryContext) {
  formula::CFormulaCondition a;
  a.SetKind(1);
  formula::CFormulaCondition field;
  field.SetKind(screening::kDataFieldKind);
  const auto group = [&](std::vector<std::vector<ConditionHit>> lists, bool withField) {
    screening::ConditionGroup made;
    made.mode = 1;
    for (std::size_t i = 0; i < lists.size(); ++i) {
      auto context = std::make_unique<ConditionContext>();
      context->condition = withField && i == 0 ? &field : &a;
      context->hits = lists[i];
      made.contexts.push_back(std::move(context));
    }
    return made;
  };
  screening::ConditionGroup common = group({{Hit(20240102), Hit(20240103)}, {Hit(20240103)}}, false);
  screening::CombineGroupHits(common, 0, 0);
  ASSERT_EQ(common.hits.size(), 1U);
  EXPECT_EQ(common.hits[0].date, 20240103);
  EXPECT_TRUE(common.contexts[0]->hits.empty()) << "the contexts' hits are taken";
  screening::ConditionGroup oneEmpty = group({{Hit(20240102)}, {}, {Hit(20240102)}}, false);
  screening::CombineGroupHits(oneEmpty, 0, 0);
  EXPECT_TRUE(oneEmpty.hits.empty()) << "one context without hits: nothing";
  // A data field's hit (no date, no bar) matches every date of the others.
  screening::ConditionGroup withField = group({{Hit(-1, -1)}, {Hit(20240102), Hit(20240103)}}, true);
  screening::CombineGroupHits(withField, 0, 0);
  EXPECT_EQ(withField.hits.size(), 2U);
  // The request's dates keep only the hits between them.
  screening::ConditionGroup dated = group({{Hit(20240102), Hit(20240110)}, {Hit(20240102), Hit(20240110)}}, false);
  screening::CombineGroupHits(dated, 20240105, 20240131);
  ASSERT_EQ(dated.hits.size(), 1U);
  EXPECT_EQ(dated.hits[0].date, 20240110);
}

TEST(ConditionGroups, ModeAnyKeepsDataFieldHitsWhateverTheDates) {
  formula::CFormulaCondition field;
  field.SetKind(screening::kDataFieldKind);
  formula::CFormulaCondition line;
  line.SetKind(1);
  screening::ConditionGroup group;
  auto first = std::make_unique<ConditionContext>();
  first->condition = &field;
  first->hits = {Hit(-1, -1)};
  auto second = std::make_unique<ConditionContext>();
  second->condition = &line;
  second->hits = {Hit(20230101), Hit(20240110)};
  group.contexts.push_back(std::move(first));
  group.contexts.push_back(std::move(second));
  screening::CombineGroupHits(group, 20240105, 20240131);
  ASSERT_EQ(group.hits.size(), 2U);
  EXPECT_EQ(group.hits[0].date, 20240110);
  EXPECT_EQ(group.hits[1].date, -1);
}

TEST(ConditionGroups, DayWindowAndChaining) {
  screening::ConditionGroup window;
  window.from = 3;
  window.to = 5;
  EXPECT_TRUE(screening::HitInDayWindow(window, 20240110, 20240106)) << "4 days before";
  EXPECT_FALSE(screening::HitInDayWindow(window, 20240110, 20240104)) << "6 days before";
  EXPECT_TRUE(screening::HitInDayWindow(window, 20240301, 20240226)) << "across a leap day: 4 days";
  EXPECT_FALSE(screening::HitInDayWindow(window, 20240110, 20240108)) << "2 days before";
  // Two groups: every pair inside the window counts, more matches than first-group hits.
  screening::ConditionGroups groups;
  groups.push_back(std::make_unique<screening::ConditionGroup>());
  groups.back()->hits = {Hit(20240110)};
  groups.push_back(std::make_unique<screening::ConditionGroup>());
  groups.back()->from = 3;
  groups.back()->to = 5;
  groups.back()->hits = {Hit(20240105), Hit(20240106), Hit(20240107), Hit(20240101)};
  std::vector<ConditionHit> matches;
  EXPECT_EQ(screening::ChainGroupHits(groups, &matches), 3);
  ASSERT_EQ(matches.size(), 3U);
  EXPECT_EQ(matches[0].date, 20240110);
}

TEST_F(ConditionEvalTest, DescriptionOfTwoGroups) {
  const formula::CFormulaCondition first = Condition("MACD", 1, "DIF", 4, "DEA");
  const formula::CFormulaCondition second = Condition("KDJ", 1, "K", 0, "80");
  const formula::CFormulaCondition third = Condition("RSI", 1, "RSI1", 1, "20");
  screening::ConditionGroups groups;
  groups.push_back(std::make_unique<screening::ConditionGroup>());
  groups[0]->mode = 1;
  for (const formula::CFormulaCondition* condition : {&first, &second}) {
    groups[0]->contexts.push_back(std::make_unique<ConditionContext>());
    groups[0]->contexts.back()->condition = condition;
  }
  groups.push_back(std::make_unique<screening::ConditionGroup>());
  groups[1]->contexts.push_back(std::make_unique<ConditionContext>());
  groups[1]->contexts.back()->condition = &third;
  const std::string kind = "技术指标";
  const std::string expected = "1.下列条件同时成立\r\n1.1" + first.Describe(&kind) + "\r\n1.2" + second.Describe(&kind) +
                               "\r\n2.下列条件之一成立\r\n2.1" + third.Describe(&kind) + "\r\n";
  EXPECT_EQ(screening::FormatConditionText(groups), expected);
  EXPECT_NE(first.Describe(&kind), "");
}

}  // namespace
