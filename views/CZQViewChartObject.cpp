// The view's chart objects by id: the right-hand panel beside the view (its own, or that of the
// page it is linked with) names the object of its current picture.

#include "views/CViewObject.h"
#include "views/CZQView.h"

namespace views {

CViewObject* CZQView::GetChartObject(int id) const {
  CViewObject* manager = GetRightPanelManager();
  if (manager == nullptr || !CViewObject::IsLive(manager)) return nullptr;
  CViewObject* object = manager->GetChildObject(id);
  return object != nullptr && CViewObject::IsLive(object) ? object : nullptr;
}

}  // namespace views
