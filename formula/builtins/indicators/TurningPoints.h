#pragma once
// The turning points of a price line and what is drawn from them: the zig-zag line, the
// normalised zig-zag, and the price of (or the bars since) the M-th most recent peak or trough.
//
// The detector follows the highest and the lowest value since the last turning point and records
// the extreme as a turning point once the price has moved away from it by more than the
// threshold: relative to the current price (percentage form) or in price units (absolute form).
// The list starts with the first bar that has a value and ends with the last one; the entries
// between are the confirmed turning points, alternating between peaks and troughs. Bars without a
// value take no part: a missing value never stands for a price.

#include <cstdint>
#include <vector>

#include "formula/compiler/FormulaValue.h"

namespace formula {

struct TurningPoint {
  std::int32_t bar = 0;
  float price = 0.0f;
};

enum class ReversalForm {
  kPercent,   // the threshold is a percentage of the current price
  kAbsolute,  // the threshold is a distance in price units
};

// The turning points of line (InvalidValue where a bar has none); empty when no bar has a value.
// threshold is N as given (percent or price units).
std::vector<TurningPoint> DetectTurningPoints(const std::vector<double>& line, float threshold, ReversalForm form);
inline std::vector<TurningPoint> DetectTurningPointsAbsolute(const std::vector<double>& line, float threshold) {
  return DetectTurningPoints(line, threshold, ReversalForm::kAbsolute);
}

// The straight legs between consecutive turning points (out holds a slot for every bar).
void WriteZigZag(const std::vector<TurningPoint>& points, FormulaValue* out);
// Every leg normalised to run from 1 to 0 or from 0 to 1, the first leg from 1; the last turning
// point's bar is not written.
void WriteFlatZigZag(const std::vector<TurningPoint>& points, FormulaValue* out);

enum class ExtremeKind { kPeak, kTrough };
enum class ExtremeOutput {
  kPrice,      // the line's value at the extreme
  kBarsSince,  // the bars from the extreme to the bar
};

// Writes, from the ordinal-th most recent peak (trough) on, that extreme's price or distance at
// every bar. ordinal is at least 1. False, with nothing written, when the line has no extreme or
// fewer than ordinal of them (the end of the line counting as one).
bool WriteExtremes(const std::vector<TurningPoint>& points, const std::vector<double>& line, ExtremeKind kind,
                   ExtremeOutput output, float ordinal, FormulaValue* out);

}  // namespace formula
