// The K-line page's period area: the strip of the time axis under its lowest pane, where a click
// on a figure's scale offers the periods.

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/CDrawTechKLine.h"

namespace charts {

bool CCutTechAnalysis::InPeriodArea(int x, int y) const {
  if (m_pSecondPane == nullptr) return false;
  const QRect rect = m_pSecondPane->GetObjectRect();
  const QRect plot = m_pSecondPane->GetPainterRect();
  const int top = plot.top() + plot.height();
  if (top > rect.bottom()) return false;
  return QRect(QPoint(rect.left(), top), QPoint(rect.right(), rect.bottom())).contains(x, y);
}

}  // namespace charts
