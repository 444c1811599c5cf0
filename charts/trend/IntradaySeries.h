#pragma once
// The per-point series of one instrument's intraday trend and how server answers fill them: a
// whole day from the trend answers (today's minutes 0x0301/0x0E06, minutes 0x0302, a chosen day
// 0x0304/0x0309, 0x0703, the tick list 0x0305), one point at a time from real-time rows (0x0A01)
// and per-instrument items (0x0A06, 0x0B09), the side series (bid and ask sums 0x0303, open
// interest 0x060B), and the days of a multi-day trend merged and trimmed. Every answer is read
// only where its bytes are: a count is cut to the records the answer holds and to the capacity.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "charts/trend/EtfLines.h"
#include "charts/trend/TrendData.h"
#include "foundation/MarketType.h"

namespace charts {

// One point of a trend: the price, the marker flag (1: the point carries information markers) and
// the tick's time word (tick mode) or the minute's marker group.
using TrendPointRec = MinuteRecord;

inline constexpr std::size_t kNowDataBytes = 112;
inline constexpr std::size_t kStatusBlockBytes = 24;
// Points of a trading day when the market says nothing else.
inline constexpr int kDefaultPointsPerDay = 241;

// The day shown: its date (yyyymmdd; 0 today; negative: trading days back), previous close, the
// instrument's now data and status block as last received, and the point count of the last
// day-trend answer.
struct TrendDayInfo {
  std::int32_t date = 0;
  std::int32_t preClose = 0;
  std::array<std::byte, kNowDataBytes> nowData{};
  std::int16_t pointCount = 0;
  std::array<std::byte, kStatusBlockBytes> status{};
};

// What the rules need of the instrument: its market type, the previous close of its record (which
// today's trend may change), the volume base of the volume ratio (the five-day average day, in
// lots) and the volume unit (shares a lot) that turns the trend's volumes into lots.
struct SeriesInstrument {
  foundation::MarketType type = 0;
  std::int32_t preClose = 0;
  std::int32_t volumeBase = 0;
  int volumeUnit = 1;
  bool Is(foundation::MarketType marketClass) const { return foundation::IsSameMarketClass(type, marketClass); }
};

// A real-time row or per-instrument item as the updates read it.
struct TrendUpdate {
  int time = 0;
  std::int32_t high = 0;
  std::int32_t low = 0;
  std::int32_t price = 0;
  std::uint32_t volume = 0;
  std::int32_t openInterest = 0;
  float openInterestFloat = 0.0f;
  std::int32_t bidSum = 0;
  std::int32_t askSum = 0;
  std::int16_t averageRatio = 0;
};

// Reads the real-time row of a 0x0A01 answer (StockCode, status block, now data); false when the
// row is too short.
bool ReadRealTimeRow(std::span<const std::byte> row, TrendUpdate& update, TrendDayInfo* day);
// The first item (i16 minute, i32 price at 4, u32 volume at 8) of a per-instrument record
// (StockCode, i32 item count, items of 24 bytes); false when the record has no item or is short.
bool ReadPerStockItem(std::span<const std::byte> record, TrendUpdate& update);

class IntradaySeries {
 public:
  // --- Capacity (every series at once, zeroed) ---
  // Nothing when n is the capacity; else every series made anew for n points (n < 0 counts as 0).
  void SetCapacity(int n);
  // The same without the equality test.
  void ResetCapacity(int n);
  // n more points when n >= 1 and count + margin >= capacity: position -1 keeps the filled points
  // at their places, another position inserts n zeroed points there. False when nothing grew.
  bool GrowCapacity(int n, int margin, int position);
  // Drops the first k points of every series: capacity and count shrink by k.
  void DropFront(int k);
  // Totals 0, count 0, every point zeroed.
  void Clear();

  // --- Whole-trend answers (acceptance is the cut's) ---
  // Today's minutes (0x0301, 0x0E06). `capabilityPreClose`: the server's capability word has the
  // bit that makes the status block's previous close count. Sets the count to min(n, capacity).
  bool TakeTodayTrend(std::span<const std::byte> answer, SeriesInstrument& instrument, TrendDayInfo& day,
                      bool capabilityPreClose);
  // Minutes 0x0302 (the cumulative volume rule for every class).
  bool TakeMinuteTrend(std::span<const std::byte> answer, SeriesInstrument& instrument, TrendDayInfo& day);
  // A chosen day (0x0304, 0x0309) over the whole capacity; `fallback` is the reference of the day.
  bool TakeDayTrend(std::span<const std::byte> answer, const SeriesInstrument& instrument, std::int32_t fallback,
                    bool averageFromRatio);
  // The trend 0x0703.
  bool TakeTrend0703(std::span<const std::byte> answer, const SeriesInstrument& instrument);
  // The tick list (0x0305): the capacity becomes the tick count. False for no ticks.
  bool TakeTickList(std::span<const std::byte> answer, const SeriesInstrument& instrument, TrendDayInfo& day);

  // --- Updates; the point written, or -1 when the update was not taken ---
  // A real-time row in minute mode; `offset` puts the minute on the last day of a multi-day trend.
  int TakeMinuteUpdate(const TrendUpdate& update, const SeriesInstrument& instrument, int offset,
                       bool averageFromRatio);
  // A real-time row in tick mode (grows the series by 100 when fewer than 3 points are free).
  int TakeTickUpdate(const TrendUpdate& update, const SeriesInstrument& instrument);
  // A per-instrument item (minute index, price, volume).
  int TakePerStockUpdate(const TrendUpdate& update, const SeriesInstrument& instrument);

  // --- Side series; the count becomes min(n, pointsPerDay) ---
  bool TakeBuySell(std::span<const std::byte> answer, int pointsPerDay);
  bool TakeOpenInterest(std::span<const std::byte> answer, int pointsPerDay);

  // --- Multi-day trend ---
  // One day's block (date, previous close, now data, point count, points of `stride` bytes with
  // i32 price and u32 cumulative volume first). `marketDate` is the market's current date;
  // `days` the earlier days held (oldest first), `dayCount` how many may be held, `today` the day
  // record of today. False when the block was not merged.
  bool MergeDay(const TrendDayInfo& block, std::span<const std::byte> points, std::size_t stride,
                std::int32_t instrumentPreClose, std::int32_t marketDate, int pointsPerDay, int dayCount,
                std::vector<TrendDayInfo>& days, TrendDayInfo& today);
  // Keeps the newest `dayCount` earlier days: the older ones and their points are dropped.
  bool TrimDays(int dayCount, int pointsPerDay, std::vector<TrendDayInfo>& days);

  // The points of one trading day; tick mode measures the volume ratio by the minutes of the day.
  void SetPointsPerDay(int points) { m_pointsPerDay = points > 1 ? points : kDefaultPointsPerDay; }

  // --- Access ---
  int Capacity() const { return m_capacity; }
  int Count() const { return m_count; }
  void SetCount(int count);
  double TotalVolume() const { return m_totalVolume; }
  double TotalAmount() const { return m_totalAmount; }
  std::vector<TrendPointRec>& Points() { return m_points; }
  const std::vector<TrendPointRec>& Points() const { return m_points; }
  const std::vector<std::int32_t>& Volumes() const { return m_volumes; }
  const std::vector<std::int32_t>& Averages() const { return m_averages; }
  const std::vector<std::int32_t>& Ratios() const { return m_ratios; }
  const std::vector<std::int32_t>& BuySums() const { return m_buy; }
  const std::vector<std::int32_t>& SellSums() const { return m_sell; }
  const std::vector<std::int32_t>& OpenInterest() const { return m_openInterest; }
  CEtfLineSet& LineSet(int which) { return which == 1 ? m_lineSet1 : m_lineSet2; }
  const CEtfLineSet& LineSet(int which) const { return which == 1 ? m_lineSet1 : m_lineSet2; }

 private:
  // The rules every whole-trend answer fills its points by.
  struct Rules;
  void FillPoint(int index, std::int32_t price, std::uint32_t volume, Rules& rules);
  // Totals 0, then n records of `stride` bytes from `from` (price, cumulative volume) as points
  // 0 .. n - 1; the count becomes n.
  void FillRecords(std::span<const std::byte> answer, std::size_t from, std::size_t stride, int n, Rules& rules);
  // Points, volumes and averages zeroed over the whole capacity.
  void ClearPrices();
  void ResetTotals() {
    m_totalVolume = 0.0;
    m_totalAmount = 0.0;
  }
  std::int32_t RatioAt(int index, const SeriesInstrument& instrument) const;
  // The ratio of a tick: the volume so far against the base's share up to the tick's minute.
  std::int32_t TickRatioAt(int minute, const SeriesInstrument& instrument) const;
  // Fills the minutes from the count up to (not including) `upTo` by repeating the last point.
  void FillGap(int upTo, const SeriesInstrument& instrument);
  void Allocate(int n);

  int m_capacity = 0;
  int m_count = 0;
  int m_pointsPerDay = kDefaultPointsPerDay;
  double m_totalVolume = 0.0;
  double m_totalAmount = 0.0;
  std::vector<TrendPointRec> m_points;
  std::vector<std::int32_t> m_volumes;
  std::vector<std::int32_t> m_averages;
  std::vector<std::int32_t> m_ratios;
  std::vector<std::int32_t> m_buy;
  std::vector<std::int32_t> m_sell;
  std::vector<std::int32_t> m_openInterest;
  CEtfLineSet m_lineSet1;
  CEtfLineSet m_lineSet2;
};

}  // namespace charts
