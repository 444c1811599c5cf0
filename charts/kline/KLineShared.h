#pragma once
// Small pieces the K-line page and its figures share: the scoped redraw suspension, the moving
// cost distribution's shared state, the trading segment of a time and the end of its bar, and
// the two exchanges' forms of the composite index codes.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "charts/figures/CostDistribution.h"
#include "foundation/PackedDate.h"
#include "foundation/StockCode.h"
#include "marketdata/MarketTypeEntry.h"

namespace charts {

// The little-endian word of type T at an offset of an answer or record; 0 when it runs past the end.
template <typename T>
T ReadWordAt(std::span<const std::byte> bytes, std::size_t offset) {
  T value{};
  if (offset <= bytes.size() && sizeof(T) <= bytes.size() - offset) std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

// Suspends the redrawing of chart objects in every view while it lives (the views' painting
// suspension, which nests). Owns a suspension only when constructed with a positive count.
class CRedrawSuspender {
 public:
  explicit CRedrawSuspender(int count = 1);
  ~CRedrawSuspender();
  CRedrawSuspender(const CRedrawSuspender&) = delete;
  CRedrawSuspender& operator=(const CRedrawSuspender&) = delete;
  // Ends the suspension now; nothing when it owns none.
  void Release();
  bool Owns() const { return m_count > 0; }

 private:
  int m_count = 0;
};
// Whether chart objects are not redrawn now.
bool IsRedrawSuspended();

// The moving cost distribution's state of the K-line page, with its start values.
CostDistributionRecord& CostDistributionState();

// The trading segment of the entry that holds the time (from 2 minutes before its start to its
// end), with the segment's start and end on the time's date. False (outputs untouched) without
// an entry or when no segment holds the time.
bool FindTradingSegment(const marketdata::MarketTypeEntry* entry, const foundation::CalendarTime& time,
                        foundation::CalendarTime& start, foundation::CalendarTime& end);
// The end of the bar of `periodSeconds` that holds the time: the segment start plus whole periods
// past the time, no later than the segment end; `elapsed` the seconds from the segment start.
// False without a segment or for a period below one second.
bool GetBarEndTime(const marketdata::MarketTypeEntry* entry, int periodSeconds, std::int64_t& elapsed,
                   foundation::CalendarTime& segmentStart, const foundation::CalendarTime& time,
                   foundation::CalendarTime& barEnd);

// Copies the code; an index code "1A0001" becomes "000001" and "2A01" becomes "399001" (letter
// case ignored), and the result is true then. False for every other code (copied unchanged).
bool ConvertIndexCode(const foundation::StockCode* source, foundation::StockCode* out);

}  // namespace charts
