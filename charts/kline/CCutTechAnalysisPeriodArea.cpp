// The K-line page's period area: the strip of the time axis under its lowest pane, where a click
// on a figure's scale offers the periods.

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/figures/IndicatorPainterBase.h"
#include "charts/kline/CDrawTechKLine.h"

namespace charts {

bool CCutTechAnalysis::InPeriodArea(int x, int y) const {
  if (m_pSecondPane == nullptr || m_pSecondPane->Painter() == nullptr) return false;
  const QRect pane = m_pSecondPane->GetObjectRect();
  const int strip = m_pSecondPane->Painter()->Margins().bottom();
  return QRect(pane.left(), pane.top() + pane.height() - strip, pane.width(), strip).contains(x, y);
}

}  // namespace charts
