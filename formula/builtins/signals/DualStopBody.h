#pragma once
// The dual trailing stop: two stop lines of a price series computed bar by bar, a long stop below
// the price (shown while the 9-bar average of the close is at or above the long average) and a
// short stop above it (shown while it is at or below). The stops ratchet with a 10-bar average
// range, jump to pivot levels and to levels set at average crosses and price gaps, and stay within
// bands of 2.4 ranges. Thirteen arguments:
//   0 line selector (0 the short line, else the long line)   7 range holder
//   1 start bar B, where the state is reset                   8 high H
//   2 distance factor F                                       9 low L
//   3 starting range Q (stands for the range until bar B)    10 close C
//   4 scale G (multiplies into the distance limit and out)   11 gap reference O
//   5 long-line holder    6 short-line holder               12 lag N (pivot lag trunc(N))
// Arguments 0 to 4 and 12 count at bar 0. The holders give the values of the bars not computed;
// they are worked on as copies, never written in place. A negative lag or a scale of 0 fails the
// call; bars before trunc(N) + 3, whose pivots would reach before the first bar, are not computed.
// The body has no name of its own: a registration binds it to one.

#include <cstdint>

#include "formula/compiler/BuiltinBody.h"

namespace formula {

FormulaValue* BuiltinDualStopSystem(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                                    SeriesBuffer* target, std::int32_t* status);

}  // namespace formula
