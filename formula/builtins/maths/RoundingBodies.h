#pragma once
// Whole numbers and parts of numbers, bar by bar: CEILING, FLOOR, INTPART, FRACPART, ROUND, and
// RAND, a random whole number below N. A scalar argument is spread over every bar.

#include <cstdint>
#include <functional>

#include "formula/compiler/BuiltinBody.h"

namespace formula {

FormulaValue* BuiltinCEILING(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status);
FormulaValue* BuiltinFLOOR(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                           std::int32_t* status);
FormulaValue* BuiltinINTPART(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status);
FormulaValue* BuiltinFRACPART(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status);
FormulaValue* BuiltinROUND(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                           std::int32_t* status);
FormulaValue* BuiltinRAND(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status);

// RAND seeds a generator of its own at every call from this source; the default mixes the time
// in seconds with a count of calls, so two calls within one second draw differently. Tests install
// their own; an empty source restores the default.
using RandomSeedSource = std::function<std::uint32_t()>;
void InstallRandomSeedSource(RandomSeedSource source);

// The generator RAND draws from: state = state · 214013 + 2531011, each draw (state >> 16) &
// 0x7FFF, a whole number from 0 to 32767.
class RandomDraws {
 public:
  explicit RandomDraws(std::uint32_t seed) : m_state(seed) {}
  std::int32_t Next() {
    m_state = m_state * 214013u + 2531011u;
    return static_cast<std::int32_t>((m_state >> 16) & 0x7FFFu);
  }

 private:
  std::uint32_t m_state;
};

}  // namespace formula
