#pragma once
// Texts and dates of packed bar words shared across the program: the formatted date and time of
// a bar for a period, the date of a packed minute word, the weekday and trade-signal names, and
// the tests of the nibbles of a market type.

#include <cstdint>
#include <string>

#include "foundation/PackedDate.h"

namespace formula {

// "日" for 1 (Sunday) to "六" for 7; "" for any other number.
std::string GetWeekdayName(std::int32_t dayOfWeek);

// The kind of a trade signal from its flag word: "开仓" (0x10000), "加仓" (0x40000), "平仓"
// (0x20000), "减仓" (0x80000), the first that applies in that order; else "未指定".
std::string GetTradeSignalKindName(std::uint32_t flags);

// The date (yyyymmdd) of a packed minute word (year - 1990) * 10^8 + MMDDhhmm. Words below 10^9
// are years 1990 to 1999, as everywhere else packed minutes are read.
std::uint32_t PackedMinuteToDate(std::uint32_t packed);

// The text of a packed word for a period and form type: "" for 0; period 9 type 2
// "MM/DD-hh:mm:ss"; period 9 type 1 "yyyy/MM/DD-hh:mm"; periods 6 to 9 "yyyy/MM/DD,<weekday>";
// the minute periods 1 to 5 and 10 "yyyy/MM/DD/hh:mm,<weekday>"; any other period the number.
std::string FormatDateTimeValue(std::uint32_t packed, std::int32_t period, std::int32_t type);

// The calendar time of a packed word for a period and form type (0 for 0 or an undecodable word).
foundation::CalendarTime PackedValueToDate(std::uint32_t packed, std::int32_t period, std::int32_t type);

// The nibbles of a market type.
inline std::uint16_t GetMarketClass(std::uint16_t type) { return type & 0xF000; }
inline std::uint16_t GetMarketGroup(std::uint16_t type) { return type & 0xFFF0; }
inline std::uint16_t GetMarketExchange(std::uint16_t type) { return type & 0x0F00; }
inline std::uint16_t GetMarketSubType(std::uint16_t type) { return type & 0x000F; }
// An index or another non-stock instrument of an exchange: class 0x1000, an exchange, sub-type 0 or 14.
inline bool IsIndexOrOtherStock(std::uint16_t type) {
  return GetMarketClass(type) == 0x1000 && GetMarketExchange(type) != 0 &&
         (GetMarketSubType(type) == 0 || GetMarketSubType(type) == 14);
}
inline bool IsSameMarketClass(std::uint16_t a, std::uint16_t b) { return GetMarketClass(a) == GetMarketClass(b); }

}  // namespace formula
