#pragma once
// Trading sessions, trend positions, price units, display decimals and volume units of an
// instrument type, derived from its type entry in the code tables and a few fixed rules.
// Times are minutes after midnight unless said otherwise; a trend position counts trading minutes
// from the day's first open.

#include <array>
#include <cstddef>
#include <span>

#include "foundation/PackedDate.h"
#include "marketdata/MarketTypeEntry.h"

namespace foundation {
struct StockCode;
class CStockRecord;
}  // namespace foundation

namespace marketdata {

// Trading minutes of the day + 1 (the intraday trend's points); 0 without a table.
int GetTrendPointCount(foundation::MarketType type);
// The same count as the end of the type's trading day in minutes, the name the volume ratio of
// report rows knows it by.
inline int GetMarketTypeEnd(foundation::MarketType type) { return GetTrendPointCount(type); }
int GetTradingMinutesElapsed(foundation::MarketType type);
// The entry's 11 sessions; 11, or 0 (out untouched) without an entry.
int GetTradingSessions(foundation::MarketType type, std::array<TradingSession, MarketTypeEntry::kSessionCount>& out);

// The clock time of a trend position over the first two sessions; `runsToMidnight`, when given,
// is set to 1 when the position lies in the second session and the first closes at 1440.
int TrendIndexToTime(foundation::MarketType type, int position, int* runsToMidnight);
// The date and time of a trend position on the table's date (positions within 10 minutes of the
// close snap to it when asked). 1, or 0 (out untouched) beyond the sessions.
int TrendIndexToCTime(foundation::CalendarTime& out, foundation::MarketType type, int position, bool snap, int seconds);
// The trend position of a clock time given as HHMM; 0 when it lies in no session.
int TimeToTrendIndex(foundation::MarketType type, int hhmm);
// The trend position of a clock time over the first two sessions; 0 without a table.
int ClockToTrendIndex(foundation::MarketType type, int minutes);
// The clock time of a position over all sessions of the entry, and whether it lies after the
// sessions went back past midnight; 0 without an entry.
int TrendIndexToClock(int position, bool* afterMidnight, const MarketTypeEntry* entry);
bool IsTrendIndexAfterMidnight(const MarketTypeEntry* entry, int position);
bool SessionsWrapBefore(const MarketTypeEntry* entry, int sessionIndex);
// The calendar date (YYYYMMDD) of a trend position of a trading day that starts on `date`.
int GetTrendPointDate(const MarketTypeEntry* entry, int position, int date);
// When the type's trading day that starts on the table's date ends. 1, or 0 (out untouched).
int GetLastSessionCloseTime(foundation::CalendarTime& out, foundation::MarketType type);
// True when the time (0: now) lies in one of the type's sessions.
bool IsTradingTime(foundation::MarketType type, int minutes);

// The session of a time: the first whose open − 2 ≤ the time's minute of the day ≤ its close, with
// its start and end on the time's date. false (outputs untouched) when none holds the time.
bool FindSessionOfTime(std::span<const TradingSession> sessions, foundation::CalendarTime time,
                       foundation::CalendarTime& start, foundation::CalendarTime& end);
// The end of the period of `seconds` that holds the time within its session: the session's start
// plus whole periods up to and past the time, but not later than the session's end. false
// (outputs untouched) when no session holds the time or the period is below 1 second.
bool GetSessionPeriodEnd(std::span<const TradingSession> sessions, int seconds, foundation::CalendarTime time,
                         foundation::CalendarTime& periodEnd, foundation::CalendarTime* sessionStart = nullptr);

// Prices are integers in 1/unit of the price.
int GetPriceUnit(foundation::MarketType type);
int GetPriceUnitOfCode(const foundation::StockCode* code);

// Decimals shown for prices.
int GetTypeDecimals(foundation::MarketType type);
int GetDecimalsByCodePrefix(const foundation::StockCode* code);
int GetStockDecimals(const foundation::CStockRecord* record);
int GetCodeDecimals(const foundation::StockCode* code);

// Shares per traded unit. Real-time rows carry a trading unit as a 32-bit number at byte 76 of an
// index row, 104 of a stock row and 68 of a futures or foreign-market row.
int GetDefaultVolumeUnit(foundation::MarketType type, int givenUnit);
int GetVolumeUnit(const foundation::StockCode* code, int givenUnit);
int GetVolumeUnitOfQuote(const foundation::StockCode* code, std::span<const std::byte> row);

}  // namespace marketdata
