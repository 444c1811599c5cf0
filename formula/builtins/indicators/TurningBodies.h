#pragma once
// The turning-point functions of the formula language. With a percentage threshold: ZIG (the
// zig-zag line), FLATZIG (its legs normalised between 1 and 0), PEAK and TROUGH (the price of the
// M-th most recent peak or trough) and PEAKBARS and TROUGHBARS (the bars since it). With an
// absolute threshold: ZIGA, FLATZIGA, PEAKA, TROUGHA, PEAKBARSA and TROUGHBARSA. The first
// argument is the price line, or a number selecting the open (0), high (1), low (2) or close (3).
// A missing or negative threshold, a selector outside 0 to 3 or an ordinal below 1 fails the
// call. Also the names LWINNER, PWINNER and PPART, which check their arguments and yield 0.

#include <cstdint>

#include "formula/compiler/BuiltinBody.h"

namespace formula {

FormulaValue* BuiltinZIG(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status);
FormulaValue* BuiltinZIGA(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status);
FormulaValue* BuiltinFLATZIG(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status);
FormulaValue* BuiltinFLATZIGA(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status);
FormulaValue* BuiltinPEAK(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status);
FormulaValue* BuiltinPEAKA(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                           std::int32_t* status);
FormulaValue* BuiltinPEAKBARS(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status);
FormulaValue* BuiltinPEAKBARSA(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                               SeriesBuffer* target, std::int32_t* status);
FormulaValue* BuiltinTROUGH(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status);
FormulaValue* BuiltinTROUGHA(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status);
FormulaValue* BuiltinTROUGHBARS(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                                SeriesBuffer* target, std::int32_t* status);
FormulaValue* BuiltinTROUGHBARSA(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                                 SeriesBuffer* target, std::int32_t* status);
FormulaValue* BuiltinLWINNER(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status);
FormulaValue* BuiltinPWINNER(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status);
FormulaValue* BuiltinPPART(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                           std::int32_t* status);

// Registers the turning-point, parabolic-stop, cost-distribution and weighted-average bodies of
// the library under their names.
void RegisterTurningBodies();

}  // namespace formula
