#pragma once
// CBarCompressor: turns an array of day, 5-minute or one-minute bars into bars of a coarser
// period: calendar weeks, months, quarters and years, groups of N days, and N-minute bars that
// follow the trading sessions of the instrument's market. Each thread has its own compressor (in
// its workspace, MarketStores.h), so its result arrays are never shared.
//
// Calendar groups compare the year as well as the month, quarter or week, so that the same month
// of consecutive years never falls into one bar.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/StockCode.h"
#include "marketdata/DayRecord.h"
#include "marketdata/MarketTypeEntry.h"

namespace marketdata {

// The part of a bar request that the compressor reads (24-byte body: units at 0, kind at 10,
// StockCode at 12).
struct PeriodRequest {
  static constexpr std::size_t kBodyBytes = 24;
  std::int16_t units = 0;   // the multiple
  std::uint16_t kind = 0;   // 0x0010 day, 0x0030 5-minute, 0x00C0 one-minute, 0x00E0 never compressed
  foundation::StockCode code;

  // Reads the body; false (request unchanged) when it is shorter than 24 bytes.
  bool Read(std::span<const std::byte> body);
};

class CBarCompressor {
 public:
  static constexpr int kSlotCount = 3;

  // The bars of the request's period built from source (oldest first) into the slot's result
  // array, which stays valid until the next compression into that slot. With adjustFlags and day
  // bars the source is first adjusted for ex-rights in place. When no compression is needed
  // (units 1, or the server keeps its own periods) the result is a copy of the source with
  // copyWhenNative, else null. Null too for a null request, a slot outside 0..2, the kind 0x00E0
  // or an empty source.
  const std::vector<DayRecord>* Compress(std::span<DayRecord> source, const PeriodRequest* request,
                                         int slot, int adjustFlags, bool copyWhenNative);

  const std::vector<DayRecord>& Result(int slot) const { return m_results[static_cast<std::size_t>(slot)]; }

  // Whether the request's bars are the source's own (units 1, or the server keeps its periods).
  static bool IsNative(const PeriodRequest& request);
  // For native bars read straight into a slot instead of copied through Compress: the slot's
  // result array made count bars long (what it held is overwritten, not cleared first), null for a
  // slot outside 0..2; then FinishNative adjusts the bars as Compress would and gives the result.
  DayRecord* NativeSlot(int slot, std::size_t count);
  const std::vector<DayRecord>* FinishNative(int slot, const PeriodRequest& request, int adjustFlags);

  // Whether two day dates fall into one calendar week (Monday to Sunday); false for a date that is
  // not valid or not after 1970-01-01.
  static bool SameWeek(std::uint32_t first, std::uint32_t later);
  // The offset of a minute in the trading day: minutes since the first open, sessions laid end to
  // end; -1 outside the sessions. Without sessions the standard day (09:30-11:30, 13:00-15:00,
  // afternoon from 121) applies.
  static int SessionOffset(int hhmm, std::span<const TradingSession> sessions);

 private:
  int GroupLength(std::span<const DayRecord> source, std::size_t at, const PeriodRequest& request) const;
  int MinuteGroupLength(std::span<const DayRecord> source, std::size_t at, int step) const;
  void Fold(std::span<const DayRecord> source, std::size_t& at, int length, DayRecord& out) const;

  std::array<std::vector<DayRecord>, kSlotCount> m_results;
  std::vector<TradingSession> m_sessions;  // of the request being compressed
};

}  // namespace marketdata
