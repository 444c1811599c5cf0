#include "formula/builtins/maths/RoundingBodies.h"

#include <atomic>
#include <cmath>
#include <ctime>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/NumericConversion.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BodySupport.h"
#include "formula/builtins/DataSourceAccess.h"

namespace formula {
namespace {

std::atomic<RandomSeedSource> g_seedSource{nullptr};
std::atomic<std::uint32_t> g_calls{0};

std::uint32_t DefaultSeed() {
  const auto seconds = static_cast<std::uint32_t>(std::time(nullptr));
  return seconds ^ (g_calls.fetch_add(1) * 0x9E3779B9u);
}

// The common body: X (a scalar spread over the bars) mapped bar by bar through f.
template <class F>
FormulaValue* RunRounding(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status, F f) {
  if (!CheckArgumentCount(args, 1, status)) return Yield(result, InvalidValue);
  ExprNode* node = ArgumentNode(args, 0);
  CZQDataSource* source = ResolveDataSource(formula, args, target, status);
  if (source == nullptr || formula == nullptr || node == nullptr || target == nullptr) return Yield(result, InvalidValue);
  const EvaluatedArg x(formula, node, target);
  const std::int32_t bars = GetSourceBarCount(source);
  FormulaValue* out = ResetTarget(target, bars);
  if (out == nullptr) return Yield(result, bars > 0 ? InvalidValue : SeriesResult);
  for (std::int32_t i = SeriesSkipCount(target, 0); i < bars; ++i) {
    const double v = x.At(i);
    if (!IsPresent(v)) continue;
    const double r = f(v);
    if (IsPresent(r)) out[i].SetValue(r);
  }
  return Yield(result, SeriesResult);
}

}  // namespace

void SetRandomSeedSource(RandomSeedSource source) { g_seedSource.store(source); }

FormulaValue* BuiltinCEILING(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  return RunRounding(result, formula, args, target, status, [](double x) { return std::ceil(x); });
}

FormulaValue* BuiltinFLOOR(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                           std::int32_t* status) {
  return RunRounding(result, formula, args, target, status, [](double x) { return std::floor(x); });
}

// The whole part is taken at full width: values beyond 32 bits keep their size and sign.
FormulaValue* BuiltinINTPART(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  return RunRounding(result, formula, args, target, status, [](double x) { return std::trunc(x); });
}

FormulaValue* BuiltinFRACPART(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status) {
  return RunRounding(result, formula, args, target, status, [](double x) { return x - std::trunc(x); });
}

// Halves round away from zero on both sides: 2.5 gives 3, -2.5 gives -3, -2.7 gives -3.
FormulaValue* BuiltinROUND(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                           std::int32_t* status) {
  return RunRounding(result, formula, args, target, status, [](double x) { return std::round(x); });
}

// Each bar draws afresh from a generator of the call's own; a bar whose N truncates to 0 has no
// value.
FormulaValue* BuiltinRAND(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status) {
  const RandomSeedSource source = g_seedSource.load();
  RandomDraws draws(source != nullptr ? source() : DefaultSeed());
  return RunRounding(result, formula, args, target, status, [&draws](double n) {
    const std::int64_t bound = DoubleToInt64(n);
    if (bound == 0 || bound == INT64_MIN) return InvalidValue;
    return static_cast<double>(draws.Next() % bound);
  });
}

}  // namespace formula
