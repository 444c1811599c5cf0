#include "charts/model/TrendAxisStep.h"

#include "foundation/CStockRecord.h"
#include "foundation/MarketType.h"
#include "marketdata/MarketTables.h"

namespace charts {

int RoundToTenMinutes(int minutes) { return minutes / 60 * 10; }

int TrendAxisStepOfMinutes(int tradingMinutes) {
  if (tradingMinutes <= 0) return 30;
  if (tradingMinutes <= 240 && tradingMinutes % 30 == 0) return 30;
  if (tradingMinutes <= 240 && tradingMinutes % 35 == 0) return 35;
  // Under an hour the rounding would give 0, and the axis divides its points by the step.
  const int step = RoundToTenMinutes(tradingMinutes + 1);
  return step > 0 ? step : 10;
}

int TrendAxisStep(const foundation::CStockRecord* record) {
  if (record == nullptr) return 30;
  const foundation::MarketType type = record->Code().marketType;
  if (foundation::IsSameMarketClass(type, foundation::kMarketClassStock)) return 30;
  if (foundation::IsSameMarketClass(type, foundation::kMarketClassForex)) return 240;
  const marketdata::MarketTypeEntry* entry = marketdata::GetMarketTypeEntry(type);
  if (entry == nullptr) return 30;
  return TrendAxisStepOfMinutes(entry->tradingMinutes);
}

int TableValueScale(int tableKind) {
  switch (tableKind) {
    case 0:
    case 22:
    case 23:
    case 26:
      return 1000;
    default:
      return tableKind >= 2 && tableKind <= 11 ? 1000 : 1;
  }
}

}  // namespace charts
