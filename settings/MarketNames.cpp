#include "settings/MarketNames.h"


#include "foundation/AsciiText.h"
#include "marketdata/MarketTables.h"
#include "settings/CMainHost.h"
#include "settings/CurrentStock.h"

namespace settings {
namespace {

std::string ClassFallbackName(foundation::MarketType type) {
  switch (foundation::GetMarketClass(type)) {
    case 0x1000: return "股票";
    case 0x2000: return "港股";
    case 0x4000: return "期货";
    case 0x5000: return "外盘";
    case 0x8000: return "外汇";
    default: return {};
  }
}

}  // namespace

std::string GetCategoryTypeName(foundation::MarketType type) {
  switch (type) {
    case 0x1140: return "所有指数";
    case 0x1141: return "所有A股";
    case 0x1142: return "所有B股";
    case 0x1143: return "所有债券";
    case 0x1144: return "所有基金";
    case 0x114A: return "所有权证";
    default: return {};
  }
}

std::string GetMarketName(foundation::MarketType group, int subType) {
  if (GetMainHost(nullptr) == nullptr) return {};
  const marketdata::CMarketTable* table = marketdata::GetMarketTable(group);
  if (table == nullptr) return {};
  for (const marketdata::MarketTypeEntry& entry : table->Head().entries) {
    const bool inUse = entry.stockCount > 0 || entry.marketType != 0;
    if (!inUse || foundation::GetMarketSubType(entry.marketType) != (subType & 0xF)) continue;
    std::string name(foundation::TrimWhiteSpace(entry.name));
    if (name.empty()) name = ClassFallbackName(entry.marketType);
    return name;
  }
  return {};
}

std::string GetCategoryName(const CodeRecord* selection, int) {
  if (selection == nullptr) return {};
  const foundation::MarketType type = selection->code.marketType;
  if (foundation::GetMarketGroup(type) == kCategoryGroup) return GetCategoryTypeName(type);
  return GetMarketName(foundation::GetMarketGroup(type), foundation::GetMarketSubType(type));
}

}  // namespace settings
