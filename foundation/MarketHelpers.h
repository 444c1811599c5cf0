#pragma once
// Market tests that depend on the signed-in user and server: the markets the user may not view,
// the market filter, the class word shown in texts, and the bar periods the server serves.
// The process-wide state here is guarded: it is written by the sign-in handling and read by the
// code-table worker and the user-interface thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/MarketType.h"

namespace foundation {

// False for 0; otherwise true when the type is among the markets the user may not view.
bool IsMarketTypeRestricted(MarketType type);

// Empties the restricted markets and fills them from the rights entry "限制查看": items separated
// by "|", each a name and a value joined by "="; the value of the item "market" lists market
// types in hexadecimal separated by ";", and every non-zero type is entered.
void LoadRestrictedMarkets(std::string_view entry);
void ClearRestrictedMarkets();
std::vector<MarketType> RestrictedMarkets();

// The market filter: entries "|CODE|" or "|CODE-NAME|" where CODE is four upper-case hexadecimal
// digits of a market type. It starts empty; "ERRORFILTER" anywhere lets every type pass.
void SetMarketFilterText(std::string_view text);
std::string MarketFilterText();
// True while the filter is empty: a lock-free test for look-ups on hot paths.
bool IsMarketFilterEmpty();

// False for type 0; true when the filter holds "ERRORFILTER", the entry of the type's code or,
// when a name is given, the entry of its code and the name (compared in upper case).
bool IsMarketInFilter(MarketType type, std::string_view marketName);

// "货币" for the foreign-exchange class, "合约" for futures and foreign markets, else "股票".
std::string_view GetMarketClassWord(MarketType type);

bool SameMarketClass(MarketType a, MarketType b);

// The capability word of the quote server's login answer; 0 until a login sets it.
void SetServerCapabilityWord(std::uint16_t word);
std::uint16_t ServerCapabilityWord();

// Bar periods the server keeps itself (only when the capability word has bit 0x2000): days
// (kind 0x10) with multiplier 0, 1, 7, 30, 90 or 360; minutes (0x30) with 0, 1, 3, 6 or 12; one
// minute (0xC0) with 0 or 1.
bool IsServerPeriod(int periodKind, int multiplier);

}  // namespace foundation
