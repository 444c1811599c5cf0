// The K-line figure's side of the moving-cost-distribution pane: which figure feeds it and what it
// hands over.

#include <algorithm>

#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "charts/kline/KLineCostPane.h"
#include "settings/CSysConfig.h"
#include "settings/DisplayFlags.h"
#include "views/CZQView.h"

namespace charts {

bool CDrawTechKLine::FeedsCostPane() const {
  const settings::CSysConfig* config = settings::GetSysConfig();
  views::CZQView* view = OwnView();
  return m_barFigure && m_mainChart != nullptr && m_mainChart->IsPriceChart() && view != nullptr &&
         !view->IsEmbedded() && config != nullptr && config->TestFlags(settings::display_flag::kCostDisplay, 0) &&
         !config->TestFlags(settings::display_flag::kCostSwitch, 0);
}

CDrawTechKLine* CDrawTechKLine::FeedCostPane(int bar) {
  views::CZQView* view = OwnView();
  if (view == nullptr) return nullptr;
  auto* object = dynamic_cast<CDrawTechKLine*>(view->GetChartObject(kCostPaneObject));
  auto* pane = dynamic_cast<CCostPane*>(object);
  if (pane == nullptr || object == this) return nullptr;
  CostPaneFeed feed;
  feed.source = this;
  feed.daily = PeriodType() == 6;
  const std::span<const marketdata::DayRecord> bars = FigureBars();
  const int total = static_cast<int>(bars.size());
  if (feed.daily && total > 0 && m_firstPoint >= 0 && m_firstPoint < total) {
    // The bars from the first visible one to the end of the window, the bar among them.
    const int end = std::min(total, m_firstPoint + std::max(m_visibleCount, 1));
    feed.bars = bars.subspan(static_cast<std::size_t>(m_firstPoint), static_cast<std::size_t>(end - m_firstPoint));
    int index = bar < 0 ? m_cursorIndex : bar;
    if (index < 0 || index >= total) index = total - 1;
    feed.cursor = std::clamp(index - m_firstPoint, 0, static_cast<int>(feed.bars.size()) - 1);
    feed.max = m_rangeMax;
    feed.min = m_rangeMin;
    feed.capital = CostCapitalShares();
  }
  if (pane->TakeCostFeed(feed)) {
    if (views::CZQView* paneView = object->OwnView()) paneView->InvalidateObject(object);
  }
  return object;
}

}  // namespace charts
