#pragma once
// What the configuration reads of the market code tables and the finance data: installed at
// start-up by the market-data layer. Every look-up finds nothing until then.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/CStockRecord.h"
#include "foundation/MarketType.h"
#include "foundation/StockCode.h"

namespace settings {

// One type entry of a market's code table.
struct MarketTypeInfo {
  std::string name;  // the entry's display name (20 bytes in the table), untrimmed
  foundation::MarketType marketType = 0;
  std::int16_t stockCount = 0;
  std::int16_t firstIndex = -1;  // negative: none
};

// The finance layer's marker of a missing value.
inline constexpr std::int32_t kMissingFinanceValue = -2147483647 - 1;

struct MarketAccess {
  // The type entries (up to 60) of the table of the type's market group; false without a table.
  std::function<bool(foundation::MarketType type, std::vector<MarketTypeInfo>& entries)> typeEntries;
  // The number of records of a type and the index of the first in its table's record array
  // (negative: none); false without a table.
  std::function<bool(foundation::MarketType type, int& count, int& firstIndex)> typeRange;
  // The record at an index of the record array of the type's market table; null outside it.
  std::function<foundation::CStockRecord*(foundation::MarketType type, int index)> stockAt;
  // The record of a code (type 0: any market); the default record or null when absent.
  std::function<foundation::CStockRecord*(const foundation::StockCode& code, bool useDefault)> findStock;
  // Shares per hand of a code, given the hand size of its quote.
  std::function<int(const foundation::StockCode& code, int handSize)> volumeUnit;
  // The volume ratio's two values of the type's entry: trading minutes + 1, and minutes elapsed.
  std::function<int(foundation::MarketType type)> typeEnd;
  std::function<int(foundation::MarketType type)> typeDecimals;
  // The price decimals of the code's market type.
  std::function<int(const foundation::StockCode& code)> codeDecimals;
  // Whether the market type is one that must be asked of the server.
  std::function<bool(foundation::MarketType type)> isKnownMarketType;
  // Finance data: the record of a code (null when none), a field of it (kMissingFinanceValue when
  // missing), and the tradable share count times 100 (kMissingFinanceValue when none).
  std::function<const void*(const foundation::StockCode& code)> findFinanceRecord;
  std::function<double(const void* record, int fieldId)> financeFloat;
  std::function<std::int64_t(const foundation::StockCode& code)> financeValue;
};

void InstallMarketAccess(MarketAccess access);
const MarketAccess& GetMarketAccess();

}  // namespace settings
