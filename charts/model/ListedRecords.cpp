#include "charts/model/ListedRecords.h"

#include "marketdata/StockLookup.h"

namespace charts {

bool TakeListedPreviousClose(foundation::CStockRecord& copy) {
  const foundation::StockCode code = copy.Code();
  const foundation::CStockRecord* listed = marketdata::FindStock(&code, false);
  if (listed == nullptr || listed == &copy || listed->PreviousClose() < 1) return false;
  if (listed->PreviousClose() == copy.PreviousClose()) return false;
  copy.SetPreviousClose(listed->PreviousClose());
  return true;
}

}  // namespace charts
