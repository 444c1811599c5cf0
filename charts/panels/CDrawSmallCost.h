#pragma once
// The figure of the cost-distribution picture of the bottom panel: the moving cost distribution of
// the instrument at its last day, computed from its local day bars over the picture's own price
// range and drawn across the whole plot, with the summary beneath. It keeps its own rows, so the
// K-line page's distribution is left as it is.

#include <memory>
#include <vector>

#include "charts/figures/CostDistribution.h"
#include "charts/kline/CDrawTechKLine.h"
#include "marketdata/DayRecord.h"

namespace charts {

// Day bars the picture looks back over at most.
inline constexpr int kSmallCostBars = 250;

class CDrawSmallCost : public CDrawTechKLine {
 public:
  CDrawSmallCost();
  ~CDrawSmallCost() override;

  // Reads the instrument's day bars from the local store (none: the picture stays empty).
  void SetStockRecord(const foundation::CStockRecord* record) override;
  // Takes the bars given (oldest first) and computes again.
  void SetBars(std::vector<marketdata::DayRecord> bars);
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  bool Serialize(platform::Archive& archive) override { return true; }

  std::size_t BarCount() const { return m_bars.size(); }
  // Whether the last computation gave rows to draw.
  bool HasDistribution() const { return IsCostStateValid(m_state); }
  // The price range the rows span (the lowest low and highest high of the bars looked at).
  double RangeHigh() const { return m_high; }
  double RangeLow() const { return m_low; }
  QRect PlotRect() const;

 private:
  void Compute();

  std::vector<marketdata::DayRecord> m_bars;
  CostDistributionRecord m_state;
  std::unique_ptr<CostDistributionResult> m_result;
  double m_high = 0.0;
  double m_low = 0.0;
  int m_computedHeight = -1;
};

}  // namespace charts
