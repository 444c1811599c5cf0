#pragma once
// The sector-member entry of an instrument: what a sector file of the entry form (or of the text
// form) said about one of its members, kept in the member's market table when the file is read:
// a display name and five values (entry time, buy price, maximum return, current return, daily
// average return) that the report tables show in the fields 10078 to 10082.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/MarketType.h"

namespace marketdata {

struct SectorMemberEntry {
  static constexpr int kValueCount = 5;
  std::string displayName;
  std::array<float, kValueCount> values{};
};

// The entry stored for the code text in its market's table; none when the market has no table
// or the table keeps no entry for the code.
std::optional<SectorMemberEntry> GetSectorMemberEntry(std::string_view codeText, foundation::MarketType type);

}  // namespace marketdata
