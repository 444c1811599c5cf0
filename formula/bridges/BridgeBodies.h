#pragma once
// The formula language's bridges to code outside the formula: DLLINPUT calls a function of an
// outside input library (DllInputLibraries.h) with the bars and its arguments, and SCRIPT calls a
// function of the formula's script section on the embedded script engine (ScriptEngineHost.h).
// Both yield the series that the outside code computed.

#include <cstdint>

#include "formula/compiler/BuiltinBody.h"

namespace formula {

// DLLINPUT("LIBRARY@FUNCTION", P1, P2, ...): FUNCTION of ExternDll/LIBRARY with the bars of the
// data source and the arguments as float arrays; the bars from the index the function returns
// take its results, the others hold InvalidValue.
FormulaValue* BuiltinDLLINPUT(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status);
// SCRIPT("function", N, X1, ..., XN): the script function called with one array: the N series
// as arrays of numbers (InvalidValue for a missing value), then the index of the last bar. An
// array it returns fills the bars from bar 0; a number fills every bar.
FormulaValue* BuiltinSCRIPT(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status);

// Registers both bodies and makes the compiler check the script sections of formulas with the
// script engine (without running them).
void RegisterBridgeBodies();

}  // namespace formula
