#pragma once
// The buy/sell-force pane of an intraday page: the volume waiting on the bid side against the
// volume waiting on the ask side, as two lines, with their difference as sticks around a zero
// line in the middle half of the pane. The cut computes both series and owns them.

#include <cstdint>
#include <vector>

#include "charts/trend/CMinuteSeriesPane.h"

namespace charts {

// The y of the zero line of the difference sticks: a quarter of the height above the bottom
// when every difference is positive, three quarters when every one is negative. `bottom` is the
// first row below the data.
int BuySellZeroLine(int bottom, int height, std::int32_t maxDiff, std::int32_t minDiff);

class CDrawTBuySellForce : public CMinuteSeriesPane {
 public:
  CDrawTBuySellForce(const QRect& rect, const QMargins& margins);
  ~CDrawTBuySellForce() override;

  // Sizes the difference series to the figure's point capacity when it changed.
  void AllocDiffSeries(int capacity);
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  // "买卖力道   ", " Buy：", " Sell：" and " Diff：" with the values in the figure's value unit.
  std::vector<TitleItem> LegendItems() const override;

  // The zero line of the last paint; -1 when no sticks were drawn.
  int ZeroLine() const { return m_zeroLine; }
  int DiffCapacity() const { return static_cast<int>(m_diff.size()); }

 private:
  void DrawSticks(CChartDC& dc, int count);

  std::vector<std::int32_t> m_diff;
  int m_zeroLine = -1;
};

}  // namespace charts
