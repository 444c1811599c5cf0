#include "formula/builtins/indicators/TurningBodies.h"

#include <memory>
#include <vector>

#include "formula/builtins/indicators/CostBodies.h"
#include "formula/builtins/indicators/ParabolicBodies.h"
#include "formula/builtins/indicators/TurningPoints.h"
#include "formula/builtins/indicators/WeightedBodies.h"
#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/NumericConversion.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BadParameter.h"
#include "formula/builtins/BodySupport.h"
#include "formula/builtins/DataSourceAccess.h"
#include "formula/builtins/SingleFloat.h"

namespace formula {
namespace {

enum class Drawing { kZigZag, kFlat, kPeakPrice, kPeakBars, kTroughPrice, kTroughBars };

// The price line of a call: the first argument's series (missing past its end), or the source's
// series that its number selects. False when the number selects none or the source lacks it.
bool ReadPriceLine(const EvaluatedArg& selector, CZQDataSource* source, std::int32_t count, std::vector<double>& line,
                   bool& badSelector) {
  line.assign(static_cast<std::size_t>(count), InvalidValue);
  if (selector.IsSeries()) {
    for (std::int32_t i = 0; i < count; ++i) line[i] = selector.At(i);
    return true;
  }
  const std::int64_t which = DoubleToInt64(selector.Scalar());
  if (which < 0 || which > 3) {
    badSelector = true;
    return false;
  }
  const FormulaValue* series = GetSourceSeries(source, static_cast<std::int32_t>(kSeriesOpen + which));
  if (series == nullptr) return false;
  for (std::int32_t i = 0; i < count; ++i) line[i] = series[i].GetValue();
  return true;
}

FormulaValue* RunTurningPoints(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status, ReversalForm form, Drawing drawing) {
  const bool ordinal = drawing != Drawing::kZigZag && drawing != Drawing::kFlat;
  const std::int32_t parameters = ordinal ? 3 : 2;
  if (args == nullptr || args->GetCount() < parameters) {
    if (status != nullptr) *status = kBodyStatusFailed;
    return Yield(result, 0.0);
  }
  std::vector<ExprNode*> nodes;
  for (std::int32_t a = 0; a < parameters; ++a) {
    nodes.push_back(args->GetAt(a));
    if (nodes.back() == nullptr) return Yield(result, 0.0);
  }
  CZQDataSource* source = ResolveDataSource(formula, args, target, status);
  if (source == nullptr || formula == nullptr || target == nullptr) return Yield(result, InvalidValue);
  std::vector<std::unique_ptr<EvaluatedArg>> values;
  for (ExprNode* node : nodes) values.push_back(std::make_unique<EvaluatedArg>(formula, node, target));
  const std::int32_t count = GetSourceBarCount(source);
  if (count <= 0) return Yield(result, InvalidValue);

  std::vector<double> line;
  bool badSelector = false;
  if (!ReadPriceLine(*values[0], source, count, line, badSelector)) {
    return badSelector ? RejectParameter(result, status) : Yield(result, InvalidValue);
  }
  // Of the threshold and the ordinal only the value at bar 0 counts.
  const double threshold = values[1]->At(0);
  if (!IsPresent(threshold) || !(threshold >= 0.0)) return RejectParameter(result, status);
  const double m = ordinal ? values[2]->At(0) : 1.0;
  if (!IsPresent(m) || !(ToFloat(m) >= 1.0f)) return RejectParameter(result, status);

  const std::vector<TurningPoint> points = DetectTurningPoints(line, ToFloat(threshold), form);
  FormulaValue* out = ResetTarget(target, count);
  if (out == nullptr) return Yield(result, InvalidValue);
  switch (drawing) {
    case Drawing::kZigZag:
      WriteZigZag(points, out);
      break;
    case Drawing::kFlat:
      WriteFlatZigZag(points, out);
      break;
    case Drawing::kPeakPrice:
    case Drawing::kPeakBars:
    case Drawing::kTroughPrice:
    case Drawing::kTroughBars: {
      const ExtremeKind kind =
          drawing == Drawing::kPeakPrice || drawing == Drawing::kPeakBars ? ExtremeKind::kPeak : ExtremeKind::kTrough;
      const ExtremeOutput output = drawing == Drawing::kPeakPrice || drawing == Drawing::kTroughPrice
                                       ? ExtremeOutput::kPrice
                                       : ExtremeOutput::kBarsSince;
      if (!WriteExtremes(points, line, kind, output, ToFloat(m), out)) return Yield(result, InvalidValue);
      break;
    }
  }
  return Yield(result, SeriesResult);
}

// The names that only check their argument count.
FormulaValue* CheckOnly(FormulaValue* result, const FormulaArgList* args, std::int32_t* status,
                        std::int32_t parameters) {
  if (args == nullptr || args->GetCount() < parameters) {
    if (status != nullptr) *status = kBodyStatusFailed;
    return Yield(result, InvalidValue);
  }
  return Yield(result, 0.0);
}

}  // namespace

FormulaValue* BuiltinZIG(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  return RunTurningPoints(result, formula, args, target, status, ReversalForm::kPercent, Drawing::kZigZag);
}

FormulaValue* BuiltinZIGA(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status) {
  return RunTurningPoints(result, formula, args, target, status, ReversalForm::kAbsolute, Drawing::kZigZag);
}

FormulaValue* BuiltinFLATZIG(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  return RunTurningPoints(result, formula, args, target, status, ReversalForm::kPercent, Drawing::kFlat);
}

FormulaValue* BuiltinFLATZIGA(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status) {
  return RunTurningPoints(result, formula, args, target, status, ReversalForm::kAbsolute, Drawing::kFlat);
}

FormulaValue* BuiltinPEAK(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status) {
  return RunTurningPoints(result, formula, args, target, status, ReversalForm::kPercent, Drawing::kPeakPrice);
}

FormulaValue* BuiltinPEAKA(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                           std::int32_t* status) {
  return RunTurningPoints(result, formula, args, target, status, ReversalForm::kAbsolute, Drawing::kPeakPrice);
}

FormulaValue* BuiltinPEAKBARS(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status) {
  return RunTurningPoints(result, formula, args, target, status, ReversalForm::kPercent, Drawing::kPeakBars);
}

FormulaValue* BuiltinPEAKBARSA(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                               SeriesBuffer* target, std::int32_t* status) {
  return RunTurningPoints(result, formula, args, target, status, ReversalForm::kAbsolute, Drawing::kPeakBars);
}

FormulaValue* BuiltinTROUGH(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status) {
  return RunTurningPoints(result, formula, args, target, status, ReversalForm::kPercent, Drawing::kTroughPrice);
}

FormulaValue* BuiltinTROUGHA(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  return RunTurningPoints(result, formula, args, target, status, ReversalForm::kAbsolute, Drawing::kTroughPrice);
}

FormulaValue* BuiltinTROUGHBARS(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                                SeriesBuffer* target, std::int32_t* status) {
  return RunTurningPoints(result, formula, args, target, status, ReversalForm::kPercent, Drawing::kTroughBars);
}

FormulaValue* BuiltinTROUGHBARSA(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                                 SeriesBuffer* target, std::int32_t* status) {
  return RunTurningPoints(result, formula, args, target, status, ReversalForm::kAbsolute, Drawing::kTroughBars);
}

FormulaValue* BuiltinLWINNER(FormulaValue* result, CExpression*, FormulaArgList* args, SeriesBuffer*,
                             std::int32_t* status) {
  return CheckOnly(result, args, status, 2);
}

FormulaValue* BuiltinPWINNER(FormulaValue* result, CExpression*, FormulaArgList* args, SeriesBuffer*,
                             std::int32_t* status) {
  return CheckOnly(result, args, status, 2);
}

FormulaValue* BuiltinPPART(FormulaValue* result, CExpression*, FormulaArgList* args, SeriesBuffer*,
                           std::int32_t* status) {
  return CheckOnly(result, args, status, 1);
}

void RegisterTurningBodies() {
  struct Entry {
    const char* name;
    BuiltinBody body;
  };
  static constexpr Entry kEntries[] = {
      {"ZIG", &BuiltinZIG},           {"ZIGA", &BuiltinZIGA},             {"FLATZIG", &BuiltinFLATZIG},
      {"FLATZIGA", &BuiltinFLATZIGA}, {"PEAK", &BuiltinPEAK},             {"PEAKA", &BuiltinPEAKA},
      {"PEAKBARS", &BuiltinPEAKBARS}, {"PEAKBARSA", &BuiltinPEAKBARSA},   {"TROUGH", &BuiltinTROUGH},
      {"TROUGHA", &BuiltinTROUGHA},   {"TROUGHBARS", &BuiltinTROUGHBARS}, {"TROUGHBARSA", &BuiltinTROUGHBARSA},
      {"LWINNER", &BuiltinLWINNER},   {"PWINNER", &BuiltinPWINNER},       {"PPART", &BuiltinPPART},
      {"SAR", &BuiltinSAR},           {"SARTURN", &BuiltinSARTURN},       {"COST", &BuiltinCOST},
      {"WINNER", &BuiltinWINNER},     {"KAVEN", &BuiltinKAVEN},           {"KAVENB", &BuiltinKAVENB},
  };
  for (const Entry& entry : kEntries) RegisterBuiltinBody(entry.name, entry.body);
}

}  // namespace formula
