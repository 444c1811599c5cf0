#include "formula/builtins/indicators/ParabolicBodies.h"

#include <algorithm>
#include <memory>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/NumericConversion.h"
#include "formula/compiler/SeriesBuffer.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BadParameter.h"
#include "formula/builtins/BodySupport.h"
#include "formula/builtins/DataSourceAccess.h"
#include "formula/builtins/SingleFloat.h"

namespace formula {
namespace {

enum class Direction { kRising, kFalling, kStartRising, kStartFalling };

FormulaValue* RunBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                      std::int32_t* status, bool turnsWanted) {
  if (args == nullptr || args->GetCount() < 3) {
    if (status != nullptr) *status = kBodyStatusFailed;
    return Yield(result, 0.0);
  }
  ExprNode* nodes[3] = {args->GetAt(0), args->GetAt(1), args->GetAt(2)};
  if (nodes[0] == nullptr || nodes[1] == nullptr || nodes[2] == nullptr) return Yield(result, 0.0);
  CZQDataSource* source = ResolveDataSource(formula, args, target, status);
  if (source == nullptr || formula == nullptr || target == nullptr) return Yield(result, InvalidValue);
  const EvaluatedArg window(formula, nodes[0], target);
  const EvaluatedArg step(formula, nodes[1], target);
  const EvaluatedArg limit(formula, nodes[2], target);
  const std::int32_t count = GetSourceBarCount(source);
  if (count <= 0) return Yield(result, InvalidValue);

  ParabolicInput input;
  input.count = count;
  const std::int64_t h = DoubleToInt64(window.At(0));
  input.step = ToFloat(step.At(0) / 100.0);
  input.limit = ToFloat(limit.At(0) / 100.0);
  // Out-of-range parameters (a missing or NaN one included) and a window longer than the data
  // give no value; the target is left as it was.
  const bool stepInRange = static_cast<double>(input.step) >= 0.001 && static_cast<double>(input.step) <= 0.05;
  const bool limitInRange = static_cast<double>(input.limit) >= 0.01 && static_cast<double>(input.limit) <= 0.8;
  if (h <= 0 || h > count || !stepInRange || !limitInRange) return RejectParameter(result, status);
  input.window = static_cast<std::int32_t>(h);
  input.high = GetSourceSeries(source, kSeriesHigh);
  input.low = GetSourceSeries(source, kSeriesLow);
  input.close = GetSourceSeries(source, kSeriesClose);
  if (input.high == nullptr || input.low == nullptr || input.close == nullptr) return Yield(result, InvalidValue);

  if (!turnsWanted) {
    FormulaValue* out = ResetTarget(target, count);
    if (out == nullptr) return Yield(result, InvalidValue);
    RunParabolicStop(input, out, nullptr);
    return Yield(result, SeriesResult);
  }
  SeriesBuffer stop(target);
  stop.Allocate(count, InvalidValue);
  if (stop.values == nullptr || stop.count != count) return Yield(result, InvalidValue);
  FormulaValue* out = ResetTarget(target, count);
  if (out == nullptr) return Yield(result, InvalidValue);
  RunParabolicStop(input, stop.values, out);
  return Yield(result, SeriesResult);
}

}  // namespace

void RunParabolicStop(const ParabolicInput& input, FormulaValue* stop, FormulaValue* turns) {
  const FormulaValue* high = input.high;
  const FormulaValue* low = input.low;
  const FormulaValue* close = input.close;
  const std::int32_t h = input.window;
  if (h <= 0 || h > input.count) return;
  Direction state = close[h - 1].GetValue() > close[0].GetValue() ? Direction::kStartRising : Direction::kStartFalling;
  float af = 0.0f;
  for (std::int32_t i = h - 1; i < input.count; ++i) {
    switch (state) {
      case Direction::kStartRising:
      case Direction::kStartFalling: {
        const bool rising = state == Direction::kStartRising;
        double extreme = rising ? low[i - h + 1].GetValue() : high[i - h + 1].GetValue();
        for (std::int32_t j = i - h + 2; j <= i; ++j) {
          extreme = rising ? std::min(extreme, low[j].GetValue()) : std::max(extreme, high[j].GetValue());
        }
        stop[i].SetValue(ToFloat(extreme));
        if (turns != nullptr) turns[i].SetValue(rising ? 1.0 : -1.0);
        af = 0.0f;
        state = rising ? Direction::kRising : Direction::kFalling;
        break;
      }
      case Direction::kRising:
      case Direction::kFalling: {
        const bool rising = state == Direction::kRising;
        af += input.step;
        if (af > input.limit) af = input.limit;
        const double before = stop[i - 1].GetValue();
        // The stop moves only on a new high (rising) or a new low (falling).
        const bool moves = rising ? high[i].GetValue() > high[i - 1].GetValue()
                                  : low[i].GetValue() < low[i - 1].GetValue();
        const double toward = rising ? high[i - 1].GetValue() : low[i - 1].GetValue();
        stop[i].SetValue(moves ? before + af * (toward - before) : before);
        if (turns != nullptr) turns[i].SetValue(moves ? 0.0 : turns[i - 1].GetValue());
        // A close through the previous stop turns the line from the next bar on.
        if (rising && close[i].GetValue() <= before) state = Direction::kStartFalling;
        if (!rising && close[i].GetValue() >= before) state = Direction::kStartRising;
        break;
      }
    }
  }
}

FormulaValue* BuiltinSAR(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  return RunBody(result, formula, args, target, status, false);
}

FormulaValue* BuiltinSARTURN(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  return RunBody(result, formula, args, target, status, true);
}

}  // namespace formula
