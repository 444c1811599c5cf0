#include "charts/studies/StudyFactory.h"

#include "charts/studies/CDrawLTrade.h"
#include "charts/studies/StudyArcs.h"
#include "charts/studies/StudyFamilies.h"
#include "charts/studies/StudyLines.h"
#include "charts/studies/StudyMarks.h"
#include "charts/studies/StudyRegression.h"
#include "charts/studies/StudyTimeLines.h"

namespace charts::studies {

std::unique_ptr<CLineStudy> MakeLineStudy(std::uint32_t toolId, const QRect& rect, CZQMinuteFigure* figure) {
  switch (toolId) {
    case kToolSegment: return std::make_unique<CDrawLSegment>(rect, figure);
    case kToolLong: return std::make_unique<CDrawLLong>(rect, figure);
    case kToolGolden: return std::make_unique<CDrawLGolden>(rect, figure);
    case kToolRectangle: return std::make_unique<CDrawLRect>(rect, figure);
    case kToolParallel: return std::make_unique<CDrawLParallel>(rect, figure);
    case kToolPercent: return std::make_unique<CDrawLPercent>(rect, figure);
    case kToolBand: return std::make_unique<CDrawLBand>(rect, figure);
    case kToolRegression: return std::make_unique<CDrawLRegression>(rect, figure);
    case kToolRegressionBand: return std::make_unique<CDrawLRegBand>(rect, figure);
    case kToolRegressionChannel: return std::make_unique<CDrawLRegChannel>(rect, figure);
    case kToolCycle: return std::make_unique<CDrawLCycle>(rect, figure);
    case kToolFibonacci: return std::make_unique<CDrawLFibonacci>(rect, figure);
    case kToolArc: return std::make_unique<CDrawLArc>(rect, figure);
    case kToolHalfArc: return std::make_unique<CDrawLHalfArc>(rect, figure);
    case kToolSpeed: return std::make_unique<CDrawLSpeed>(rect, figure);
    case kToolGann: return std::make_unique<CDrawLGannLine>(rect, figure);
    case kToolLevel: return std::make_unique<CDrawLLevel>(rect, figure);
    case kToolText: return std::make_unique<CDrawLText>(rect, figure);
    case kToolArrowUp:
    case kToolArrowDown: return std::make_unique<CDrawLArrow>(rect, figure, toolId);
    // A trading line exists only with its order panel.
    case kToolTradeLine:
      if (!views::HasOrderPanelMaker()) return nullptr;
      return std::make_unique<CDrawLTrade>(rect, figure);
    default: return nullptr;
  }
}

void InstallLineStudyTools() { InstallStudyMaker(MakeLineStudy); }

}  // namespace charts::studies
