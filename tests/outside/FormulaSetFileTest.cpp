// The formula library's formula source files: reading the formula set format, compiling a set
// into a formula map through the program's compiler, and the standard set of the program folder.

#include "outside/Teskel/FormulaSetFile.h"

#include <gtest/gtest.h>

#include <mutex>

#include "formula/builtins/LibraryBodies.h"
#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/NameResolution.h"
#include "formula/builtins/RuntimeBodies.h"
#include "platform/Gbk.h"
#include "tests/outside/PublishedBuiltins.h"
#include "tests/support/TestFolder.h"
#include "tools/sampledata/SettingsFiles.h"

namespace {

class FormulaSetFileTest : public testing::Test {
 protected:
  void SetUp() override {
    builtinstest::PublishBuiltinsOnce();
  }
  void TearDown() override { formula::FreeNameMapValues(&map, false); }

  formula::CExpression* Stored(const std::string& key) {
    formula::CExpValue* node = formula::AsExpValue(map.Lookup(key));
    return node != nullptr ? node->GetFormula() : nullptr;
  }

  formula::CFormulaNameMap map;
  std::vector<std::string> problems;
};

TEST_F(FormulaSetFileTest, ReadsNamesKindsHeadersAndText) {
  const std::vector<teskel::FormulaSource> sources = teskel::ParseFormulaSet(
      "; a comment before the first formula\r\n"
      "[ MA ]\r\n类型=TECH\r\n主图=1\r\n说明=均线\r\n; a comment in the head\r\n用法=看交叉\r\n"
      "MA1:MA(CLOSE,5);\r\nMA2:MA(CLOSE,10);\r\n"
      "[选股]\n类型=explorer\n主图=1\nCLOSE>OPEN;\n"
      "[]\nCLOSE;\n"
      "[NOTEXT]\n类型=TECH\n\n"
      "[ODD]\n类型=OTHER\nCLOSE;\n"
      "[PLAIN]\nC;",
      &problems);
  ASSERT_EQ(sources.size(), 3u);
  EXPECT_EQ(sources[0].name, "MA");
  EXPECT_EQ(sources[0].kind, formula::kFormulaKindTech);
  EXPECT_TRUE(sources[0].mainChart);
  EXPECT_EQ(sources[0].description, "均线");
  EXPECT_EQ(sources[0].notes, "看交叉");
  EXPECT_EQ(sources[0].text, "MA1:MA(CLOSE,5);\r\nMA2:MA(CLOSE,10);");
  EXPECT_EQ(sources[0].line, 2);
  EXPECT_EQ(sources[1].name, "选股");
  EXPECT_EQ(sources[1].kind, formula::kFormulaKindExplorer);
  EXPECT_FALSE(sources[1].mainChart) << "only an indicator is drawn over the main chart";
  EXPECT_EQ(sources[2].name, "PLAIN");
  EXPECT_EQ(sources[2].text, "C;");
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("没有名称"), std::string::npos);
  EXPECT_NE(problems[1].find("NOTEXT"), std::string::npos);
  EXPECT_NE(problems[2].find("OTHER"), std::string::npos);
}

TEST_F(FormulaSetFileTest, CompilesIntoTheMapUnderTheFullNameAndRefusesFaults) {
  const std::vector<teskel::FormulaSource> sources = teskel::ParseFormulaSet(
      "[MA]\n主图=1\ninput:N(5,1,100,1);\nMA1:MA(CLOSE,N);\n"
      "[MA]\nMA1:MA(CLOSE,3);\n"
      "[BAD]\nMA1:MA(CLOSE,;\n"
      "[K线]\n类型=KCOLOR\nCLOSE>OPEN;\n",
      &problems);
  ASSERT_EQ(sources.size(), 4u);
  EXPECT_EQ(teskel::CompileFormulaSet(sources, map, &problems), 2);
  formula::CExpression* ma = Stored("1MA");
  ASSERT_NE(ma, nullptr);
  EXPECT_TRUE(ma->IsCompiled());
  EXPECT_EQ(ma->GetParameterCount(), 1);
  EXPECT_NE(ma->TestStyle(formula::kFormulaStyleRecord3), 0u) << "drawn over the main chart";
  EXPECT_NE(Stored("4K线"), nullptr);
  EXPECT_EQ(Stored("1BAD"), nullptr);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("重复"), std::string::npos);
  EXPECT_NE(problems[1].find("BAD 编译错误"), std::string::npos);
}

// The standard set of every prepared program folder compiles whole, with the indicators that
// the charts open by name.
TEST_F(FormulaSetFileTest, StandardSetCompilesWhole) {
  testsupport::WriteFile("SelfFunSouces/Standard.fml", platform::Utf8ToGbk(sampledata::StandardFormulaText()));
  testsupport::WriteFile("SelfFunSouces/unread.txt", "[X]\nnot a formula file");
  const int stored = teskel::LoadFormulaFolder(testsupport::ProgramFolder() + "SelfFunSouces", map, &problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_GE(stored, 20);
  for (const char* name : {"1MA", "1VOL", "1MACD", "1KDJ", "1RSI", "1BOLL", "1净值", "2MA交易系统", "3MACD买点", "4放量上涨"}) {
    const formula::CExpression* found = Stored(name);
    ASSERT_NE(found, nullptr) << name;
    EXPECT_TRUE(found->IsCompiled()) << name;
    EXPECT_FALSE(found->GetDescription().empty()) << name;
  }
}

// A formula file of random bytes, or an emptied one, gives no formula: the problems name it and
// it is listed among the files that gave none (the start-up tells the user of those).
TEST_F(FormulaSetFileTest, FilesThatGiveNoFormulaAreNamed) {
  std::string noise(2000, '\0');
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919u + 13u) % 251u);
  testsupport::WriteFile("SelfFunSouces/Noise.fml", noise);
  testsupport::WriteFile("SelfFunSouces/Empty.fml", "");
  testsupport::WriteFile("SelfFunSouces/Standard.fml", platform::Utf8ToGbk(sampledata::StandardFormulaText()));
  std::vector<std::string> barren;
  const int stored = teskel::LoadFormulaFolder(testsupport::ProgramFolder() + "SelfFunSouces", map, &problems, &barren);
  EXPECT_GE(stored, 20);
  EXPECT_EQ(barren, (std::vector<std::string>{"Empty.fml", "Noise.fml"}));
  int named = 0;
  for (const std::string& problem : problems) named += problem.find("为空或已损坏，没有读入公式") != std::string::npos ? 1 : 0;
  EXPECT_EQ(named, 2);
}

}  // namespace
