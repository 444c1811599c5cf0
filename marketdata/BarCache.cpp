#include "marketdata/BarCache.h"

#include <QtCore/QDateTime>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/MarketType.h"
#include "marketdata/AnswerHooks.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/LocalDataPaths.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "marketdata/QuoteHelpers.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace marketdata {
namespace {

using foundation::CalendarTime;

// The most bars one series answer may carry.
constexpr std::int32_t kMaxSeriesBars = 1 << 20;

QDateTime Local(CalendarTime time) { return QDateTime::fromSecsSinceEpoch(time); }

int StepOfPeriod(int period) {
  switch (period) {
    case 2: return 5;
    case 3: return 15;
    case 4: return 30;
    case 5: return 60;
    case 10: return 180;
    default: return 1;
  }
}

std::int32_t I32(std::span<const std::byte> bytes, std::size_t offset) {
  platform::ByteReader reader(bytes);
  std::int32_t value = 0;
  reader.Seek(offset);
  reader.ReadI32LE(value);
  return value;
}

float F32(std::span<const std::byte> bytes, std::size_t offset) {
  platform::ByteReader reader(bytes);
  float value = 0;
  reader.Seek(offset);
  reader.ReadF32LE(value);
  return value;
}

// The market type and the file code: two instruments of different markets with one code text
// (the Shanghai index 000001, the Shenzhen share 000001) keep entries of their own.
std::string CacheKeyOf(const foundation::StockCode& code) {
  std::string key = GetFileCode(code);
  char market[8];
  std::snprintf(market, sizeof market, "%04X:", static_cast<unsigned>(code.marketType));
  return market + (key.empty() ? code.GetCodeText() : key);
}

// When a second-bar series has no newest-bar time yet: the time of the bar before its newest when it
// holds three bars or more, else the newest bar's own time of day on the table's date.
CalendarTime NewestSecondBarTime(const CachedBarSeries& series, const DayRecord& newest, int tableDate) {
  if (series.bars.size() >= 3) {
    return foundation::PackedDateToTime(series.bars[series.bars.size() - 2].date, foundation::kPeriodMultiple, 2);
  }
  const std::uint32_t code = newest.date;  // MMDDhhmmss
  return foundation::MakeLocalTime(tableDate / 10000, tableDate / 100 % 100, tableDate % 100,
                                   static_cast<int>(code / 10000 % 100), static_cast<int>(code / 100 % 100),
                                   static_cast<int>(code % 100));
}

// Advances the newest bar of a series by a snapshot, or starts a new bar. true for a new bar.
bool UpdateBar(DayRecord& bar, std::span<const std::byte> t, int m, const BarCacheEntry& entry,
               CachedBarSeries& series) {
  const foundation::StockCode& code = series.key.code;
  const foundation::MarketType type = code.marketType;
  const CMarketTable* table = GetMarketTable(type);
  const MarketTypeEntry* typeEntry = GetMarketTypeEntry(type);
  if (table == nullptr || typeEntry == nullptr) return false;
  const int tableDate = table->Head().date;
  int multi = -1;
  const int period = GetPeriodTypeOfKey(series.key, multi);
  int step = StepOfPeriod(period);
  if (period == 9 && multi == 1) step = std::max<int>(1, series.key.units);
  const bool minutes = (period >= 1 && period <= 5) || (period == 9 && multi == 1);
  const int ref = GetReferenceDate(period, multi, tableDate, bar.date);

  // The clock minute of the snapshot: its trend position on the table's date, else laid over the
  // sessions (for minute bars the end of the bar that holds it).
  int clock = 0;
  if (CalendarTime at = 0; TrendIndexToCTime(at, type, m, false, 0) == 1) {
    const QDateTime t = Local(at);
    clock = t.time().hour() * 60 + t.time().minute();
  } else {
    const int mEnd = minutes ? ((std::max(m, 1) - 1) / step + 1) * step : m;
    clock = GetSessionClock(tableDate, mEnd, typeEntry->sessions);
  }
  const std::int32_t second = static_cast<std::uint16_t>(I32(entry.common, 2) & 0xFFFF);
  const CalendarTime snapshotTime = I32(entry.common, 20);
  CalendarTime g = foundation::MakeLocalTime(ref / 10000, ref / 100 % 100, ref % 100, 0, clock, 0);
  if (!minutes) g += second;
  const foundation::MarketType marketClass = foundation::GetMarketClass(type);
  if (marketClass != foundation::kMarketClassStock && IsIntradayPeriod(period, multi) && snapshotTime > 0) {
    g = snapshotTime;
  }

  const bool forex = marketClass == foundation::kMarketClassForex;
  const bool futures = marketClass == foundation::kMarketClassFutures;
  const bool futuresOrForeign = futures || marketClass == foundation::kMarketClassForeign;
  double amountFactor = 1;
  std::uint32_t volumeUnit = 1;
  if (forex) {
    volumeUnit = 1;
  } else if (foundation::IsIndexOrOtherStock(type)) {
    amountFactor = 100;
  } else if (foundation::GetMarketGroup(type) == 0x1100 && foundation::GetMarketSubType(type) == 10) {
    volumeUnit = static_cast<std::uint32_t>(I32(t, 104));
  } else {
    volumeUnit = static_cast<std::uint32_t>(GetVolumeUnitOfQuote(&code, t));
  }
  if (volumeUnit == 0) volumeUnit = 1;

  const std::int32_t price = I32(t, 12);
  const auto volume = static_cast<std::uint32_t>(I32(t, 16));
  const float amount = F32(t, 20);
  std::uint32_t newCode = 0;
  bool isNew = false;
  bool wholeDay = false;
  if (bar.date == 0) {
    isNew = true;
  } else if (minutes) {
    const int n = std::max(0, (m - 1) / step);
    newCode = GetBarEndCode(tableDate, (n + 1) * step, typeEntry->sessions, snapshotTime);
    if (bar.date >= newCode) {
      isNew = false;
    } else {
      bar.date = newCode;
      series.newestBarTime = g;
      isNew = true;
    }
  } else if (period == 6 || (period == 9 && multi == 0)) {
    wholeDay = true;
  } else if (period == 7) {
    const CalendarTime barTime = foundation::PackedDateToTime(bar.date, foundation::kPeriodPlainDay, -1);
    const QDateTime a = Local(barTime);
    const QDateTime b = Local(g);
    isNew = !(barTime > 0 && b.date().dayOfWeek() % 7 >= a.date().dayOfWeek() % 7 && g - barTime < 7 * 86400);
    wholeDay = !isNew;
  } else if (period == 8) {
    const QDateTime a = Local(foundation::PackedDateToTime(bar.date, foundation::kPeriodPlainDay, -1));
    isNew = a.date().month() != Local(g).date().month() || a.date().year() != Local(g).date().year();
    wholeDay = !isNew;
  } else if (period == 9 && multi == 2) {
    if (series.newestBarTime == 0) series.newestBarTime = NewestSecondBarTime(series, bar, tableDate);
    CalendarTime endOfNewest = 0, endOfSnapshot = 0, open = 0;
    const bool newestInSession =
        GetSessionPeriodEnd(typeEntry->sessions, series.key.units, series.newestBarTime, endOfNewest);
    const bool snapshotInSession =
        GetSessionPeriodEnd(typeEntry->sessions, series.key.units, g, endOfSnapshot, &open);
    // Outside the sessions, and up to the open, snapshots stay in the newest bar.
    if (newestInSession && snapshotInSession && g > open && endOfNewest != endOfSnapshot) {
      series.newestBarTime = g;
      g = endOfSnapshot;
      isNew = true;
    }
  }

  const bool dayLike = period == 6 || period == 7 || period == 8 || (period == 9 && multi == 0);
  const bool volumeMoved = series.lastVolume != 0 && series.lastVolume != volume;
  if (isNew) {
    bar.date = newCode != 0 ? newCode : GetBarTimeCode(g, series.key);
    if (dayLike) {
      bar.open = I32(t, 0);
      bar.high = I32(t, 4);
      bar.low = I32(t, 8);
    } else {
      bar.open = bar.high = bar.low = price;
    }
    bar.close = price;
    if (!forex) {
      // A new bar holds only what traded since the last snapshot, none when nothing did.
      bar.volume = volumeMoved ? (volume - series.lastVolume) / volumeUnit : 0;
      if (!futuresOrForeign) {
        bar.amount = series.lastAmount > 0
                         ? static_cast<std::int32_t>((amount - series.lastAmount) * amountFactor / 1000.0)
                         : 0;
      }
    }
  } else {
    const bool seconds = period == 9 && multi == 2;
    if (!minutes && (!seconds || bar.date == 0)) bar.date = GetBarTimeCode(g, series.key);
    bar.close = price;
    if (period == 6) {
      bar.high = I32(t, 4);
      bar.low = I32(t, 8);
    } else if (series.bars.size() <= 1) {
      bar.high = std::max(bar.high, I32(t, 4));
      bar.low = std::min(bar.low, I32(t, 8));
    } else {
      bar.high = std::max(bar.high, price);
      bar.low = std::min(bar.low, price);
    }
    if (!forex) {
      if (wholeDay) {
        if (period == 6) {
          bar.volume = volume / volumeUnit;
          if (!futures) {
            bar.amount = static_cast<std::int32_t>(amount * amountFactor / std::max(series.priceUnit, 1));
          }
        }
      } else {
        if (volumeMoved) bar.volume += (volume - series.lastVolume) / volumeUnit;
        if (!futures && series.lastAmount > 0) {
          bar.amount += static_cast<std::int32_t>((amount - series.lastAmount) * amountFactor / 1000.0);
        }
      }
    }
  }
  if (!forex) {
    series.lastVolume = volume;
    series.lastAmount = futures ? static_cast<float>(I32(t, 20)) : amount;
  }
  bar.reference = static_cast<std::uint32_t>(10 * I32(t, 108));
  return isNew;
}

void UpdateSeriesWithSnapshot(CachedBarSeries& series, std::span<const std::byte> t, int m,
                              const BarCacheEntry& entry) {
  if (I32(t, 12) <= 0 || I32(t, 16) == 0) return;
  const bool forex = foundation::GetMarketClass(series.key.code.marketType) == foundation::kMarketClassForex;
  if (!forex && series.lastVolume == 0) {
    series.lastVolume = static_cast<std::uint32_t>(I32(t, 16));
    series.lastAmount = F32(t, 20);
    return;
  }
  DayRecord bar;
  if (!series.bars.empty()) {
    bar = series.bars.back();
    bar.flags = 0;
    bar.attachment = 0;
  }
  if (UpdateBar(bar, t, m, entry, series)) {
    series.bars.push_back(bar);
    return;
  }
  if (series.bars.empty()) return;
  DayRecord& newest = series.bars.back();
  const foundation::MarketType marketClass = foundation::GetMarketClass(series.key.code.marketType);
  const bool pricesOnly = marketClass == foundation::kMarketClassFutures ||
                          marketClass == foundation::kMarketClassForeign ||
                          marketClass == foundation::kMarketClassForex;
  const bool samePrices = newest.open == bar.open && newest.high == bar.high && newest.low == bar.low &&
                          newest.close == bar.close;
  if (samePrices && (pricesOnly || (newest.amount == bar.amount && newest.volume == bar.volume))) return;
  const std::uint32_t flags = newest.flags;
  const std::uint32_t attachment = newest.attachment;
  newest = bar;
  newest.flags = flags;
  newest.attachment = attachment;
}

}  // namespace

bool PeriodKey::Read(std::span<const std::byte> bytes) {
  platform::ByteReader reader(bytes);
  PeriodKey key;
  reader.ReadI16LE(key.units);
  reader.ReadU16LE(key.skip);
  reader.ReadI32LE(key.carriedOption);
  reader.ReadU16LE(key.wanted);
  reader.ReadI16LE(key.kind);
  foundation::ReadStockCode(reader, key.code);
  if (!reader.Ok()) return false;
  *this = key;
  return true;
}

int GetPeriodTypeOfKey(const PeriodKey& key, int& multiKind) {
  multiKind = -1;
  switch (key.kind) {
    case 0x10:
      if (key.units == 1) return 6;
      if (key.units == 7) return 7;
      if (key.units == 30) return 8;
      multiKind = 0;
      return 9;
    case 0x30:
      if (key.units == 3) return 3;
      if (key.units == 6) return 4;
      if (key.units == 12) return 5;
      return 2;
    case 0xC0:
      if (key.units < 2) return 1;
      multiKind = 1;
      return 9;
    case 0xE0: multiKind = 2; return 9;
    default: return -1;
  }
}

std::string GetPeriodKeyText(const PeriodKey& key) {
  if (key.kind != 0x10 && key.kind != 0x30 && key.kind != 0xC0 && key.kind != 0xE0) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%hx,%i", static_cast<unsigned short>(key.kind), key.units);
  return text;
}

std::string GetPeriodSuffixText(int kind, int units) {
  char text[32];
  switch (kind) {
    case 0x10: std::snprintf(text, sizeof text, ",D%i", units); return text;
    case 0x30: {
      int minutes = units;
      switch (units) {
        case 1: minutes = 5; break;
        case 3: minutes = 15; break;
        case 6: minutes = 30; break;
        case 12: minutes = 60; break;
        case 24: minutes = 120; break;
        default: break;
      }
      std::snprintf(text, sizeof text, ",M%i", minutes);
      return text;
    }
    case 0xC0: std::snprintf(text, sizeof text, ",M%i", units); return text;
    case 0xE0: std::snprintf(text, sizeof text, ",S%i", units); return text;
    case -1: return ",MM";
    default: return {};
  }
}

std::uint32_t GetMinuteCode(CalendarTime time) {
  if (time <= 0) return 0;
  const QDateTime t = Local(time);
  const int year = t.date().year();
  if (year <= 0) return 0;
  const std::uint32_t yy = year < 2000 ? static_cast<std::uint32_t>(year % 10) : static_cast<std::uint32_t>(year % 100 + 10);
  return yy * 100000000u + static_cast<std::uint32_t>(t.date().month()) * 1000000u +
         static_cast<std::uint32_t>(t.date().day()) * 10000u + static_cast<std::uint32_t>(t.time().hour()) * 100u +
         static_cast<std::uint32_t>(t.time().minute());
}

std::uint32_t GetBarTimeCode(CalendarTime time, const PeriodKey& key) {
  if (time <= 0) return 0;
  int multi = -1;
  const int period = GetPeriodTypeOfKey(key, multi);
  const QDateTime t = Local(time);
  const auto year = static_cast<std::uint32_t>(t.date().year());
  const auto month = static_cast<std::uint32_t>(t.date().month());
  const auto day = static_cast<std::uint32_t>(t.date().day());
  const auto hour = static_cast<std::uint32_t>(t.time().hour());
  const auto minute = static_cast<std::uint32_t>(t.time().minute());
  if (period == 6 || period == 7 || period == 8 || (period == 9 && multi == 0)) return year * 10000 + month * 100 + day;
  if (period == 9 && multi == 1) return GetMinuteCode(time);
  if (period == 9 && multi == 2) {
    return month * 100000000u + day * 1000000u + hour * 10000u + minute * 100u + static_cast<std::uint32_t>(t.time().second());
  }
  return (year - 1990) * 100000000u + month * 1000000u + day * 10000u + hour * 100u + minute;
}

std::uint32_t MinuteCodeToDate(std::uint32_t code) {
  // Both forms put the year digit(s) in front of MMDDhhmm: YY + 1990 is the year for codes of 2000
  // on (YY from 10) and for those before (YY from 0), so one rule reads both.
  if (code == 0) return 0;
  return code / 10000 + 19900000;
}

int GetSessionClock(int date, int m, std::span<const TradingSession> sessions) {
  if (date <= 0) return 0;
  int last = 0;
  for (const TradingSession& session : sessions) {
    if (session.open < 0) break;
    const int length = session.close - session.open;
    if (m >= 0 && m <= length) return session.open + m;
    m -= length;
    last = session.close;
  }
  return last;
}

std::uint32_t GetBarEndCode(int date, int m, std::span<const TradingSession> sessions, CalendarTime snapshotTime) {
  if (date <= 0) return 0;
  const int clock = GetSessionClock(date, m, sessions);
  // A list whose later session opens before an earlier one runs across midnight.
  bool goesBack = false;
  for (std::size_t i = 1; i < sessions.size(); ++i) {
    if (sessions[i].open < 0 || sessions[i].close < 0) break;
    if (sessions[i].open < sessions[i - 1].open) goesBack = true;
  }
  const int year = date / 10000, month = date / 100 % 100, day = date % 100;
  if (snapshotTime <= 0) return GetMinuteCode(foundation::MakeLocalTime(year, month, day, 0, clock, 0));
  const QDate snapshotDay = Local(snapshotTime).date();
  const int snapshotDate = snapshotDay.year() * 10000 + snapshotDay.month() * 100 + snapshotDay.day();
  CalendarTime time = 0;
  if (clock < 24 * 60) {
    time = foundation::MakeLocalTime(snapshotDay.year(), snapshotDay.month(), goesBack ? snapshotDay.day() : day, 0,
                                     clock, 0);
  } else if (date < snapshotDate) {
    // The night session's hours past midnight, on the day the snapshot was taken.
    time = foundation::MakeLocalTime(snapshotDay.year(), snapshotDay.month(), snapshotDay.day(), 0, clock - 24 * 60, 0);
  } else {
    time = foundation::MakeLocalTime(snapshotDay.year(), snapshotDay.month(), snapshotDay.day(), 0, clock, 0);
  }
  return GetMinuteCode(time);
}

int GetReferenceDate(int periodType, int multiKind, int tableDate, std::uint32_t code) {
  if (code == 0 || periodType < 1 || periodType > 10) return tableDate;
  if (periodType >= 6 && periodType <= 9 && !(periodType == 9 && multiKind == 1)) {
    if (multiKind == 2) {
      const int date = QDate::currentDate().year() * 10000 + static_cast<int>(code / 1000000);
      return std::max(date, tableDate);
    }
    return std::max(static_cast<int>(std::min<std::uint32_t>(code, 99991231u)), tableDate);
  }
  return std::max(static_cast<int>(MinuteCodeToDate(code)), tableDate);
}

int CStockBarCache::StoreSeries(const PeriodKey& key, std::span<const DayRecord> bars) {
  const std::string text = GetPeriodKeyText(key);
  if (text.empty()) return 0;
  std::lock_guard lock(m_mutex);
  BarCacheEntry& entry = EntryLocked(key.code);
  const auto found = entry.series.find(text);
  if (found != entry.series.end()) {
    found->second.bars.assign(bars.begin(), bars.end());
    found->second.key = key;
    return 0;
  }
  CachedBarSeries series;
  series.bars.assign(bars.begin(), bars.end());
  series.key = key;
  series.priceUnit = GetPriceUnitOfCode(&key.code);
  entry.series.emplace(text, std::move(series));
  return 1;
}

void CStockBarCache::ApplySnapshot(const foundation::StockCode& code, std::span<const std::byte, 112> typeBlock,
                                   std::span<const std::byte, 24> common, bool onlyDue) {
  std::lock_guard lock(m_mutex);
  BarCacheEntry& entry = EntryLocked(code);
  std::memcpy(entry.typeBlock.data(), typeBlock.data(), typeBlock.size());
  std::memcpy(entry.common.data(), common.data(), common.size());
  const int minute = static_cast<std::uint16_t>(I32(entry.common, 0) & 0xFFFF);
  const CalendarTime time = I32(entry.common, 20);
  for (auto& [text, series] : entry.series) {
    if (onlyDue && series.newestBarTime > time) continue;
    UpdateSeriesWithSnapshot(series, entry.typeBlock, minute, entry);
  }
}

bool CStockBarCache::CopySeries(const PeriodKey& key, CachedBarSeries& out) const {
  std::lock_guard lock(m_mutex);
  const auto entry = m_entries.find(CacheKeyOf(key.code));
  if (entry == m_entries.end()) return false;
  const auto series = entry->second.series.find(GetPeriodKeyText(key));
  if (series == entry->second.series.end()) return false;
  out = series->second;
  return true;
}

bool CStockBarCache::LatestQuote(const foundation::StockCode& code, std::array<std::int32_t, 6>& out) const {
  std::lock_guard lock(m_mutex);
  const auto entry = m_entries.find(CacheKeyOf(code));
  if (entry == m_entries.end()) return false;
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = I32(entry->second.typeBlock, 4 * i);
  return true;
}

void CStockBarCache::Clear() {
  std::lock_guard lock(m_mutex);
  m_entries.clear();
}

BarCacheEntry& CStockBarCache::EntryLocked(const foundation::StockCode& code) {
  return m_entries[CacheKeyOf(code)];
}

CStockBarCache& GetLocalDataCache(std::int32_t number) {
  static std::array<CStockBarCache, 7> caches;
  const std::size_t index = number >= 1 && number <= 6 ? static_cast<std::size_t>(number - 1) : 6;
  return caches[index];
}

void StoreBarCacheAnswer(std::span<const std::byte> answer) {
  platform::ByteReader reader(answer);
  std::uint16_t type = 0;
  std::int32_t number = 0;
  reader.ReadU16LE(type);
  reader.Seek(4);
  reader.ReadI32LE(number);
  if (!reader.Ok()) return;
  CStockBarCache& cache = GetLocalDataCache(number);
  if (type == 0x040C || type == 0x040F || type == 0x1400 || type == 0x1401) {
    const bool series = type >= 0x1400;
    const std::size_t countAt = series ? 40 : 36;
    PeriodKey key;
    if (answer.size() < countAt + 4 || !key.Read(answer.subspan(16))) return;
    const std::int32_t count = I32(answer, countAt);
    const std::size_t from = countAt + 4;
    if (count < 1 || count > kMaxSeriesBars ||
        static_cast<std::size_t>(count) > (answer.size() - from) / DayRecord::kSize) {
      return;
    }
    std::vector<DayRecord> bars;
    if (!ParseBarRecords(answer.subspan(from, static_cast<std::size_t>(count) * DayRecord::kSize), bars)) return;
    cache.StoreSeries(key, bars);
    return;
  }
  if (type == 0x0A10) {
    foundation::StockCode code;
    std::int32_t count = 0;
    reader.Seek(8);
    foundation::ReadStockCode(reader, code);
    reader.Seek(16);
    reader.ReadI32LE(count);
    if (!reader.Ok() || count < 1 || static_cast<std::size_t>(count) > reader.Remaining() / 20) return;
    for (std::int32_t i = 0; i < count; ++i) {
      std::uint16_t minute = 0, second = 0;
      std::int32_t time = 0, price = 0, amount = 0;
      std::uint32_t volume = 0;
      reader.ReadU16LE(minute);
      reader.ReadU16LE(second);
      reader.ReadI32LE(time);
      reader.ReadI32LE(price);
      reader.ReadU32LE(volume);
      reader.ReadI32LE(amount);
      std::array<std::byte, 24> common{};
      std::array<std::byte, 112> block{};
      platform::ByteWriter c(common);
      c.WriteU16LE(minute);
      c.WriteU16LE(second);
      c.WriteU32LE(volume);
      c.Seek(20);
      c.WriteI32LE(time);
      platform::ByteWriter b(block);
      b.Seek(12);
      b.WriteI32LE(price);
      b.WriteU32LE(volume);
      b.WriteF32LE(static_cast<float>(amount));
      cache.ApplySnapshot(code, block, common, true);
    }
    return;
  }
  if (type == 0x0A0F) {
    std::uint32_t maskA = 0, maskB = 0, length = 0;
    reader.Seek(16);
    reader.ReadU32LE(maskA);
    reader.ReadU32LE(maskB);
    reader.ReadU32LE(length);
    if (!reader.Ok() || length == 0 || (maskA == 0 && maskB == 0)) return;
    std::span<const std::byte> data = reader.Rest().first(std::min<std::size_t>(length, reader.Remaining()));
    while (data.size() > foundation::StockCode::kSize) {
      platform::ByteReader codeReader(data);
      foundation::StockCode code;
      foundation::ReadStockCode(codeReader, code);
      std::array<std::int32_t, 28> fields{};
      std::array<std::int32_t, 6> commonFields{};
      std::array<std::int32_t, 20> further{};
      const std::size_t used = UnpackMaskedMonitorRecord(data.subspan(foundation::StockCode::kSize), fields,
                                                         commonFields, nullptr, further, maskA, maskB);
      if (used == 0) return;
      data = data.subspan(foundation::StockCode::kSize + used);
      std::array<std::byte, 112> block{};
      std::array<std::byte, 24> common{};
      platform::ByteWriter b(block);
      for (std::int32_t field : fields) b.WriteI32LE(field);
      platform::ByteWriter c(common);
      for (std::int32_t field : commonFields) c.WriteI32LE(field);
      cache.ApplySnapshot(code, block, common, false);
    }
  }
}

void InstallBarCache() {
  InstallBarCacheHook(&StoreBarCacheAnswer);
  InstallSummaryQuoteSource([](const foundation::StockCode& code, std::array<std::int32_t, 6>& out) {
    return GetLocalDataCache(3).LatestQuote(code, out);
  });
}

}  // namespace marketdata
