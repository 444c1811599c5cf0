#pragma once
// The two-sided volatility stop: a lower line that follows the price from below while the
// direction is up and an upper line that follows it from above while it is down, each a
// multiplier times a volatility away from its price; the direction flips when the price crosses
// the active line. Nine arguments:
//   0 side selector S (at bar 0: 0 gives the upper line, else the lower line)
//   1 start bar N (at bar 0, at least 2; also the length of the opening test)
//   2 volatility V          3 multiplier K (at bar 0)
//   4 lower line LL         5 upper line UL (starting values; worked on as copies)
//   6 high price HP         7 initial direction D0 (at bar 0: 1 up, -1 down)
//   8 low price LP
// A start bar below 2, whose lines would begin before the first bar, fails the call. The body has
// no name of its own: a registration binds it to one.

#include <cstdint>

#include "formula/compiler/BuiltinBody.h"

namespace formula {

FormulaValue* BuiltinVolatilityStop(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                                    SeriesBuffer* target, std::int32_t* status);

}  // namespace formula
