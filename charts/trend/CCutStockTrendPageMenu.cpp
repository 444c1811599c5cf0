// What the intraday page asks its cut when it shows its own menu: the menu of the cut (the second
// trend pane runs its line-set menu itself).

#include "charts/trend/CCutStockTrend.h"

namespace charts {

int CCutStockTrend::GetPageMenuId(QPoint, views::CZQView*) {
  const int menu = GetContextMenuId();
  return menu == kMenuAlreadyRun ? views::kPageMenuShown : menu;
}

}  // namespace charts
