#pragma once
// Signal filters and conditional values of the formula language: ALTFILTER (alternating signals),
// FILTERX (a signal clears the signals of the N bars before it), SETVAL (conditional fill),
// VALUEWHEN (hold a value while a condition is false), LONGCROSS (a cross from below after a stay
// below), BETWEEN (also registered as RANGE), TMA (two-coefficient recursion) and TR (true range).
// Each writes one value per bar and yields SeriesResult.

#include <cstdint>

#include "formula/compiler/BuiltinBody.h"

namespace formula {

FormulaValue* BuiltinALTFILTER(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status);
FormulaValue* BuiltinFILTERX(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status);
FormulaValue* BuiltinSETVAL(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status);
FormulaValue* BuiltinVALUEWHEN(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status);
FormulaValue* BuiltinLONGCROSS(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status);
FormulaValue* BuiltinBETWEEN(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status);
FormulaValue* BuiltinTMA(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status);
FormulaValue* BuiltinTR(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                        std::int32_t* status);

}  // namespace formula
