#pragma once
// The minute data that the intraday and index cuts hand to their panes: one block per answer,
// holding the day's previous close, high and low and the series of the day's minute points. The
// series are views of the cut's own buffers; every scan of a pane stays inside both the block's
// point count and the length of the series it reads.

#include <cstdint>
#include <map>
#include <span>

namespace charts {

// One minute point of a price series: the price in the instrument's price unit, a mark the cuts
// clear, and a spare word.
struct MinuteRecord {
  std::int32_t price = 0;
  std::uint16_t mark = 0;
  std::int32_t spare = 0;
};

// Series drawn instead of the price and average lines, by key.
using MinuteSeriesMap = std::map<int, std::span<const std::int32_t>>;

struct TrendDataBlock {
  // Points with data; 0 means no data.
  int pointCount = 0;
  // The first point examined when measuring ranges (0: a whole new day).
  int firstIndex = 0;
  std::int32_t preClose = 0;
  std::int32_t high = 0;
  std::int32_t low = 0;
  // The price records (a price pane) or the volumes (a volume or indicator pane).
  std::span<const MinuteRecord> records;
  std::span<const std::int32_t> values;
  // A second series of 32-bit values (the average or leading line, the sell values).
  std::span<const std::int32_t> second;
  // A third series (the strength bars of an index).
  std::span<const std::int32_t> third;
  const MinuteSeriesMap* seriesMap = nullptr;
  // Measure the average line too.
  bool averageFlag = false;
};

// Minute panes take missing points as this value.
inline constexpr std::int32_t kMissingPoint = 2147483647;

}  // namespace charts

namespace charts {

// The scale mode and shared percentage that a cut keeps for all its price panes: mode 0 each pane
// scales from its own data, 1 the panes share the largest fraction of the previous close any of
// them needs, 2 a fixed ±10 %.
struct TrendScaleShare {
  std::uint8_t mode = 0;
  double percent = 0.0;
};

// The scale state that price panes exchange; kMissingPoint in a field leaves it unchanged.
struct TrendScaleState {
  double scale = 0.0;
  std::int32_t halfRange = 0;
  std::int32_t preClose = 0;
};

}  // namespace charts

namespace charts {

// The keys that move a trend cursor.
inline constexpr int kTrendKeyEscape = 27;
inline constexpr int kTrendKeyEnd = 35;
inline constexpr int kTrendKeyHome = 36;
inline constexpr int kTrendKeyLeft = 37;
inline constexpr int kTrendKeyUp = 38;
inline constexpr int kTrendKeyRight = 39;
inline constexpr int kTrendKeyDown = 40;

// Where a shown cursor goes for End, Home, Left and Right (with Ctrl: the ends, or a quarter of
// the visible points), within the points 0 .. last; false for other keys and for Left at the
// very start.
inline bool StepTrendCursor(int key, bool ctrl, int cursor, int firstVisible, int visibleCount, int last,
                            int& target) {
  const int lastVisible = firstVisible + visibleCount - 1;
  const int step = ctrl ? (visibleCount / 4 > 1 ? visibleCount / 4 : 1) : 1;
  switch (key) {
    case kTrendKeyEnd: target = ctrl ? last : (lastVisible < last ? lastVisible : last); return true;
    case kTrendKeyHome: target = ctrl ? 0 : firstVisible; return true;
    case kTrendKeyLeft:
      if (cursor <= 0 && firstVisible == 0) return false;
      target = cursor - step < 0 ? 0 : cursor - step;
      return true;
    case kTrendKeyRight: target = cursor + step > last ? last : cursor + step; return true;
    default: return false;
  }
}

}  // namespace charts
