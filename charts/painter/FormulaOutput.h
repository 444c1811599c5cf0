#pragma once
// What the drawing commands need of a calculated output line beyond its values: the style word
// its line-style attributes write (STICK, COLORSTICK, ...), with the drawing-output bit of a line
// of drawing functions, and its numbered placement attributes (ALIGN, PXDN, PXUP, PXLEFT, PXRIGHT).

#include <cstdint>

#include "charts/painter/PainterCommands.h"

namespace formula {
class CExpValue;
class FormulaLine;
}  // namespace formula

namespace charts {

struct OutputLineStyle {
  std::uint32_t style = 0;
  LineDrawAttributes attributes;
};

// The style word and attributes of the line value of a compiled formula, for its calculated line.
OutputLineStyle ReadOutputLineStyle(formula::CExpValue* lineValue, const formula::FormulaLine& line);

// The whole output series of a calculated line with the attributes read for it.
OutputSeries MakeOutputSeries(const formula::FormulaLine& line, const LineDrawAttributes& attributes);

}  // namespace charts
