#pragma once
// Market types: the 16-bit word that says which market an instrument belongs to, read by nibbles
// (class 0xF000, exchange 0x0F00, group 0xFFF0, sub-type 0x000F). Every other part of the system
// branches on these helpers rather than on raw masks. All arguments and results are 16-bit, so the
// class 0x8000 compares equal to 0x8000 wherever it is tested.

#include <cstdint>
#include <string>
#include <string_view>

namespace foundation {

using MarketType = std::uint16_t;

// Market classes.
inline constexpr MarketType kMarketClassStock = 0x1000;        // Shanghai and Shenzhen securities
inline constexpr MarketType kMarketClassHongKong = 0x2000;
inline constexpr MarketType kMarketClassFutures = 0x4000;      // domestic futures
inline constexpr MarketType kMarketClassForeign = 0x5000;      // international indices, foreign markets
inline constexpr MarketType kMarketClassForex = 0x8000;

// Market keys with a fixed role.
inline constexpr MarketType kMarketSectorIndex = 0x1400;   // the sector-index table
inline constexpr MarketType kMarketFormerNames = 0xF000;   // the former-names table
inline constexpr MarketType kMarketDefaultStock = 0x1101;  // Shanghai A share

// Sub-types of the stock class that carry a fixed meaning.
inline constexpr MarketType kSubTypeIndex = 0;
inline constexpr MarketType kSubTypeAShare = 1;
inline constexpr MarketType kSubTypeBShare = 2;
inline constexpr MarketType kSubTypeBond = 3;
inline constexpr MarketType kSubTypeFund = 4;
inline constexpr MarketType kSubTypeOtherIndex = 14;  // treated like an index

constexpr MarketType GetMarketClass(MarketType type) { return static_cast<MarketType>(type & 0xF000); }
constexpr MarketType GetMarketGroup(MarketType type) { return static_cast<MarketType>(type & 0xFFF0); }
constexpr MarketType GetMarketExchange(MarketType type) {
  return static_cast<MarketType>(type & 0x0F00);
}
constexpr MarketType GetMarketSubType(MarketType type) { return static_cast<MarketType>(type & 0x000F); }

// The index of the type's entry in its market's code table: the sub-type.
constexpr int GetMarketSubTypeIndex(MarketType type) { return type & 0x000F; }

// A stock-class index (sub-type 0) or an index-like instrument (sub-type 14) of a real exchange.
constexpr bool IsIndexOrOtherStock(MarketType type) {
  const MarketType sub = GetMarketSubType(type);
  return GetMarketClass(type) == kMarketClassStock && GetMarketExchange(type) != 0 &&
         (sub == kSubTypeIndex || sub == kSubTypeOtherIndex);
}

constexpr bool IsSameMarketClass(MarketType a, MarketType b) {
  return GetMarketClass(a) == GetMarketClass(b);
}

constexpr bool IsStockSubType9(MarketType type) {
  return GetMarketClass(type) == kMarketClassStock && GetMarketSubType(type) == 9;
}

// The word for one instrument of the type's class in texts: "货币" for the foreign-exchange class,
// "合约" for futures and foreign markets, else "股票".
std::string_view GetMarketClassWord(MarketType type);

// The fall-back name of the type's class, shown when the servers give no market name; empty for a
// class without one.
std::string_view GetMarketClassName(MarketType type);

// The category name of the type's group ("国内股票-上证证券" for 0x1100); empty when the group has
// no name of its own.
std::string_view FindMarketGroupName(MarketType type);

// The category name of the type's group, or the market type in lower-case hexadecimal when its
// group has none ("7001"). The local store names each market's folder with it.
std::string GetMarketGroupName(MarketType type);

}  // namespace foundation
