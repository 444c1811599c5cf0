#include "charts/objects/ObjectClasses.h"

#include "charts/objects/CDrawList.h"
#include "charts/objects/CZQGraphicFinanceFigure.h"
#include "platform/RuntimeClass.h"

namespace charts {

bool RegisterObjectClasses() {
  const platform::CRuntimeClass* const records[] = {&CDrawList::kRuntimeClass, &CZQGraphicFinanceFigure::kRuntimeClass};
  bool all = true;
  for (const platform::CRuntimeClass* record : records) {
    platform::RegisterRuntimeClass(record);
    all = all && platform::FindRuntimeClass(record->className) == record;
  }
  return all;
}

}  // namespace charts
