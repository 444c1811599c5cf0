#pragma once
// The market, category and sector commands of page views: the stock range each command id names
// (the record a page shows for it). User-interface thread only.

#include <cstdint>

#include "settings/CurrentStock.h"

namespace pages {

// What a page does with a range command once its record is made.
enum class RangeAction {
  kShowList,        // shows the record's list
  kShowSecondList,  // shows the record through the second list display (other market families)
  kReturn,          // ends the handling with `value`
  kBidAskDetail,    // opens the bid/ask detail (26233) of the current stock
  kLargeQuote,      // the table's large-font quote (27332)
  kChooseSector,    // the "加入到板块" dialog in mode `value`, then a sector command (26236, 26264)
};

struct RangeMapping {
  RangeAction action = RangeAction::kReturn;
  int value = 0;
};

// The base command of a command of the main menu's alternative ranges (27475-27868); the command
// itself for any other.
std::uint32_t BaseRangeCommand(std::uint32_t command);
// Whether the command is one of the range commands of pages (26202-27331, their alternatives).
bool IsStockRangeCommand(std::uint32_t command);
// Fills the record (cleared for a new range, its kind kept) for the command; `starPage` for a page
// of kind 114. Sector commands resolve their sector through the sector menus.
RangeMapping MapStockRangeCommand(std::uint32_t command, settings::CodeRecord& record, bool starPage);

}  // namespace pages
