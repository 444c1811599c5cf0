#pragma once
// The look-back functions of the formula language: REF (the value some bars ago), BACKSET (mark
// the bars before a signal) and the bar counters BARSCOUNT, BARSLAST, BARSSINCE and LAST. Each
// computes the whole series into the target and yields SeriesResult, or InvalidValue when it
// cannot run.

#include <cstdint>

#include "formula/compiler/BuiltinBody.h"

namespace formula {

FormulaValue* BuiltinREF(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status);
FormulaValue* BuiltinBACKSET(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status);
FormulaValue* BuiltinBARSCOUNT(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status);
FormulaValue* BuiltinBARSLAST(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status);
FormulaValue* BuiltinBARSSINCE(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status);
FormulaValue* BuiltinLAST(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status);

}  // namespace formula
