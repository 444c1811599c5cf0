#include <gtest/gtest.h>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/CNumericValue.h"

namespace formula {
namespace {

std::unique_ptr<CNumericValue> Ranged(double minimum, double maximum) {
  auto parameter = std::make_unique<CNumericValue>();
  parameter->SetValue(minimum);
  parameter->SetMinimum(minimum);
  parameter->SetMaximum(maximum);
  return parameter;
}

TEST(ParameterWizard, LinesShowEachRange) {
  CExpression formula;
  EXPECT_TRUE(formula.BuildWizardLines().empty());  // no parameters: not even the heading
  formula.AddParameter("N", Ranged(1, 100));
  formula.AddParameter("M", std::make_unique<CValue>());  // no range: skipped but counted
  formula.AddParameter("P", Ranged(0.5, 10));
  formula.AddParameter("Q", Ranged(-2.25, 1e6));
  const auto lines = formula.BuildWizardLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], " 请设置计算参数：");
  EXPECT_EQ(lines[1], "N:Param#1(1-100)");
  EXPECT_EQ(lines[2], "P:Param#3(0.5-10)");
  EXPECT_EQ(lines[3], "Q:Param#4(-2.25-1000000)");
}

// A bound of 0 was trimmed to nothing, so bounds 0 to 100 read "(-100)".
TEST(ParameterWizard, ZeroBoundIsShownAsZero) {
  CExpression formula;
  formula.AddParameter("N", Ranged(0, 100));
  formula.AddParameter("M", Ranged(-5, 0));
  const auto lines = formula.BuildWizardLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "N:Param#1(0-100)");
  EXPECT_EQ(lines[2], "M:Param#2(-5-0)");
}

class FormulaSearchTest : public testing::Test {
 protected:
  void SetUp() override {
    m_formula.SetKindByte(kFormulaKindTech);
    m_formula.SetName("MACD");
    m_formula.SetDescription("平滑异同");
    m_formula.SetNotes("notes here");
    m_formula.SetWizardText("wizard");
    m_formula.SetText("dif:ema(close,12)");
    m_formula.SetPassword("Secret");
  }
  CExpression m_formula;
};

TEST_F(FormulaSearchTest, FindsInTheSelectedTextsOnly) {
  struct Case {
    const char* text;
    std::uint32_t flags;
    bool found;
  };
  const Case cases[] = {
      {"MAC", 0x200, true},    {"MAC", 0x400, false},  {"平滑", 0x400, true}, {"平滑", 0x3A00, false},
      {"NOTES", 0x800, true},  {"WIZ", 0x1000, true},  {"EMA(", 0x2000, true}, {"EMA(", 0x1E00, false},
      {"ZZZ", 0x3E00, false},  {"", 0x200, true},      {"MACD", 0, false},
  };
  for (const Case& c : cases) {
    std::string out = "junk";
    EXPECT_EQ(m_formula.SearchText(c.text, out, c.flags), c.found) << c.text << " " << c.flags;
    // The labelled text is built whether or not the text was found.
    EXPECT_EQ(out, "1MACD公式全名平滑异同公式描述notes here公式注释wizard参数精灵dif:ema(close,12)公式表达式");
  }
}

// The formula texts were upper-cased but the search text was not, so a lower-case search never
// found anything.
TEST_F(FormulaSearchTest, LowerCaseSearchTextFindsUpperCaseTexts) {
  std::string out;
  EXPECT_TRUE(m_formula.SearchText("ema", out, 0x2000));
  EXPECT_TRUE(m_formula.SearchText("macd", out, 0x200));
  bool exact = false;
  EXPECT_TRUE(m_formula.MatchText("macd", exact, 0x200 | kFormulaKindTech));
  EXPECT_TRUE(exact);
}

TEST_F(FormulaSearchTest, MatchTextOnlyForTheFormulasKind) {
  bool exact = false;
  EXPECT_FALSE(m_formula.MatchText("MACD", exact, 0x200 | kFormulaKindExplorer));
  EXPECT_FALSE(exact);
  EXPECT_TRUE(m_formula.MatchText("MAC", exact, 0x200 | kFormulaKindTech));
  EXPECT_FALSE(exact);  // contains, but is not the whole text
  EXPECT_TRUE(m_formula.MatchText("CLOSE", exact, 0x2200 | kFormulaKindTech));
  EXPECT_FALSE(m_formula.MatchText("CLOSE", exact, 0x0200 | kFormulaKindTech));
}

TEST_F(FormulaSearchTest, PasswordComparesExactly) {
  EXPECT_TRUE(m_formula.CheckPassword("Secret"));
  for (const char* wrong : {"secret", "Secre", "Secret ", "", "SecretX"}) {
    EXPECT_FALSE(m_formula.CheckPassword(wrong)) << wrong;
  }
  CExpression open;
  EXPECT_TRUE(open.CheckPassword(""));
  EXPECT_FALSE(open.CheckPassword("x"));
}

TEST_F(FormulaSearchTest, PasswordIsNeverPartOfTheSearch) {
  std::string out;
  EXPECT_FALSE(m_formula.SearchText("SECRET", out, 0x3E00));
  EXPECT_EQ(out.find("Secret"), std::string::npos);
}

}  // namespace
}  // namespace formula
