// The menu command numbers of market types, as the market menus number them.

#include "marketdata/MarketTables.h"
#include "settings/CSysConfig.h"

namespace settings {

int CSysConfig::GetMarketTypeOfCommand(int command) const { return marketdata::FindTypeOfMenuIdInAll(command); }

int CSysConfig::GetCommandOfMarketType(foundation::MarketType group, foundation::MarketType type) const {
  return marketdata::FindMenuIdInGroup(group, type);
}

}  // namespace settings
