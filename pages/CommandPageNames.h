#pragma once
// The names of the page files that the page-switching commands look for, by the interface mode
// and the market of the instrument: a user who keeps a page of that name sees the instrument there.

#include <cstdint>
#include <string>

#include "foundation/StockCode.h"

namespace pages {

// Bits of the configuration's mode word that choose the names.
inline constexpr std::int32_t kModeNamesA = 0x4;
inline constexpr std::int32_t kModeNamesB = 0x2;
inline constexpr std::int32_t kModeNoNames = 0x1;

// The page name of a command (30012, 30013, 30014, 26201, 28402, 28407) for the instrument (null
// for none) under the mode word; empty for an index, another command or the mode without names.
std::string CommandPageName(const foundation::StockCode* code, int command, std::int32_t modeWord);

}  // namespace pages
