#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "formula/bridges/BridgeBodies.h"
#include "formula/bridges/ScriptEngineHost.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CompileErrors.h"
#include "formula/compiler/ExprNode.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/FormulaValue.h"
#include "formula/compiler/SeriesBuffer.h"
#include "formula/builtins/BuiltinCall.h"
#include "formula/builtins/DataSourceAccess.h"

namespace formula {

FormulaValue* BuiltinSCRIPT(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status) {
  if (args == nullptr) {
    *status = kBodyStatusFailed;
    return Yield(result, InvalidValue);
  }
  const std::string source = args->GetText();
  if (source.empty()) return Yield(result, 0.0);
  const BuiltinCall call(formula, args, target, status, {.arguments = 2, .nodes = 2, .bars = true});
  if (!call.Ready()) return Yield(result, InvalidValue);
  ExprNode* nameNode = call.Node(0);
  ExprNode* countNode = call.Node(1);
  if (!IsTextConstantNode(nameNode)) {
    *status = kBodyStatusFailed;
    return Yield(result, InvalidValue);
  }
  const std::string procedure = GetNodeText(nameNode);
  const EvaluatedArg countArg(formula, countNode, target);
  // The number of series is a number: a series or no value cannot say how many follow.
  if (countArg.IsSeries() || countArg.Scalar() == InvalidValue) {
    *status = kBodyStatusFailed;
    return Yield(result, InvalidValue);
  }
  const std::int32_t bars = call.Bars();
  // A fraction is cut toward zero, and no more series are passed than the call gives.
  const std::int32_t given = args->GetCount() - 2;
  const std::int32_t count = std::clamp(TruncatePeriod(countArg.Scalar()), 0, given);

  std::vector<std::vector<double>> series;
  series.reserve(static_cast<std::size_t>(count));
  for (std::int32_t k = 0; k < count; ++k) {
    const EvaluatedArg arg(formula, args->GetAt(2 + k), target);
    std::vector<double> values(static_cast<std::size_t>(bars));
    for (std::int32_t j = 0; j < bars; ++j) values[static_cast<std::size_t>(j)] = arg.At(j);
    series.push_back(std::move(values));
  }

  FormulaValue* values = ResetTarget(target, bars);
  if (values == nullptr) return Yield(result, InvalidValue);
  ScriptEngineHost host(ScriptEngineHost::Mode::kRun);
  // A script that does not load has reported its error already.
  if (formula->Compile(&host, &source, std::string(), 0) == -1) return Yield(result, SeriesResult);
  ScriptResult answer;
  if (!host.Run(procedure, series, static_cast<double>(bars - 1), &answer)) {
    ReportFormulaError(std::make_unique<FormulaError>(static_cast<std::int32_t>(CompileErrorCode::kScriptRefused), 0,
                                                      0, host.GetErrorText()));
    return Yield(result, SeriesResult);
  }
  if (answer.kind == ScriptResult::Kind::kArray) {
    const std::size_t used = std::min(answer.elements.size(), static_cast<std::size_t>(bars));
    for (std::size_t m = 0; m < used; ++m) {
      if (answer.elements[m]) values[m].SetValue(*answer.elements[m]);
    }
  } else if (answer.kind == ScriptResult::Kind::kNumber) {
    for (std::int32_t j = 0; j < bars; ++j) values[j].SetValue(answer.number);
  }
  return Yield(result, SeriesResult);
}

}  // namespace formula
