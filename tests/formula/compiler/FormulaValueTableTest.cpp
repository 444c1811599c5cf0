// Formula texts and the values of their lines on bars whose closes are 1, 2, 3, ..., 10.
#include <gtest/gtest.h>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/CompileErrors.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace formulatest {
namespace {

using formula::CExpression;

struct ValueCase {
  const char* text;
  const char* line;  // the line's name ("" for the first line without a written name)
  std::vector<double> values;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.text; }

class FormulaValueTableTest : public testing::TestWithParam<ValueCase> {
 protected:
  void SetUp() override {
    EnsureCompilerEnvironment();
    m_source.SetBars(CountingBars(10));
  }
  FixtureDataSource m_source;
};

TEST_P(FormulaValueTableTest, LineHoldsTheExpectedValues) {
  const ValueCase& c = GetParam();
  const LineValues lines = CompileAndCalculate(c.text, m_source);
  ASSERT_EQ(formula::GetCompileErrorCount(), 0) << AllErrors();
  const auto found = lines.find(c.line);
  ASSERT_NE(found, lines.end()) << "no line " << c.line;
  ASSERT_EQ(found->second.size(), c.values.size());
  for (std::size_t i = 0; i < c.values.size(); ++i) {
    if (c.values[i] == kNone) {
      EXPECT_EQ(found->second[i], kNone) << "bar " << i;
    } else {
      EXPECT_NEAR(found->second[i], c.values[i], 1e-9) << "bar " << i;
    }
  }
}

const double N = kNone;
const std::vector<double> kCloses{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
const std::vector<double> kMa5{1, 1.5, 2, 2.5, 3, 4, 5, 6, 7, 8};

const ValueCase kValueCases[] = {
    {"C", "", kCloses},
    {"CLOSE;", "", kCloses},
    {"(C+C)/2", "", kCloses},
    {"1-2-3", "", std::vector<double>(10, -4)},
    {"8/4/2", "", std::vector<double>(10, 1)},
    {"2^3^2", "", std::vector<double>(10, 64)},
    {"7/0", "", std::vector<double>(10, 0)},
    {"C/(C-3)", "", {-0.5, -2, 0, 4, 2.5, 2, 7.0 / 4, 1.6, 1.5, 10.0 / 7}},
    // A sign applies to its operand only: -2+3 was -5, 3*-2 and X:-C did not compile.
    {"-2+3", "", std::vector<double>(10, 1)},
    {"3*-2", "", std::vector<double>(10, -6)},
    {"-C^2", "", {-1, -4, -9, -16, -25, -36, -49, -64, -81, -100}},
    {"X:-C;", "X", {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10}},
    {"4*(-2+3)", "", std::vector<double>(10, 4)},
    // A full-width symbol straight after a name ends the name: MA（C，5） gave -1010.
    {"MA（C，5）", "", kMa5},
    {"ＭＡ（Ｃ，５）；", "", kMa5},
    {"Ｘ：＝Ｃ＋１；Ｘ＊２", "DEFAULTDRAWLINE0", {4, 6, 8, 10, 12, 14, 16, 18, 20, 22}},
    {"MA(C,5)", "", kMa5},
    {"ma(c , 5)", "", kMa5},
    {"MA(5,C)", "", kMa5},
    // Comments of all three kinds; a line comment ends at LF as at CR LF.
    {"C{a brace comment}+1", "", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {"C/*a block comment}+1", "", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {"C//a line comment\r\n+1", "", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {"C//a line comment\n+1", "", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {"X:=C;\nY:X+1; // last line", "Y", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {"C\u3000{after a full-width space}+1", "", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    // A missing operand gives a missing value: the warm-up bar of SMA stays blank, not 0.
    {"SMA(C,3,1)+1", "", {N, 2.333333333333333, 2.8888888888888884, 3.592592592592592, 4.395061728395062,
                         5.2633744855967075, 6.175582990397805, 7.11705532693187, 8.078036884621245, 9.052024589747496}},
    {"C>5 AND C<8", "", {0, 0, 0, 0, 0, 1, 1, 0, 0, 0}},
    {"C<3 OR C>8", "", {1, 1, 0, 0, 0, 0, 0, 0, 1, 1}},
    {"C<3 或 C>8", "", {1, 1, 0, 0, 0, 0, 0, 0, 1, 1}},
    {"C>2 并且 C<4", "", {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
    {"C<>5", "", {1, 1, 1, 1, 0, 1, 1, 1, 1, 1}},
    {"C!=5", "", {1, 1, 1, 1, 0, 1, 1, 1, 1, 1}},
    {"C==5", "", {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
    {"C《3", "", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"!(C>5)", "", {1, 1, 1, 1, 1, 0, 0, 0, 0, 0}},
    {"|C-5|", "", {4, 3, 2, 1, 0, 1, 2, 3, 4, 5}},
    {"ABS(C-5)", "", {4, 3, 2, 1, 0, 1, 2, 3, 4, 5}},
    {"MAX(C,5)", "", {5, 5, 5, 5, 5, 6, 7, 8, 9, 10}},
    {"IF(C>5,1,0)", "", {0, 0, 0, 0, 0, 1, 1, 1, 1, 1}},
    {"HHV(C,3)", "", kCloses},
    {"LLV(C,3)", "", {1, 1, 1, 2, 3, 4, 5, 6, 7, 8}},
    {"REF(C,1)", "", {1, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {"C-REF(C,1)", "", {0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"CROSS(C,5)", "", {N, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
    {"EMA(C,3)", "", {1, 1.5, 2.25, 3.125, 4.0625, 5.03125, 6.015625, 7.0078125, 8.00390625, 9.001953125}},
    {"STD(C,3)", "", {N, 1.0, 1.0, 1, 1, 1, 1, 1, 1, 1}},
    // The index postfix: the value at the bar the index names, counted from the first bar.
    {"C[0]", "", std::vector<double>(10, 1)},
    {"C[2]", "", std::vector<double>(10, 3)},
    {"C[C-1]", "", kCloses},
    {"C[10]", "", std::vector<double>(10, N)},
    {"C[C-1][0]", "", std::vector<double>(10, 1)},
    // The input section declares parameters; the word "input" elsewhere is a name or a comment.
    {"input:N(3,1,10,1);MA(C,N)", "", {1, 1.5, 2, 3, 4, 5, 6, 7, 8, 9}},
    {"INPUT : N(3,1,10,1), M(2,1,10,1);\r\nMA(C,N)+M", "", {3, 3.5, 4, 5, 6, 7, 8, 9, 10, 11}},
    {"{input: N(3,1,10,1);} C", "", kCloses},
    {"INPUTX:=C;INPUTX*2", "DEFAULTDRAWLINE0", {2, 4, 6, 8, 10, 12, 14, 16, 18, 20}},
    // Keyword tests respect word ends: ENDPRICE is a name, not END followed by PRICE.
    {"ENDPRICE:=C;ENDPRICE+1", "DEFAULTDRAWLINE0", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {"THENX:=C;THENX", "DEFAULTDRAWLINE0", kCloses},
    // Conditional statements.
    {"IF C>5 THEN X:=1 ELSE X:=2;Y:X;", "Y", {2, 2, 2, 2, 2, 1, 1, 1, 1, 1}},
    {"if c>7 then x:=3 else if c>4 then x:=2 else x:=1;y:x;", "Y", {1, 1, 1, 1, 2, 2, 2, 3, 3, 3}},
    {"IF C>7 THEN X:=3; ELSE IF C>4 THEN X:=2; ELSE IF C>2 THEN X:=1; ELSE X:=0;Y:X;", "Y",
     {0, 0, 1, 1, 2, 2, 2, 3, 3, 3}},
    {"IF C>5 THEN BEGIN X:=1; Z:=10; END ELSE BEGIN X:=2; Z:=20; END;Y:X+Z;", "Y",
     {22, 22, 22, 22, 22, 11, 11, 11, 11, 11}},
    {"IF C>5 THEN X:=1 ELSE\r\nIF C>2 THEN X:=2 ELSE X:=3;Y:X;", "Y", {3, 3, 2, 2, 2, 1, 1, 1, 1, 1}},
    {"IF C>5 THEN X:=C*10 ELSE X:=C;Y:X;", "Y", {1, 2, 3, 4, 5, 60, 70, 80, 90, 100}},
    {"X:=0;IF C>8 THEN X:=1;Y:X;", "Y", {0, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
    {"IF C>5 THEN X:=1 ELSE X:=2;Y:IF(C>1,X,0);", "Y", {0, 2, 2, 2, 2, 1, 1, 1, 1, 1}},
    // A drawn line takes the values of its expression; the attributes go to the line.
    {"X:C,COLOR0000FF,LINETHICK2;", "X", kCloses},
    {"C,DASHLINE", "", kCloses},
    // Definitions and redefinitions.
    {"X:=C;X:=X+1;Y:X;", "Y", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {"A:=C;B:=A*2;B-A", "DEFAULTDRAWLINE0", kCloses},
};

INSTANTIATE_TEST_SUITE_P(Table, FormulaValueTableTest, testing::ValuesIn(kValueCases));

}  // namespace
}  // namespace formulatest
