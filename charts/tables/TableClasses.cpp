#include "charts/tables/TableClasses.h"

#include "charts/tables/CDrawRIndexInfo.h"
#include "charts/tables/CDrawRStockQuote.h"
#include "charts/tables/CDrawRSmallViewQuote.h"
#include "charts/tables/CDrawRStockTitle.h"
#include "charts/tables/CDrawRTickDetail.h"

namespace charts {

bool RegisterTableClasses() {
  const platform::CRuntimeClass* const records[] = {&CDrawRTable::kRuntimeClass, &CDrawRStockTitle::kRuntimeClass,
                                                    &CDrawRIndexInfo::kRuntimeClass, &CDrawRStockQuote::kRuntimeClass,
                                                    &CDrawRTickDetail::kRuntimeClass, &CDrawRSmallViewQuote::kRuntimeClass};
  bool all = true;
  for (const platform::CRuntimeClass* record : records) {
    platform::RegisterRuntimeClass(record);
    all = all && platform::FindRuntimeClass(record->className) == record;
  }
  return all;
}

}  // namespace charts
