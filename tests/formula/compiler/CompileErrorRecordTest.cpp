// Formula texts that fail to compile, each with the first error it records: code, span in the
// work text (the text followed by CR LF) and text.
#include <gtest/gtest.h>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/CompileErrors.h"
#include "formula/compiler/FormulaScriptHost.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace formulatest {
namespace {

using formula::CExpression;

struct ErrorCase {
  const char* text;
  const char* firstError;  // "code start end text"
};

class CompileErrorRecordTest : public testing::TestWithParam<ErrorCase> {
 protected:
  void SetUp() override { EnsureCompilerEnvironment(); }
};

TEST_P(CompileErrorRecordTest, RecordsTheFirstError) {
  const ErrorCase& c = GetParam();
  CExpression formula;
  EXPECT_NE(formula.CompileFormula(c.text), 0);
  EXPECT_EQ(FirstError(), c.firstError) << AllErrors();
  EXPECT_FALSE(formula.IsCompiled());
  EXPECT_EQ(formula.GetRoot(), nullptr);
}

const ErrorCase kErrorCases[] = {
    // Empty texts are an error: an empty formula text compiled with no error at all.
    {"", "-1034 0 0 "},
    {"   ", "-1034 0 0 "},
    {"{only a comment}", "-1034 18 18 "},
    // A missing right operand of each arithmetic operator.
    {"C+", "-1014 4 4 +"},
    {"C-", "-1015 4 4 -"},
    {"C*", "-1016 4 4 *"},
    {"C/", "-1017 4 4 /"},
    {"C^", "-1018 4 4 ^"},
    {"C*(", "-1021 5 5 ("},
    {"(C+1", "-1021 6 6 ("},
    {"|C", "-1023 4 4 |"},
    {"C>", "-1024 4 4 >"},
    {"C>=", "-1024 5 5 >="},
    {"C<>", "-1024 5 5 <>"},
    {"C,", "-1025 4 4 ,"},
    {"C OR", "-1026 6 6 ||"},
    {"C||", "-1026 5 5 ||"},
    {"C AND", "-1027 7 7 &&"},
    {"X:=", "-1028 5 5 :="},
    {"X:", "-1029 4 4 :"},
    {"!", "-1030 3 3 !"},
    {"/* open", "-1033 0 9 "},
    {"{ open", "-1033 0 8 "},
    // Text left after the last statement.
    {"X:=1 Y:=2", "-1013 5 11 Y:=2\r\n"},
    {"C)", "-1013 1 4 )\r\n"},
    {"FOO+1", "-1010 0 3 FOO"},
    {"ma(c)", "-1012 0 5 \" MA \"函数参数错误! "},
    {"12:=C", "-1012 0 2 \" 12 \"为非法字符! (\" 12 \"前面必须有字母)"},
    {"\"MACD.DIF", "-1036 6 11 "},
    {"\"MACD.DIF#WEEKX\"", "-1038 0 16 WEEKX"},
    {"\"MACD.DIF#MIN\"", "-1038 0 14 MIN"},
    {"\"MACD.DIF#DAYX\"", "-1038 0 15 DAYX"},
    {"input:N(1,2", "-1013 0 -1 input"},
    {"input:N 1;C", "-1013 0 9 input定义错误"},
    {"input:N(1,1,10,1);\r\nN:=C;", "-1031 20 24 N"},
    {"MA:=C;", "-1031 0 5 MA"},
    {"C[", "-1018 4 4 ["},
    {"C[1", "-1021 5 5 ]"},
    // "=>" is no operator: it was read as "=" without a word.
    {"C=>O", "-1024 2 6 =>"},
    {"<script>x=1</script>C", "-1 0 0 公式中的脚本不能运行: 没有可用的脚本引擎"},
    {"<SCRIPT language=vb>x=1</Script>C", "-1 0 0 公式中的脚本不能运行: 没有可用的脚本引擎"},
    {"IF THEN X:=1;", "-1018 3 15 if expr1 then expr2 中 expr1 错误"},
    {"IF C>O THEN", "-1018 13 13 if expr1 then expr2 中 expr2 错误"},
    {"IF C>O THEN BEGIN X:=1; ELSE X:=2; END;", "-1018 24 41 begin...end 中缺少 end 错误"},
    {"IF C>O THEN X:=1 ELSE", "-1018 23 23 if expr1 then expr2 else expr3 中 expr3 错误"},
    {"IF C>O THEN X:=1 ELSE IF THEN X:=2;", "-1018 25 37 else if expr1 then expr2 中 expr1 错误"},
    // A missing node and a domain error found by the compile-time check.
    {"SIN", "-1000 -1 -1 "},
    {"SQRT(-4)", "-1004 -1 -1 "},
};

INSTANTIATE_TEST_SUITE_P(Table, CompileErrorRecordTest, testing::ValuesIn(kErrorCases));

class CompileErrorTest : public testing::Test {
 protected:
  void SetUp() override { EnsureCompilerEnvironment(); }
};

TEST_F(CompileErrorTest, ErrorsStopTheParseAtTheFirstFault) {
  CExpression formula;
  // The inner fault and the levels enclosing it leave records; the second fault is never read.
  EXPECT_EQ(formula.CompileFormula("(C+)*2;X:=;"), 3);
  EXPECT_EQ(AllErrors(), "-1014 3 13 +\n-1013 3 13 )*2;X:=;\r\n\n-1034 3 13 )*2;X:=;\r\n\n");
}

TEST_F(CompileErrorTest, RecompilingClearsTheErrorsOfTheLastCompile) {
  CExpression formula;
  EXPECT_NE(formula.CompileFormula("C+"), 0);
  EXPECT_EQ(formula.CompileFormula("C+1"), 0);
  EXPECT_EQ(formula::GetCompileErrorCount(), 0);
  EXPECT_TRUE(formula.IsCompiled());
}

std::string g_seenScript;

struct AcceptingHost : formula::FormulaScriptHost {
  bool AddCode(const std::string& code) override {
    g_seenScript = code;
    return true;
  }
};

TEST_F(CompileErrorTest, ScriptHostInstalledByTheHostDecides) {
  formula::InstallScriptHostFactory([]() -> std::unique_ptr<formula::FormulaScriptHost> { return std::make_unique<AcceptingHost>(); });
  CExpression formula;
  const std::int32_t errors = formula.CompileFormula("<script>x=1</script>C");
  formula::InstallScriptHostFactory(nullptr);
  EXPECT_EQ(errors, 0) << AllErrors();
  EXPECT_EQ(g_seenScript, "x=1\r\n\r\n");
  EXPECT_EQ(formula.JoinScripts(), "x=1\r\n\r\n");
}

TEST_F(CompileErrorTest, AnUnclosedScriptBlockStaysInTheText) {
  CExpression formula;
  EXPECT_NE(formula.CompileFormula("<script>x=1"), 0);
  EXPECT_TRUE(formula.GetScripts().empty());
  EXPECT_EQ(FirstError().substr(0, 5), "-1013");
}

TEST_F(CompileErrorTest, DeeplyNestedTextIsRefusedNotOverflowed) {
  CExpression formula;
  EXPECT_NE(formula.CompileFormula(std::string(5000, '(') + "C" + std::string(5000, ')')), 0);
  EXPECT_EQ(FirstError().substr(0, 5), "-1002");
  CExpression minus;
  EXPECT_NE(minus.CompileFormula(std::string(5000, '-') + "C"), 0);
  CExpression chain;
  std::string sum = "C";
  for (int i = 0; i < 3000; ++i) sum += "+C";
  // A chain longer than evaluation may nest is refused by the compile-time check.
  EXPECT_NE(chain.CompileFormula(sum), 0);
  EXPECT_EQ(FirstError().substr(0, 5), "-1002");
}

}  // namespace
}  // namespace formulatest
