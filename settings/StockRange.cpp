#include "settings/StockRange.h"

#include <cstring>

#include "marketdata/StockLookup.h"
#include "settings/CMainHost.h"
#include "settings/CurrentStock.h"

namespace settings {
namespace {

constexpr std::int32_t kRangeKindSector = 0x200;  // the code record's kind: a sector by name

}  // namespace

std::string RangeKey(const foundation::CStockRecord& stock) {
  return std::to_string(stock.Code().marketType) + ':' + stock.GetCodeText();
}

std::vector<foundation::CStockRecord*>& CalcStockRange() {
  static std::vector<foundation::CStockRecord*> range;
  return range;
}

foundation::CStockRecord* FindStockByCodeText(std::string_view text, foundation::MarketType type, int flags,
                                              bool useDefault) {
  return marketdata::FindStockByText(text, type, flags, useDefault);
}

void AddRangeStocks(const ObjectPair* entry, std::unordered_map<std::string, foundation::CStockRecord*>& map,
                    std::vector<foundation::CStockRecord*>& order, const CodeRecord* hint) {
  if (entry == nullptr) return;
  CMainHost* host = GetMainHost(nullptr);
  CodeRecord record;
  if (hint != nullptr) record = *hint;
  std::vector<foundation::CStockRecord*> found;
  if (entry->value == kRangeInstrument) {
    if (foundation::CStockRecord* stock = FindStockByCodeText(entry->text, 0, marketdata::kFindByCode, false)) {
      found.push_back(stock);
    }
  } else if (host != nullptr && entry->value == kRangeSector) {
    if (!entry->text.empty()) {
      record.SetName(entry->text);
      record.flags = kRangeKindSector;
      int count = 0;
      host->GetStocksOfCodeRecord(&record, count, &found, nullptr);
    }
  } else if (host != nullptr) {
    record.code.marketType = static_cast<foundation::MarketType>(entry->value & 0xFFFF);
    int count = 0;
    host->GetStocksOfCodeRecord(&record, count, &found, nullptr);
  }
  for (foundation::CStockRecord* stock : found) {
    if (stock == nullptr) continue;
    if (map.emplace(RangeKey(*stock), stock).second) order.push_back(stock);
  }
}

void BuildStockRange(const std::vector<ObjectPair>* entries, const CodeRecord* hint) {
  if (entries == nullptr) return;
  std::unordered_map<std::string, foundation::CStockRecord*> map;
  std::vector<foundation::CStockRecord*> order;
  for (const ObjectPair& entry : *entries) AddRangeStocks(&entry, map, order, hint);
  CalcStockRange() = std::move(order);
}

}  // namespace settings
