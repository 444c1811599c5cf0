#pragma once
// Texts as output values and the look-ahead reference: STROUT turns text constants into a series
// whose slots carry them, DATETOSTR formats packed dates with strftime conversion codes, and REFX
// gives at each bar the value of a series N bars later. Texts travel as the text of a command
// attached to a slot (kind 24), beside the slot's number.

#include <cstdint>
#include <string>

#include "formula/compiler/BuiltinBody.h"

namespace formula {

FormulaValue* BuiltinSTROUT(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status);
FormulaValue* BuiltinDATETOSTR(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status);
FormulaValue* BuiltinREFX(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status);

// The local time of a calendar time (seconds since 1970-01-01 00:00 UTC) formatted with strftime
// codes; empty when the time cannot be converted or the text would be unreasonably long.
std::string FormatCalendarTime(std::int64_t time, const std::string& format);

}  // namespace formula
