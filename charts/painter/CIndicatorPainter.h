#pragma once
// The indicator painter that every figure draws through: it lays the pane out (plot rectangle
// inside the scale bands), maps values to pixels on linear, logarithmic, golden-section and
// quarter scales, draws the frame, scales, grid and zero line, the title line with a formula's
// lines and values, point symbols and the six price-bar shapes, and tests hits on drawn items.
// It draws with the view's back-buffer painter between BeginDraw and EndDraw and sees its
// figure only through IPainterOwner. User-interface thread only.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "charts/figures/IndicatorPainterBase.h"
#include "charts/model/ChartTipInfo.h"
#include "charts/painter/PainterCommands.h"
#include "charts/painter/PainterOwner.h"
#include "charts/painter/PainterTypes.h"
#include "charts/painter/PixelColumns.h"
#include "settings/CColorItem.h"

class QPainter;

namespace platform {
class Archive;
}

namespace charts {

struct PriceBarCall;
struct AttachmentBar;

class CIndicatorPainter : public CIndicatorPainterBase {
 public:
  // The slots of the seven colours.
  enum ColourSlot { kBackground, kVerticalGrid, kHorizontalGrid, kFrame, kTicks, kScaleText, kTitle, kSlotCount };

  CIndicatorPainter(CZQMinuteFigure* figure, std::unique_ptr<IPainterOwner> owner);
  ~CIndicatorPainter() override;

  // --- The figures' base ---
  QRect DrawingRect() const override;
  void Prepare(CChartDC& dc) override;
  int Paint(CChartDC& dc) override;
  void ClearHighlight() override;
  void SetTimeSections(int sections, int pointsPerSection) override;

  // The painter keeps no data of its own in a page: nothing is stored or read; whether the
  // archive is storing.
  bool Serialize(platform::Archive& archive);
  // With the flag set BeginDraw keeps the context a paint already attached (a nested draw); the
  // figures clear it before each layout.
  void SetKeepDC(bool keep) { m_keepDC = keep; }
  bool KeepDC() const { return m_keepDC; }

  // --- Layout ---
  void SetRect(const QRect& rect);
  // Lays the painter out around a plot its figure measured itself: the region is the plot with the
  // bands around it, the world one unit per pixel of the plot. The base margins (the figure's own
  // layout) stay as they are.
  void SetPlotWithin(const QRect& plot, const PainterMargins& bands);
  void SetRegionFractions(double l, double t, double r, double b);
  void SetMargins(int l, int t, int r, int b);
  const PainterMargins& CalcMargins(std::int32_t& lineHeight, std::uint16_t flags, QPainter* measure);
  // The height of a label line of the value scale, measured in the scale's font, for an owner of
  // the kind flags: the row height of a pane whose rows follow its labels.
  int LabelLineHeight(std::uint16_t flags);
  // The row height of the scale's label lines as last measured, for an owner of the kind flags.
  int LineRowHeight(std::uint16_t flags) const;
  void MeasureScales(QPainter* measure);
  void InitScales(QPainter* measure);
  void SetXDivisions(int n);
  void SetYDivisions(int n);
  void SetTickLengths(int l, int t, int r, int b);
  void SetAxisInfo(const AxisInfo& info, int index);
  const AxisInfo* GetAxisInfo(int index) const;
  // The state word is the base's, which drag groups and cuts set on all their panes.
  void SetStateBits(std::uint32_t bits) { SetState(bits); }
  void ClearStateBits(std::uint32_t bits) { ClearState(bits); }
  std::uint32_t TestState(std::uint32_t bits) const { return State() & bits; }
  QRect PlotRect() const { return m_plot; }
  QRect RegionRect() const { return m_region; }
  const PainterMargins& GetRegion() const { return m_margins; }
  QRect GetTitleRect() const override;
  QRect GetEdgeRect(std::uint32_t which) const;
  IPainterOwner* Owner() const { return m_owner.get(); }

  // --- Scales and mappings ---
  void SetScale(double min, double max, double base, int divisor, int decimals);
  void SetXRange(double start, double end, double offset, int step, int decimals);
  void SetWorldRange(double x0, double y0, double x1, double y1);
  void SetScaleKind(int kind) override { m_scaleKind = kind; }
  int ScaleKind() const override { return m_scaleKind; }
  bool IsScaleKind(int kind) const { return m_scaleKind == kind; }
  void SetLegendSwitch(bool on) { m_legend = on; }
  double Min() const { return m_min; }
  double Max() const { return m_max; }
  // The height of a value above the plot's bottom on the scale of the scale kind (world units),
  // and back.
  // Both are inline, as the lines of a pane map every bar's values through them.
  double ValueToY(double value) const;
  double YToValue(double y) const;
  // Whether values map on a logarithm (kinds 4 and 5 over a range above zero).
  bool MapsLogarithmically() const;
  [[gnu::always_inline]] QPoint MapPoint(double x, double y);
  // Writes the value of the axis at the point into the tip's cursor value text; 1, or 0 (text
  // emptied) outside the plot or the range.
  int YToValueText(ChartTipInfo* tip, QPoint point);
  int AddReferenceValue(double v);
  void ClearReferenceValues() { m_references.clear(); }
  static bool IsValid(double value) { return value != kPainterInvalid && value != -2147483648.0; }
  static float PowInt(float x, int n);
  static std::string FormatValue(int decimals, double value);
  // The decimals a scale's labels need so that labels `step` apart read apart: `decimals` or more,
  // one more for each place the step lies below a whole unit of the last decimal (at most 8).
  static int LabelDecimals(int decimals, double step);
  static std::string GetUnitCaption(int divisor);
  // The power of ten the labels of a scale are divided by (0 for none) and the scaled range.
  int AutomaticUnit(int referenceWidth, double& lo, double& hi) const;

  // --- Drawing: frame, scales and grid ---
  bool BeginDraw(CChartDC& dc);
  void EndDraw();
  void SetTextAlign(int h, int v) { m_alignH = h; m_alignV = v; }
  void DrawTextAt(int x, int y, const std::string& text, int flags = 0);
  void DrawLineStyled(int x1, int y1, int x2, int y2, int step, const settings::CColorItem* item);
  void DrawDottedLine(int x1, int y1, int x2, int y2, int step, settings::ColorRef colour);
  void DrawCurves();
  void DrawBorders();
  void DrawAxes();
  void DrawRightAxis();
  virtual void DrawHorzAxis();
  virtual void DrawValueAxis();
  virtual void DrawPercentAxis();
  virtual void DrawCentredValueAxis();
  virtual void DrawCentredPercentAxis();
  virtual void DrawGrid();
  // The texts of the value scale in the left band as its last paint wrote them, top to bottom.
  const std::vector<std::string>& ValueAxisLabels() const { return m_valueAxisLabels; }
  // The last close's tag in the left band of a pane whose scale is there: a dotted line across the
  // plot and the price on a light box against the plot.
  void DrawLeftPriceTag(double value);
  void DrawLastCloseOnValueAxis();
  // The y of the last close's tag on the value scale, when the pane carries one there.
  std::optional<int> LastCloseTagY() const;
  void DrawPriceTag(double value, settings::ColorRef text, settings::ColorRef fill, settings::ColorRef line,
                    const std::string& label, int step);
  void DrawLegendItem(settings::ColorRef colour, int row, const std::string& text);
  void DrawIconPoints(std::span<const IconPoint> points);
  // A caption in the bottom band (h 2: ending 8 pixels left of the plot's right edge, else
  // starting 8 pixels right of its left edge) and a word-wrapped caption in the left band (by
  // the lowest or the highest grid row).
  void DrawBottomCaption(const std::string& text, int h);
  void DrawLeftCaption(const std::string& text, bool atBottom);
  // Sets the shared legend font's height and weight for a kind of text; the height.
  int SetFontSize(int kind);
  // The shared legend font as a font to draw with.
  static QFont LegendFont();

  // --- Title line ---
  int DrawIndicator(const PaneTitle& title, std::span<const TitleLine> lines, int cursorBar, int decimals,
                    int arrowOption, int cornerOption, int iconOptions, int startOffset);
  int DrawTitle(std::span<const IndicatorTitleItem> items);
  int DrawTitleItems(std::span<const IndicatorTitleItem> items);
  QRect GetButtonArea(int kind) const;
  void DrawPaneButtons(std::uint32_t buttons);
  int HitTestPaneButtons(int x, int y, std::uint32_t buttons) const;
  int TitleEnd() const { return m_titleEnd; }
  // The label of an output line: its name and ":", with a parameter name that ends it replaced by
  // the parameter's value (MAN with N = 5: "MA5:").
  static std::string LineLabel(const std::string& name, std::span<const TitleParameter> parameters);
  // The value of an output line in the title: with the line's own decimals when its formula gives
  // them; else with the pane's decimals, more where a value other than 0 would lose every digit
  // (-0.0012 with 2 decimals reads "-0.0012", not "-0.00"). A value that rounds to 0 has no sign.
  static std::string TitleValueText(double value, int lineDecimals, int paneDecimals);
  // The places shared by a title's values that carry no decimals of their own: the pane's, more
  // where one of them would otherwise lose every digit, so that one title never mixes its places.
  static int TitleDecimals(std::span<const double> values, int paneDecimals);

  // --- Symbols and bars ---
  void DrawSymbol(int x, int y, int kind, int size, const std::string& text = {});
  void Draw3DBar(int left, int top, int right, int bottom, settings::ColorRef colour, int style);
  void DrawBar(BarStyle& style, const PriceBar& bar);
  void DrawExtremeTags(BarStyle& style, int x, int highY, int lowY, const double* low, const double* high);
  // A bitmap file drawn at a placement (mode: low 16 bits the placement, high 16 bits an extra
  // width); with index > 0 the name is a plain file name in the images folder of that face.
  // 1 when drawn, 0 when the file cannot be read.
  int DrawBitmapFile(int x, int y, const std::string& name, int index, int mode);
  // Stretches the part of the image of the size to the rectangle with the raster operation;
  // 1 when drawn.
  int StretchBitmap(int x, int y, int width, int height, const QImage& image, QSize size, RasterOp op);
  static double CeilFloat(float x);
  // A picture of the chart image list (drawn by res/make-bitmaps.py); a null picture for an
  // index the list does not hold.
  static const QImage& ChartImage(int index);
  // The picture of the chart image list that DRAWICON draws for a number (its first mode byte
  // read as a signed number): 1 to 16 give 133 down to 118, larger numbers 118, 0 and below 106 up.
  static int FormulaIconPicture(int number);

  // --- What the owner's bars say ---
  // The extreme of the owner's visible bars: the highest (second) or the lowest; null without
  // an owner or bar data.
  const BarExtreme* GetExtremeRecord(bool second) const;
  // Whether bar i of the owner closed up (see IsUpBar); false outside the bars or without them.
  bool OwnerTest(int i) const;

  // --- Formula output, price bars and intraday series (world x and y are pixels from the drawing
  // region's left and bottom edges) ---
  QPoint MapValuePoint(float x, float y) { return MapPoint(static_cast<double>(x), static_cast<double>(y)); }
  void PixelToValue(QPoint point, float& x, float& y) const;
  // The selected line's 16-bit id; a negative id selects nothing.
  void SetCurrentId(std::int32_t id) { m_currentId = id < 0 ? -1 : (id & 0xFFFF); }
  bool IsCurrentId(std::int32_t id) const { return m_currentId >= 0 && m_currentId == (id & 0xFFFF); }
  std::int32_t CurrentId() const { return m_currentId; }
  // Values run from values.first to values.first + values.count - 1; value i pairs with position i.
  void DrawFormulaLine(std::uint32_t style, SeriesSpan<BarX> positions, SeriesSpan<formula::FormulaValue> values,
                       float barWidth, float barPitch, const FormulaLineColours& colours, std::int32_t lineIndex,
                       const GroupLayout* group, const OutputSeries* whole);
  int DrawSelectionMark(int x, int y, int& lastX, int gap);
  // Bars records.first to first + count - 1; position 0 belongs to the first bar.
  void DrawPriceBars(MainChartStyle& style, SeriesSpan<BarX> positions, SeriesSpan<marketdata::DayRecord> records,
                     int barWidth, const PriceBarColours& colours);
  // The span's first and count are the first and the end (excluded) index of the bars tested.
  int HitTestPriceBars(std::uint32_t style, QPoint point, SeriesSpan<BarX> positions,
                       SeriesSpan<marketdata::DayRecord> records, int barWidth);
  int HitTestFormulaLine(std::uint32_t style, QPoint point, SeriesSpan<BarX> positions,
                         SeriesSpan<formula::FormulaValue> values, SeriesSpan<marketdata::DayRecord> prices,
                         int barWidth, std::int32_t lineId, int extra, const GroupLayout* group);
  // Intraday series: element i of every span pairs with position i; a direction span may be
  // empty (no colouring by direction).
  void DrawScaledSticks(const ScaledSeries& series, SeriesSpan<TrendRecord> directions,
                        SeriesSpan<std::int32_t> values, const settings::CColorItem* up,
                        const settings::CColorItem* down);
  void DrawScaledSticksByValues(const ScaledSeries& series, SeriesSpan<std::int32_t> directions,
                                SeriesSpan<std::int32_t> values, const settings::CColorItem* up,
                                const settings::CColorItem* down);
  void DrawCentredBars(SeriesSpan<BarX> positions, SeriesSpan<std::int32_t> values, std::int32_t magnitude,
                       const settings::CColorItem* up, const settings::CColorItem* down);
  void DrawTrendLine(const ScaledSeries& series, SeriesSpan<TrendRecord> records, const settings::CColorItem* line,
                     settings::ColorRef colourWord, int legendRow, const std::string* legend);
  void DrawScaledLine(const ScaledSeries& series, SeriesSpan<std::int32_t> values, const settings::CColorItem* line,
                      settings::ColorRef colourWord, int legendRow, const std::string* legend);
  // Draws a bitmap file (a face picture when face > 0) with the placements of DrawBitmapFile; the
  // point beside it (placements 3 and 4) or (x, y).
  QPoint DrawBitmapFileEx(int x, int y, const std::string& path, int face, int mode);
  int DrawNumberedBitmap(int x, int y, int number, int face, int mode);

  // --- Hits and highlight ---
  virtual int HitTest(std::uint32_t style, QPoint point, const QRect& rect, int index);
  void SetHighlight(const QRect& rect, int mode) override;
  QRect GetHighlightRect() const { return m_highlightRect; }
  QRect GetHighlightEdge() const;

 protected:
  QPainter* P() const { return m_painter; }
  // Right and bottom edges as exclusive coordinates (left + width, top + height).
  int PlotRight() const { return m_plot.left() + m_plot.width(); }
  int PlotBottom() const { return m_plot.top() + m_plot.height(); }
  int RegionRight() const { return m_region.left() + m_region.width(); }
  int RegionBottom() const { return m_region.top() + m_region.height(); }
  void Line(int x1, int y1, int x2, int y2);
  // A one-pixel vertical line in the colour: kept with its pixel column while a dense series
  // draws with batching on, drawn at once otherwise. Every other drawing flushes the kept spans first.
  void VerticalLine(int x, int y1, int y2, const QColor& colour);
  void FlushColumns() {
    if (!m_columns.Empty() && m_painter != nullptr) m_columns.Flush(*m_painter);
  }
  QFont GetFont(int kind) const;
  settings::ColorRef SlotColour(ColourSlot slot) const;
  // A pen from a configured colour item (by id).
  void SelectItemPen(int itemId);
  void SetTextColour(settings::ColorRef colour);
  int TextWidth(const std::string& text) const;
  int TextHeight() const;
  // The step between the rows a centred scale labels, counted from its middle row.
  int CentredLabelStride(int middle) const;
  int SubdivisionY(int i) const;
  bool Labelled() const { return m_owner != nullptr && (m_owner->KindFlags() & 0x0001) == 0; }
  void DrawTower(BarStyle& style, const PriceBar& bar);
  // The caption of the unit power, framed, in the inverse of the background colour.
  void DrawUnitCaption(int x, int y, int power);
  // The items of a title line; `items` is the DrawTitleItems form (highlight over the text only,
  // the line ending before a value without room).
  int DrawTitleLine(std::span<const IndicatorTitleItem> items, bool itemsForm);
  void DrawIcon(int index, int x, int y);
  // The text of a scale label; `step` is the distance to the next label in the label's units
  // (before a divisor), which sets the decimals of plain values and differences.
  std::string ValueLabel(double value, int power, bool percent, settings::ColorRef& colour, double step) const;
  void MoveToValue(float x, float y);
  void LineToValue(float x, float y);
  void DrawSymbolAtValue(float x, float y, int kind, int size);
  // Maps a world area (a coordinate of -1 stays -1) and runs the hit test.
  int HitTestWorld(std::uint32_t style, QPoint point, int l, int t, int r, int b, int extra);
  void DrawPriceBar(const PriceBarCall& call);
  void DrawBarMarks(int x, int bottom, QRect& bar, const marketdata::DayRecord& record, std::int32_t index);
  int DrawWholeRegionKind(const AttachmentBar& bar, SeriesSpan<BarX> positions,
                          SeriesSpan<formula::FormulaValue> values);
  void DrawOrderSizePanel(const formula::DrawCommand& command);
  int DrawAttachmentAtBar(AttachmentBar& bar);
  void DrawAttachmentIcon(const AttachmentBar& bar);
  void DrawAttachmentText(const AttachmentBar& bar);
  void DrawAttachmentCandle(const AttachmentBar& bar);
  void DrawAttachmentBand(const AttachmentBar& bar);
  // A DRAWLINE segment with its extension mode; the points become the extended segment.
  void DrawExtendedLine(QPoint& p1, QPoint& p2, int mode);
  // The sticks and lines of the intraday commands; `direction` (may be empty) gives the price
  // that colours stick i, `price` the value of point i, `marked` whether point i asks for a mark.
  void DrawIntradaySticks(const ScaledSeries& series, SeriesSpan<std::int32_t> values,
                          const std::function<std::optional<std::int32_t>(std::int32_t)>& direction,
                          const settings::CColorItem* up, const settings::CColorItem* down);
  void DrawIntradayLine(const ScaledSeries& series, std::int32_t count,
                        const std::function<std::int32_t(std::int32_t)>& price,
                        const std::function<bool(std::int32_t)>& marked, const settings::CColorItem* line,
                        settings::ColorRef colourWord, int legendRow, const std::string* legend);

 private:
  // ValueToY on a logarithmic scale.
  double LogValueToY(double value) const;

  std::unique_ptr<IPainterOwner> m_owner;
  QRect m_plot;
  QRect m_region;
  QRect m_figureRect;
  double m_min = 0, m_max = 0, m_base = 0;
  int m_divisor = 1, m_decimals = 0;
  std::vector<double> m_references;
  std::vector<std::string> m_valueAxisLabels;
  double m_xStart = 0, m_xEnd = 0, m_xOffset = 0;
  int m_xStep = 1, m_xDecimals = 0;
  std::array<int, kSlotCount> m_slots{};
  double m_unitX = 0, m_unitY = 0;
  double m_x0 = 0, m_y0 = 0, m_x1 = 0, m_y1 = 0;
  double m_fracL = 0, m_fracT = 0, m_fracR = 1, m_fracB = 1;
  int m_shortest = 0;
  int m_alignH = 0, m_alignV = 0;
  bool m_legend = false;
  int m_scaleKind = 0;
  PainterMargins m_margins;
  std::array<AxisInfo, 4> m_axes{};
  QRect m_highlightRect;
  int m_subH = 50, m_subV = 50, m_gridV = 10, m_gridH = 10;
  // The vertical grid divides a time axis (SetTimeSections): only there is every eighth line the
  // axis's middle, drawn in the middle-line pen. Evenly spread divisions over bars mean no time.
  bool m_timeSections = false;
  std::array<int, 4> m_ticks{3, 3, 3, 4};
  int m_intervalH = 5, m_intervalV = 5;
  int m_titleEnd = 0;
  CChartDC* m_dc = nullptr;
  QPainter* m_painter = nullptr;
  bool m_keepDC = false;
  // Draws begun on a context kept from an outer draw; their EndDraw leaves it attached.
  int m_nestedDraws = 0;
  std::int32_t m_currentId = -1;
  QPoint m_penAt;
  PixelColumns m_columns;
  bool m_batchColumns = false;
  // The heights of a formula line's values while the line is drawn.
  std::vector<float> m_lineHeights;
  // The last position signal drawn: its pixel point and sequence number (-1: none).
  QPoint m_signalAnchor;
  std::int32_t m_signalNumber = -1;
};

inline bool CIndicatorPainter::MapsLogarithmically() const {
  // A range that reaches zero or below has no logarithm: such a pane keeps the straight scale.
  return (m_scaleKind == 4 || m_scaleKind == 5) && (m_min == kPainterInvalid || (m_min > 0 && m_max > 0));
}

inline double CIndicatorPainter::ValueToY(double value) const {
  if (MapsLogarithmically()) return LogValueToY(value);
  const double h = m_plot.height();
  const double span = m_max - m_min;
  if (span != 0) return h * (value - m_min) / span;
  return m_min == kPainterInvalid ? h * value + 0.5 : h * (value - m_min) + 0.5;
}

inline QPoint CIndicatorPainter::MapPoint(double x, double y) {
  const int bottom = m_plot.top() + m_plot.height();
  // A unit of one pixel (world coordinates in pixels) maps without a division: the quotient by
  // one is the difference itself.
  int px = 0;
  if (m_unitX != 0) px = static_cast<int>(m_plot.left() + (m_unitX == 1.0 ? x - m_x0 : (x - m_x0) / m_unitX));
  int py = 0;
  if (m_unitY != 0) {
    // Far-off and undefined heights are held far beyond the plot's edges before they become pixels.
    double dy = m_unitY == 1.0 ? y - m_y0 : (y - m_y0) / m_unitY;
    if (!(dy > -1e6 && dy < 1e6)) dy = dy > 0 ? 1e6 : -1e6;
    py = static_cast<int>(bottom - dy);
  }
  if (py <= m_plot.top()) py = m_plot.top() + 1;
  else if (py >= bottom) py = bottom - 1;
  return QPoint(px, py);
}

// Installs the maker that gives every figure this painter.
void InstallIndicatorPainter();

}  // namespace charts
