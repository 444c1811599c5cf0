#include "formula/compiler/CompileErrors.h"

#include <mutex>
#include <vector>

namespace formula {
namespace {

struct ErrorText {
  std::int32_t code;
  const char* text;
};

constexpr ErrorText kErrorTexts[] = {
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
    // The messages of "*" and "/" read like those of "+" and "-"; they are the system's texts.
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
};

thread_local std::vector<std::unique_ptr<FormulaError>> t_errors;

std::mutex g_observerMutex;
CompileErrorObserver g_observer;

}  // namespace

std::string GetCompileErrorText(std::int32_t code) {
  for (const ErrorText& entry : kErrorTexts) {
    if (entry.code == code) return entry.text;
  }
  return {};
}

std::int32_t RegisterCompileError(std::unique_ptr<FormulaError> error) {
  if (!error || static_cast<std::int32_t>(t_errors.size()) >= kMaxCompileErrors) return -1;
  CompileErrorObserver observer;
  {
    std::lock_guard lock(g_observerMutex);
    observer = g_observer;
  }
  if (observer) observer(*error);
  t_errors.push_back(std::move(error));
  return static_cast<std::int32_t>(t_errors.size()) - 1;
}

std::int32_t RegisterCompileError(std::int32_t code, std::int32_t start, std::int32_t end, const std::string& text,
                                  const std::string& detail) {
  return RegisterCompileError(std::make_unique<FormulaError>(code, start, end, text, detail));
}

void ClearCompileErrors() {
  while (!t_errors.empty()) t_errors.pop_back();  // last to first
  t_errors.shrink_to_fit();
}

std::int32_t GetCompileErrorCount() { return static_cast<std::int32_t>(t_errors.size()); }

bool HasCompileErrors() { return !t_errors.empty(); }

const FormulaError* GetCompileError(std::int32_t index) {
  if (index < 0 || index >= GetCompileErrorCount()) return nullptr;
  return t_errors[static_cast<std::size_t>(index)].get();
}

CompileErrorObserver InstallCompileErrorObserver(CompileErrorObserver observer) {
  std::lock_guard lock(g_observerMutex);
  std::swap(g_observer, observer);
  return observer;
}

}  // namespace formula
