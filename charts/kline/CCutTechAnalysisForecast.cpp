// The recalculation over bars that a caller put into a series itself.

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/KLineShared.h"
#include "views/CZQView.h"

namespace charts {

void CCutTechAnalysis::RecalcKLineData(CKLineData* data, views::CZQView* view) {
  if (data == nullptr) return;
  if (view == nullptr) view = OwnView();
  // The bar block may have moved when it grew: the data source must not keep the old one.
  if (data == m_pData) PrepareSourceForBars();
  CRedrawSuspender suspension;
  const std::uint8_t incremental = m_bIncremental;
  m_bIncremental = 0;
  Recalculate(data, view, false, nullptr);
  m_bIncremental = incremental;
  suspension.Release();
  RedrawCut(view);
}

}  // namespace charts
