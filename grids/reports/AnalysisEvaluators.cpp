#include "grids/reports/AnalysisEvaluators.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/ExprNode.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/FormulaValue.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/SeriesSupport.h"

namespace grids {
namespace {

// Built-ins ask for up to three arguments; a shorter call is tried padded with zeros.
constexpr std::size_t kMostArguments = 3;
// The operation of a constant node.
constexpr std::uint8_t kConstantNode = 64;

std::string Upper(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string Number(double value) {
  char text[48];
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    std::snprintf(text, sizeof text, "%.6g", std::isfinite(value) ? value : 0.0);
  }
  return text;
}

// The interval functions read the interval's length from the constant of their first argument node
// (the language gives most of them no argument at all) and their data source from the calling
// formula: they are called directly, with constant nodes and the engine's data source.
bool IsIntervalFunction(const std::string& key) {
  static constexpr const char* kNames[] = {"BETWEENOPEN", "BETWEENCLOSE", "BETWEENHIGH", "BETWEENLOW",
                                           "BETWEENVOL", "BETWEENAMOUNT", "BETWEENBEGINDATE", "BETWEENENDDATE",
                                           "BETWEENSHICHANGBILI", "ZHANGDIEFUDU", "ZHENGDANGFUDU", "HUANSHOULV",
                                           "QIANGDU", "LIANGBIFUDU"};
  const std::string upper = Upper(key);
  for (const char* name : kNames) {
    if (upper == name) return true;
  }
  return false;
}

double CallWithConstants(formula::BuiltinBody body, formula::CZQDataSource* source, const std::vector<double>& values) {
  formula::CExpression caller;
  formula::CZQDataSource* link = source;
  caller.SetCallSource(&link);
  std::vector<std::unique_ptr<formula::ExprNode>> nodes;
  formula::FormulaArgList args;
  for (const double value : values) {
    auto node = std::make_unique<formula::ExprNode>();
    node->op = kConstantNode;
    node->constant = value;
    args.Add(node.get());
    nodes.push_back(std::move(node));
  }
  formula::FormulaValue result(formula::InvalidValue);
  std::int32_t status = formula::kBodyStatusUnset;
  formula::FormulaValue* answer = body(&result, &caller, &args, nullptr, &status);
  caller.SetCallSource(nullptr);
  args.Clear();
  return answer != nullptr ? answer->GetValue() : formula::InvalidValue;
}

// The compiled calls of one column by their text; shared by the evaluator's copies.
struct CompiledCalls {
  std::string key;
  bool hasArguments = false;
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<formula::CExpression>> byText;
  // Found when a call with arguments does not compile: the body called with constant nodes.
  formula::BuiltinBody directBody = nullptr;
  bool directLooked = false;

  formula::CExpression* Find(const std::vector<double>* arguments) {
    const std::string first = AnalysisCallText(key, arguments, 0);
    const std::lock_guard<std::mutex> lock(mutex);
    if (const auto found = byText.find(first); found != byText.end()) return found->second.get();
    std::unique_ptr<formula::CExpression> compiled;
    formula::CZQDataSource scratch;
    formula::CZQDataSource* previous = formula::ExchangeDefaultDataSource(&scratch);
    const std::size_t tries = arguments != nullptr ? kMostArguments : 0;
    for (std::size_t atLeast = 0; atLeast <= tries && compiled == nullptr; ++atLeast) {
      auto attempt = std::make_unique<formula::CExpression>();
      attempt->SetName(key);
      if (attempt->CompileFormula(AnalysisCallText(key, arguments, atLeast)) == 0) compiled = std::move(attempt);
    }
    formula::ExchangeDefaultDataSource(previous);
    formula::CExpression* kept = compiled.get();
    byText[first] = std::move(compiled);
    return kept;
  }

  formula::BuiltinBody DirectBody() {
    const std::lock_guard<std::mutex> lock(mutex);
    if (!directLooked) {
      directLooked = true;
      directBody = formula::FindBuiltinBody(Upper(key));
    }
    return directBody;
  }
};

// The bar fields among the column keys: their value is the bar's own, read from the engine's source.
std::optional<std::uint16_t> BarFieldOf(const std::string& key) {
  static constexpr std::pair<const char*, std::uint16_t> kFields[] = {
      {"OPEN", formula::kFieldOpen},   {"HIGH", formula::kFieldHigh},  {"LOW", formula::kFieldLow},
      {"CLOSE", formula::kFieldClose}, {"VOL", formula::kFieldVolume}, {"AMOUNT", formula::kFieldAmount}};
  const std::string upper = Upper(key);
  for (const auto& [name, field] : kFields) {
    if (upper == name) return field;
  }
  return std::nullopt;
}

}  // namespace

std::string AnalysisCallText(const std::string& key, const std::vector<double>* arguments, std::size_t atLeast) {
  std::string text = "X:" + Upper(key);
  if (arguments == nullptr) return text + ";";
  std::vector<double> values = *arguments;
  while (values.size() < atLeast) values.push_back(0.0);
  if (values.empty()) return text + ";";
  text += "(";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ",";
    text += Number(values[i]);
  }
  return text + ");";
}

formula::ColumnEvaluator MakeAnalysisEvaluator(const AnalysisColumn& column) {
  formula::ColumnEvaluator evaluator;
  evaluator.key = column.fieldId;
  evaluator.name = column.caption;
  if (column.arguments) evaluator.arguments = std::make_unique<std::vector<double>>(*column.arguments);
  auto calls = std::make_shared<CompiledCalls>();
  calls->key = column.key;
  calls->hasArguments = column.arguments.has_value();
  evaluator.callback = [calls](formula::CExpressionBase* context, const std::vector<double>* arguments,
                               std::int32_t bar, const std::vector<foundation::CStockRecord>*,
                               std::int32_t*) -> double {
    formula::CZQDataSource* source = context != nullptr ? context->GetCurrentSource() : nullptr;
    if (source == nullptr || calls->key.empty()) return kAnalysisInvalidValue;
    if (IsIntervalFunction(calls->key)) {
      // Evaluated over the bars up to the one the engine computes at.
      formula::BuiltinBody body = calls->DirectBody();
      if (body == nullptr) return kAnalysisInvalidValue;
      static const std::vector<double> kNoArguments;
      const double value =
          CallWithConstants(body, source, calls->hasArguments && arguments != nullptr ? *arguments : kNoArguments);
      return value == formula::InvalidValue || !std::isfinite(value) ? kAnalysisInvalidValue : value;
    }
    if (const std::optional<std::uint16_t> field = BarFieldOf(calls->key); field.has_value() && !calls->hasArguments) {
      // The bar the engine computes at (the last one for none): the value its formula function gives.
      const std::int32_t count = source->GetBarCount();
      if (count <= 0) return kAnalysisInvalidValue;
      double value = formula::InvalidValue;
      if (!source->ReadBarValue(*field, bar >= 0 && bar < count ? bar : count - 1, &value)) return kAnalysisInvalidValue;
      return value == formula::InvalidValue || !std::isfinite(value) ? kAnalysisInvalidValue : value;
    }
    formula::CExpression* call = calls->Find(calls->hasArguments ? arguments : nullptr);
    if (call == nullptr) return kAnalysisInvalidValue;
    formula::FormulaLine line;
    line.SetDataSource(source);
    formula::CZQDataSource* previous = formula::ExchangeDefaultDataSource(source);
    const std::int32_t done = call->CalculateLine(&line, 0, 0, nullptr, nullptr, nullptr);
    formula::ExchangeDefaultDataSource(previous);
    if (done != 1 || line.GetCount() <= 0) return kAnalysisInvalidValue;
    const std::int32_t at = bar >= 0 && bar < line.GetCount() ? bar : line.GetCount() - 1;
    const double value = line.GetValues()[at].GetValue();
    return value == formula::InvalidValue || !std::isfinite(value) ? kAnalysisInvalidValue : value;
  };
  return evaluator;
}

}  // namespace grids
