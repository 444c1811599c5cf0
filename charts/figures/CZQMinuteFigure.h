#pragma once
// The base of every time-series figure: the minute panes and, through the K-line figure, every
// K-line, volume and indicator pane. It holds the data area and value axis of a pane, the x of
// each point of its time axis, the indicator painter it draws through, and the line studies the
// user draws on it: a press with a line-study tool makes a study, which the figure then selects,
// moves, copies and deletes; the main price figure of a cut saves its studies per instrument and
// period to a ".dawline" file in the drawn-lines folder.

#include <QtCore/QMargins>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "charts/draw/CZQDrawObj.h"
#include "charts/figures/IndicatorPainterBase.h"
#include "charts/figures/LineStudy.h"
#include "marketdata/DayRecord.h"
#include "settings/CColorItem.h"

namespace formula {
class CExpression;
}  // namespace formula

namespace charts {

// The id of the main price figure of a cut, the one that keeps the drawn-lines file.
inline constexpr std::uint32_t kMainFigureId = 0x20000;
// The value the range helpers skip and the lowest value they start from.
inline constexpr std::int32_t kInvalidValue = 2147483647;
inline constexpr std::int32_t kLowestValue = -2147483647 - 1;
// The Delete key.
inline constexpr int kKeyDelete = 46;

// The number of bar-width zoom steps of the K-line figure (the length of each zoom table); the
// figure mode does not change it. Steps index the tables only once clamped to 0 .. 16.
constexpr int GetKLineZoomStepCount(int figureMode) { return 17; }
constexpr int ClampKLineZoomStep(int step) { return step < 0 ? 0 : (step > 16 ? 16 : step); }

// The two anchors of a line study in the figure's own terms, so that a study stays on its bars
// when the chart scrolls, zooms or gets new bars: a time coordinate (the bar's date in a K-line
// figure, the point number in a minute figure) and a value of the value axis each.
struct StudyAnchors {
  double firstTime = 0.0;
  double firstValue = 0.0;
  double secondTime = 0.0;
  double secondValue = 0.0;
  bool operator==(const StudyAnchors&) const = default;
};
// A screen coordinate that an anchor the figure cannot place gets.
inline constexpr int kUnplacedCoordinate = 0x7FFFFFFF;
// The second corner of a study's rectangle: its first anchor is the top-left corner, its second
// lies at (x + width, y + height), so a rectangle may run in any direction.
inline QPoint SecondCorner(const QRect& rect) { return {rect.x() + rect.width(), rect.y() + rect.height()}; }
inline QRect RectFromCorners(QPoint first, QPoint second) {
  return QRect(first.x(), first.y(), second.x() - first.x(), second.y() - first.y());
}

// One point of the time axis: its x and the key of the bar there.
struct PointRecord {
  float x = 0;
  std::int32_t key = 0;
};

class CZQMinuteFigure : public CZQDrawObj {
 public:
  CZQMinuteFigure();
  CZQMinuteFigure(const QRect& rect, const QMargins& margins);
  ~CZQMinuteFigure() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  // --- Overrides ---
  // The studies in the drawn-lines form (count, then each tool id and fields).
  bool Serialize(platform::Archive& archive) override;
  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  bool GetClipRect(QRect& out, QPoint point) const override;
  int OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override { return 0; }
  int OnRButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override { return 0; }
  int OnContextMenu(std::uint32_t flags, int x, int y, views::CZQView* view) override { return 0; }
  int DoStudyCommand(views::CZQView* view, std::uint32_t command, int force) override;
  int GetDataText(std::string& out) override;
  Qt::CursorShape GetHandleCursor(int handle) const override;
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  void DrawExtras(CChartDC& dc, const QRect& rect) override;
  // The study-editing entry: kWholeHandle when the figure took the hit for its selected study.
  int HitTest(QPoint point, views::CZQView* view, bool create, std::uint32_t mouseFlags) override;
  int MoveHandle(int handle, QPoint point, views::CZQView* view) override;
  // The view's moves and release during a study edit (message 514 ends the edit).
  void MoveHandleTo(int handle, QPoint point, views::CZQView* view, std::uint32_t message) override;
  void FinishEdit(int value, views::CZQView* view) override;
  // A double-click on the selected study opens its properties.
  void OnHandleDoubleClick(int handle, views::CZQView* view) override;
  int OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) override;
  bool HoldsLineStudies() const override { return true; }
  bool SaveLoadLineStudies(const foundation::CStockRecord* stock, bool save) override;
  void LineStudyAction(int action, views::CZQView* view) override;

  // --- Figure operations ---
  // An empty rectangle only recalculates the axis (and, with mode 2, redraws); otherwise moves
  // the figure without recalculating.
  virtual void SetRectEx(const QRect& rect, views::CZQView* view, int mode);
  virtual void SetPointCount(int count);
  virtual void SetLineHeight(int pixels);
  virtual void SetAxisUnits(int units, int value);
  // The x of a point; -1 outside 0 .. pointCount - 1.
  virtual double GetPointX(int index) const;
  // The value of a point; kInvalidValue outside 0 .. lastPoint.
  virtual double GetPointValue(int index) const;
  // The point index under x and the value at y; the index.
  virtual int ValueAtPoint(double& value, int x, int y) const;
  // The position of a value at a point; (-1, ..) when the axis has no points.
  virtual QPoint PointOfValue(int index, double value) const;
  virtual int GetIndexPosition(int index, int& out) const { return 0; }
  // The point under (x, y): by the rectangles between the points, or by the even step of the
  // axis; -1 for none (also left of point 0).
  virtual int PointFromPosition(int x, int y, bool byRectangles) const;
  virtual void RecalAxisScalePos(int mode) {}
  // The data area narrowed to the x range of the points first .. last.
  virtual QRect GetRangeRect(int first, int last) const;
  // The name of the figure's formula followed by its group number.
  virtual void SetFormulaName(const std::string& text);
  virtual void SelectStudy(CLineStudy* study, views::CZQView* view, std::uint32_t command, int force);
  // A copy of the study 10 right and 10 down, selected; 0 for a study the factory does not make.
  virtual int CopyStudy(CLineStudy* study, views::CZQView* view);
  virtual int OnCaptureRange(int x0, int y0, int x1, int y1, int event) { return 0; }
  virtual void SetNotice(const std::string& text) { m_notice = text; }
  // A view that draws and no notice.
  virtual bool CanDraw() const;
  virtual QRect GetPainterRect() const;
  virtual bool CanTradeOnChart() const { return false; }
  virtual void SetValueRange(double top, double bottom) {}
  // The value the scale's percentages and colours are measured from; -1 keeps the painter's.
  virtual double ScaleBase() const { return -1; }
  virtual int OnCaptureDrag(std::uint32_t flags, int startX, int startY, int x, int y) { return 0; }
  // The key of the record within half a bar width of x; -1 for none.
  virtual int BarAtX(std::span<const PointRecord> records, int barWidth, int x) const;

  // Hooks of the K-line figure that a drag group drives; the plain figure has none.
  virtual bool IsKLineFigure() const { return false; }
  // `request`: the scroll request's first byte is its kind. 0 when done, else an error.
  virtual int ScrollFigure(const void* step, int position, const std::uint8_t* request) { return 0; }
  // The figure's indicator formula: the formula library's expression object (formula::CExpression)
  // of the indicator it draws; null for none.
  virtual const void* IndicatorFormula() const { return nullptr; }
  virtual std::uint32_t IndicatorFlags() const { return 0; }
  // --- Data changed elsewhere ---
  // The cut's notice that a formula changed (`formula`, any code) or that the bars under the
  // figure were edited elsewhere (the number of "Compile Update Data" or the number before it,
  // `formula` null). The plain figure has nothing to recalculate.
  virtual void OnFormulaChanged(CChartDC* dc, int code, formula::CExpression* formula) {}

  // --- Plain operations ---
  double PerAxisUnit(std::int32_t value, double& out) const;
  void SetPriceUnit(std::int32_t unit, std::int32_t decimals, bool limit);
  // The configuration's limit on price decimals that SetPriceUnit applies when asked.
  static void SetConfiguredPriceDecimals(int decimals);
  static void InvalidateIn(CZQBase* object, views::CZQView* view);
  CLineStudy* FindStudyAt(QPoint point, views::CZQView* view);
  bool IsSelected(const CLineStudy* study) const { return study != nullptr && study == m_selectedStudy; }
  void DropSelectionOutside(QPoint point);
  bool IsInSelection(QPoint point) const;
  bool NameContains(const std::string& text) const;
  // Saves (or loads) the drawn-lines file of the instrument (the view's when null); only the
  // main price figure does. False when nothing was read or written.
  bool LoadSaveDrawLines(const foundation::CStockRecord* stock, bool save);
  // Removes every study (command 3); 0 when there was none.
  int DeleteAllStudies(views::CZQView* view);
  // The file the drawn lines of the instrument go to; empty without a code.
  std::string DrawLinesPath(const foundation::CStockRecord& stock) const;
  std::unique_ptr<CLineStudy> CreateStudy(std::uint32_t toolId, const QRect& rect);
  // A rectangle's corners as value points and back.
  StudyValuePoints RectToValues(const QRect& rect) const;
  QRect ValuesToRect(const StudyValuePoints& points) const;
  // --- Line-study coordinates ---
  // A screen rectangle of a study as anchors; the value range of the axis, each bound truncated,
  // into `upper` and `lower` when given.
  StudyAnchors RectToAnchors(const QRect& rect, std::int32_t* upper = nullptr, std::int32_t* lower = nullptr) const;
  // The anchors as a screen rectangle; none when an anchor cannot be placed.
  std::optional<QRect> AnchorsToRect(const StudyAnchors& anchors) const;
  // The screen point of a (time coordinate, value) pair; none when it cannot be placed (no such
  // bar, no value axis, a value that is not a number or lies far beyond any screen).
  std::optional<QPoint> ValueToPoint(double time, double value) const;
  // The time coordinate under x, clamped to the first and last point; NaN without points.
  virtual double TimeAtX(int x) const;
  // The x of a time coordinate; none when no point has it.
  virtual std::optional<int> XOfTime(double time) const;
  // Keeps a converted record within the data (the K-line figure's dates); nothing here.
  virtual void ClampToData(StudyAnchors& converted, const StudyAnchors& previous) const {}
  // The day bars of a figure that holds them (the K-line figure), for the studies that count bars
  // or fit their closes; a figure without bars answers none.
  virtual std::span<const marketdata::DayRecord> StudyBars() const { return {}; }
  // The first bar whose date is at or after the date; none when no bar is.
  virtual std::optional<int> IndexFromDate(std::uint32_t date) const { return std::nullopt; }
  // The date of a bar: the first bar's before the first, the last bar's past the last; none
  // without bars.
  virtual std::optional<std::uint32_t> BarDate(int index) const { return std::nullopt; }
  bool IsActiveStudy(const CLineStudy* study) const { return IsSelected(study); }

  // A chart-line trading study for an order's two value points: 100 wide from its first point
  // (to the left near the right edge), selected. False without a view or when the figure cannot
  // trade on the chart.
  bool AddTradeLine(const StudyValuePoints& order);
  // Adds a study made elsewhere (a restored order line) and makes it the active one.
  CLineStudy* AdoptStudy(std::unique_ptr<CLineStudy> study, views::CZQView* view);
  // Makes the study the active one and deletes it; 0 when the figure has no such study.
  int DeleteStudy(CLineStudy* study, views::CZQView* view);

  // Range helpers over data buffers; each skips kInvalidValue and gives its start values back
  // for an empty range.
  static std::int32_t MaxMinOfInts(const std::int32_t* values, int from, int to, std::int32_t startMax,
                                   std::int32_t& inOutMin);
  // The same with the smallest value held as a formula value (a double).
  static std::int32_t MaxOfIntsTrackMin(std::span<const std::int32_t> values, int from, int to, std::int32_t startMax,
                                        double& inOutMin);
  // The largest formula value of the range (the invalid value 2147483647 skipped); indexes
  // outside the values are skipped.
  static double MaxOfValues(std::span<const double> values, int from, int to, double startMax);
  static std::int32_t MaxAbsDeviation(const std::int32_t* values, int from, int to, std::int32_t base,
                                      bool absolute);
  // The largest deviation from the base of the first field of 10-byte minute records, counting
  // only positive prices.
  static std::int32_t MaxAbsDeviationOfRecords(std::span<const std::byte> records, int from, int to,
                                               std::int32_t base, bool absolute);
  // Over a field of bars (1 open, 2 high, 3 low, 4 close, 5 amount, 6 volume), skipping bars
  // without a date and bars the painter rejects: the largest value, and the smallest into
  // `inOutMin`; SumOfBars adds the field up into `sum`. Indexes outside the bars are skipped.
  std::int64_t MaxMinOfBars(int field, std::span<const marketdata::DayRecord> bars, int from, int to,
                            std::int64_t startMax, std::int64_t& inOutMin) const;
  void SumOfBars(int field, std::span<const marketdata::DayRecord> bars, int from, int to, double& sum) const;

  // --- State ---
  const std::vector<std::unique_ptr<CLineStudy>>& Studies() const { return m_studies; }
  CLineStudy* SelectedStudy() const { return m_selectedStudy; }
  int SelectedHandle() const { return m_selectedHandle; }
  const QRect& DataRect() const { return m_dataRect; }
  CIndicatorPainterBase* Painter() const { return m_painter.get(); }
  int PointCount() const { return m_pointCount; }
  int LastPoint() const { return m_lastPoint; }
  // Fills the point buffers: x and key of each point, values up to the last point.
  void SetPoints(std::vector<PointRecord> points, std::vector<float> values);
  double AxisTop() const { return m_axisTop; }
  double AxisBottom() const { return m_axisBottom; }
  void SetAxisRange(double top, double bottom) { m_axisTop = top; m_axisBottom = bottom; }
  std::uint16_t OptionBits() const { return m_optionBits; }
  void SetOptionBits(std::uint16_t bits) { m_optionBits = bits; }
  bool IsGroupFollower() const { return m_isGroupFollower != 0; }
  void SetGroupFollower(bool follower) { m_isGroupFollower = follower ? 1 : 0; }
  const std::string& FormulaName() const { return m_formulaName; }
  int PriceUnit() const { return m_priceUnit; }
  int PriceDecimals() const { return m_priceDecimals; }
  settings::ColorRef CursorColour() const { return m_cursorColour; }

 protected:
  // The rectangle itself with a negative right or bottom collapsed to 0.
  static QRect ClampedDataRect(const QRect& rect);
  // Removes the selected study (Delete, command 2).
  int DeleteSelectedStudy(views::CZQView* view);
  // Appends a study made by a press with a tool; kWholeHandle, or 0 when no study was made.
  int CreateStudyAt(std::uint32_t tool, QPoint point, views::CZQView* view);
  bool ReadDrawLines(platform::Archive& archive, bool& sawStudy);

  std::vector<std::unique_ptr<CLineStudy>> m_studies;
  CLineStudy* m_selectedStudy = nullptr;
  int m_selectedHandle = 0;
  // A study edit runs from the press that made or grabbed a study to the release.
  bool m_editing = false;
  double m_axisTop = 0.0;
  double m_axisBottom = 0.0;
  int m_lineHeight = 18;
  int m_axisUnits = 0;
  int m_gridCount = 0;
  int m_axisParam = 0;
  int m_pointCount = 241;
  int m_lastPoint = 0;
  QRect m_dataRect;
  std::vector<float> m_pointValues;
  std::vector<PointRecord> m_pointX;
  int m_firstVisible = 1;
  int m_visibleStep = 1;
  int m_priceUnit = 1000;
  int m_priceDecimals = 2;
  std::uint16_t m_optionBits = 0;
  double m_scale = 0.0;
  int m_cursorIndex = -1;
  int m_cursorPrev = -1;
  std::string m_formulaName;
  std::uint8_t m_isGroupFollower = 0;
  int m_hoverIndex = -1;
  std::uint8_t m_hoverFlag = 0;
  std::unique_ptr<CIndicatorPainterBase> m_painter;
  int m_paintResult = 0;
  std::string m_notice;
  settings::ColorRef m_cursorColour = 0;
};

}  // namespace charts
