// The drawing kind a painter takes for a formula laid over its pane.

#include "charts/figures/IndicatorPainterBase.h"

namespace charts {
namespace {

// The drawing kinds: ratio, logarithmic, golden-section and quarter scales.
bool IsDrawingKind(int kind) { return kind == 4 || kind == 5 || kind == 7 || kind == 8; }

}  // namespace

bool CIndicatorPainterBase::AcceptsDrawingKind(int kind, const std::string& formulaName) const {
  return IsDrawingKind(kind) && !formulaName.empty() && ScaleKind() == kind;
}

}  // namespace charts
