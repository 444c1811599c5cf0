// Names, definitions and output lines; evaluation of single nodes and of output lines.
#include <gtest/gtest.h>

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CompileErrors.h"
#include "formula/compiler/ExprHolders.h"
#include "formula/compiler/FormulaEvaluation.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/LineAttributes.h"
#include "formula/compiler/NameResolution.h"
#include "formula/compiler/SeriesBuffer.h"
#include "formula/compiler/SeriesSupport.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace formulatest {
namespace {

using formula::CExpression;
using formula::ExprNode;
using formula::SeriesBuffer;

std::vector<std::string> LineNames(const CExpression& formula) {
  std::vector<std::string> names;
  if (formula.GetVariables() == nullptr) return names;
  for (const auto& entry : formula.GetVariables()->Ordered()) names.push_back(entry.key);
  return names;
}

class NameTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureCompilerEnvironment();
    m_source.SetBars(CountingBars(5));
  }
  FixtureDataSource m_source;
};

TEST_F(NameTest, UnnamedLinesAreNamedInOrder) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"C;O;H", {"", "DEFAULTDRAWLINE0", "DEFAULTDRAWLINE1"}},
      {"X:=C;C;O", {"X", "DEFAULTDRAWLINE0", "DEFAULTDRAWLINE1"}},
      {"x:C;y:=O;", {"X", "Y"}},
      {"C+(X:=1)", {"X"}},
  };
  for (const auto& [text, names] : cases) {
    CExpression formula;
    ASSERT_EQ(formula.CompileFormula(text), 0) << text << AllErrors();
    EXPECT_EQ(LineNames(formula), names) << text;
  }
}

TEST_F(NameTest, LineStylesOfDefinitions) {
  CExpression formula;
  ASSERT_EQ(formula.CompileFormula("A:=C;B:C;C+1;"), 0) << AllErrors();
  EXPECT_EQ(formula::FindLineByName(&formula, "A")->HasStyle(formula::kValueStyleDrawnLine), 0u);
  EXPECT_NE(formula::FindLineByName(&formula, "B")->HasStyle(formula::kValueStyleDrawnLine), 0u);
  formula::CExpValue* unnamed = formula::FindLineByName(&formula, "DEFAULTDRAWLINE0");
  EXPECT_EQ(unnamed->GetStyle() & 0xE00000u, 0xE00000u);
  EXPECT_EQ(unnamed->GetFormula()->GetParent(), &formula);
}

TEST_F(NameTest, RecompilingStartsFromNothing) {
  // A second compile kept the first compile's lines, whose trees pointed into the freed tree.
  CExpression formula;
  ASSERT_EQ(formula.CompileFormula("A:MA(C,2);B:A+1;"), 0);
  ASSERT_EQ(formula.CompileFormula("A:MA(C,2);B:A+1;"), 0);
  EXPECT_EQ(LineNames(formula), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(CalculateLines(formula, m_source).at("B"), (std::vector<double>{2, 2.5, 3.5, 4.5, 5.5}));
  ASSERT_NE(formula.CompileFormula("A:"), 0);
  EXPECT_EQ(formula.GetVariables(), nullptr);
}

TEST_F(NameTest, RedefinitionAndTheEarlierDefinition) {
  CExpression formula;
  ASSERT_EQ(formula.CompileFormula("X:=C;X:=X*10;Y:X;"), 0) << AllErrors();
  const LineValues lines = CalculateLines(formula, m_source);
  EXPECT_EQ(lines.at("Y"), (std::vector<double>{10, 20, 30, 40, 50}));
  formula::CExpValue* latest = formula::FindLineByName(&formula, "X");
  ASSERT_NE(latest, nullptr);
  ASSERT_EQ(latest->GetChildCount(), 1);  // the first X lives on as the earlier definition
}

TEST_F(NameTest, DefinitionsTakenByOtherNamesAreRefused) {
  CExpression formula;
  EXPECT_NE(formula.CompileFormula("input:N(1,1,9,1);n:=C;"), 0);
  EXPECT_EQ(FirstError().substr(0, 5), "-1031");
  EXPECT_NE(formula.CompileFormula("CLOSE:C;"), 0);
  EXPECT_EQ(FirstError().substr(0, 5), "-1031");
}

TEST_F(NameTest, UnderscoreJoinsNameParts) {
  // Names ended at "_", so built-ins such as BK_VOL and names such as MA_5 could not be written.
  CExpression formula;
  EXPECT_EQ(formula.CompileFormula("MA_5:MA(C,5);BK_VOL;MA_5+1"), 0) << AllErrors();
  EXPECT_EQ(LineNames(formula), (std::vector<std::string>{"MA_5", "DEFAULTDRAWLINE0", "DEFAULTDRAWLINE1"}));
}

class EvaluationTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureCompilerEnvironment();
    m_source.SetBars(CountingBars(5));
  }
  static ExprNode* Name(const std::string& text) {
    auto* node = new ExprNode;
    node->op = formula::kOpString;
    node->flags = formula::kNodeHasText;
    node->text = text;
    return node;
  }
  FixtureDataSource m_source;
};

TEST_F(EvaluationTest, ErrorsOfEvaluationAreReportedOnlyByACheck) {
  CExpression formula;
  const struct {
    ExprNode* node;
    const char* error;
  } cases[] = {
      {Name("NOWHERE"), "-1003 -1 -1 "},
      {Name(""), "-1032 -1 -1 "},
      {[] {
         auto* call = new ExprNode;
         call->op = 170;  // a call without its holder
         return call;
       }(),
       "-1009 -1 -1 "},
      {[] {
         auto* definition = new ExprNode;
         definition->op = formula::kOpLine;
         definition->flags = formula::kNodeDefinitionPass;
         definition->left = Name("X");
         return definition;
       }(),
       "-1007 -1 -1 "},
  };
  for (const auto& c : cases) {
    formula::ClearCompileErrors();
    SeriesBuffer quiet(0u);
    EXPECT_EQ(formula.Calculate(c.node, &quiet), kNone);
    // A calculation never grows the error list.
    EXPECT_EQ(formula::GetCompileErrorCount(), 0) << c.error;
    SeriesBuffer check(formula::SeriesFlagStrict);
    EXPECT_EQ(formula.Calculate(c.node, &check), kNone);
    EXPECT_EQ(FirstError(), c.error);
    formula::FreeParseTree(c.node);
  }
  SeriesBuffer quiet(0u);
  formula::ClearCompileErrors();
  EXPECT_EQ(formula.Calculate(nullptr, &quiet), kNone);
  EXPECT_EQ(formula::GetCompileErrorCount(), 0);
  EXPECT_EQ(formula.Calculate(nullptr, nullptr), kNone);
  EXPECT_EQ(FirstError(), "-1000 -1 -1 ");
}

TEST_F(EvaluationTest, AttributeWordsEvaluateWithTheirKind) {
  CExpression formula;
  ExprNode* word = Name("COLOR00FF00");
  SeriesBuffer record(0u);
  record.barIndex = 77;
  EXPECT_EQ(formula.Calculate(word, &record), 65280.0);
  EXPECT_EQ(record.barIndex, 1);
  formula::FreeParseTree(word);
  // A built-in without body reads its own name as an attribute word.
  ExprNode* align = Name("ALIGN");
  SeriesBuffer other(0u);
  EXPECT_EQ(formula.Calculate(align, &other), 0.0);
  formula::FreeParseTree(align);
}

TEST_F(EvaluationTest, ConstantLineFillsEveryBarOnTheFirstCalculation) {
  // A line that is one number stored nothing on its first full calculation.
  for (const char* text : {"80;", "X:50;"}) {
    CExpression formula;
    ASSERT_EQ(formula.CompileFormula(text), 0) << AllErrors();
    const LineValues lines = CalculateLines(formula, m_source);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.begin()->second, std::vector<double>(5, text[0] == '8' ? 80.0 : 50.0)) << text;
  }
}

TEST_F(EvaluationTest, LineUpdatesCopyTheirRangeOrWindow) {
  CExpression formula;
  ASSERT_EQ(formula.CompileFormula("C*2"), 0);
  formula::CExpValue* value = formula::GetLineByIndex(&formula, 0);
  formula::FormulaLine line;
  line.SetDataSource(&m_source);
  ASSERT_EQ(value->CalculateLine(&line, 0, 0, nullptr, nullptr), 1);
  ASSERT_EQ(line.GetCount(), 5);
  for (int i = 0; i < 5; ++i) line.GetValues()[i].SetValue(-1.0);
  ASSERT_EQ(value->CalculateLine(&line, 1, 3, nullptr, nullptr), 1);
  EXPECT_EQ(line.GetValues()[0].GetValue(), -1.0);
  EXPECT_EQ(line.GetValues()[1].GetValue(), 4.0);
  EXPECT_EQ(line.GetValues()[2].GetValue(), 6.0);
  EXPECT_EQ(line.GetValues()[3].GetValue(), -1.0);
  const formula::BarRange window{3, 4};
  ASSERT_EQ(value->CalculateLine(&line, 0, 5, nullptr, &window), 1);
  EXPECT_EQ(line.GetValues()[0].GetValue(), -1.0);
  EXPECT_EQ(line.GetValues()[3].GetValue(), 8.0);
  EXPECT_EQ(line.GetValues()[4].GetValue(), -1.0);
  CExpression empty;
  EXPECT_EQ(empty.CalculateLine(&line, 0, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(formula.GetRoot() != nullptr, true);
}

// A line kept by its caller and recalculated with 0, 0 got nothing: its old values stayed and
// became the stored series that later statements read. Every bar is recalculated now, for series
// and for one number alike.
TEST_F(EvaluationTest, ZeroToZeroRecalculatesEveryBarOfAKeptLine) {
  const std::pair<const char*, std::vector<double>> cases[] = {
      {"C*2", {}},
      {"7", {7, 7, 7, 7, 7}},
  };
  for (const auto& [text, number] : cases) {
    SCOPED_TRACE(text);
    CExpression formula;
    ASSERT_EQ(formula.CompileFormula(text), 0);
    formula::CExpValue* value = formula::GetLineByIndex(&formula, 0);
    formula::FormulaLine line;
    line.SetDataSource(&m_source);
    ASSERT_EQ(value->CalculateLine(&line, 0, 0, nullptr, nullptr), 1);
    ASSERT_EQ(line.GetCount(), 5);
    std::vector<double> first;
    for (int i = 0; i < 5; ++i) first.push_back(line.GetValues()[i].GetValue());
    if (!number.empty()) EXPECT_EQ(first, number);
    for (int i = 0; i < 5; ++i) {
      line.GetValues()[i].SetValue(-1.0);
      line.GetValues()[i].AttachCommand(nullptr, true);
    }
    ASSERT_EQ(value->CalculateLine(&line, 0, 0, nullptr, nullptr), 1);
    EXPECT_EQ(value->GetStoredValues(), line.GetValues()) << "the line and the stored series are one array";
    ASSERT_EQ(line.GetCount(), 5);
    ASSERT_EQ(value->GetStoredCount(), 5);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(line.GetValues()[i].GetValue(), first[i]) << "bar " << i;
      EXPECT_EQ(line.GetValues()[i].GetCommand(), nullptr) << "bar " << i;
      EXPECT_EQ(value->GetStoredValues()[i].GetValue(), first[i]) << "bar " << i;
    }
  }
}

TEST_F(EvaluationTest, FormulaWithoutRightToItIsNotCalculated) {
  CExpression formula;
  ASSERT_EQ(formula.CompileFormula("C"), 0);
  formula.SetStyle(formula::kFormulaStyleNoRight);
  formula::FormulaLine line;
  line.SetDataSource(&m_source);
  EXPECT_EQ(formula::GetLineByIndex(&formula, 0)->CalculateLine(&line, 0, 0, nullptr, nullptr), 0);
  EXPECT_TRUE(line.IsEmpty());
}

TEST_F(EvaluationTest, OperatorsOnSeriesAndNumbers) {
  const struct {
    const char* text;
    std::vector<double> values;
  } cases[] = {
      // A missing number makes every bar missing, a missing bar stays missing: both were 0.
      {"C+REF(C,-1)", {3, 5, 7, 9, kNone}},
      {"REF(C,-1)>2", {0, 1, 1, 1, kNone}},
      {"!(REF(C,-1)>2)", {1, 0, 0, 0, kNone}},
      {"SQRT(C-3)", {0, 0, 0, 1, std::sqrt(2.0)}},
      {"LOGX(C)", {0, std::log(2.0), std::log(3.0), std::log(4.0), std::log(5.0)}},
      {"ATAN(C-3)", {std::atan(-2.0), std::atan(-1.0), 0, std::atan(1.0), std::atan(2.0)}},
      {"SIN(C)*0+COS(0)+EXP(0)+TG(0)+ASIN(0)+ACOS(1)", {2, 2, 2, 2, 2}},
      {"C/(C-2)", {-1, 0, 3, 2, 5.0 / 3}},
  };
  for (const auto& c : cases) {
    const LineValues lines = CompileAndCalculate(c.text, m_source);
    ASSERT_EQ(formula::GetCompileErrorCount(), 0) << c.text << AllErrors();
    const std::vector<double>& got = lines.at("");
    ASSERT_EQ(got.size(), c.values.size()) << c.text;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.values[i], 1e-12) << c.text << " bar " << i;
  }
}

TEST_F(EvaluationTest, InstrumentReferenceSwitchesTheSourceOnlyForTheCall) {
  CExpression formula;
  formula::CZQDataSource* previous = formula::ExchangeDefaultDataSource(&m_source);
  const std::int32_t errors = formula.CompileFormula("X:\"600000`1101&WEEK$CLOSE\";");
  formula::ExchangeDefaultDataSource(previous);
  ASSERT_EQ(errors, 0) << AllErrors();
  ASSERT_EQ(formula.GetDataRequests().size(), 1u);
  const formula::DataRequest& request = formula.GetDataRequests()[0];
  EXPECT_EQ(request.kind, 1);
  EXPECT_EQ(request.stockCode[0], 0x01);
  EXPECT_EQ(request.stockCode[1], 0x11);
  EXPECT_EQ(std::string(request.stockCode.begin() + 2, request.stockCode.end()), "600000");
  EXPECT_EQ(request.periodCode, 7);
  formula::CExpValue* line = formula::FindLineByName(&formula, "X");
  formula::FormulaLine output;
  output.SetDataSource(&m_source);
  line->CalculateLine(&output, 0, 0, nullptr, nullptr);
  // The switched source has no bars of its own here; the formula's current source is cleared.
  EXPECT_EQ(line->GetFormula()->GetCurrentSource(), nullptr);
  EXPECT_EQ(formula.GetCurrentSource(), nullptr);
}

}  // namespace
}  // namespace formulatest

namespace formulatest {
namespace {

TEST(VariableBarTest, StoresOneBarOfAStoredVariable) {
  EnsureCompilerEnvironment();
  FixtureDataSource source;
  source.SetBars(CountingBars(3));
  formula::CExpression formula;
  ASSERT_EQ(formula.CompileFormula("X:C;"), 0);
  CalculateLines(formula, source);
  formula::ExprNode name;
  name.text = "x";
  EXPECT_EQ(formula::AssignVariableBar(formula::kOpAssign, &formula, &name, 1, 42.0), 42.0);
  EXPECT_EQ(formula::FindLineByName(&formula, "X")->GetStoredValues()[1].GetValue(), 42.0);
  EXPECT_EQ(formula::AssignVariableBar(formula::kOpAssign, &formula, &name, 3, 42.0), kNone);
  EXPECT_EQ(formula::AssignVariableBar(formula::kOpAssign, &formula, &name, -1, 42.0), kNone);
  EXPECT_EQ(formula::AssignVariableBar(formula::kOpConstant, &formula, &name, 0, 42.0), kNone);
  name.text = "NOWHERE";
  double result = 0.0;
  EXPECT_EQ(formula.SetVariableAt(&result, &name, 0, 1.0), kNone);
  EXPECT_EQ(result, kNone);
  EXPECT_NE(formula::FindPublishedBody("close"), nullptr);
  EXPECT_EQ(formula::FindPublishedBody("ALIGN"), nullptr);
  EXPECT_EQ(formula::FindPublishedBody("NOSUCH"), nullptr);
}

}  // namespace
}  // namespace formulatest
