#include "marketdata/TradingSessions.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <set>

#include "foundation/CStockRecord.h"
#include "foundation/RunLog.h"
#include "foundation/StockCode.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteReader.h"

namespace marketdata {

using namespace foundation;

namespace {

constexpr int kSessions = MarketTypeEntry::kSessionCount;
constexpr int kSnapMinutes = 10;
constexpr int kMaxPriceDecimals = 9;  // 10^9 still fits 32 bits

bool IsSessionEnd(const TradingSession& session) { return session.open == -1 || session.close == -1; }

int SessionLength(const TradingSession& session) { return session.close - session.open; }

// The local time of a table date with the given clock time, with the date's fields mended: a day
// outside 1..31 or a month outside 1..12 becomes 1, a year before 1970 the current year.
CalendarTime TableDateTime(int date, int hour, int minute, int second, int extraDays) {
  int year = date / 10000;
  int month = date / 100 % 100;
  int day = date % 100;
  if (day < 1 || day > 31) day = 1;
  if (month < 1 || month > 12) month = 1;
  if (year < 1970 || year > 9999) year = GetTodayNumber() / 10000;
  return MakeLocalTime(year, month, day + extraDays, hour, minute, second);
}

// The session a position falls into: its index, and the position's minutes inside it. Beyond
// every session: the index after the last valid one (at most 10) and -1.
int SessionOfPosition(const MarketTypeEntry& entry, int position, int& inside, int& lastValid) {
  lastValid = -1;
  int i = 0;
  for (; i < kSessions; ++i) {
    const TradingSession& session = entry.sessions[static_cast<std::size_t>(i)];
    if (IsSessionEnd(session)) break;
    lastValid = i;
    if (i == kSessions - 1) break;
    if (position < SessionLength(session)) {
      inside = position;
      return i;
    }
    position -= SessionLength(session);
  }
  inside = -1;
  return std::min(lastValid + 1, kSessions - 1);
}

int ReadRowUnit(std::span<const std::byte> row, std::size_t offset) {
  platform::ByteReader reader(row);
  std::int32_t unit = 0;
  if (!reader.Seek(offset) || !reader.ReadI32LE(unit)) return 0;
  return static_cast<std::int16_t>(unit);
}

}  // namespace

int GetTrendPointCount(MarketType type) {
  const MarketTypeEntry* entry = GetMarketTypeEntry(type);
  return entry != nullptr ? entry->tradingMinutes + 1 : 0;
}

int GetTradingMinutesElapsed(MarketType type) {
  const MarketTypeEntry* entry = GetMarketTypeEntry(type);
  return entry != nullptr ? entry->minutesElapsed : 0;
}

int GetTradingSessions(MarketType type, std::array<TradingSession, kSessions>& out) {
  const MarketTypeEntry* entry = GetMarketTypeEntry(type);
  if (entry == nullptr) return 0;
  out = entry->sessions;
  return kSessions;
}

int TrendIndexToTime(MarketType type, int position, int* runsToMidnight) {
  const MarketTypeEntry* entry = GetMarketTypeEntry(type);
  if (entry == nullptr) return 0;
  const TradingSession first = entry->sessions[0];
  const TradingSession second = entry->sessions[1];
  int t = position + first.open;
  if (t <= first.close) return t;
  t = std::min<int>(t - first.close + second.open, second.close);
  if (first.close == 1440 && runsToMidnight != nullptr) *runsToMidnight = 1;
  return t;
}

int TrendIndexToCTime(CalendarTime& out, MarketType type, int position, bool snap, int seconds) {
  const MarketTypeEntry* entry = GetMarketTypeEntry(type);
  const CMarketTable* table = GetMarketTable(type);
  if (entry == nullptr || table == nullptr) return 0;
  if (snap && position > entry->tradingMinutes - kSnapMinutes) position = entry->tradingMinutes;
  int before = 0;
  for (const TradingSession& session : entry->sessions) {
    if (IsSessionEnd(session)) break;
    if (before + SessionLength(session) >= position) {
      const int clock = session.open + (position - before);
      out = TableDateTime(table->Head().date, clock / 60, clock % 60, seconds, 0);
      return 1;
    }
    before += SessionLength(session);
  }
  return 0;
}

bool FindSessionOfTime(std::span<const TradingSession> sessions, CalendarTime time, CalendarTime& start,
                       CalendarTime& end) {
  if (time <= 0) return false;
  const std::time_t raw = static_cast<std::time_t>(time);
  std::tm local{};
  if (localtime_r(&raw, &local) == nullptr) return false;
  const int minute = local.tm_hour * 60 + local.tm_min;
  for (std::size_t i = 0; i < sessions.size() && i < static_cast<std::size_t>(kSessions); ++i) {
    const TradingSession& session = sessions[i];
    if (IsSessionEnd(session)) break;
    if (session.open - 2 <= minute && minute <= session.close) {
      const int year = local.tm_year + 1900, month = local.tm_mon + 1, day = local.tm_mday;
      start = MakeLocalTime(year, month, day, 0, session.open, 0);
      end = MakeLocalTime(year, month, day, 0, session.close, 0);
      return true;
    }
  }
  return false;
}

bool GetSessionPeriodEnd(std::span<const TradingSession> sessions, int seconds, CalendarTime time,
                         CalendarTime& periodEnd, CalendarTime* sessionStart) {
  CalendarTime start = 0, end = 0;
  if (seconds < 1 || !FindSessionOfTime(sessions, time, start, end)) return false;
  const CalendarTime elapsed = time - start;
  periodEnd = std::min(end, start + seconds * (elapsed / seconds + 1));
  if (sessionStart != nullptr) *sessionStart = start;
  return true;
}

int TimeToTrendIndex(MarketType type, int hhmm) {
  const MarketTypeEntry* entry = GetMarketTypeEntry(type);
  if (entry == nullptr) return 0;
  const int clock = hhmm % 2459;
  const int minutes = clock / 100 * 60 + clock % 100;
  int before = 0;
  for (const TradingSession& session : entry->sessions) {
    if (IsSessionEnd(session)) break;
    if (session.open <= minutes && minutes <= session.close) return before + (minutes - session.open);
    before += SessionLength(session);
  }
  return 0;
}

int ClockToTrendIndex(MarketType type, int minutes) {
  const MarketTypeEntry* entry = GetMarketTypeEntry(type);
  if (entry == nullptr) return 0;
  const TradingSession first = entry->sessions[0];
  const TradingSession second = entry->sessions[1];
  int position = entry->tradingMinutes;
  if (minutes <= first.open) {
    position = 0;
  } else if (minutes <= first.close) {
    position = minutes - first.open;
  } else if (minutes <= second.open) {
    position = first.close - first.open;
  } else if (minutes <= second.close) {
    position = (first.close - first.open) + (minutes - second.open);
  }
  return static_cast<std::int16_t>(position);
}

int TrendIndexToClock(int position, bool* afterMidnight, const MarketTypeEntry* entry) {
  if (entry == nullptr) return 0;
  if (afterMidnight != nullptr) *afterMidnight = IsTrendIndexAfterMidnight(entry, position);
  int inside = 0;
  int lastValid = -1;
  const int index = SessionOfPosition(*entry, position, inside, lastValid);
  if (lastValid < 0) return position;
  if (inside >= 0) return entry->sessions[static_cast<std::size_t>(index)].open + inside;
  return entry->sessions[static_cast<std::size_t>(lastValid)].close;
}

bool IsTrendIndexAfterMidnight(const MarketTypeEntry* entry, int position) {
  if (entry == nullptr) return false;
  int inside = 0;
  int lastValid = -1;
  return SessionsWrapBefore(entry, SessionOfPosition(*entry, position, inside, lastValid));
}

bool SessionsWrapBefore(const MarketTypeEntry* entry, int sessionIndex) {
  if (entry == nullptr) return false;
  int previous = -1;
  for (int i = 0; i <= sessionIndex && i < kSessions; ++i) {
    const TradingSession& session = entry->sessions[static_cast<std::size_t>(i)];
    if (IsSessionEnd(session)) break;
    if (session.open < previous) return true;
    previous = session.open;
    if (session.close < previous) return true;
    previous = session.close;
  }
  return false;
}

int GetTrendPointDate(const MarketTypeEntry* entry, int position, int date) {
  if (!IsTrendIndexAfterMidnight(entry, position)) return date;
  const CalendarTime next = MakeLocalTime(date / 10000, date / 100 % 100, date % 100 + 1, 0, 0, 0);
  return next != 0 ? CTimeToDate(next) : date;
}

int GetLastSessionCloseTime(CalendarTime& out, MarketType type) {
  const MarketTypeEntry* entry = GetMarketTypeEntry(type);
  const CMarketTable* table = GetMarketTable(type);
  if (entry == nullptr || table == nullptr) return 0;
  auto valid = [](const TradingSession& s) { return s.open > 0 && s.close > 0; };
  int closing = -1;
  for (int i = kSessions - 1; i >= 0; --i) {
    if (valid(entry->sessions[static_cast<std::size_t>(i)])) {
      closing = i;
      break;
    }
  }
  if (closing < 0) return 0;
  const TradingSession last = entry->sessions[static_cast<std::size_t>(closing)];
  int extraDays = 0;
  for (int i = 0; i < closing; ++i) {
    const TradingSession& session = entry->sessions[static_cast<std::size_t>(i)];
    if (valid(session) && session.close > last.open && session.close > last.close) extraDays = 1;
  }
  out = TableDateTime(table->Head().date, last.close / 60, last.close % 60, 0, extraDays);
  return 1;
}

bool IsTradingTime(MarketType type, int minutes) {
  const MarketTypeEntry* entry = GetMarketTypeEntry(type);
  if (entry == nullptr) return false;
  if (minutes == 0) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    minutes = local.tm_hour * 60 + local.tm_min;
  }
  for (const TradingSession& session : entry->sessions) {
    if (IsSessionEnd(session)) break;
    if (session.open <= minutes && minutes <= session.close) return true;
  }
  return false;
}

int GetPriceUnit(MarketType type) {
  const MarketTypeEntry* entry = GetMarketTypeEntry(type);
  int unit = 1;
  if (entry != nullptr) {
    unit = entry->priceUnit == 0 ? 1 : entry->priceUnit;
    if (entry->priceDecimals != -1) {
      unit = 1;
      for (int d = 0; d < std::min<int>(entry->priceDecimals, kMaxPriceDecimals); ++d) unit *= 10;
    }
  }
  // A type the code tables do not list (no table of its group, or a slot that is another type's)
  // has this one unit for every figure and data source that asks; once the tables are there, the
  // run log says so once per type.
  if (type != 0 && (entry == nullptr || entry->marketType != type) && GetMarketTableMap().Size() > 0) {
    static std::set<MarketType> logged;
    if (logged.insert(type).second) {
      char text[128];
      std::snprintf(text, sizeof text, "市场类型 %04X 不在码表中：价格单位按 %d 计", static_cast<unsigned>(type), unit);
      foundation::WriteRunLog(text);
    }
  }
  return unit;
}

int GetPriceUnitOfCode(const StockCode* code) {
  return code != nullptr ? GetPriceUnit(code->marketType) : 1;
}

int GetTypeDecimals(MarketType type) {
  const MarketTypeEntry* entry = GetMarketTypeEntry(type);
  if (entry != nullptr && entry->displayDecimals != -1) return std::max<int>(entry->displayDecimals, 0);
  const MarketType sub = GetMarketSubType(type);
  switch (GetMarketClass(type)) {
    case 0x1000:
      if (GetMarketGroup(type) == 0x1200 && sub == 3) return 3;
      if (sub == 2 || sub == 9) return 3;
      if (sub == 4 || sub == 8) return 4;
      return 2;
    case 0x4000:
      return 0;
    case 0x5000:
      if (type == 0x5401 || type == 0x5900 || type == 0x5902) return 3;
      if (type == 0x5402 || type == 0x5403) return 4;
      return 2;
    case 0x8000:
      return 4;
    case 0x2000:
      return 3;
    default:
      return 2;
  }
}

int GetDecimalsByCodePrefix(const StockCode* code) {
  if (code == nullptr) return -1;
  const std::string text = code->GetCodeText();
  for (std::string_view prefix : {"13", "20", "18", "500", "58", "03"}) {
    if (text.starts_with(prefix)) return 3;
  }
  return -1;
}

int GetStockDecimals(const CStockRecord* record) {
  if (record == nullptr) return 2;
  const StockCode& code = record->Code();
  const MarketTypeEntry* entry = GetMarketTypeEntry(code.marketType);
  if (entry != nullptr && entry->displayDecimals != -1) return std::max<int>(entry->displayDecimals, 0);
  switch (GetMarketClass(code.marketType)) {
    case 0x8000: {
      const auto value = static_cast<std::int16_t>(record->PreviousClose() / GetPriceUnitOfCode(&code));
      if (value >= 10000) return 0;
      if (value >= 1000) return 1;
      if (value >= 100) return 2;
      if (value >= 10) return 3;
      return 4;
    }
    case 0x1000: {
      const int byPrefix = GetDecimalsByCodePrefix(&code);
      if (byPrefix != -1) return byPrefix;
      break;
    }
    default:
      break;
  }
  return GetTypeDecimals(code.marketType);
}

int GetCodeDecimals(const StockCode* code) {
  if (code == nullptr) return 2;
  const MarketTypeEntry* entry = GetMarketTypeEntry(code->marketType);
  if (entry != nullptr && entry->displayDecimals != -1) return std::max<int>(entry->displayDecimals, 0);
  switch (GetMarketClass(code->marketType)) {
    case 0x8000:
      if (const CStockRecord* record = FindStock(code, true)) return GetStockDecimals(record);
      break;
    case 0x1000: {
      const int byPrefix = GetDecimalsByCodePrefix(code);
      if (byPrefix != -1) return byPrefix;
      break;
    }
    default:
      break;
  }
  return GetTypeDecimals(code->marketType);
}

int GetDefaultVolumeUnit(MarketType type, int givenUnit) {
  const auto given = static_cast<std::int16_t>(givenUnit);
  if (given > 0) return given;
  const MarketType marketClass = GetMarketClass(type);
  if (marketClass == 0x4000 || marketClass == 0x5000 || marketClass == 0x8000) return 1;
  if (marketClass == 0x1000 && GetMarketSubType(type) == 3) return 1;
  if (IsIndexOrOtherStock(type)) return 1;
  return 100;
}

int GetVolumeUnit(const StockCode* code, int givenUnit) {
  if (code == nullptr) return 1;
  const MarketType type = code->marketType;
  if (GetMarketGroup(type) == 0x1100 && GetMarketSubType(type) == 10) return 1;
  if (GetMarketClass(type) == 0x2000) return 1;
  return GetDefaultVolumeUnit(type, givenUnit);
}

int GetVolumeUnitOfQuote(const StockCode* code, std::span<const std::byte> row) {
  if (code == nullptr || row.empty()) return GetVolumeUnit(code, 0);
  const MarketType type = code->marketType;
  int given = 0;
  switch (GetMarketClass(type)) {
    case 0x1000:
      if (GetMarketGroup(type) == 0x1100 && GetMarketSubType(type) == 10) {
        given = 1;
      } else {
        given = ReadRowUnit(row, IsIndexOrOtherStock(type) ? 76 : 104);
      }
      break;
    case 0x2000:
    case 0x8000:
      given = 1;
      break;
    case 0x4000:
    case 0x5000:
      given = ReadRowUnit(row, 68);
      break;
    default:
      break;
  }
  return GetDefaultVolumeUnit(type, given);
}

}  // namespace marketdata
