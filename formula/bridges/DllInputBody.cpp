#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "formula/bridges/BridgeBodies.h"
#include "formula/bridges/DllInputLibraries.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/ExprNode.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/FormulaValue.h"
#include "formula/compiler/SeriesBuffer.h"
#include "formula/builtins/BuiltinCall.h"
#include "formula/builtins/DataSourceAccess.h"
#include "formula/builtins/SingleFloat.h"

namespace formula {
namespace {

// The number every host gives in its call records.
constexpr std::uint32_t kDllInputSerial = 0x5A51E7A2u;
constexpr std::size_t kCodeBufferBytes = 16;
constexpr std::size_t kFinanceBlockBytes = 156;

const float kMissingFloat = ToFloat(InvalidValue);

std::int32_t DataTypeOfPeriod(std::int32_t period) {
  if (period == 0) return 2;
  if (period >= 1 && period <= 8) return period + 2;
  if (period == 9) return DLLINPUT_DATA_MULTI;
  return 0;
}

bool IsExportName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!letter) return false;
  }
  return true;
}

// One argument after the library name, as the outside function sees it.
struct ParameterValues {
  std::vector<float> values;
  DllInputParameter entry{};
};

ParameterValues EvaluateParameter(CExpression* formula, ExprNode* node, const SeriesBuffer* target,
                                  std::int32_t bars) {
  ParameterValues parameter;
  const EvaluatedArg arg(formula, node, target);
  parameter.values.assign(static_cast<std::size_t>(bars), kMissingFloat);
  parameter.entry.firstBar = -1;
  if (arg.IsSeries()) {
    const std::int32_t used = std::min(bars, arg.Count());
    for (std::int32_t i = 0; i < used; ++i) parameter.values[static_cast<std::size_t>(i)] = ToFloat(arg.At(i));
    const std::int32_t first = CountLeadingInvalid(arg.Values(), used);
    parameter.entry.firstBar = first < used ? first : -1;
    parameter.entry.isSeries = 1;
  } else {
    // A number is handed over as an array too, so that no function reads past what it was given.
    parameter.values.assign(static_cast<std::size_t>(bars), ToFloat(arg.Scalar()));
    parameter.entry.scalar = ToFloat(arg.Scalar());
  }
  return parameter;
}

}  // namespace

FormulaValue* BuiltinDLLINPUT(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status) {
  const BuiltinCall checked(formula, args, target, status, {.nodes = 1, .bars = true});
  if (!checked.Ready()) return Yield(result, InvalidValue);
  CZQDataSource* source = checked.Source();
  ExprNode* nameNode = checked.Node(0);
  const std::int32_t bars = checked.Bars();
  constexpr std::array<std::int32_t, 7> kFields = {7, 1, 2, 3, 4, 5, 6};
  std::array<const FormulaValue*, 7> fields{};
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    fields[i] = GetSourceSeries(source, kFields[i]);
    if (fields[i] == nullptr) return Yield(result, InvalidValue);
  }

  const std::string text = IsTextConstantNode(nameNode) ? GetNodeText(nameNode) : std::string();
  const std::size_t at = text.find('@');
  if (at == std::string::npos || at == 0 || !IsExportName(text.substr(at + 1))) {
    *status = kBodyStatusFailed;
    return Yield(result, InvalidValue);
  }
  const DllFunction function = GetDllInputCache().GetFunction(text.substr(0, at) + ".DLL", text.substr(at + 1));
  if (!function) {
    *status = kBodyStatusFailed;
    return Yield(result, InvalidValue);
  }

  const std::int32_t argumentCount = args->GetCount() - 1;
  std::vector<ParameterValues> parameters;
  parameters.reserve(static_cast<std::size_t>(argumentCount));
  for (std::int32_t i = 1; i <= argumentCount; ++i) {
    parameters.push_back(EvaluateParameter(formula, args->GetAt(i), target, bars));
  }
  std::vector<DllInputParameter> entries;
  for (ParameterValues& parameter : parameters) {
    parameter.entry.values = parameter.values.data();
    entries.push_back(parameter.entry);
  }

  std::array<char, kCodeBufferBytes> code{};
  const std::string& codeText = source->GetStock().code;
  std::copy_n(codeText.begin(), std::min(codeText.size(), code.size() - 1), code.begin());
  std::array<std::byte, kFinanceBlockBytes> finance{};
  std::vector<DllInputBar> barRecords(static_cast<std::size_t>(bars));
  for (std::int32_t i = 0; i < bars; ++i) {
    DllInputBar& bar = barRecords[static_cast<std::size_t>(i)];
    bar.date = TruncatePeriod(fields[0][i].GetValue());
    bar.open = ToFloat(fields[1][i].GetValue());
    bar.high = ToFloat(fields[2][i].GetValue());
    bar.low = ToFloat(fields[3][i].GetValue());
    bar.close = ToFloat(fields[4][i].GetValue());
    bar.volume = ToFloat(fields[5][i].GetValue());
    bar.amount = ToFloat(fields[6][i].GetValue());
  }
  std::vector<float> results(static_cast<std::size_t>(bars), kMissingFloat);

  DllInputCall call{};
  call.size = static_cast<std::int32_t>(sizeof(DllInputCall));
  call.version = DLLINPUT_INTERFACE_VERSION;
  call.serial = kDllInputSerial;
  call.code = code.data();
  call.barCount = bars;
  call.bars = barRecords.data();
  call.firstBar1 = parameters.empty() ? -1 : parameters[0].entry.firstBar;
  for (std::size_t i = 0; i < parameters.size() && i < DLLINPUT_MAX_PARAMETERS; ++i) {
    call.parameter[i] = parameters[i].values.data();
  }
  call.result = results.data();
  call.dataType = DataTypeOfPeriod(source->GetPeriod());
  call.finance = finance.data();
  call.parameterCount = argumentCount;
  call.parameters = entries.empty() ? nullptr : entries.data();

  const std::int32_t first = function.function(&call);
  FormulaValue* values = ResetTarget(target, bars);
  if (values != nullptr && first >= 0) {
    for (std::int32_t j = first; j < bars; ++j) {
      const float value = results[static_cast<std::size_t>(j)];
      // A missing value handed back stays missing.
      values[j].SetValue(value == kMissingFloat ? InvalidValue : static_cast<double>(value));
    }
  }
  return Yield(result, SeriesResult);
}

}  // namespace formula
