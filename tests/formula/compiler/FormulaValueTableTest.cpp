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
    // The standard indicators with their input sections.
    {"input:N(5,1,100,1);MA5:MA(CLOSE,N);", "MA5", kMa5},
    {"input:SHORT(12,2,200,1),LONG(26,2,200,1),MID(9,2,200,1);\r\nDIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);\r\n"
     "DEA:EMA(DIF,MID);\r\nMACD:(DIF-DEA)*2,COLORSTICK;",
     "MACD",
     {0, 0.1276353276353273, 0.32828824441360055, 0.5634403787052548, 0.8066046961280006, 1.0402054041244202,
      1.2531952533623623, 1.4392450503053384, 1.595375975997922, 1.720933507136011}},
    {"input:N(3,1,100,1),M1(3,2,40,1),M2(3,2,40,1);\r\nRSV:=(CLOSE-LLV(LOW,N))/(HHV(HIGH,N)-LLV(LOW,N))*100;\r\n"
     "K:SMA(RSV,M1,1);D:SMA(K,M2,1);J:3*K-2*D;",
     "J",
     {N, N, 85.1851851851852, 109.87654320987657, 119.7530864197531, 121.9478737997257, 120.48468221307732,
      117.55829903978051, 114.30676218056192, 111.2719944452912}},
    {"input:N1(6,2,100,1);LC:=REF(CLOSE,1);RSI1:SMA(MAX(CLOSE-LC,0),N1,1)/SMA(ABS(CLOSE-LC),N1,1)*100;", "RSI1",
     {N, 100, 100, 100, 100, 100, 100, 100, 100, 100}},
    {"input:N(3,1,100,1),P(2,1,10,1);MID:MA(CLOSE,N);UPPER:MID+P*STD(CLOSE,N);LOWER:MID-P*STD(CLOSE,N);", "UPPER",
     {N, 3.5, 4, 5, 6, 7, 8, 9, 10, 11}},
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

namespace formulatest {
namespace {

TEST(LineEndTest, TextWithLineFeedsCompilesAsWithCarriageReturns) {
  // Only texts with CR LF line ends compiled where a line comment ends a line.
  EnsureCompilerEnvironment();
  FixtureDataSource source;
  source.SetBars(CountingBars(6));
  const std::string lines[] = {"input:N(2,1,9,1); // the period", "X:=MA(C,N); {smoothed}",
                               "Y:X*2, COLOR0000FF; // the line", "IF C>3 THEN Z:=1 ELSE Z:=0;", "W:Z+Y // last"};
  std::string crlf, lf, cr;
  for (const std::string& line : lines) {
    crlf += line + "\r\n";
    lf += line + "\n";
    cr += line + "\r";
  }
  const LineValues expected = CompileAndCalculate(crlf, source);
  ASSERT_EQ(formula::GetCompileErrorCount(), 0) << AllErrors();
  ASSERT_EQ(expected.at("W").size(), 6u);
  EXPECT_EQ(CompileAndCalculate(lf, source), expected) << AllErrors();
  EXPECT_EQ(CompileAndCalculate(cr, source), expected) << AllErrors();
  // The last line may end without a line break.
  EXPECT_EQ(CompileAndCalculate(lf.substr(0, lf.size() - 1), source), expected) << AllErrors();
}

}  // namespace
}  // namespace formulatest
