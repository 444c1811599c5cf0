// The intraday cut's indicators on its minute panes: the minute bars of the formulas, rebuilt
// whenever the series changes, calculated by every pane that shows an indicator.

#include "charts/trend/CCutStockTrend.h"
#include "charts/trend/CDrawTBuySellForce.h"
#include "charts/trend/CDrawTStockTrend.h"
#include "charts/trend/CDrawTTotalHold.h"
#include "charts/trend/CDrawTVolume.h"
#include "charts/trend/CDrawTVolumeRatio.h"

namespace charts {

int CCutStockTrend::FeedPaneIndicators(int mode, views::CZQView* view) {
  CDrawTechKLine* const panes[] = {m_pTrendFigure, m_pVolumeFigure, m_pVolumeRatioFigure, m_pBuySellFigure,
                                   m_pTotalHoldFigure};
  bool any = false;
  for (CDrawTechKLine* pane : panes) any = any || (pane != nullptr && pane->MainChart() != nullptr);
  BarDataUpdate update;
  if (any && BuildMinuteBars(m_series.Count(), 0) != 0) {
    update.count = static_cast<std::int32_t>(m_minuteBars.size());
    update.bars = m_minuteBars.data();
  }
  int fed = 0;
  for (CDrawTechKLine* pane : panes) {
    if (pane == nullptr) continue;
    pane->SetTrendData(&m_dataSource, update, view, mode);
    if (pane->MainChart() != nullptr && update.count > 0) ++fed;
  }
  return fed;
}

}  // namespace charts
