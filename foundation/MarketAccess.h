#pragma once
// Which markets the signed-in user may see: the markets the user's rights restrict and the market
// filter the server sends. The process-wide state here is guarded: it is written by the sign-in
// handling and read by the code-table worker and the user-interface thread.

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
// The key text of a market in filters and settings files: the type sign-extended from 16 bits in
// hexadecimal, its last four digits, upper case ("1101", "5A00"); fewer digits below 0x1000.
std::string MarketKeyText(MarketType type);

}  // namespace foundation
