#pragma once
// The bars of one instrument series of a K-line page (the page's own instrument or an overlaid
// one): the bars as shown and an untouched copy of the bars as read, before ex-rights adjustment
// or other rewriting. Blocks grow with 1,800 spare bars and keep the bars they hold when they
// grow. Also the page's scratch buffer. User-interface thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/StockCode.h"
#include "marketdata/DayRecord.h"

namespace charts {

class CDrawTechKLine;
class CKLineData;

// The bars every block keeps spare when it grows.
inline constexpr std::int32_t kSpareBars = 1800;
// The date of a missing bar, as the range helpers skip it.
inline constexpr std::uint32_t kMissingBarDate = 2147483647u;

// What a series needs of the K-line page that owns it; the page implements it.
class KLinePage {
 public:
  virtual ~KLinePage() = default;
  // The page's period type: 1 to 5 minutes, 6 day, 7 week, 8 month, 9 multi-day.
  virtual int PeriodType() const = 0;
  // The flag word of the page's data source (0x20000 forward, 0x40000 backward adjustment).
  virtual std::uint32_t DataSourceFlags() const = 0;
  // Takes the bars of a series into the page (the page's bar intake).
  virtual void TakeBars(CKLineData& series, std::span<const marketdata::DayRecord> bars) = 0;
  virtual void InvalidatePage() = 0;
  // The first bar at or after `from` and before `end` that begins a new period section of the
  // page's time axis (a new month of day bars, a new day of minute bars); -1 for none.
  virtual int NextTimeLabel(int from, int end) const { return -1; }
  // Whether the point lies in the page's period area, where a click on a figure's scale offers
  // the period menu; none here.
  virtual bool InPeriodArea(int x, int y) const { return false; }
};

// A working buffer that owns a zero-filled heap block.
class CScratchBuffer {
 public:
  // n <= 0 frees the block. A block of at least n keeps its contents; otherwise a new zeroed
  // block of n + extra bytes (EnsureBytes) or bars (EnsureBars). Null when the size cannot be had.
  std::byte* EnsureBytes(std::int64_t n, std::int64_t extra);
  marketdata::DayRecord* EnsureBars(std::int64_t n, std::int64_t extra);
  void Free();
  std::int64_t Capacity() const { return m_capacity; }

 private:
  std::unique_ptr<std::byte[]> m_bytes;
  std::unique_ptr<marketdata::DayRecord[]> m_bars;
  std::int64_t m_capacity = 0;
};

class CKLineData {
 public:
  CKLineData() = default;
  ~CKLineData() = default;
  CKLineData(const CKLineData&) = delete;
  CKLineData& operator=(const CKLineData&) = delete;

  // Sets the series up for a page: owner, valid flag 1, pending flag 0, number and code (when given).
  void Init(KLinePage* owner, std::int16_t seriesNumber, const foundation::StockCode* code);
  // Frees both blocks: no bars, no capacity.
  void FreeAll();
  // Empties the series for reuse; the blocks stay allocated (zeroed). The figure's data is reset.
  void Clear();

  void SetCode(const foundation::StockCode* code);
  const foundation::StockCode& Code() const { return m_code; }
  void SetFigure(CDrawTechKLine* figure) { m_figure = figure; }
  CDrawTechKLine* Figure() const { return m_figure; }
  KLinePage* OwnerPage() const { return m_owner; }
  bool IsSeries(std::int16_t number) const { return m_seriesNumber == number; }
  std::int16_t SeriesNumber() const { return m_seriesNumber; }
  // The instrument's name; empty when the code tables hold no record of it.
  std::string GetName() const;
  bool IsValid() const { return m_valid != 0; }
  bool IsPending() const { return m_pending != 0; }
  void SetPending(bool pending) { m_pending = pending ? 1 : 0; }
  std::array<std::int32_t, 2>& PageWords() { return m_pageWords; }
  std::int32_t& PageWord() { return m_pageWord; }
  void SetUpdateTime(std::int64_t time) { m_updateTime = time; }
  std::int64_t UpdateTime() const { return m_updateTime; }
  bool HasUpdateTime() const { return m_updateTime != 0; }
  std::int64_t& SecondTime() { return m_secondTime; }

  // --- Blocks ---
  // The block of at least n bars: kept when big enough, else a new block of n + 1800 bars holding
  // the bars of the old one (the rest zero). Null when n is negative or too large.
  marketdata::DayRecord* ReserveBars(std::int64_t n);
  marketdata::DayRecord* ReserveSavedBars(std::int64_t n);
  // Reserves n and copies the bars; the counts are the caller's to set. Null when refused.
  marketdata::DayRecord* SetBars(std::span<const marketdata::DayRecord> bars);
  marketdata::DayRecord* SetSavedBars(std::span<const marketdata::DayRecord> bars);
  void SetCount(std::int32_t count);
  void SetSavedCount(std::int32_t count);
  // The bars become the saved copy (when there are bars).
  void SaveCopy();
  // The saved copy becomes the bars (when there is one).
  void RestoreCopy();
  // The saved block when it exists, else the bar block.
  const marketdata::DayRecord* GetSavedOrBars() const;
  // Overwrites the last bar when it has the bar's date, else appends it (also to an empty series).
  // False when no room could be had.
  bool AppendBar(const marketdata::DayRecord& bar);

  std::int32_t Count() const { return m_count; }
  std::int32_t SavedCount() const { return m_savedCount; }
  std::int32_t Capacity() const { return m_capacity; }
  std::int32_t SavedCapacity() const { return m_savedCapacity; }
  std::span<const marketdata::DayRecord> Bars() const;
  std::span<marketdata::DayRecord> MutableBars();
  std::span<const marketdata::DayRecord> SavedBars() const;
  // The bar at i; null outside the bars.
  const marketdata::DayRecord* BarAt(std::int32_t i) const;

  // --- Page services ---
  // Gives the series the reference's dates: a bar of the same date is copied whole; a date this
  // series lacks gets a bar with that date and every other field 0.
  void AlignTo(const CKLineData* reference);
  // Reads the series' bars of the descriptor's period (20 bytes: the period multiplier at 0, the
  // period kind at 10) from the local day files into the saved copy and shows them adjusted for
  // ex-rights as the reference's page asks. False (series unchanged) without both arguments or
  // without local bars.
  bool LoadAdjusted(std::span<const std::byte> descriptor, const CKLineData* reference);
  // The adjustment mode (marketdata::kAdjustForward, kAdjustBackward or 0) for a series of the page.
  static int AdjustModeOf(const KLinePage* page);
  // Reciprocal prices (unit × 1 / (v / unit)), high and low exchanged so that high stays the
  // highest; zero prices stay zero. A second call gives the bars back exactly as they were.
  void InvertPrices(std::int32_t unit);
  bool IsInverted() const { return m_inverted; }
  // Hands other's bars to the owner page's bar intake for this series and redraws the page.
  void CopyFrom(const CKLineData* other);

  // --- Bar tests ---
  // An up bar: open <= close; with open == close after the first bar, close >= previous close.
  bool IsUpBar(std::int32_t i) const;
  // 1 above, -1 below, 0 equal to the previous close (0 for a close of 0 or outside the bars).
  int CompareWithPrevClose(std::int32_t i) const;

  CScratchBuffer& Scratch() { return m_scratch; }

 private:
  static marketdata::DayRecord* Reserve(std::unique_ptr<marketdata::DayRecord[]>& block, std::int32_t& capacity,
                                        std::int32_t keep, std::int64_t n);

  std::int32_t m_valid = 0;
  std::int32_t m_pending = 0;
  std::int16_t m_seriesNumber = 0;
  foundation::StockCode m_code;
  std::array<std::int32_t, 2> m_pageWords{};
  std::int64_t m_updateTime = 0;
  std::int64_t m_secondTime = 0;
  std::int32_t m_pageWord = 0;
  KLinePage* m_owner = nullptr;
  CDrawTechKLine* m_figure = nullptr;
  std::int32_t m_count = 0;
  std::int32_t m_savedCount = 0;
  CScratchBuffer m_scratch;
  std::unique_ptr<marketdata::DayRecord[]> m_bars;
  std::unique_ptr<marketdata::DayRecord[]> m_savedBars;
  std::int32_t m_capacity = 0;
  std::int32_t m_savedCapacity = 0;
  // The bars as they were before the prices were inverted, for the way back.
  std::vector<marketdata::DayRecord> m_beforeInversion;
  bool m_inverted = false;
};

}  // namespace charts
