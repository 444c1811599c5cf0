#pragma once
// Bodies that weigh a value against the other values of its window: HOD and LOD (the position of
// the bar's value among its window, counted from the highest or the lowest) and MD (an adaptive
// average whose smoothing follows how straight the path of the last N bars was). Each costs the
// same whatever the window's length.

#include <cstdint>

#include "formula/compiler/BuiltinBody.h"

namespace formula {

FormulaValue* BuiltinHOD(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status);
FormulaValue* BuiltinLOD(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status);
FormulaValue* BuiltinMD(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                        std::int32_t* status);

}  // namespace formula
