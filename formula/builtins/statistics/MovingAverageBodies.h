#pragma once
// The moving averages of the formula language: MA (simple), DMA (dynamic weight), EMA
// (exponential), WMA (linearly weighted) and SMA (weighted recursion). Each body fills the target
// with one value per bar and yields SeriesResult, or yields InvalidValue when it cannot run. A
// missing value (InvalidValue) is skipped by the windows and bridged by the recursions; there are
// no empty warm-up bars: the first bars average what is there so far.

#include <cstdint>

#include "formula/compiler/BuiltinBody.h"

namespace formula {

FormulaValue* BuiltinMA(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                        std::int32_t* status);
FormulaValue* BuiltinDMA(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status);
FormulaValue* BuiltinEMA(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status);
FormulaValue* BuiltinWMA(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status);
FormulaValue* BuiltinSMA(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status);

}  // namespace formula
