#pragma once
// Helpers the detail tables share: the value texts, the complete answer of an event, the fields of
// a live quote record, the time text of a trade and the tick-list requests of an instrument.

#include <cstdint>
#include <span>
#include <string>

#include "childframe/RequestBatch.h"
#include "foundation/CStockRecord.h"
#include "grids/reports/DetailRecords.h"

struct CommEvent;

namespace grids::detail_texts {

// FormatSignedValue / FormatSignedDouble into a string.
std::string Signed(std::int32_t value, std::int32_t reference, std::int32_t unit, std::int16_t decimals);
std::string SignedDouble(double value, std::int32_t reference, std::int32_t unit, std::int16_t decimals);

// The bytes of a complete answer (state 4, all bytes received, current tag); false otherwise.
bool CompleteAnswer(const CommEvent& event, std::span<const std::byte>& answer);
std::uint16_t AnswerType(std::span<const std::byte> answer);
// The market's current minute index; -1 without a market entry.
int CurrentMinute(foundation::MarketType type);
// The market's shares per hand: 1 for futures, foreign markets, forex, the stock sub-type 3 and
// indexes, else 100.
int MarketLotSize(foundation::MarketType type);

// What the detail tables read of a live quote record.
struct QuoteFields {
  bool valid = false;
  std::int16_t minute = 0;
  std::int8_t sequence = 0;
  std::int32_t price = 0;
  std::int32_t volume = 0;
  std::int32_t openInterest = 0;
  std::int32_t bid = 0;
  std::int32_t ask = 0;
};
// Not valid when the record is too short for its class's fields.
QuoteFields ReadQuote(std::span<const std::byte> record, foundation::MarketType type);

// The time text of a trade; the minute of the row filled before decides whether a later trade of
// the same minute shows its number. False when the market has no sessions to tell the time.
bool TickTimeText(foundation::MarketType type, const detail::TickRecord& tick, int lastShownMinute, std::string& out);

// The tick-list request of the instrument (and, for Hong Kong, the per-stock companion appended to
// the further requests); the instrument goes to the stock list.
childframe::RequestBuffer BuildDetailRequests(const foundation::CStockRecord& stock, std::int8_t tag,
                                              std::uint32_t key, childframe::StockItemList* stockList,
                                              childframe::RequestList* requests);

}  // namespace grids::detail_texts
