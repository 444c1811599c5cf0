#pragma once
// KAVEN(X, N): the linearly weighted moving average of X over N bars, the present values of a
// window weighted 1, 2, ... from the oldest on (missing values are skipped, not counted).
// KAVENB(X, S): the two-phase stop line of the current instrument from bar S on, over as many bars
// as X has, every value carrying a command of kind 6 that marks its phase; a start bar before the
// first bar fails the call.

#include <cstdint>

#include "formula/compiler/BuiltinBody.h"

namespace formula {

// The kind of the commands of KAVENB's stop line.
inline constexpr std::uint8_t kKavenbCommandKind = 6;

FormulaValue* BuiltinKAVEN(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                           std::int32_t* status);
FormulaValue* BuiltinKAVENB(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status);

}  // namespace formula
