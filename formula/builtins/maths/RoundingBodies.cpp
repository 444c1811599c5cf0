#include "formula/builtins/maths/RoundingBodies.h"

#include <atomic>
#include <cmath>
#include <ctime>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/NumericConversion.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BuiltinCall.h"
#include "formula/builtins/DataSourceAccess.h"
#include "platform/SharedHook.h"

namespace formula {
namespace {

platform::SharedHook<std::uint32_t()> g_seedSource;
std::atomic<std::uint32_t> g_calls{0};

std::uint32_t DefaultSeed() {
  const auto seconds = static_cast<std::uint32_t>(std::time(nullptr));
  return seconds ^ (g_calls.fetch_add(1) * 0x9E3779B9u);
}

}  // namespace

void InstallRandomSeedSource(RandomSeedSource source) { g_seedSource.Install(std::move(source)); }

FormulaValue* BuiltinCEILING(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  return MapArgumentOverBars(result, formula, args, target, status, [](double x) { return std::ceil(x); });
}

FormulaValue* BuiltinFLOOR(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                           std::int32_t* status) {
  return MapArgumentOverBars(result, formula, args, target, status, [](double x) { return std::floor(x); });
}

// The whole part is taken at full width: values beyond 32 bits keep their size and sign.
FormulaValue* BuiltinINTPART(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  return MapArgumentOverBars(result, formula, args, target, status, [](double x) { return std::trunc(x); });
}

FormulaValue* BuiltinFRACPART(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status) {
  return MapArgumentOverBars(result, formula, args, target, status, [](double x) { return x - std::trunc(x); });
}

// Halves round away from zero on both sides: 2.5 gives 3, -2.5 gives -3, -2.7 gives -3.
FormulaValue* BuiltinROUND(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                           std::int32_t* status) {
  return MapArgumentOverBars(result, formula, args, target, status, [](double x) { return std::round(x); });
}

// Each bar draws afresh from a generator of the call's own; a bar whose N truncates to 0 has no
// value.
FormulaValue* BuiltinRAND(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status) {
  const auto source = g_seedSource.Get();
  RandomDraws draws(source != nullptr ? (*source)() : DefaultSeed());
  return MapArgumentOverBars(result, formula, args, target, status, [&draws](double n) {
    const std::int64_t bound = DoubleToInt64(n);
    if (bound == 0 || bound == INT64_MIN) return InvalidValue;
    return static_cast<double>(draws.Next() % bound);
  });
}

}  // namespace formula
