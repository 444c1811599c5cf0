#pragma once
// Signal and status functions of the formula language: BUYSELL (a two-phase stop line with phase
// marks), FILTER (a signal followed by a quiet period), COUNTEX (lengths of runs of true bars,
// keeping only long runs), BARSTATUS (first and last bar) and DATATYPE (the period of the data).

#include <cstdint>

#include "formula/compiler/BuiltinBody.h"

namespace formula {

// The kind of the commands of BUYSELL's stop line.
inline constexpr std::uint8_t kBuySellCommandKind = 7;

FormulaValue* BuiltinBUYSELL(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status);
FormulaValue* BuiltinFILTER(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status);
FormulaValue* BuiltinCOUNTEX(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status);
FormulaValue* BuiltinBARSTATUS(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                               SeriesBuffer* target, std::int32_t* status);
FormulaValue* BuiltinDATATYPE(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status);

// Registers the signal, status and sound bodies of this library under their names.
void RegisterSignalBodies();

}  // namespace formula
