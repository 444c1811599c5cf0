#pragma once
// The window functions of the formula language: COUNT and SUM, HHV and LLV with their bar
// distances HHVBARS and LLVBARS, and SUMBARS. The window of bar i ends at bar i and reaches back
// the period; near the start of a series windows are partial (they begin at bar 0) and a period
// of 0 reaches back to bar 0. When only one argument is a series it is the data and the other
// argument the period, in either order. Each body costs the same whatever the period.

#include <cstdint>

#include "formula/compiler/BuiltinBody.h"

namespace formula {

FormulaValue* BuiltinCOUNT(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                           std::int32_t* status);
FormulaValue* BuiltinSUM(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status);
FormulaValue* BuiltinHHV(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status);
FormulaValue* BuiltinLLV(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status);
FormulaValue* BuiltinHHVBARS(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status);
FormulaValue* BuiltinLLVBARS(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status);
FormulaValue* BuiltinSUMBARS(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status);

}  // namespace formula
