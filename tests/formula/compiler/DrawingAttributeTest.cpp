// Drawing-attribute words and the attributes attached to output lines.
#include <gtest/gtest.h>

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CompileErrors.h"
#include "formula/compiler/DrawingAttributes.h"
#include "formula/compiler/ExprNode.h"
#include "formula/compiler/LineAttributes.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace formulatest {
namespace {

struct AttributeCase {
  const char* word;
  bool recognised;
  std::uint32_t kind;
  double value;
};

class DrawingAttributeWordTest : public testing::TestWithParam<AttributeCase> {};

TEST_P(DrawingAttributeWordTest, ValueAndKind) {
  const AttributeCase& c = GetParam();
  double value = -1.0;
  std::uint32_t kind = 12345;
  EXPECT_EQ(formula::ParseDrawingAttribute(&value, c.word, &kind), c.recognised);
  EXPECT_EQ(kind, c.kind);
  EXPECT_EQ(value, c.value);
}

const AttributeCase kAttributes[] = {
    {"LINETHICK3", true, 0x80000, 3},   {"LINETHICK", false, 0, 0},      {"MOVEX", true, 0x40, 0},
    {"VALIGN2", true, 0x100, 2},        {"ALIGN1", true, 0x200, 1},      {"PXUP-5", true, 0x800, -5},
    {"PXDN7", true, 0x400, 7},          {"PXLEFT2", true, 0x20000, 2},  {"PXRIGHT3", true, 0x40000, 3},
    {"LAYER1", true, 0x20, 1},          {"PRECIS2", true, 0x80, 2},     {"SHIFT4", true, 0x1000, 4},
    {"TFILTER1", true, 0x2000, 1},      {"DEC2", true, 0x100000, 2},    {"DECLINE", true, 0x100000, 0},
    {"LINEDASHDOT", true, 2, 3},        {"LINEDASHX", true, 2, 1},      {"DASHLINE", true, 2, 1},
    {"DOTLINE", true, 2, 2},            {"LINEDOT", true, 2, 2},        {"DASHDOTDOT", true, 2, 4},
    {"DASHDOTDOTX", true, 2, 4},        {"DASHDOT", true, 2, 3},        {"DASHDOTX", false, 0, 0},
    {"DASHDOTDO", false, 0, 0},         {"COLORFF0000", true, 1, 16711680}, {"COLOR0000FF", true, 1, 255},
    {"COLORX", true, 1, 0},             {"COLOR00FF", true, 1, 65280},   {"COLOR", false, 0, 0},
    {"STICK3D", false, 0, 0},           {"RECT3D", false, 0, 0},         {"linethick3", false, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, DrawingAttributeWordTest, testing::ValuesIn(kAttributes));

class LineAttributeTest : public testing::Test {
 protected:
  void SetUp() override { EnsureCompilerEnvironment(); }
};

TEST_F(LineAttributeTest, ItemsAreAttachedLastWrittenFirst) {
  formula::CExpression formula;
  ASSERT_EQ(formula.CompileFormula("X:C,COLOR0000FF,LINETHICK2;"), 0) << AllErrors();
  formula::CExpValue* line = formula::FindLineByName(&formula, "x");
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->GetAttributeCount(), 2);
  EXPECT_EQ(line->GetAttributes()->Ordered()[0].key, "PARAM0");
  EXPECT_EQ(line->GetAttributes()->Ordered()[0].object->GetRuntimeClassName(), std::string("CExpValue"));
  formula::CExpression* first = dynamic_cast<formula::CExpValue*>(line->GetAttributes()->Lookup("PARAM0"))->GetFormula();
  EXPECT_EQ(first->GetRoot()->text, "LINETHICK2");
}

TEST_F(LineAttributeTest, DescriptionRecordsTakeEachAttributeByItsKind) {
  formula::CExpression formula;
  // The same attributes in two orders give the same record: they used to be read by position.
  ASSERT_EQ(formula.CompileFormula("input:N(5,1,9,1);"
                                   "A:C,COLOR0000FF,LINETHICK2,DOTLINE;"
                                   "B:C,DOTLINE,LINETHICK2,COLOR0000FF;"
                                   "W:=C;"
                                   "C+1"),
            0)
      << AllErrors();
  std::string parameters = "wrong";
  std::vector<formula::LineInfoRecord> records(5);
  ASSERT_EQ(formula::ListDrawnLines(&formula, parameters, records), 3);
  EXPECT_EQ(parameters, "5");
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(records[i].words[0], 0x200000u) << i;
    EXPECT_EQ(records[i].words[1], 255u) << i;
    EXPECT_EQ(records[i].words[2], 2u) << i;
    EXPECT_EQ(records[i].words[3], 2u) << i;
  }
  EXPECT_EQ(records[0].text, "A");
  EXPECT_EQ(records[1].text, "B");
  EXPECT_EQ(records[2].text, "DEFAULTDRAWLINE0");
}

TEST_F(LineAttributeTest, OneStatementWithoutSemicolonGetsItsAttributes) {
  // Attributes were attached only to statements next to a ";".
  for (const char* text : {"X:C,COLOR0000FF", "C,COLOR0000FF"}) {
    formula::CExpression formula;
    ASSERT_EQ(formula.CompileFormula(text), 0) << AllErrors();
    formula::CExpValue* line = formula::GetLineByIndex(&formula, -1);
    ASSERT_NE(line, nullptr) << text;
    EXPECT_EQ(line->GetAttributeCount(), 1) << text;
  }
}

TEST_F(LineAttributeTest, ParameterTextsAndLineLookups) {
  formula::CExpression formula;
  ASSERT_EQ(formula.CompileFormula("input:N(5.9,1,9,1),M(-2,-9,9,1);A:C*N;B:C*M;"), 0) << AllErrors();
  EXPECT_EQ(formula::ParameterValuesText(&formula), "5,-2");
  EXPECT_EQ(formula::FirstLineParameterValuesText(&formula), "5,-2");
  EXPECT_EQ(formula::GetLineByIndex(&formula, -1), formula::FindLineByName(&formula, "B"));
  EXPECT_EQ(formula::GetLineByIndex(&formula, 0), formula::FindLineByName(&formula, "A"));
  EXPECT_EQ(formula::GetLineByIndex(&formula, 2), nullptr);
  EXPECT_EQ(formula::FindLineByName(&formula, "Z"), nullptr);
  EXPECT_EQ(formula::ParameterValuesText(nullptr), "");
}

}  // namespace
}  // namespace formulatest
