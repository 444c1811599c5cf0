#pragma once
// The K-line figure: a time-series figure whose points run left to right over its painter area,
// with a window of visible points, a zoom level and a cursor point. The minute panes (price,
// volume, index and breadth panes) derive from it; the bar drawing, indicator formulas and drag
// selections of the full K-line figure build on the same class.

#include <functional>
#include <string>
#include <vector>

#include "charts/figures/CZQMinuteFigure.h"
#include "foundation/StockCode.h"

namespace charts {

// The highest zoom level of the minute panes.
inline constexpr int kMaxTrendZoomLevel = 7;

// The statistics of an interval of a figure's points: the start and end times (hhmm; both -1
// for the visible window) and what the figure fills in, prices in its price unit.
struct IntervalStat {
  std::int32_t startTime = -1;
  std::int32_t endTime = -1;
  foundation::StockCode code{};
  std::int32_t count = 0;
  std::int32_t first = 0;
  std::int32_t high = 0;
  std::int32_t low = 0;
  std::int32_t last = 0;
  // The price before the interval (the previous close when it starts at the first point).
  std::int32_t before = 0;
};

class CDrawTechKLine : public CZQMinuteFigure {
 public:
  CDrawTechKLine();
  // `kind` and `mode` name the figure's formula kind and figure mode (-1 and 2 for minute panes).
  CDrawTechKLine(const QRect& rect, const QMargins& margins, int kind, int mode);
  ~CDrawTechKLine() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  bool IsKLineFigure() const override { return true; }
  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  // Lays the x of every point of the time axis over the painter area (the base recalculation).
  void RecalAxisScalePos(int mode) override;
  // The number of points of the time axis; the visible window becomes the whole axis.
  void SetTimeAxis(int count);

  // --- The window of visible points ---
  int FirstVisible() const { return m_firstPoint; }
  int VisibleCount() const { return m_visibleCount; }
  // The offset added to point indexes when drawing (a scrolled window); 0 for minute panes.
  int ScrollOffset() const { return m_scrollOffset; }
  int ZoomLevel() const { return m_zoomLevel; }
  // Levels outside 0 .. kMaxTrendZoomLevel are clamped.
  virtual void SetZoomLevel(int level, views::CZQView* view);
  // Points that can be drawn: within the axis, the window and the given data count.
  int PointsToDraw(int dataCount) const;

  // --- The cursor point ---
  int CursorIndex() const { return m_cursorIndex; }
  virtual void MoveCursor(int index, views::CZQView* view);
  int FormulaKind() const { return m_formulaKind; }
  // Fills the statistics of the interval: 1, or 0 when the figure has none for it (none here).
  virtual int GetIntervalStat(IntervalStat& stat) { return 0; }
  int FigureMode() const { return m_figureMode; }

  // The height of the painter area, the units of the value axis.
  int AxisHeight() const { return GetPainterRect().height(); }
  // The y of a value on an axis from bottom to top over the painter area.
  int YOfValue(double value, double bottom, double top) const;

  // One text of a title line and its colour.
  struct TitleItem {
    std::string text;
    settings::ColorRef colour = 0;
  };
  // Draws the items one after the other in the title line above the painter area; the width
  // drawn.
  int DrawTitleLine(CChartDC& dc, const std::vector<TitleItem>& items, int indent = 0) const;
  // The colour of a configuration colour item (white without a configuration).
  static settings::ColorRef ItemColour(int id);

 protected:
  // The painter area's frame in the colour of the chart frame, and, when asked, its middle line.
  void DrawAreaFrame(CChartDC& dc, bool middleLine) const;
  // A line through the values of the points first .. first + count - 1 at the points' x, between
  // bottom and top; missing points (and, when asked, points at or below 0) break nothing: the
  // line goes on from the last drawn point.
  void DrawValueLine(CChartDC& dc, settings::ColorRef colour, int first, int count,
                     const std::function<double(int)>& valueAt, double bottom, double top, bool skipNonPositive,
                     int width = 1) const;

  int m_formulaKind = -1;
  int m_figureMode = 2;
  int m_firstPoint = 0;
  int m_visibleCount = 0;
  int m_scrollOffset = 0;
  int m_zoomLevel = 0;
};

}  // namespace charts
