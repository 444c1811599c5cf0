#pragma once
// The two-phase stop line of the trading-signal functions: a falling phase, whose stop lies above
// the prices and closes in on the previous bar's low, and a rising phase, whose stop lies below
// and closes in on the previous bar's high, each with an acceleration factor that grows by 0.02
// per bar up to 0.2. A close beyond the stop hands over to the other phase at the same bar. Every
// value written carries a drawing command that marks the phase, its first command and the bar
// that ends it.

#include <cstdint>

#include "formula/compiler/BuiltinBody.h"
#include "formula/compiler/FormulaValue.h"

namespace formula {

// Command parameters of the phases.
inline constexpr std::uint8_t kStopPhaseRising = 1;
inline constexpr std::uint8_t kStopPhaseFalling = 2;
inline constexpr std::uint8_t kStopMarkFirst = 1;
inline constexpr std::uint8_t kStopMarkLast = 2;

struct PhaseStopInput {
  const FormulaValue* high = nullptr;
  const FormulaValue* low = nullptr;
  const FormulaValue* close = nullptr;
  // Bars of the three series; nothing past them is read or written.
  std::int32_t count = 0;
  // The bar at which the falling phase starts (0 or more).
  std::int32_t start = 0;
  // Kind of the commands attached.
  std::uint8_t commandKind = 0;
};

// Writes the stop line into out[start .. count - 1] (out holds at least count values, all
// InvalidValue on entry). Commands are made through the host allocator; without it the values are
// written alone. The hand-overs run as a loop, however many there are.
void RunPhaseStopLine(const PhaseStopInput& input, FormulaValue* out);

// The body of BUYSELL and KAVENB: the stop line of the data source's prices over the bars of X
// (argument 0, a series) from bar N (argument 1, evaluated first, into the target itself), its
// commands of commandKind. A negative N fails the call.
FormulaValue* RunPhaseStopBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status, std::uint8_t commandKind);

}  // namespace formula
