#pragma once
// The program folders that the market data uses, by path kind, and the reduction of names from
// files and packets to plain file names.

#include <string>
#include <string_view>

#include "foundation/MarketType.h"

namespace marketdata {

namespace datafolders {

// Path kinds used by the market data.
inline constexpr int kSectorFolder = 0;   // "Block/" with the market-class prefix
inline constexpr int kSettingFolder = 4;  // "Setting/"
inline constexpr int kMemoFolder = 13;    // "Memo/"
inline constexpr int kFenshiFolder = 18;  // "FenshiDat/"
inline constexpr int kInitDatFolder = 19; // "InitDat/"

// The folder of a path kind below the program folder, with its trailing '/', created when
// missing; `marketType` matters for the sector folder.
std::string FolderOfKind(int kind, foundation::MarketType marketType = 0);

// A name from a file or a packet reduced to a plain file name: the part after its last '/' or
// '\'; empty when nothing usable is left ("." and ".." included).
std::string PlainFileName(std::string_view name);

// True when two paths are the same text apart from letter case (of any script).
bool SamePathIgnoringCase(std::string_view a, std::string_view b);

}  // namespace datafolders

}  // namespace marketdata
