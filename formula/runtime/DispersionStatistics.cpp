// STD: the sample standard deviation over a moving window of N bars.
#include <cmath>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/NumericConversion.h"
#include "formula/runtime/BodySupport.h"

namespace formula {
namespace {

FormulaValue* StdBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                      std::int32_t* status) {
  if (!HasArguments(args)) return NoArguments(result, status);
  ExprNode* xNode = args->GetAt(0);
  ExprNode* nNode = args->GetAt(1);
  if (xNode == nullptr || nNode == nullptr || target == nullptr || formula == nullptr) {
    return Yield(result, InvalidValue);
  }
  const std::int32_t period = DoubleToInt32(formula->Calculate(nNode, target));
  if (BarCountOf(formula, args, target) <= 0 || period <= 0) return Yield(result, InvalidValue);
  Argument x(target);
  Evaluate(formula, xNode, x);
  if (x.scalar == InvalidValue || !x.IsSeries()) return Yield(result, InvalidValue);
  const std::int32_t count = x.Count();
  target->Allocate(count, InvalidValue);
  if (target->values == nullptr) return Yield(result, InvalidValue);
  const double n = period;
  // The sums of the window from..to, combined as N·Σx² − (Σx)² over N·(N − 1).
  auto deviation = [&](std::int32_t from, std::int32_t to, double divisor) -> double {
    double sum = 0.0;
    double squares = 0.0;
    for (std::int32_t j = from; j <= to; ++j) {
      const double v = x.At(j);
      if (v == InvalidValue) continue;
      sum += v;
      squares += v * v;
    }
    if (squares != 0.0) squares *= n;
    if (sum != 0.0) sum *= sum;
    if (squares == 0.0 || sum == 0.0) return InvalidValue;
    return std::sqrt((squares - sum) / divisor);
  };
  const std::int32_t leading = CountLeadingInvalid(x.record.values, count);
  // Warm-up bars: the bars so far, with N in the formula.
  const auto warmDivisor = static_cast<float>(n * (n - 1.0));
  for (std::int32_t v = leading; v < period - 1 && v < count; ++v) {
    if (v == 0 || warmDivisor == 0.0f) continue;
    const double value = deviation(leading, v, warmDivisor);
    if (value != InvalidValue) target->values[v].SetValue(value);
  }
  for (std::int32_t i = leading + period - 1; i < count; ++i) {
    const double value = deviation(i - period + 1, i, n * (n - 1.0));
    if (value != InvalidValue) target->values[i].SetValue(value);
  }
  return Yield(result, SeriesResult);
}

}  // namespace

void RegisterDispersionBodies() { RegisterBuiltinBody("STD", &StdBody); }

}  // namespace formula
