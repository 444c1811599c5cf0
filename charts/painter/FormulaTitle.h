#pragma once
// The title line's view of compiled formulas: the parameters of a published formula and the
// output lines of a calculation as title lines.

#include <cstdint>
#include <string>
#include <vector>

#include "charts/painter/CIndicatorPainter.h"

namespace formula {
class FormulaLine;
}

namespace charts {

// The parameters of the published formula of the name and kind, in their order; empty when the
// formula is not published or has no parameters.
std::vector<TitleParameter> FormulaTitleParameters(const std::string& name, std::uint8_t kind);

// One output line as the title line reads it; its values are copied into `values`, which must
// outlive the title line.
TitleLine MakeTitleLine(const formula::FormulaLine& line, std::vector<double>& values);

}  // namespace charts
