#pragma once
// The lower intraday panes that draw series the cut computes minute by minute (buy/sell force,
// volume ratio): they keep views of the cut's series, a value range that only widens while the
// day runs, and a one-line legend at the cursor point. Nothing of them is saved with the page.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "charts/trend/CDrawTMajorIndex.h"

namespace charts {

class CMinuteSeriesPane : public CMinuteIndicatorPane {
 public:
  // `legendHeight` pixels above the data take the legend; the legend is redrawn on a cursor move
  // only while the pane is at least `minLegendPaneHeight` pixels high.
  CMinuteSeriesPane(const QRect& rect, const QMargins& margins, int seriesCount, int legendHeight,
                    int minLegendPaneHeight);

  // Takes a block from the cut: values is series 0, second series 1. A block with no points
  // clears the range and the legend and asks for no redraw; otherwise the range widens over the
  // block's points from its first changed index on, and the view repaints the plot alone (the
  // range held) or the whole pane (the range grew).
  void OnUpdate(const TrendDataBlock& block, views::CZQView* view);
  void SetIndicatorData(const TrendDataBlock& block, views::CZQView* view) override { OnUpdate(block, view); }
  // Moves the cursor and the legend to the point (below 0: the last point) and, given a context
  // and a pane high enough, redraws the legend into it.
  void SetCursorPoint(int index, views::CZQView* view, CChartDC* dc);
  void MoveCursor(int index, views::CZQView* view) override { SetCursorPoint(index, view, nullptr); }
  // The base recalculation; then the range step of the value axis over the data height.
  void RecalAxisScalePos(int mode) override;
  bool CanDraw() const override { return false; }

  // The legend items at the legend point; empty when there is none.
  virtual std::vector<TitleItem> LegendItems() const = 0;
  // Draws the legend, first erasing the legend line when the point changed since the last one.
  void DrawLegend(CChartDC& dc);

  int DataCount() const { return m_dataCount; }
  std::int32_t RangeMax() const { return m_max; }
  std::int32_t RangeMin() const { return m_min; }
  double RangeStep() const { return m_rangeStep; }
  int LegendPoint() const { return m_legendPoint; }
  int LegendErasures() const { return m_legendErasures; }
  // The value of series n at a point; kMissingPoint outside the data or the series.
  std::int32_t SeriesValue(int n, int index) const;

 protected:
  // Points that can be drawn from the first visible point: within the axis, the window, the
  // block's count and every series.
  int DrawablePoints() const;
  // The axis text and title colour items, the grid and frame.
  void DrawFrame(CChartDC& dc, const QRect& rect);
  // The label alone for a value of 0, else the label and the value.
  static std::string LegendText(const char* label, std::int32_t value);
  // The part of the pane above the data where the legend goes.
  QRect LegendRect() const;

  int m_seriesCount = 1;
  int m_dataCount = 0;
  std::array<std::span<const std::int32_t>, 2> m_series{};
  std::int32_t m_max = 0;
  std::int32_t m_min = 0;
  double m_rangeStep = 0.0;
  int m_legendPoint = -1;
  int m_legendDrawn = -1;
  int m_legendErasures = 0;
  int m_minLegendPaneHeight = 1;
  // The first block of a day (first changed index 0) starts the range at its first value instead
  // of widening the old one.
  bool m_rangeFromFirstBlock = false;
};

}  // namespace charts
