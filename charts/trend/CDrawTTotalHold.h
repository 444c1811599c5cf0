#pragma once
// Two lower panes of the intraday pages that draw one line of per-minute values: the total
// holdings (open interest) of a futures instrument under its intraday chart, and the long/short
// indicator of the market under an index's chart. Their scale is the running highest and lowest
// value of the day; a title line shows the value at the cursor. Nothing of them is saved.

#include <vector>

#include "charts/trend/CMinuteSeriesPane.h"

namespace charts {

class CDrawTTotalHold : public CMinuteSeriesPane {
 public:
  CDrawTTotalHold(const QRect& rect, const QMargins& margins);
  ~CDrawTTotalHold() override;

  // The line of the holdings; the title too unless the pane lies over the volume bars.
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  // "总持指标" and "总持:" with the holdings at the cursor, a whole number.
  std::vector<TitleItem> LegendItems() const override;
  // Laid over the volume bars of a futures chart (the volume kind) the pane shares the volume
  // pane's title line, where the volume's "成交量" stands: it draws its line alone.
  void SetOverVolume(bool over) { m_overVolume = over; }
  bool IsOverVolume() const { return m_overVolume; }

 private:
  bool m_overVolume = false;
};

class CDrawTLongShort : public CMinuteSeriesPane {
 public:
  CDrawTLongShort(const QRect& rect, const QMargins& margins);
  ~CDrawTLongShort() override;

  // The value grid always; with a series whose values differ, also the line, the title and the
  // frame.
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  // A cursor off the chart (below 0) shows no title.
  void MoveCursor(int index, views::CZQView* view) override;
  // "多空指标   " and " 多空：" with the value at the cursor over the price unit, a whole number.
  std::vector<TitleItem> LegendItems() const override;
};

}  // namespace charts
