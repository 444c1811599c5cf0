#pragma once
// The cost-distribution functions of the formula language, rebuilt from the first bar on every
// call: COST(N) gives the price below which N percent of the shares were bought, WINNER(P) the
// share (0 to 1) of them bought at or below the price P. A percentage outside 0 to 100, and a
// missing percentage or price, give no value at their bars (no value at all when the argument is
// a number).

#include <cstdint>

#include "formula/compiler/BuiltinBody.h"

namespace formula {

FormulaValue* BuiltinCOST(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status);
FormulaValue* BuiltinWINNER(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status);

}  // namespace formula
