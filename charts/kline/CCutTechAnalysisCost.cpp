// The K-line page's moving cost distribution at a bar: drawn inside the price figure, or in the
// cost-distribution pane beside the page.

#include <QtCore/QTimer>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/CKLineData.h"
#include "charts/kline/KLineShared.h"
#include "settings/CSysConfig.h"
#include "settings/DisplayFlags.h"
#include "views/CZQView.h"

namespace charts {

void CCutTechAnalysis::UpdateCostDistribution(CKLineData* data, int index, views::CZQView* view) {
  if (view == nullptr) return;
  if (data == nullptr && !m_klineData.empty()) data = m_klineData.front().get();
  if (m_pMainPane == nullptr || data == nullptr) {
    CostDistributionState().valid = 0;
    return;
  }
  // Other periods: the pane says that it needs day bars.
  if (m_nPeriod != 6) {
    if (m_pMainPane->FeedsCostPane()) m_pMainPane->FeedCostPane(-1);
    return;
  }
  const int count = data->Count();
  if (index == -1) index = m_cursorBar;
  if (index < 0 || index >= count) index = count - 1;
  if (CDrawTechKLine::DisplayOption(settings::display_flag::kCostSwitch)) {
    if (m_pMainPane->ShowsCostDistribution()) {
      m_pMainPane->UpdateCostDistribution(index);
      view->InvalidateObject(this);
    }
    return;
  }
  if (m_pMainPane->FeedsCostPane()) m_pMainPane->FeedCostPane(index);
}

void CCutTechAnalysis::FeedCostPaneLater() {
  QTimer::singleShot(0, [this] {
    if (views::CViewObject::IsLive(this)) UpdateCostDistribution(nullptr, -1, OwnView());
  });
}

}  // namespace charts
