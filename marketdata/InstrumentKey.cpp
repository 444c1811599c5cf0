#include "marketdata/InstrumentKey.h"

#include "foundation/AsciiText.h"
#include "foundation/MarketType.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTableLock.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"

namespace marketdata {

InstrumentKey MakeInstrumentKey(foundation::MarketType market, std::string_view codeText) {
  return InstrumentKey{market, std::string(foundation::TrimWhiteSpace(codeText.substr(0, foundation::StockCode::kCodeLength)))};
}

InstrumentKey MakeInstrumentKey(const foundation::StockCode& code) {
  return MakeInstrumentKey(code.marketType, code.GetCodeText());
}

bool TakesUnmarketedData(foundation::MarketType market) {
  return foundation::IsSameMarketClass(market, foundation::kMarketClassStock) && !foundation::IsIndexOrOtherStock(market);
}

foundation::MarketType ResolveUnmarketedCode(std::string_view codeText) {
  const InstrumentKey key = MakeInstrumentKey(0, codeText);
  if (key.code.empty()) return 0;
  foundation::MarketType found = 0;
  const MarketTablesReadLock tables;
  for (const CMarketTable* table : GetMarketTableMap().Tables()) {
    if (!foundation::IsSameMarketClass(table->Key(), foundation::kMarketClassStock) ||
        table->Key() == foundation::kMarketSectorIndex) {
      continue;
    }
    const int index = FindStockIndexInTable(table, key.code, kFindByCode);
    const foundation::CStockRecord* record = index >= 0 ? table->GetStockAt(index) : nullptr;
    if (record == nullptr || !TakesUnmarketedData(record->Code().marketType)) continue;
    if (MakeInstrumentKey(record->Code()).code != key.code) continue;
    // Two stocks of that code: the text alone cannot say which one the data belong to.
    if (found != 0 && found != record->Code().marketType) return 0;
    found = record->Code().marketType;
  }
  return found;
}

InstrumentKey ResolveUnmarketedKey(std::string_view codeText) {
  return MakeInstrumentKey(ResolveUnmarketedCode(codeText), codeText);
}

}  // namespace marketdata
