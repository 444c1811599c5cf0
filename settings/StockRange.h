#pragma once
// Ranges of instruments: a list of range entries (market sub-types, sectors by name, single codes)
// resolved into the instruments they hold, each once. The calculation tools read the result from
// the one global range list that BuildStockRange refills.

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/CStockRecord.h"
#include "settings/ObjectPair.h"

namespace settings {

struct CodeRecord;

// Values of a range entry besides a market type.
inline constexpr std::intptr_t kRangeSector = -1;      // the sector named by the text
inline constexpr std::intptr_t kRangeInstrument = -2;  // the one instrument whose code is the text

// The instruments of the last BuildStockRange (not owned).
std::vector<foundation::CStockRecord*>& CalcStockRange();

// Refills CalcStockRange from the entries: every instrument they hold, each instrument once (one
// market's code and another market's same code text are two instruments), in the order the
// entries give them. Without entries (null) nothing changes.
void BuildStockRange(const std::vector<ObjectPair>* entries, const CodeRecord* hint = nullptr);

// Adds the instruments of one entry to the map (RangeKey -> record) and to `order`, which keeps
// the order of first arrival. A code text that no table knows adds nothing: the default
// instrument never stands in for an unknown code here.
void AddRangeStocks(const ObjectPair* entry, std::unordered_map<std::string, foundation::CStockRecord*>& map,
                    std::vector<foundation::CStockRecord*>& order, const CodeRecord* hint = nullptr);

// The key of an instrument in a range's map: its market type and its code text.
std::string RangeKey(const foundation::CStockRecord& stock);

// The instrument of a code text (the data store's look-up by text); with useDefault, the default
// instrument for a text no table knows.
foundation::CStockRecord* FindStockByCodeText(std::string_view text, foundation::MarketType type, int flags,
                                              bool useDefault);

}  // namespace settings
