#pragma once
// Display names of markets and of the categories of all stocks of a kind.

#include <string>

#include "foundation/MarketType.h"

namespace settings {

struct CodeRecord;

// The category pseudo market types 0x1140 to 0x114F stand for all stocks of a kind.
inline constexpr foundation::MarketType kCategoryGroup = 0x1140;

// "所有指数", "所有A股", "所有B股", "所有债券", "所有基金", "所有权证" for 0x1140 to 0x1144 and 0x114A;
// "" for the others.
std::string GetCategoryTypeName(foundation::MarketType type);

// The name of the first type entry of the group's table that is in use and has the sub-type: its
// display name trimmed, else the fall-back name of its class; "" without a main host, a table or
// such an entry.
std::string GetMarketName(foundation::MarketType group, int subType);

// The name of the market type of a market selection (a code record): a category name for
// 0x1140 to 0x114F, otherwise the market name; "" without a selection. `option` has no effect.
std::string GetCategoryName(const CodeRecord* selection, int option = 0);

}  // namespace settings
