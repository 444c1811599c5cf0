// The history-day page: the view's intraday cut showing one past day of an instrument.

#include <QtCore/QRect>

#include "views/CViewObject.h"
#include "views/CZQView.h"

namespace views {

int CZQView::ShowHistoryDay(const foundation::CStockRecord* stock, std::int32_t date) {
  if (stock == nullptr) return 0;
  // The day replaces whatever the view showed (the K-line page whose day bar asked for it): the
  // intraday page of the instrument first (today's form), then the day, laid out in the view.
  ResetObjects(1);
  m_pageMode = 3;
  if (!ShowMainCut(MainCut::kTrend, stock, 0)) return 0;
  CViewObject* cut = GetMainObject();
  if (cut == nullptr || !cut->SetCutHistoryDay(date)) return 0;
  QRect rect;
  GetDrawRect(rect);
  if (!rect.isEmpty()) cut->SetRectInView(rect, this);
  InvalidateObject(cut);
  return 1;
}

}  // namespace views
