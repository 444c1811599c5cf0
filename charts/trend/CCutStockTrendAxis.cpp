// The intraday cut's time texts of a point: the axis labels and the cursor's time label of each
// mode (one day, compact or history, tick, multi-day).

#include <ctime>

#include "charts/trend/CCutStockTrend.h"
#include "marketdata/TradingSessions.h"

namespace charts {
namespace {

// The local time of a minute index of the market's day; false for a minute the market does not
// know.
bool MinuteTime(foundation::MarketType type, int minute, std::tm& parts) {
  foundation::CalendarTime when = 0;
  if (minute < 0 || marketdata::TrendIndexToCTime(when, type, minute, false, 0) == 0) return false;
  const std::time_t seconds = static_cast<std::time_t>(when);
  return localtime_r(&seconds, &parts) != nullptr;
}

}  // namespace

std::string CCutStockTrend::FormatAxisText(std::string& out, int position, double value, int kind) {
  out.clear();
  if (position < 0 || m_stockRecord == nullptr) return out;
  const foundation::MarketType type = m_stockRecord->Code().marketType;
  char text[32] = {};
  std::tm parts{};
  if (HasStyle(kTrendStyleTick)) {
    if (position >= m_series.Count() || position >= m_series.Capacity()) return out;
    if (kind == 2) {
      std::snprintf(text, sizeof text, "%i", position);
      return out = text;
    }
    // A tick carries the minute index of its trade.
    if (!MinuteTime(type, m_series.Points()[static_cast<std::size_t>(position)].spare, parts)) return out;
    if (kind == 1) {
      std::snprintf(text, sizeof text, "%02d/%02d-%02d:%02d", parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                    parts.tm_min);
    } else {
      std::snprintf(text, sizeof text, "%02d%02d%02d%02d", parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                    parts.tm_min);
    }
    return out = text;
  }
  if (HasStyle(kTrendStyleMultiDay)) {
    const int perDay = m_nPointsPerDay;
    if (perDay <= 0 || position >= m_series.Capacity()) return out;
    // The days lie one after the other, oldest first, each a whole day of points.
    const int day = position / perDay;
    const int offset = position % perDay;
    if (!MinuteTime(type, offset, parts)) return out;
    const bool today = day >= static_cast<int>(m_arrDays.size());
    const std::int32_t date = today ? MarketDate() : m_arrDays[static_cast<std::size_t>(day)].date;
    const int month = date / 100 % 100, dayOfMonth = date % 100;
    if (kind == 0) {
      std::snprintf(text, sizeof text, "%02d%02d%02d%02d", month, dayOfMonth, parts.tm_hour, parts.tm_min);
    } else if (today) {
      std::snprintf(text, sizeof text, "%02d:%02d", parts.tm_hour, parts.tm_min);
    } else if (kind == 1) {
      std::snprintf(text, sizeof text, "%02d/%02d-%02d:%02d", month, dayOfMonth, parts.tm_hour, parts.tm_min);
    } else if (offset <= perDay / 10 || perDay - offset <= perDay / 10) {
      // An earlier day is marked by its date at its first and last tenth.
      std::snprintf(text, sizeof text, "%02d/%02d", month, dayOfMonth);
    }
    return out = text;
  }
  if (position >= m_series.Capacity()) return out;
  if (HasStyle(kTrendStyleCompact | kTrendStyleHistory)) {
    if (!MinuteTime(type, position, parts)) return out;
    std::snprintf(text, sizeof text, kind == 0 ? "%02d%02d" : "%02d:%02d", parts.tm_hour, parts.tm_min);
    return out = text;
  }
  return CCutBase::FormatAxisText(out, position, value, kind);
}

}  // namespace charts
