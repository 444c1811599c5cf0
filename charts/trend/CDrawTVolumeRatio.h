#pragma once
// The volume-ratio pane of an intraday page: one line of the day's volume ratio in hundredths
// (123 is 1.23), computed and owned by the cut.

#include <vector>

#include "charts/trend/CMinuteSeriesPane.h"

namespace charts {

class CDrawTVolumeRatio : public CMinuteSeriesPane {
 public:
  CDrawTVolumeRatio(const QRect& rect, const QMargins& margins);
  ~CDrawTVolumeRatio() override;

  void OnDraw(CChartDC& dc, const QRect& rect) override;
  // "量比指标   " and " 量比：" with the ratio at the legend point to two decimals.
  std::vector<TitleItem> LegendItems() const override;
};

}  // namespace charts
