#include "charts/objects/ObjectClasses.h"

#include "charts/objects/CDrawList.h"
#include "charts/objects/CZQGraphicFinanceFigure.h"
#include "platform/RuntimeClass.h"

namespace charts {

bool RegisterObjectClasses() {
  platform::RegisterRuntimeClass(&CDrawList::kRuntimeClass);
  platform::RegisterRuntimeClass(&CZQGraphicFinanceFigure::kRuntimeClass);
  return platform::FindRuntimeClass("CDrawList") == &CDrawList::kRuntimeClass &&
         platform::FindRuntimeClass("CZQGraphicFinanceFigure") == &CZQGraphicFinanceFigure::kRuntimeClass;
}

}  // namespace charts
