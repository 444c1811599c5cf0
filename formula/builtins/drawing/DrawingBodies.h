#pragma once
// The drawing built-ins that mark chosen bars: DRAWICON, DRAWTEXT, POLYLINE, STICKLINE,
// DRAWNUMBER, DRAWTEXTEX, VERTLINE, PARTLINE and PKLINE. They draw nothing: each fills the target
// with the price of every marked bar and attaches a drawing command to it, which the indicator
// painter reads (the kinds are listed in DrawCommandKinds.h). A missing value never ends a
// calculation: the bar simply gets no command.

#include <cstdint>
#include <string>

#include "formula/compiler/BuiltinBody.h"

namespace formula {

FormulaValue* BuiltinDRAWICON(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status);
FormulaValue* BuiltinDRAWTEXT(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status);
FormulaValue* BuiltinPOLYLINE(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status);
FormulaValue* BuiltinSTICKLINE(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status);
FormulaValue* BuiltinDRAWNUMBER(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                                std::int32_t* status);
FormulaValue* BuiltinDRAWTEXTEX(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                                std::int32_t* status);
FormulaValue* BuiltinVERTLINE(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status);
FormulaValue* BuiltinPARTLINE(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status);
FormulaValue* BuiltinPKLINE(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status);

// The code and category of a word that names a drawing kind ("text", "icon", "databar" ...,
// compared without regard to case). Any other word gives category 0 and leaves *code as it was.
std::int32_t DrawingKindFromName(const std::string& word, std::int32_t* code);

}  // namespace formula
