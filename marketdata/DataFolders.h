#pragma once
// The few foundation services that the market data reaches through one place: the program's
// folders by path kind and the user's market restrictions. Each folder comes with its trailing
// '/' and is created (one level) when missing.

#include <set>
#include <string>
#include <string_view>

#include "foundation/MarketType.h"

namespace datafolders {

// Path kinds used by the market data.
inline constexpr int kSectorFolder = 0;   // "Block/" with the market-class prefix
inline constexpr int kSettingFolder = 4;  // "Setting/"
inline constexpr int kMemoFolder = 13;    // "Memo/"
inline constexpr int kFenshiFolder = 18;  // "FenshiDat/"
inline constexpr int kInitDatFolder = 19; // "InitDat/"

// The folder of a path kind below the program folder; `marketType` matters for the sector folder.
std::string FolderOfKind(int kind, MarketType marketType = 0);

// A name from a file or a packet reduced to a plain file name: the part after its last '/' or
// '\\'; empty when nothing usable is left ("." and ".." included).
std::string PlainFileName(std::string_view name);

}  // namespace datafolders

// The user's restricted market types, refilled after each sign-in by the server-settings handling
// (on its own thread). Type 0 is never restricted. Safe on any thread.
bool IsMarketTypeRestricted(MarketType type);
void SetRestrictedMarketTypes(const std::set<MarketType>& types);

// The market filter: "|CODE|" or "|CODE-NAME|" entries with CODE the four upper-case hexadecimal
// digits of a market type. Nothing fills it by default, so every type passes. Safe on any thread.
bool IsMarketInFilter(MarketType type, std::string_view marketName);
void SetMarketFilterText(std::string_view text);
