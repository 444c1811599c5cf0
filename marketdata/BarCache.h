#pragma once
// The real-time bar cache: for each instrument that the monitor engines and the formula host
// commands watch, its latest quote and its bar series in the periods they asked for, kept current
// between requests. Whole series arrive as series answers; quote snapshots then extend the newest
// bar or start a new one, following the sessions of the instrument's market.
//
// Seven process-wide caches (numbers 1 to 6 and one shared by every other number). Each cache
// holds its own lock: readers on worker threads take copies (CopyCachedSeries) rather than
// pointers into it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/PackedDate.h"
#include "foundation/StockCode.h"
#include "marketdata/DayRecord.h"
#include "marketdata/MarketTypeEntry.h"

namespace marketdata {

// The key of a bar series: the first 20 bytes of a bar request body.
struct PeriodKey {
  static constexpr std::size_t kSize = 20;
  std::int16_t units = 0;
  std::uint16_t skip = 0;    // carried
  std::int32_t carriedOption = 0;  // carried
  std::uint16_t wanted = 0;  // carried
  std::int16_t kind = 0;     // 0x10 days, 0x30 five-minute steps, 0xC0 minutes, 0xE0 seconds
  foundation::StockCode code;

  // Reads 20 bytes; false (key unchanged) when fewer are present.
  bool Read(std::span<const std::byte> bytes);
};

// The chart period of a key (1 to 9, -1 for none) and its multi kind (0 days, 1 minutes,
// 2 seconds; -1 unless the period is 9).
int GetPeriodTypeOfKey(const PeriodKey& key, int& multiKind);
// "%hx,%i" of the kind and units for the kinds 0x10, 0x30, 0xC0 and 0xE0; empty otherwise.
std::string GetPeriodKeyText(const PeriodKey& key);
// ",D7", ",M15", ",S5", ",MM" (kind -1) or empty.
std::string GetPeriodSuffixText(int kind, int units);

// Packed time codes: the minute code of a time (YY = year % 10 before 2000, year % 100 + 10 from
// 2000; then MMDDhhmm); 0 for no time.
std::uint32_t GetMinuteCode(foundation::CalendarTime time);
// The code of a bar that started at the time, by the key's period.
std::uint32_t GetBarTimeCode(foundation::CalendarTime time, const PeriodKey& key);
// The day (YYYYMMDD) of a minute code, for codes of every year from 1990.
std::uint32_t MinuteCodeToDate(std::uint32_t code);
// Minutes after midnight of trading minute m laid over the sessions; after the last session its
// close. 0 for a date of 0 or less or no sessions.
int GetSessionClock(int date, int m, std::span<const TradingSession> sessions);
// The minute code of the end of a minute bar: trading minute m of the day that starts on `date`,
// laid over the sessions. Without a snapshot time it falls on the date. With one it takes the
// snapshot's year and month, and the date's day unless the sessions run across midnight (then the
// snapshot's day); a clock of 24:00 or later falls on the snapshot's day when the date is earlier,
// and on the day after otherwise. 0 for a date of 0 or less.
std::uint32_t GetBarEndCode(int date, int m, std::span<const TradingSession> sessions,
                            foundation::CalendarTime snapshotTime);
// The reference date of a bar: the table's date, or the bar's own when it is later.
int GetReferenceDate(int periodType, int multiKind, int tableDate, std::uint32_t code);

// One bar series of an instrument.
struct CachedBarSeries {
  std::vector<DayRecord> bars;  // oldest first
  PeriodKey key;
  std::uint32_t lastVolume = 0;  // cumulative volume of the last snapshot applied; 0: none yet
  float lastAmount = 0;
  std::int32_t priceUnit = 1;
  foundation::CalendarTime newestBarTime = 0;  // the time that started the newest bar
};

// The cached state of one instrument.
struct BarCacheEntry {
  std::array<std::byte, 24> common{};      // latest common block
  std::array<std::byte, 112> typeBlock{};  // latest type block
  std::map<std::string, CachedBarSeries> series;  // by period key text
};

// One of the seven caches.
class CStockBarCache {
 public:
  // 1 when a new series was entered, 0 when one was replaced or the key has no text.
  int StoreSeries(const PeriodKey& key, std::span<const DayRecord> bars);
  // Applies a snapshot to the instrument's entry (created when missing); with onlyDue, only
  // series whose newest bar did not start after the snapshot's time change.
  void ApplySnapshot(const foundation::StockCode& code, std::span<const std::byte, 112> typeBlock,
                     std::span<const std::byte, 24> common, bool onlyDue);
  // A copy of a series; false when the instrument or series is not cached.
  bool CopySeries(const PeriodKey& key, CachedBarSeries& out) const;
  // The latest open, high, low, price, volume and amount of an instrument.
  bool LatestQuote(const foundation::StockCode& code, std::array<std::int32_t, 6>& out) const;
  void Clear();

 private:
  BarCacheEntry& EntryLocked(const foundation::StockCode& code);
  mutable std::mutex m_mutex;
  std::unordered_map<std::string, BarCacheEntry> m_entries;  // by market type and file code
};

// The cache of a requester's number (1 to 6; any other number shares the seventh).
CStockBarCache& GetLocalDataCache(std::int32_t number);

// Stores a series answer (0x040C, 0x040F, 0x1400, 0x1401) or applies a snapshot answer (0x0A10,
// 0x0A0F) in the cache named by the answer's key at byte 4. Answers shorter than their counts
// change nothing.
void StoreBarCacheAnswer(std::span<const std::byte> answer);

// Installs StoreBarCacheAnswer as the saver's bar-cache hook and the cache number 3 as the
// summary's source of latest quotes.
void InstallBarCache();

}  // namespace marketdata
