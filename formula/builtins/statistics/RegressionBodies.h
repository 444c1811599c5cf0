#pragma once
// The least-squares line through the values of a window, with the bar index as x: FORCAST yields
// the line's value at the current bar, SLOPE its slope per bar. Missing values are left out of the
// sums but the window's bar count enters the formulas, gaps included.

#include <cstdint>

#include "formula/compiler/BuiltinBody.h"

namespace formula {

FormulaValue* BuiltinFORCAST(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status);
FormulaValue* BuiltinSLOPE(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                           std::int32_t* status);

}  // namespace formula
