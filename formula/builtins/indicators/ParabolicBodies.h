#pragma once
// The parabolic stop and reverse of the formula language: SAR(N, S, M) gives the stop line of the
// current instrument, SARTURN(N, S, M) its turns (1 up, -1 down, 0 where the stop moved, else the
// bar before's value). N is the start window in bars, S the acceleration step and M its limit,
// both in percent; only their values at bar 0 count. A window outside 1 to the bar count, a step
// outside 0.1 to 5 % or a limit outside 1 to 80 % (compared in single precision, so 5 and 1 and 80
// themselves fall outside) fails the call with no value.

#include <cstdint>
#include <vector>

#include "formula/compiler/BuiltinBody.h"
#include "formula/compiler/FormulaValue.h"

namespace formula {

struct ParabolicInput {
  const FormulaValue* high = nullptr;
  const FormulaValue* low = nullptr;
  const FormulaValue* close = nullptr;
  std::int32_t count = 0;   // bars of the three series
  std::int32_t window = 0;  // 1 to count
  float step = 0.0f;
  float limit = 0.0f;
};

// The stop line (stop, count values, InvalidValue before bar window - 1) and, when turns is not
// null, the turn signals (count values, likewise).
void RunParabolicStop(const ParabolicInput& input, FormulaValue* stop, FormulaValue* turns);

FormulaValue* BuiltinSAR(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status);
FormulaValue* BuiltinSARTURN(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status);

}  // namespace formula
