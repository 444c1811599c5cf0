#include "marketdata/CBarCompressor.h"

#include <QtCore/QDate>
#include <algorithm>

#include "foundation/ServerCapabilities.h"
#include "marketdata/ExRightsData.h"
#include "marketdata/LocalDataPaths.h"
#include "marketdata/MarketTableLock.h"
#include "marketdata/MarketTables.h"
#include "marketdata/QuoteHelpers.h"
#include "platform/ByteReader.h"

namespace marketdata {

using namespace foundation;

namespace {

constexpr std::uint16_t kServerKeepsPeriods = 0x2000;

// The date of a YYYYMMDD value; a day beyond the month's end rolls into the next month. Invalid
// for fields out of range.
QDate DateOf(std::uint32_t value) {
  const int year = static_cast<int>(value / 10000);
  const int month = static_cast<int>(value / 100 % 100);
  const int day = static_cast<int>(value % 100);
  if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return {};
  return QDate(year, month, 1).addDays(day - 1);
}

// Calendar bucket of a day date for the calendar periods: year and month, quarter or nothing.
std::uint32_t Bucket(std::uint32_t date, int units) {
  const std::uint32_t year = date / 10000;
  const std::uint32_t month = date / 100 % 100;
  switch (units) {
    case 30: return year * 100 + month;
    case 90: return year * 100 + (month + 2) / 3;
    default: return year;
  }
}

int BucketLimit(std::uint32_t date, int units) {
  switch (units) {
    case 30: {
      const QDate first = DateOf(date / 100 * 100 + 1);
      return first.isValid() ? first.daysInMonth() : 31;
    }
    case 90: return 92;
    default: return 366;
  }
}

}  // namespace

bool PeriodRequest::Read(std::span<const std::byte> body) {
  if (body.size() < kBodyBytes) return false;
  platform::ByteReader reader(body);
  PeriodRequest request;
  reader.ReadI16LE(request.units);
  reader.Seek(10);
  reader.ReadU16LE(request.kind);
  ReadStockCode(reader, request.code);
  if (!reader.Ok()) return false;
  *this = request;
  return true;
}

bool CBarCompressor::SameWeek(std::uint32_t first, std::uint32_t later) {
  const QDate a = DateOf(first);
  const QDate b = DateOf(later);
  const QDate epoch(1970, 1, 1);
  if (!a.isValid() || !b.isValid() || a <= epoch || b <= epoch) return false;
  const qint64 days = a.daysTo(b);
  const int left = 7 - a.dayOfWeek();  // Monday 6 … Sunday 0
  return days <= left;
}

int CBarCompressor::SessionOffset(int hhmm, std::span<const TradingSession> sessions) {
  const int hour = hhmm / 100;
  const int minute = hhmm % 100;
  const int m = hour * 60 + minute;
  if (!sessions.empty()) {
    int before = 0;
    for (const TradingSession& session : sessions) {
      if (session.open < 0 || session.close < 0) break;
      if (session.open <= m && m <= session.close) return m - session.open + before;
      before += (session.close + 1440 - session.open) % 1440;
    }
    return -1;
  }
  if (m >= 9 * 60 + 30 && m <= 11 * 60 + 30) return (hour - 9) * 60 + minute - 30;
  if (m >= 13 * 60 && m <= 15 * 60) return (hour - 13) * 60 + minute + 121;
  return -1;
}

int CBarCompressor::MinuteGroupLength(std::span<const DayRecord> source, std::size_t at, int step) const {
  auto offsetOf = [&](const DayRecord& bar) {
    return SessionOffset(static_cast<int>(bar.date % 10000), m_sessions);
  };
  const int first = offsetOf(source[at]);
  if (first < 0) return 1;
  const int end = (first + step - 1) / step * step;
  const std::uint32_t day = source[at].date / 10000;
  int length = 0;
  for (std::size_t i = at; i < source.size(); ++i) {
    if (source[i].date / 10000 != day) break;
    const int offset = offsetOf(source[i]);
    if (offset < 0 || offset > end) break;
    ++length;
  }
  return std::max(length, 1);
}

int CBarCompressor::GroupLength(std::span<const DayRecord> source, std::size_t at,
                                const PeriodRequest& request) const {
  switch (request.kind) {
    case kKindDayBars: {
      const int units = request.units;
      if (units == 7) {
        if (!DateOf(source[at].date).isValid()) return 1;
        int length = 1;
        while (length < 7 && at + static_cast<std::size_t>(length) < source.size() &&
               SameWeek(source[at].date, source[at + static_cast<std::size_t>(length)].date)) {
          ++length;
        }
        return length;
      }
      if (units == 30 || units == 90 || units == 360) {
        const std::uint32_t bucket = Bucket(source[at].date, units);
        const int limit = BucketLimit(source[at].date, units);
        int length = 1;
        while (length < limit && at + static_cast<std::size_t>(length) < source.size() &&
               Bucket(source[at + static_cast<std::size_t>(length)].date, units) == bucket) {
          ++length;
        }
        return length;
      }
      return units;
    }
    case kKindFiveMinuteBars:
      return request.units <= 1 ? 1 : MinuteGroupLength(source, at, request.units * 5);
    case kKindMinuteBars:
      return request.units <= 1 ? 1 : MinuteGroupLength(source, at, request.units);
    default:
      return 1;
  }
}

void CBarCompressor::Fold(std::span<const DayRecord> source, std::size_t& at, int length,
                          DayRecord& out) const {
  const auto taken = static_cast<std::int16_t>(length);
  if (taken <= 1) {
    out = source[at++];
    return;
  }
  const DayRecord& first = source[at++];
  out = first;
  if (!(first.flags & kBarFlagExRights)) {
    out.flags = 0;
    out.attachment = 0;
  }
  const DayRecord* last = &first;
  for (int n = 1; n < taken && at < source.size(); ++n) {
    const DayRecord& bar = source[at++];
    out.high = std::max(out.high, bar.high);
    out.low = std::min(out.low, bar.low);
    out.amount = static_cast<std::int32_t>(static_cast<std::uint32_t>(out.amount) +
                                           static_cast<std::uint32_t>(bar.amount));
    out.volume += bar.volume;
    if (out.attachment == 0 && (bar.flags & kBarFlagExRights)) {
      out.flags = bar.flags;
      out.attachment = bar.attachment;
    }
    last = &bar;
  }
  out.date = last->date;
  out.close = last->close;
  out.reference = last->reference;
}

bool CBarCompressor::IsNative(const PeriodRequest& request) {
  return request.units == 1 || (ServerCapabilityWord() & kServerKeepsPeriods) != 0;
}

DayRecord* CBarCompressor::NativeSlot(int slot, std::size_t count) {
  if (slot < 0 || slot >= kSlotCount) return nullptr;
  auto& result = m_results[static_cast<std::size_t>(slot)];
  result.resize(count);
  return result.data();
}

const std::vector<DayRecord>* CBarCompressor::FinishNative(int slot, const PeriodRequest& request, int adjustFlags) {
  if (slot < 0 || slot >= kSlotCount) return nullptr;
  auto& result = m_results[static_cast<std::size_t>(slot)];
  if (adjustFlags != 0 && request.kind == kKindDayBars) AdjustBarsForExRights(result, &request.code, adjustFlags);
  return &result;
}

const std::vector<DayRecord>* CBarCompressor::Compress(std::span<DayRecord> source,
                                                       const PeriodRequest* request, int slot,
                                                       int adjustFlags, bool copyWhenNative) {
  if (!request || source.data() == nullptr || slot < 0 || slot >= kSlotCount) return nullptr;
  auto& result = m_results[static_cast<std::size_t>(slot)];
  if (adjustFlags != 0 && request->kind == kKindDayBars) {
    AdjustBarsForExRights(source, &request->code, adjustFlags);
  }
  if (IsNative(*request)) {
    if (!copyWhenNative) return nullptr;
    result.assign(source.begin(), source.end());
    return &result;
  }
  if (request->kind == kDataKindSecond || source.empty()) return nullptr;

  m_sessions.clear();
  if (request->kind == kKindFiveMinuteBars || request->kind == kKindMinuteBars) {
    MarketTablesReadLock tables;
    const MarketTypeEntry* entry = GetMarketTypeEntry(request->code.marketType);
    if (entry && entry->sessions[0].open >= 0 && entry->sessions[0].close > 0) {
      m_sessions.assign(entry->sessions.begin(), entry->sessions.end());
    }
  }
  result.clear();
  result.reserve(source.size());
  std::size_t at = 0;
  while (at < source.size()) {
    const int length = GroupLength(source, at, *request);
    DayRecord bar;
    Fold(source, at, length, bar);
    result.push_back(bar);
  }
  return &result;
}

}  // namespace marketdata
