#pragma once
// Building and refreshing a market's code table from one market record of a code-table packet.
// The work is split in two: ParseMarketRecord reads the record and derives each instrument's
// name and pinyin abbreviation (safe on any thread, touches no table); ApplyMarketRecord then
// builds or refreshes the table on the user-interface thread under the tables' write lock.
// A refresh gives every instrument that is listed again its old record object back, with the new
// values, in the packet's order; records of instruments no longer listed stay after them.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/StockCode.h"

namespace marketdata {

class CMarketTable;

struct ParsedInstrument {
  foundation::StockCode code;
  std::string name;        // UTF-8
  std::string secondName;  // the pinyin abbreviation (AbbreviationText)
  std::int32_t previousClose = 0;
  std::int32_t baseVolume = 0;
};

struct ParsedMarketRecord {
  std::vector<std::byte> head;  // the record's head and type entries, for CMarketTable::ParseHead
  foundation::MarketType marketType = 0;
  std::vector<ParsedInstrument> instruments;  // N of them
};

// False when the record does not fit its bytes.
bool ParseMarketRecord(std::span<const std::byte> record, ParsedMarketRecord& out);

// Builds or refreshes the table of the record's market. 1 and the table, or 0: a new market of
// type 0 cannot be entered; a record with a date of 0 or less, no type entries, 60 or more of
// them or no instruments in its entries leaves the table as it was (a table just made for it stays
// registered and empty).
int ApplyMarketRecord(const ParsedMarketRecord& record, CMarketTable** table = nullptr);

// Both steps at once on the user-interface thread; 0 as well when the record does not fit.
int BuildMarketTables(std::span<const std::byte> record, CMarketTable** table = nullptr);

}  // namespace marketdata
