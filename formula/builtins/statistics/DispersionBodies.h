#pragma once
// How widely a series scatters over a moving window of N bars: AVEDEV (mean absolute deviation),
// DEVSQ (sum of squared deviations), STD and STDP (sample and population standard deviation),
// VAR and VARP (sample and population variance). The window of bar i is bar i and the N - 1 bars
// before it, fewer near the start; missing values are left out of the sums while the divisors
// keep the window's length, so the first bars are computed over partial windows.

#include <cstdint>

#include "formula/compiler/BuiltinBody.h"

namespace formula {

FormulaValue* BuiltinAVEDEV(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status);
FormulaValue* BuiltinDEVSQ(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                           std::int32_t* status);
FormulaValue* BuiltinSTD(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status);
FormulaValue* BuiltinSTDP(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status);
FormulaValue* BuiltinVAR(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status);
FormulaValue* BuiltinVARP(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status);

}  // namespace formula
