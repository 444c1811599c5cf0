// The history-day page: the view's intraday cut showing one past day of an instrument.

#include "views/CViewObject.h"
#include "views/CZQView.h"

namespace views {

int CZQView::ShowHistoryDay(const foundation::CStockRecord* stock, std::int32_t date) {
  if (stock == nullptr) return 0;
  // The intraday page of the instrument first (today's form), then the day.
  m_pageMode = 3;
  if (!ShowMainCut(MainCut::kTrend, stock, 0)) return 0;
  CViewObject* cut = GetMainObject();
  if (cut == nullptr || !cut->SetCutHistoryDay(date)) return 0;
  InvalidateObject(cut);
  return 1;
}

}  // namespace views
