#pragma once
// What the quote, index and finance built-ins share: the constant bodies that market-breadth and
// order names are bound to, the comparison of a bar's open and close, and the numbers of the
// real-time record's fields that more than one body reads.

#include <cstdint>

#include "formula/compiler/FormulaValue.h"
#include "formula/compiler/SeriesBuffer.h"

namespace formula {

class CExpression;
class FormulaArgList;

// Fields of the real-time record (the DYNAINFO numbers).
inline constexpr std::int32_t kDynaInnerVolume = 22;
inline constexpr std::int32_t kDynaOuterVolume = 23;

// 0 or 1, with the status set to -1 (the result stands) or left as it is.
FormulaValue* ZeroWithStatusBody(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                                 SeriesBuffer* target, std::int32_t* status);
FormulaValue* ZeroBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                       std::int32_t* status);
FormulaValue* OneBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                      std::int32_t* status);
FormulaValue* OneWithStatusBody(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                                SeriesBuffer* target, std::int32_t* status);

// 1 when the open is at most the close (the CLOSE and OPEN bodies with the same arguments; in
// series mode both yield SeriesResult, so 1, and the target is left lent the open series).
std::int32_t IsCloseAtOrAboveOpen(CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                                  std::int32_t* status);

// The time built-ins DATE, TIME, YEAR, MONTH, DAY, HOUR, MINUTE, SECOND, WEEKDAY and DATETIME.
void RegisterTimeBodies();
// INDEXO to INDEXA, SELLVOL, the market-breadth names, CAPITAL, DYNAINFO, FINANCE, PROFFIN and
// PROFFINON.
void RegisterMarketBodies();

}  // namespace formula
