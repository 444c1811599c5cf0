#pragma once
// The trading-time helpers of the detail tables: the clock text of a minute index of the trading
// day, and the two periods of a market's trading day from its code table.

#include <string>

#include "foundation/CStockRecord.h"
#include "foundation/PackedDate.h"

namespace grids {

// "hh:mm" of minute index m of the day: minutes up to the length of the first period (L) count
// from its start (S1), later ones continue from the start of the second period (S2). All in
// minutes after midnight.
std::string FormatTradingMinute(int m, int firstLength, int secondStart, int firstStart);

struct TradingSpan {
  std::int16_t minuteCount = 0;   // minutes of the first period
  std::int16_t startMinute = 0;   // its start, minutes after midnight
  std::int16_t secondMinute = 0;  // the first minute of the second period
  foundation::CalendarTime startTime = 0;
  foundation::CalendarTime secondTime = 0;
};
// The trading periods of the stock's market on the date of its code table; false (span untouched)
// without a stock, a code table with a date, or the market type's entry.
bool GetTradingSpan(const foundation::CStockRecord* stock, TradingSpan& span);

}  // namespace grids
