#pragma once
// The request packets of the intraday trend cut of one instrument. Every packet starts with the
// 20-byte head (type, tag, a zero byte, the requester key its answer echoes, the StockCode, the
// count of 8-byte body units, two zero bytes); the single-code requests (28 bytes) are those of
// the minute answers (`BuildMinuteRequest`).

#include <cstdint>

#include "charts/trend/EtfLines.h"
#include "childframe/CodeListRequest.h"
#include "foundation/StockCode.h"

namespace charts {

// Request types of the intraday cut.
inline constexpr std::uint16_t kTrendToday = 0x0301;
inline constexpr std::uint16_t kTrendMinutes = 0x0302;
inline constexpr std::uint16_t kTrendBuySell = 0x0303;
inline constexpr std::uint16_t kTrendOfDay = 0x0304;
inline constexpr std::uint16_t kTrendTicks = 0x0305;
inline constexpr std::uint16_t kTrendLineSet1 = 0x0306;
inline constexpr std::uint16_t kTrendLineSet2 = 0x0308;
inline constexpr std::uint16_t kTrendOfDayRatio = 0x0309;
inline constexpr std::uint16_t kTrendOpenInterest = 0x060B;
inline constexpr std::uint16_t kTrendTodayEx = 0x0E06;

// 0x0309 for the two major index codes (index kinds 18 and 27), whose day answers carry the
// average as a ratio; 0x0304 for every other code.
std::uint16_t GetTrendRequestType(const foundation::StockCode& code);
// The request for one day (36 bytes: the code, the day, 4 zero bytes); with `multiDay` the
// 40-byte form of the multi-day trend (8 zero bytes).
childframe::RequestBuffer BuildDayTrendRequest(std::uint16_t type, std::int8_t tag, std::uint32_t key,
                                               const foundation::StockCode& code, std::int32_t day, bool multiDay);
// The line-value request of a set: which 1 (0x0306) lists ids 1 and 0 and then the set's ids,
// another (0x0308) the set's four requested ids. Empty for a first set without ids.
childframe::RequestBuffer BuildLineSetRequest(std::int8_t tag, std::uint32_t key, const foundation::StockCode& code,
                                              int which, const CEtfLineSet& set);

}  // namespace charts
