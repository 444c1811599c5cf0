#pragma once
// The K-line figure: a time-series figure whose points run left to right over its painter area,
// with a window of visible points, a zoom level and a cursor point. The minute panes (price,
// volume, index and breadth panes) derive from it; the bar drawing, indicator formulas and drag
// selections of the full K-line figure build on the same class.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "charts/figures/CZQMinuteFigure.h"
#include "foundation/StockCode.h"

namespace formula {
class FormulaLine;
}

namespace charts {

class CDragObjManager;
class CKLineData;
class CTechAnalysisObj;
struct BarMark;
struct DrawingCommandRecord;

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

  // --- Bars and the main-chart object (KLineFigureBars.cpp) ---
  // The series the figure draws (not owned); null for the minute panes.
  void SetKLineData(CKLineData* data) { m_klineData = data; }
  CKLineData* GetKLineData() const { return m_klineData; }
  // The first visible bar, the visible count and min(bars, first + visible).
  int GetStartIndex() const { return m_firstPoint; }
  int GetVisibleCount() const { return m_visibleCount; }
  int GetEndIndex() const;
  // The x of a bar; -1 outside the visible bars.
  int GetBarX(int index) const;
  // The highest high and the lowest low over first .. end - 1; bars without prices are skipped.
  // False when no bar there has a price.
  bool PriceRange(int first, int end, double& high, double& low) const;
  // The bars of the highest high and of the lowest low over first .. end - 1.
  void FindHighLow(int first, int end, BarMark& high, BarMark& low) const;
  // The figure's main-chart object (owned), which it calculates and draws through.
  void SetMainChart(std::unique_ptr<CTechAnalysisObj> object);
  CTechAnalysisObj* MainChart() const { return m_mainChart.get(); }
  // Draws the price bars of the visible window between min (bottom) and max (top) by kind id.
  void DrawPriceBars(CChartDC& dc, const QRect& area, int count, std::uint32_t flags, int kindId, double max,
                     double min) const;
  // Draws one output line of a formula from the first visible bar.
  void DrawFormulaLine(CChartDC& dc, const formula::FormulaLine& line, int first, int count, double max, double min,
                       int number) const;
  // Draws the object's lines within the figure's painter area; the number of lines drawn.
  virtual int DrawIndicator(CChartDC& dc, CTechAnalysisObj& object, int a, int b, int c);
  // The bar index near the line at (x, y), -1 for none; the same for the bars' high-low span.
  int HitTestLine(int x, int y, const formula::FormulaLine& line, int first, int count, double max, double min,
                  std::uint32_t flags) const;
  int HitTestBars(int x, int y, int first, int count, double max, double min) const;
  // The drawing commands of formulas without a command window of their own (none drawn here).
  virtual void TakeDrawingCommand(const DrawingCommandRecord& record) {}
  // Whether the figure's data source is in its special mode (its bars take no hits then).
  virtual bool IsSpecialMode() const { return false; }
  // Drops the figure's data (mode 0: everything).
  virtual void ResetData(int mode);
  // The screen window: the bars that fit and the position of the rightmost drawn bar.
  void GetScreenWindow(double& barsThatFit, double& rightmost) const;
  void SetScreenWindow(double barsThatFit, double rightmost);
  // The page's period type (1 to 9), which excludes formulas.
  int PeriodType() const { return m_periodType; }
  void SetPeriodType(int type) { m_periodType = type; }
  // The base value of the percent axis (2147483647: none) and the instrument's price unit (1000
  // without an instrument).
  double BaseValue() const { return m_baseValue; }
  void SetBaseValue(double value) { m_baseValue = value; }
  int InstrumentPriceUnit() const;
  // The horizontal reference lines of the formula outputs named "REFLINE".
  void AddReferenceLine(double value) { m_referenceLines.push_back(value); }
  void DropReferenceLines() { m_referenceLines.clear(); }
  const std::vector<double>& ReferenceLines() const { return m_referenceLines; }
  // The pane group the figure belongs to (not owned) and whether it is the page's first group.
  void SetPaneGroup(CDragObjManager* group, bool first) {
    m_paneGroup = group;
    m_firstPaneGroup = first;
  }
  bool IsInFirstPaneGroup() const { return m_firstPaneGroup; }
  // The K-line figures of the pane group (this figure alone without a group).
  std::vector<CDrawTechKLine*> GroupFigures() const;
  // The main price figure (id 0x20000) of the figure's pane group, null when the group has none.
  CDrawTechKLine* MainFigureOfGroup() const;

  // --- Line-study coordinates (KLineStudyAnchors.cpp) ---
  // With bars a study's time coordinate is the date of its bar. The date of a bar index: 0 without
  // bars, 1 before the first bar (its date), 2 inside, 3 beyond the last bar (its date).
  int IndexToDate(int index, std::uint32_t& date) const;
  // The first bar whose date is at or after the date: 1, or 0 when none.
  int DateToIndex(std::uint32_t date, int& index) const;
  // While the selected study is dragged whole, keeps its anchors on the bars: 1 first anchor put
  // on the first bar, 2 second anchor on the last, 0 unchanged (also in every other state); 1
  // without bars.
  int ClampAnchorDates(StudyAnchors& out, const StudyAnchors& anchors) const;
  // The screen point of an anchor: (-1, -1) without a value range; x 2147483647 when no bar lies
  // at or after the date; bars left of the window get positions left of the data area.
  QPoint AnchorToPoint(std::uint32_t date, double value) const;
  double TimeAtX(int x) const override;
  std::optional<int> XOfTime(double time) const override;
  void ClampToData(StudyAnchors& converted, const StudyAnchors& previous) const override;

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

 private:
  CKLineData* m_klineData = nullptr;
  std::unique_ptr<CTechAnalysisObj> m_mainChart;
  double m_windowFit = -1.0;
  double m_windowRight = -1.0;
  int m_periodType = 6;
  double m_baseValue = 2147483647.0;
  std::vector<double> m_referenceLines;
  CDragObjManager* m_paneGroup = nullptr;
  bool m_firstPaneGroup = true;
};

}  // namespace charts
