#pragma once
// Column captions by market and sector: "TableColMap.cfg" in the settings folder (optional, read
// only). A section supplies captions for the markets or sectors its name selects; each key is a
// field id in decimal and its value the caption shown for that field.
//
// Selection, in file order: by market key (CaptionSectionOfMarket), a name holding the key wins at
// once, a name holding its first three characters and one star ("110*") is taken and may be
// replaced by a later one, a name holding its first character and three stars ("1***") only while
// nothing is taken; then, for a sector with no market section, the first name one of whose
// comma-separated patterns matches the upper-case sector name (see SectorPatternMatches).

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "settings/CurrentStock.h"

namespace grids {

inline constexpr const char* kCaptionMapFile = "TableColMap.cfg";
// At most this many GBK bytes of a caption are read.
inline constexpr std::size_t kCaptionMaxBytes = 127;

// Whether a page record names a sector (list kind 0x200, a system sector, or 0x300, a user's).
bool IsSectorRecord(const settings::CodeRecord& record);

// The full path of "TableColMap.cfg".
std::string GetCaptionMapPath();

// The index of the section a market key selects, -1 for none (also for keys of fewer than four
// characters).
int CaptionSectionOfMarket(const std::vector<std::string>& sections, std::string_view marketKey);
// Whether a pattern of a section name matches the (upper-case) sector name: a leading star makes
// the search start at the name's second character, a trailing star asks for at least one
// character after the text found; an empty pattern matches nothing.
bool SectorPatternMatches(std::string_view pattern, std::string_view sectorName);
// The index of the first section with a pattern that matches the sector name, -1 for none.
int CaptionSectionOfSector(const std::vector<std::string>& sections, std::string_view sectorName);

// The captions of the record from the file: field id -> caption (the first value of a field
// wins, empty values are ignored, a key that is no number counts as field 0). Empty without a
// record, a file, or a selected section.
std::map<int, std::string> ReadCaptionOverrides(const std::string& path, const settings::CodeRecord* record);

}  // namespace grids
