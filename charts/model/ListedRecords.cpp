#include "charts/model/ListedRecords.h"

#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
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

std::int32_t TablesDateOf(const foundation::CStockRecord* stock) {
  if (stock == nullptr) return 0;
  const marketdata::CMarketTable* table = marketdata::GetMarketTable(stock->Code().marketType);
  return table != nullptr ? static_cast<std::int32_t>(table->Head().date) : 0;
}

}  // namespace charts
