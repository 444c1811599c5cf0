#pragma once
// The drawing built-ins whose commands span several bars or the whole pane: DRAWLINE (a line
// between two conditions), DRAWSL (a sloped line), ANGLELINE, FILLRGN (a region between two
// prices), the backgrounds DRAWGBK, DRAWGBKFOX and DRAWBKBMP, and CM, the chip distribution of the
// chart's current bar over the rows of its pane.

#include <cstdint>

#include "formula/compiler/BuiltinBody.h"

namespace formula {

FormulaValue* BuiltinDRAWLINE(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status);
FormulaValue* BuiltinDRAWSL(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status);
FormulaValue* BuiltinANGLELINE(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status);
FormulaValue* BuiltinFILLRGN(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status);
FormulaValue* BuiltinDRAWGBK(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status);
FormulaValue* BuiltinDRAWGBKFOX(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                                SeriesBuffer* target, std::int32_t* status);
FormulaValue* BuiltinDRAWBKBMP(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status);
FormulaValue* BuiltinCM(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                        std::int32_t* status);

// The number of rows of a chip distribution.
inline constexpr std::int32_t kChipRows = 1000;

}  // namespace formula
