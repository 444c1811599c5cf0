#pragma once
// The moving-cost-distribution pane beside a K-line page: the page's daily price figure hands it
// the bars of its window, its value range and the bar of its cursor, and the pane draws the
// distribution of the same instrument at the same scale. On other periods it only says that the
// distribution needs day bars. The pane copies what it is given: it never keeps the page's series.

#include <cstdint>
#include <span>

#include "marketdata/DayRecord.h"

namespace charts {

class CDrawTechKLine;

// The id under which a view names its moving-cost-distribution pane.
inline constexpr int kCostPaneObject = 40008;
// What the pane shows for a page that does not show day bars.
inline constexpr char kCostDailyOnlyText[] = "移动成本分布\r只能在日线图上显示";

// What the price figure hands the pane, valid during the call only.
struct CostPaneFeed {
  // The figure that fed the pane; the pane follows it while it lives.
  const CDrawTechKLine* source = nullptr;
  // Whether the figure's page shows day bars; without them the rest is empty.
  bool daily = false;
  // The bars of the figure's window, oldest first, and the cursor bar among them.
  std::span<const marketdata::DayRecord> bars;
  int cursor = 0;
  // The figure's value range (its top and bottom), in the instrument's price units.
  double max = 0.0;
  double min = 0.0;
  // The circulating capital in shares; negative when not known.
  double capital = -1.0;
};

// A figure that shows the moving cost distribution of a K-line page beside it.
class CCostPane {
 public:
  virtual ~CCostPane() = default;
  // Takes the feed and computes at its cursor bar; true when what the pane shows changed.
  virtual bool TakeCostFeed(const CostPaneFeed& feed) = 0;
};

}  // namespace charts
