#pragma once
// The figure of the cost-distribution picture of the bottom panel. Beside a daily K-line page that
// feeds it, the moving cost distribution of the page's window at the page's cursor bar and at its
// price figure's scale; beside a page of another period the text that the distribution needs day
// bars. Fed by no page, the distribution of the instrument at its last day, computed from its local
// day bars over the picture's own price range. Drawn across the whole plot with the summary
// beneath; it keeps its own rows, so the K-line page's distribution is left as it is.

#include <memory>
#include <vector>

#include "charts/figures/CostDistribution.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/KLineCostPane.h"
#include "marketdata/DayRecord.h"

namespace charts {

// Day bars the picture looks back over at most.
inline constexpr int kSmallCostBars = 250;

class CDrawSmallCost : public CDrawTechKLine, public CCostPane {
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

  // The figure of a K-line page hands the picture its window, scale and cursor bar.
  bool TakeCostFeed(const CostPaneFeed& feed) override;
  // Whether a K-line page feeds the picture: its figure lives and still feeds it.
  bool IsFed() const;
  // Whether the picture shows only the text that the distribution needs day bars.
  bool ShowsDailyOnlyText() const { return IsFed() && !m_fed.daily; }
  // The bar the fed distribution was computed at, as the page counts its bars in the window.
  int FedCursor() const { return m_fed.cursor; }
  std::uint32_t FedCursorDate() const;

 private:
  void Compute();
  // What a page handed over, copied.
  struct Fed {
    const CDrawTechKLine* source = nullptr;
    bool daily = false;
    std::vector<marketdata::DayRecord> bars;
    int cursor = 0;
    double max = 0.0;
    double min = 0.0;
    double capital = -1.0;
  };
  Fed m_fed;

  std::vector<marketdata::DayRecord> m_bars;
  CostDistributionRecord m_state;
  std::unique_ptr<CostDistributionResult> m_result;
  double m_high = 0.0;
  double m_low = 0.0;
  int m_computedHeight = -1;
};

}  // namespace charts
