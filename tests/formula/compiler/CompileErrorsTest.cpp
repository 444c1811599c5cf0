#include "formula/compiler/CompileErrors.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace formula {
namespace {

TEST(CompileErrors, EveryCodeHasItsMessage) {
  struct Case {
    std::int32_t code;
    const char* text;
  };
  const Case cases[] = {
      {-1001, "被 0 除"},
      {-1002, "未知错误"},
      {-1003, "变量未定义"},
      {-1004, "log 参数错"},
      {-1005, "变量已经存在"},
      {-1006, "函数已经存在"},
      {-1007, "操作单元复制失败"},
      {-1008, "无效变量"},
      {-1009, "函数不存在"},
      {-1010, "变量不存在"},
      {-1011, "操作符错误"},
      {-1012, "函数参数错误"},
      {-1013, "不能识别的字符"},
      {-1014, "+加号右边错误"},
      {-1015, "-减号右边错误"},
      {-1016, "+乘号右边错误"},
      {-1017, "-除号右边错误"},
      {-1018, "^乘方右边错误"},
      {-1019, "(左括号错误"},
      {-1020, ""},
      {-1021, ")右括号错误"},
      {-1022, "| |绝对值左边错误"},
      {-1023, "| |绝对值右边错误"},
      {-1024, "逻辑操作符右边错误(< > = == >= <= <> !=)"},
      {-1025, "逗号右边错误"},
      {-1026, "or || 逻辑或右边错误"},
      {-1027, "and && 逻辑并且右边错误"},
      {-1028, ":=赋值表达式右边错误"},
      {-1029, ":绘图操作符右边错误"},
      {-1030, "!取反右边错误"},
      {-1031, "标识符已经存在"},
      {-1032, "标识符未定义"},
      {-1033, "注释错误/**/ //"},
      {-1034, "至少需要一个表达式"},
      {-1035, "至少需要一个绘图表达式"},
      {-1036, "缺少引用符号"},
      {-1037, "缺少引用参数"},
      {-1038, "不能识别的周期"},
      // Codes without a standard message.
      {-1000, ""},
      {-1, ""},
      {0, ""},
      {-1039, ""},
      {-999, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GetCompileErrorText(c.code), c.text) << c.code;
  EXPECT_EQ(GetCompileErrorText(CompileErrorCode::kTimesRight), "+乘号右边错误");
}

class CompileErrorListTest : public testing::Test {
 protected:
  void SetUp() override { ClearCompileErrors(); }
  void TearDown() override {
    InstallCompileErrorObserver({});
    ClearCompileErrors();
  }
};

TEST_F(CompileErrorListTest, RegisterCountAndClear) {
  EXPECT_EQ(GetCompileErrorCount(), 0);
  EXPECT_FALSE(HasCompileErrors());
  ClearCompileErrors();  // clearing an empty list does nothing
  EXPECT_EQ(RegisterCompileError(-1021, 4, 9, "("), 0);
  EXPECT_EQ(RegisterCompileError(-1034, 4, 9, "rest"), 1);
  EXPECT_EQ(RegisterCompileError(nullptr), -1);
  EXPECT_EQ(GetCompileErrorCount(), 2);
  EXPECT_TRUE(HasCompileErrors());
  ASSERT_NE(GetCompileError(0), nullptr);
  EXPECT_EQ(GetCompileError(0)->GetCode(), -1021);
  EXPECT_EQ(GetCompileError(1)->GetText(), "rest");
  EXPECT_EQ(GetCompileError(2), nullptr);
  EXPECT_EQ(GetCompileError(-1), nullptr);
  ClearCompileErrors();
  EXPECT_EQ(GetCompileErrorCount(), 0);
  EXPECT_EQ(GetCompileError(0), nullptr);
}

TEST_F(CompileErrorListTest, ObserverSeesEachErrorBeforeItIsListed) {
  std::vector<std::pair<std::int32_t, std::int32_t>> seen;  // code, count at notice
  InstallCompileErrorObserver([&seen](const FormulaError& error) { seen.emplace_back(error.GetCode(), GetCompileErrorCount()); });
  RegisterCompileError(-1014, 1, 2, "+");
  ReportFormulaError(std::make_unique<FormulaError>(-1003, -1, -1, ""));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(-1014, 0));
  EXPECT_EQ(seen[1], std::make_pair(-1003, 1));
  // Without an observer, errors are only listed.
  InstallCompileErrorObserver({});
  RegisterCompileError(-1013, 0, 0, "x");
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(GetCompileErrorCount(), 3);
}

// One process-wide list mixed the errors of formulas compiled on several threads at once.
TEST_F(CompileErrorListTest, EachThreadHasItsOwnList) {
  RegisterCompileError(-1010, 0, 3, "ABC");
  std::int32_t countOnWorker = -1;
  std::int32_t afterOwnError = -1;
  std::thread worker([&] {
    countOnWorker = GetCompileErrorCount();
    RegisterCompileError(-1012, 0, 1, "MA");
    afterOwnError = GetCompileErrorCount();
    ClearCompileErrors();
  });
  worker.join();
  EXPECT_EQ(countOnWorker, 0);
  EXPECT_EQ(afterOwnError, 1);
  EXPECT_EQ(GetCompileErrorCount(), 1);
  EXPECT_EQ(GetCompileError(0)->GetCode(), -1010);
}

TEST_F(CompileErrorListTest, ListIsBounded) {
  for (std::int32_t i = 0; i < kMaxCompileErrors; ++i) ASSERT_EQ(RegisterCompileError(-1013, i, i, ""), i);
  EXPECT_EQ(RegisterCompileError(-1013, 0, 0, ""), -1);
  EXPECT_EQ(GetCompileErrorCount(), kMaxCompileErrors);
}

}  // namespace
}  // namespace formula
