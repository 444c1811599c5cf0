#include "grids/framework/TradingTime.h"

#include <cstdio>
#include <ctime>

#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"

namespace grids {
namespace {

// Minutes after midnight of a local time.
std::int16_t MinuteOfDay(foundation::CalendarTime time) {
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm local{};
  localtime_r(&t, &local);
  return static_cast<std::int16_t>(local.tm_hour * 60 + local.tm_min);
}

}  // namespace

std::string FormatTradingMinute(int m, int firstLength, int secondStart, int firstStart) {
  const int t = firstLength < m ? m - firstLength + secondStart : m + firstStart;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", t / 60, t % 60);
  return text;
}

bool GetTradingSpan(const foundation::CStockRecord* stock, TradingSpan& span) {
  if (stock == nullptr) return false;
  const foundation::MarketType type = stock->Code().marketType;
  const marketdata::CMarketTable* table = marketdata::GetMarketTable(type);
  if (table == nullptr || table->Head().date <= 0) return false;
  const marketdata::MarketTypeEntry* entry = marketdata::GetMarketTypeEntry(type);
  if (entry == nullptr) return false;
  // The first session's open and close and the second session's open.
  const int a = entry->sessions[0].open;
  const int b = entry->sessions[0].close;
  const int c = entry->sessions[1].open;
  const int date = table->Head().date;
  const int year = date / 10000;
  const int month = date / 100 % 100;
  const int day = date % 100;
  TradingSpan result;
  result.minuteCount = static_cast<std::int16_t>(b - a + 1);
  result.startTime = foundation::MakeLocalTime(year, month, day, a / 60, a % 60, 0);
  result.secondTime = foundation::MakeLocalTime(year, month, day, c / 60, c % 60 + 1, 0);
  result.startMinute = MinuteOfDay(result.startTime);
  result.secondMinute = MinuteOfDay(result.secondTime);
  span = result;
  return true;
}

}  // namespace grids
