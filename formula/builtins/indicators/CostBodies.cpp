#include "formula/builtins/indicators/CostBodies.h"

#include "formula/builtins/indicators/CostDistribution.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BadParameter.h"
#include "formula/builtins/BuiltinCall.h"
#include "formula/builtins/DataSourceAccess.h"
#include "formula/builtins/SingleFloat.h"
#include "formula/builtins/SourceFacts.h"

namespace formula {
namespace {

constexpr std::int32_t kSeriesVolume = 5;

enum class Reading { kCost, kWinner };

// A percentage COST can read.
bool IsPercentage(double n) { return IsPresent(n) && n >= 0.0 && n <= 100.0; }

// The capital the distribution is measured in: the instrument's figure; without one, 1 for
// anything but a stock, so that every bar with volume replaces the distribution.
float CapitalOf(CZQDataSource* source) {
  float capital = ToFloat(GetSourceCapital(source));
  if (capital == static_cast<float>(LowestValue)) {
    StockCode stock;
    if (!GetSourceStock(source, &stock) || (stock.marketType & 0xF000) != kStockMarketClass) capital = 1.0f;
  }
  return capital;
}

FormulaValue* RunBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                      std::int32_t* status, Reading reading) {
  BuiltinCall call(formula, args, target, status, {.nodes = 1, .formula = false});
  // Without the argument the call fails and answers 0; without a formula, data source or target it
  // answers nothing.
  if (call.ArgumentsMissing()) {
    if (status != nullptr) *status = kBodyStatusFailed;
    return Yield(result, 0.0);
  }
  if (!call.Ready() || formula == nullptr) return Yield(result, InvalidValue);
  call.Evaluate(1);
  CZQDataSource* source = call.Source();
  const EvaluatedArg& argument = call.Arg(0);
  const std::int32_t count = call.Bars();
  // A number the function cannot read at any bar fails the call.
  if (!argument.IsSeries()) {
    const double n = argument.Scalar();
    if (reading == Reading::kCost ? !IsPercentage(n) : !IsPresent(n)) return RejectParameter(result, status);
  }
  if (count <= 0) return Yield(result, InvalidValue);
  const FormulaValue* high = GetSourceSeries(source, kSeriesHigh);
  const FormulaValue* low = GetSourceSeries(source, kSeriesLow);
  const FormulaValue* volume = GetSourceSeries(source, kSeriesVolume);
  // Without prices, volumes or a capital there is nothing to distribute: the target stays as it was.
  CostDistribution distribution;
  if (!distribution.Build(high, low, count, CapitalOf(source)) || volume == nullptr) {
    return Yield(result, InvalidValue);
  }
  FormulaValue* out = ResetTarget(target, count);
  if (out == nullptr) return Yield(result, InvalidValue);
  for (std::int32_t i = 0; i < count; ++i) {
    const double x = argument.At(i);
    if (reading == Reading::kCost) {
      // A bar without a percentage is left out of the distribution too.
      if (!IsPresent(x)) continue;
      distribution.Update(i, high[i].GetValue(), low[i].GetValue(), volume[i].GetValue());
      if (IsPercentage(x)) out[i].SetValue(distribution.Cost(ToFloat(x / 100.0)));
    } else {
      distribution.Update(i, high[i].GetValue(), low[i].GetValue(), volume[i].GetValue());
      if (IsPresent(x)) out[i].SetValue(distribution.Winner(ToFloat(x)));
    }
  }
  return Yield(result, SeriesResult);
}

}  // namespace

FormulaValue* BuiltinCOST(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status) {
  return RunBody(result, formula, args, target, status, Reading::kCost);
}

FormulaValue* BuiltinWINNER(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status) {
  return RunBody(result, formula, args, target, status, Reading::kWinner);
}

}  // namespace formula
