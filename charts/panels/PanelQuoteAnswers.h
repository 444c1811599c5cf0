#pragma once
// Where the trade block and the now-data of one instrument stand in the quote answers that the
// right-hand quote tables share: real-time rows 0x0201, the pushed quotes 0x0301, 0x0E06 and 0x0305
// on a live page, and on a history page the intraday-trend answers 0x0304 and 0x0309 of the day
// the page shows (their previous close kept for the page).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/StockCode.h"

namespace views {
class CZQView;
}

namespace charts {

class CZQBase;

struct QuoteBlocks {
  bool taken = false;
  std::span<const std::byte> trade;
  std::span<const std::byte> now;
  // The reference price the answer brings (a history day's previous close); 0 for none.
  std::int32_t reference = 0;
  // A trade block made for a history answer: its minute number and zeros.
  std::array<std::byte, 24> madeTrade{};
};

// The blocks of an answer already known to be the instrument's; `taken` false when the answer is
// none of these, is of the wrong kind for the page, or is too short for `nowBytes`.
QuoteBlocks FindQuoteBlocks(std::span<const std::byte> answer, std::size_t nowBytes, bool history,
                            const views::CZQView* view, const foundation::StockCode& code);

// The blocks of the object's row in a pushed code-list answer (0x0A01): the trade block at byte 8
// of the row, the now-data from byte 32; `taken` false on a history page or without the row.
QuoteBlocks FindListedQuoteBlocks(const CZQBase& object, std::span<const std::byte> answer, bool history);

// The 116-byte Level-2 records (answers 0x020A and 0x0A0B: count at byte 16, records from byte 20)
// of the instrument, the stated count cut to the whole records present.
std::vector<std::span<const std::byte>> Level2RecordsOf(std::span<const std::byte> answer,
                                                        const foundation::StockCode& code);

}  // namespace charts
