#pragma once
// The fixed tables and the parsing shared by the tab set-up dialogs and the sector wizard: the
// market-type entries a user can pick (every table's named types with instruments, then the
// all-of-a-kind categories), the market class table of new tabs, the page flags and pop-up menu
// codes with their names, and the fields of a tab definition. Every numeric field of a definition
// is a hexadecimal number, read and written as the tab strip reads it.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/MarketType.h"

namespace dialogs {

// A market-type entry a user can pick: its trimmed name and its market type.
struct TabMarketType {
  std::string name;
  foundation::MarketType type = 0;
};

// Every market table except the sector-index and former-name tables, each named type entry in
// order whose count is above 0 and for which the table lists instruments, then entries 30 to 35
// of the category table (0x1140) by the same rule. `marketClass` 0 takes every class, else only
// entries of that class.
std::vector<TabMarketType> CollectTabMarketTypes(foundation::MarketType marketClass = 0);
// The trimmed name of a market type's entry; "" when it has none.
std::string MarketTypeEntryName(foundation::MarketType type);

// The fields of a new tab by the current market group.
struct TabClassFields {
  foundation::MarketType marketClass = 0;
  std::string marketField;  // "1101"
  std::string className;    // "股票"; empty for an unknown class
  std::string menuField;    // "1"; empty for an unknown class
};
// The class of a market name: the first class name ("股票", "港股", "期货", "外盘", "外汇") the name
// contains; else the name's market code read as a hexadecimal number.
TabClassFields ClassFieldsOfMarket(std::string_view marketName);

// The page flags and the pop-up menu codes with the names the property dialog shows, in order.
const std::vector<std::pair<std::uint32_t, std::string>>& TabPageFlags();
const std::vector<std::pair<std::uint32_t, std::string>>& TabMenuCodes();

// A hexadecimal field as the tab strip reads it; `fallback` for an empty field.
std::uint32_t TabHexField(std::string_view field, std::uint32_t fallback = 0);
// A number as a definition field: lower-case hexadecimal without a prefix.
std::string TabHexText(std::uint32_t value);
// The fields of a definition, split at every ";" (a trailing ";" gives no field of its own).
std::vector<std::string> SplitTabDefinition(std::string_view definition);

}  // namespace dialogs
