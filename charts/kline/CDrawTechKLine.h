#pragma once
// The K-line figure: a time-series figure whose points run left to right over its painter area,
// with a window of visible points, a zoom level and a cursor point. The minute panes (price,
// volume, index and breadth panes) derive from it; the bar drawing, indicator formulas and drag
// selections of the full K-line figure build on the same class.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "charts/cuts/CButtonStrip.h"
#include "charts/figures/CZQMinuteFigure.h"
#include "charts/kline/KLineFigureTypes.h"
#include "charts/kline/KLineViewState.h"
#include "charts/painter/PainterCommands.h"
#include "charts/painter/PainterTypes.h"
#include "foundation/StockCode.h"

class QTimer;

namespace formula {
class CExpression;
class CZQDataSource;
class FormulaLine;
}  // namespace formula

namespace charts {

class CDragObjManager;
class CIndicatorPainter;
class CKLineData;
class CTechAnalysisObj;
struct BarMark;
struct DrawingCommandRecord;
struct SignalSource;

// The highest zoom level of the minute panes.
inline constexpr int kMaxTrendZoomLevel = 7;

// The configuration's colour items of rising and falling bars: the lines (and the sticks drawn by
// bar direction) and the fills of candle bodies and volume sticks.
inline constexpr int kUpBarLineItem = 41;
inline constexpr int kDownBarLineItem = 42;
inline constexpr int kUpBarFillItem = 43;
inline constexpr int kDownBarFillItem = 44;
// The items of values above and below zero (sticks coloured by their sign).
inline constexpr int kRiseItem = 9;
inline constexpr int kFallItem = 10;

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

// The bar-by-bar replay of a figure, as the replay bar drives it: the bars of the replay range and
// the position in it, begin, steps forward and back, the date of a replay bar, the bar nearest a
// chosen date, end.
class CKLineReplay {
 public:
  virtual ~CKLineReplay() = default;
  // The number of bars in the replay range, and the bars replayed so far (0 to that number).
  virtual int GetReplayEnd() const = 0;
  virtual int GetReplayPos() const = 0;
  virtual void BeginReplay() = 0;
  virtual void EndReplay() = 0;
  virtual void StepReplay(int n) = 0;
  virtual bool GetReplayBarTime(int offset, ReplayTime* out) const = 0;
  virtual int FindBarByTime(const ReplayTime& time) const = 0;
};

class CDrawTechKLine : public CZQMinuteFigure, public CKLineReplay {
 public:
  CDrawTechKLine();
  // `kind` and `mode` name the figure's formula kind and figure mode (-1 and 2 for minute panes).
  CDrawTechKLine(const QRect& rect, const QMargins& margins, int kind, int mode);
  // The K-line figure of a technical-analysis page: bars laid out at the bar width of a zoom step,
  // drawn by the main kind of the name (or of the compiled formula); a sibling lends its widths,
  // cursor and start.
  CDrawTechKLine(const QRect& rect, const QMargins& margins, const std::string& name, int zoomStep,
                 CDrawTechKLine* sibling, formula::CExpression* formula);
  ~CDrawTechKLine() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  bool IsKLineFigure() const override { return true; }
  // A bar figure's plot: its data area less the bands the page gave it (the painter is laid over it
  // at each use).
  QRect GetPainterRect() const override;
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
  // The marks of the bars that hit in the last conditional selection, bars from the first shown
  // up to end.
  void DrawScreeningMarks(CChartDC& dc, std::span<const marketdata::DayRecord> bars, int end, double max,
                          double min) const;

  // The items of the title lines the figure draws itself (text and colour are read).
  using TitleItem = IndicatorTitleItem;
  // Draws the items one after the other in the title line above the painter area; the width
  // drawn.
  int DrawTitleLine(CChartDC& dc, const std::vector<TitleItem>& items, int indent = 0) const;
  // The colour of a configuration colour item (white without a configuration).
  static settings::ColorRef ItemColour(int id);
  // Whether the configuration's display option bits are on (off without a configuration).
  static bool DisplayOption(std::uint32_t bits);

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
  // Draws one output line of a formula from the first visible bar through the indicator painter,
  // in the line style its formula gives (KLineFormulaLines.cpp).
  void DrawFormulaLine(CChartDC& dc, const formula::FormulaLine& line, int first, int count, double max, double min,
                       int number) const;
  // Draws the object's lines within the figure's painter area; the number of lines drawn.
  virtual int DrawIndicator(CChartDC& dc, CTechAnalysisObj& object, int a, int b, int c);
  // The bar index of the line drawn at (x, y) as the painter tests its style, -1 for none
  // (KLineFormulaLines.cpp); the bar whose high-low span holds it.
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
  // Order lines are drawn on the group's main price figure only.
  bool CanTradeOnChart() const override { return GetId() == kMainFigureId; }


  // --- The K-line figure: window, zoom and bar intake (KLineWindow.cpp) ---
  bool IsBarFigure() const { return m_barFigure; }
  // The bar width of a zoom step (clamped to 0 .. 16) of the ordinary or the wide table; 0.01 of
  // the ordinary table stands for "show all bars".
  static float ZoomTableWidth(int step, bool wide);
  void SetWideZoom(bool wide) { m_wideZoom = wide; }
  bool IsWideZoom() const { return m_wideZoom; }
  // The bars the data lacks to fill the window (negative when there are more).
  int SetBarWidth(int step, views::CZQView* view, CDrawTechKLine* sibling, int trendCount);
  bool CanZoomTo(int step, int direction);
  // The bars lacking to fill the window and to compute the longest parameter (below 360) of the
  // main kinds of the figure's group.
  int GetMissingBarCount() const;
  float GetBarWidth() const { return m_barWidth; }
  float GetBodyWidth() const { return m_bodyWidth; }
  int GetZoomStep() const { return m_zoomStep; }
  int GetTotalCount() const { return m_pointCount; }
  // Sets the number of bars and lays the figure out again.
  void SetDataCount(int count);
  void SetStartIndex(views::CZQView* view, int start, bool force);
  void Scroll(views::CZQView* view, int amount, int action);
  bool PageScroll(int steps, bool finish);
  int PendingPageScroll() const { return m_pendingPageScroll; }
  bool OnDragScroll(std::uint32_t flags, int x1, int y1, int x2, int y2, int action);
  void SetCurrentBar(int index, views::CZQView* view, CChartDC* dc);
  // Fills the zoom request and sends it to the view's window; the figure itself does not change.
  bool RequestZoom(int x1, int x2, int action, int amount = 0);
  int ApplyZoom(const ZoomRequest* request, int* step);
  const ZoomRequest& GetZoomRequest() const { return m_zoomRequest; }
  const ZoomRequest& GetZoomBack() const { return m_zoomBack; }
  void SetBarData(const BarDataUpdate& update, views::CZQView* view, bool keepCursor, int cursor);
  // Runs the recalculation a throttled live update left for later; false when none was due.
  bool FlushLiveRefresh(views::CZQView* view);
  bool IsLiveRefreshPending() const { return m_refreshPending; }
  // The clock of the live-update throttle, in seconds (the system clock by default).
  using SecondsClock = std::function<std::int64_t()>;
  void SetClock(SecondsClock clock) { m_clock = std::move(clock); }
  // Told whenever the figure's window of visible bars (its first bar or its bar width) moves, so
  // that the page can move its other figures along; not told while the figure follows another.
  using WindowListener = std::function<void(CDrawTechKLine&)>;
  void SetWindowListener(WindowListener listener) { m_windowListener = std::move(listener); }
  // Takes the window of another figure (its bar width and first visible bar, clamped to this
  // figure's bars) and the value range of its own main kind over the bars that come into view.
  void FollowWindow(const CDrawTechKLine& leader);
  // Replaces the main kind (null: 0, else 1).
  int SetMainKind(std::unique_ptr<CTechAnalysisObj> kind, views::CZQView* view);
  // Makes the main kind of the name or formula; the same formula again removes it.
  void SelectMainKind(const std::string& name, formula::CExpression* formula);
  void SetDataSource(formula::CZQDataSource* source) { m_dataSource = source; }
  // The bars of the figure: those of the last update, else those of the data object.
  std::span<const marketdata::DayRecord> FigureBars() const;
  // The bar under x (mode 0: by the bar width, possibly outside the data; else the bar within half
  // a bar of x, -1 for none).
  int BarFromPoint(int x, int y, int mode) const;
  // The offset within the window of the bar within half a bar of x; -1 for none.
  int OffsetAtX(int x) const;
  // The minutes per section of the trend axis and the x of the section lines (trend panes).
  const std::vector<float>& SectionList() const { return m_sections; }

  // --- Value scale and painting (KLineScalePaint.cpp) ---
  double RangeMax() const { return m_rangeMax; }
  double RangeMin() const { return m_rangeMin; }
  void SetRange(double max, double min);
  double ValuePerRow() const { return m_valuePerRow; }
  int RowCount() const { return m_rowCount; }
  const std::vector<int>& RowList() const { return m_rowY; }
  void SetAxisUpsideDown(bool upsideDown) { m_upsideDown = upsideDown; }
  // A value's y and a y's value through the painter's mapping of the figure's area (every scale kind).
  int ValueToY(double value) const;
  double ValueAtY(int y) const;
  double GetFirstVisibleOpen() const;
  bool GetPercentRange(double& highPercent, double& lowPercent) const;
  QRect GetCursorBoxRect() const;
  // Where the cursor value box starts in the title line (after the boxes drawn before it) and
  // where the last one drawn ended.
  void SetCursorBoxOffset(int offset) { m_cursorBoxOffset = offset; }
  int CursorBoxRight() const { return m_cursorBoxRight; }
  void DrawCursorBox(CChartDC& dc, int offset);
  bool BeginScaleDrag(double oldMin, double oldMax, int action);
  void ShiftValueRange(int pixels);
  int GetStretchTop() const { return GetTruncatedValue(m_stretchTop); }
  int GetStretchBottom() const { return GetTruncatedValue(m_stretchBottom); }
  // The text of a scale label of an indicator's values (not prices): whole numbers, in 万 or 亿
  // once the largest value of the scale (`magnitude`) reaches them, with the decimals the step
  // between two labels needs (KLineFormulaLines.cpp).
  static std::string IndicatorScaleLabel(double value, double magnitude, double step);
  // A K-line figure paints its grid, scale, main kind and cursor box; trend panes the painter's way.
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  // Dotted lines at the bars that begin a period section of the page (display option 4), at least
  // 20 pixels apart; nothing without a page.
  void DrawPeriodSeparators(CChartDC& dc) const;

  // --- The painter of a bar figure and the one mapping of its area (KLinePainter.cpp) ---
  // The painter laid over the figure's plot with the area's range, scale kind and side; null for a
  // minute pane.
  CIndicatorPainter* SyncPainter() const;
  // The first figure of the area that is not laid over another one (this figure without a group).
  const CDrawTechKLine* AreaLeader() const;
  // The bottom and top of the range the figure's values map through (exchanged on a reversed
  // axis): its own, or for a formula laid over another figure, that figure's in this one's units.
  // False (both 0) without a usable range.
  bool MappedRange(double& bottom, double& top) const;
  // Where the title of the visible figure before this one in its area ended; -1 for none.
  int PreviousTitleEnd() const;
  // The signal formulas of the area (screening, trading systems, colour bars) with their lines.
  std::vector<SignalSource> SignalSources() const;
  // The x of the bars start .. start + count - 1 as the painter takes them (kept for the paint).
  const std::vector<BarX>& BarPositions(int start, int count) const;
  // The painter values become pixels through: a bar figure's own (its area's range), a minute
  // pane's laid over its plot with the range bottom .. top; null when there is nothing to map.
  CIndicatorPainter* PainterFor(double bottom, double top) const;


  // --- Moving cost distribution (KLineCostDistribution.cpp) ---
  // Whether the figure draws the distribution: a daily price chart with the distribution shown
  // (display option 0x400000) inside the figure (0x200000).
  bool ShowsCostDistribution() const;
  // Computes the distribution of the visible bars at the bar (-1 the cursor bar; outside the bars
  // the last bar) into the page's shared state; 1 when the state then holds a result.
  int UpdateCostDistribution(int index);
  // Draws the figure around the bar into the rectangle, then lays the figure out as it was.
  void DrawSnapshot(CChartDC& dc, int bar, const QRect& rect);

  // --- The moving-cost-distribution pane beside the page (KLineCostPane.cpp) ---
  // Whether the figure feeds the view's cost-distribution pane: a price chart of a view that is not
  // embedded, the distribution shown (display option 0x400000) but not inside the figure (0x200000).
  bool FeedsCostPane() const;
  // Hands the view's cost-distribution pane (object 40008) the figure's window, range and the bar
  // (-1 the cursor bar; outside the bars the last one), and redraws the pane when what it shows
  // changed. The pane, or null when the view has none.
  CDrawTechKLine* FeedCostPane(int bar);
  // The circulating capital of the figure's instrument in shares; negative when not known.
  double CostCapitalShares() const;

  // --- Tips, markers, mouse, menus and statistics (KLineTips.cpp) ---
  void SetMarkerSource(KLineMarkerSource source) { m_markers = std::move(source); }
  const KLineMarkerSource& MarkerSource() const { return m_markers; }
  int FillTip(ChartTipInfo* tip, QPoint point) override;
  bool GetTipInfo(ChartTipInfo& tip, int bar, QPoint point);
  bool GetMarkerTip(ChartTipInfo& tip, int bar, int x, int y);
  int OnLButtonDblClk(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnContextMenu(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  // The areas first, then a line of the main kind under the point (display option 0x1000).
  int OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnRButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  // Whether the point lies in the cursor value box.
  int OnMouseMove(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  // 0 not in an area, 1 handled, 2 stop; `action` gets the area's action code.
  int HitTestAreas(int button, int x, int y, int& action);
  int OnFigureCommand(int command);
  // The bar whose column (and, unless noBody, its high-low and open-close span) holds the point.
  int HitTestBarRects(int x, int y, bool noBody) const;
  // The bar of the date, -1 on a miss (lower: the last bar before it), -2 without bars.
  int FindBarByDate(std::uint32_t date, int* lower) const;
  int CountBarsBetween(std::uint32_t date1, std::uint32_t date2) const;
  void FillStatistics(StatisticsControls* controls) const;
  void RefreshStatistics(StatisticsControls* controls) const;
  bool FillIntervalRecord(IntervalRecord* record) const;

  // --- Replay (KLineReplay.cpp) ---
  void BeginReplay() override;
  void EndReplay() override;
  void StepReplay(int n) override;
  bool GetReplayBarTime(int offset, ReplayTime* out) const override;
  int FindBarByTime(const ReplayTime& time) const override;
  bool IsReplaying() const override { return m_replay.on != 0; }
  void DrawReplay(QPainter& painter, const QRect& rect) override;
  int GetReplayEnd() const override { return m_replay.values[2]; }
  int GetReplayPos() const override { return m_replay.values[0]; }
  // A bar date as a replay time by period (1-5 minute keys, 6-9 days); false for other periods.
  static bool BarDateToTime(std::uint32_t date, int period, ReplayTime& out);
  static std::uint32_t TimeToBarDate(const ReplayTime& time, int period);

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
  std::span<const marketdata::DayRecord> StudyBars() const override;
  std::optional<int> IndexFromDate(std::uint32_t date) const override;
  std::optional<std::uint32_t> BarDate(int index) const override;

 private:
  // Where the x positions of the studies' bars start; needs a non-empty position list.
  struct StudyAxis {
    int originIndex = 0;
    double originX = 0.0;
    double width = 1.0;
  };
  StudyAxis StudyAxisOf() const;

 public:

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

  // The K-line figure's own state.
  void InitFigure(const std::string& name, int step, CDrawTechKLine* sibling, formula::CExpression* formula);
  // A bar figure with a main kind keeps the title line above its data rectangle, on every layout:
  // the title is written there and no bar or line reaches into it.
  void ReserveTitleLine();
  void LayoutBars(int keepCursor);
  void BuildRows(const QRect& area);
  void TakeKindRange(int first, int end);
  void TellWindowMoved();
  void RecalcKind(int first, int end);
  void LiveRefresh(int count);
  int StepZoom(const ZoomRequest& request);
  void SnapBarWidth(float width);
  void ArmRefreshTimer(std::int64_t seconds);
  void DrawBarFigure(CChartDC& dc, const QRect& rect, int replayEnd);
  // The title line of the figure through its painter (a drawing already begun); its right end.
  int DrawTitleThroughPainter(CIndicatorPainter& painter, int offset);
  // The decimals of an indicator's title values that name none of their own.
  int IndicatorTitleDecimals() const;
  // The bar the title line shows: the cursor bar, else the last one shown; -1 without bars.
  int TitleBar() const;
  // The cursor box of a minute pane's indicator, drawn by the figure itself.
  void DrawMinuteCursorBox(CChartDC& dc, int offset);
  std::unique_ptr<CIndicatorPainter> MakeBarPainter();
  void DrawCostDistributionInFigure(CChartDC& dc);
  bool MenuAt(int menu, int x, int y, int button);
  bool BarNearStrip(int bar, std::uint32_t bits, int& found) const;
  bool ChosenRange(int& first, int& last) const;
  bool ExRightsOfBar(const marketdata::DayRecord& bar, ExRightsMarker& out) const;

  bool m_barFigure = false;
  bool m_wideZoom = false;
  bool m_upsideDown = false;
  bool m_frozen = false;
  int m_zoomStep = -1;
  float m_barWidth = 0.0f;
  float m_bodyWidth = 0.0f;
  int m_pendingStart = -1;
  int m_pendingPageScroll = 0;
  int m_cursorBoxOffset = 0;
  int m_cursorBoxRight = 0;
  // Where the title line (the cursor box) of the last paint began; -1 before the first.
  int m_cursorBoxLeft = -1;
  int m_drawnCursor = -1;
  std::span<const marketdata::DayRecord> m_updateBars;
  formula::CZQDataSource* m_dataSource = nullptr;
  double m_rangeMax = -2147483648.0;
  double m_rangeMin = 2147483647.0;
  double m_valuePerRow = 0.0;
  int m_rowHeight = 36;
  int m_rowCount = 0;
  bool m_fixedRows = false;
  std::vector<int> m_rowY;
  std::vector<float> m_sections;
  ZoomRequest m_zoomRequest;
  ZoomRequest m_zoomBack;
  std::int64_t m_lastRefresh = 0;
  bool m_refreshPending = false;
  SecondsClock m_clock;
  WindowListener m_windowListener;
  bool m_following = false;
  std::unique_ptr<QTimer> m_refreshTimer;
  views::CZQView* m_refreshView = nullptr;
  int m_stretchSpan = 0;
  float m_stretchTop = 0.0f;
  float m_stretchBottom = 0.0f;
  float m_stretchValue = 0.0f;
  int m_savedZoom = 0;
  KLineMarkerSource m_markers;
  // What the last cost distribution was computed for; a paint recomputes when it changed.
  std::array<double, 7> m_costInput{};
  // The painter of a bar figure (owned as the figure's painter) and the bar positions of a paint.
  CIndicatorPainter* m_barPainter = nullptr;
  mutable std::vector<BarX> m_barPositions;
  mutable std::unique_ptr<CIndicatorPainter> m_scratchPainter;

  // --- Indicators of the minute panes, the title, refreshes and recompiled formulas
  //     (KLineTrendIndicator.cpp) ---
 public:
  // Takes the minute bars of an intraday pane (trend mode). With a main kind the kind is
  // calculated over all of them through the source (the cut's data source) and the pane draws it
  // instead of its own series; without one the figure keeps no bars. Mode 2: the kind was just
  // chosen.
  void SetTrendData(formula::CZQDataSource* source, const BarDataUpdate& update, views::CZQView* view, int mode);
  // Whether the main kind holds values of the last minute bars taken.
  bool IsTrendKindReady() const { return m_trendKindReady; }
  // The scale and painting of a minute pane's indicator: the kind's range over `count` points
  // from the first visible one (never past the points calculated), raised to the floors (-1:
  // none, given in the instrument's price units), aligned to whole price units; the painter's
  // scale, grid and curves (unless noCurves), the kind's lines and the cursor value box. False
  // without a main kind or instrument.
  bool CalcAxisScale(CChartDC& dc, const QRect& clip, const foundation::CStockRecord* stock, bool noCurves, int count,
                     float maxFloor, float minFloor, float reference);
  // A minute pane with a main kind draws it instead of its own series.
  void Draw(QPainter& painter, const QRect& rect) override;
  // The figure's title for the page's title strip: the name given (without a main kind); a price
  // chart's name, or its instrument's name when the name is empty; an indicator's formula title
  // with its parameters.
  std::string GetTitle(const std::string& name) const;
  // A formula was recompiled (any code other than the two below, with the formula that changed): a
  // main kind of that formula (by name) takes it again and is recalculated over all bars, the
  // window kept. The number of "Compile Update Data" or the number before it says the bars were
  // edited elsewhere: the main kind is recalculated over all bars whatever `formula` holds, which
  // is then never read (the notice's value is the sender's record, not a formula).
  void OnFormulaChanged(CChartDC* dc, int code, formula::CExpression* formula) override;
  // Code -32000 with a selected line study: the figure is redrawn whole. Otherwise a main kind
  // that asks to be recalculated at every refresh is, with its range taken over.
  void OnRefresh(int code, views::CZQView* view);
  void Refresh(views::CZQView* view, int a, int b) override { OnRefresh(a, view); }

 private:
  bool m_trendKindReady = false;

  // --- Pane buttons (KLinePaneButtons.cpp) ---
 public:
  // The button bar of an indicator pane, made on its first paint: 添加新的指标图 (11),
  // 最大化/最小化指标图 (13, its pressed picture the restore one) and 删除指标图 (12). Their pictures
  // come from the button-image folder, else from the pictures the program ships. Panes of the
  // page's first area get an empty bar. Null before the first paint.
  CButtonStrip* GetButtonStrip() override { return m_paneButtons.get(); }
  CButtonStrip* GetPaneButtons() const { return m_paneButtons.get(); }
  CButtonStrip* CreatePaneButtons();
  // Lays the buttons out right-aligned in the title line and draws them; the width they took.
  int LayoutPaneButtons(CChartDC& dc);
  int GetButtonLayout() const { return m_buttonLayout; }
  // A pane button pressed: 11 a new pane of this pane's indicator, 12 this pane deleted, 13 its
  // area shown alone or back; 1 when the page did it. The pane may be gone afterwards.
  int OnPaneButton(int key);

 private:
  std::unique_ptr<CButtonStrip> m_paneButtons;
  int m_buttonLayout = 0;
};

}  // namespace charts
