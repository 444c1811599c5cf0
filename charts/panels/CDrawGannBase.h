#pragma once
// The base of the two Gann tools of the Gann page (the square and the hexagon): the parameters
// they share (start price, coefficient, start date), the zoom in tenths and the pan of the
// drawing, the 20-pixel title strip at the top, panning with the mouse and the rule that the
// geometry is computed once, at the first paint, and again only after a zoom step, a reset of the
// zoom or a changed parameter (a new rectangle alone keeps it). The colours are copied from the
// configuration when the tool is made. Nothing the tools show comes from a server.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtGui/QFont>
#include <cstdint>
#include <optional>
#include <string>

#include "charts/trend/CCutGannAnalysis.h"
#include "settings/CColorItem.h"

namespace charts {

// The zoom limits in tenths and the height of the title strip.
inline constexpr int kGannZoomMin = 5;
inline constexpr int kGannZoomMax = 20;
inline constexpr int kGannZoomDefault = 10;
inline constexpr int kGannTitleHeight = 20;
// The configuration items the tools read.
inline constexpr int kGannBackgroundColour = 4;    // "背景"
inline constexpr int kGannTextColour = 5;          // "固定文本"
inline constexpr int kGannLabelColour = 6;         // "名称文本"
inline constexpr int kGannRiseColour = 9;          // "上涨"
inline constexpr int kGannFallColour = 10;         // "下跌"
inline constexpr int kGannLineColour = 18;         // "竖线"
inline constexpr int kGannNumberFontItem = 2010;   // "横向坐标"
inline constexpr int kGannTitleFontItem = 2013;    // "图元顶部标题"
// The menus of the tools.
inline constexpr int kGannSquareMenu = 26091;
inline constexpr int kGannHexagonMenu = 26090;

// The font item "横向坐标" made 12 pixels high with characters about 4 pixels wide, the other
// attributes kept (the narrow font of numbers that would not fit).
QFont GannNarrowFont();
// A dialog's value in single precision; values beyond its range become its largest finite value
// of that sign (NaN stays NaN).
float GannFloat(double value);
// The font item "横向坐标" as it is.
QFont GannAxisFont();

class CDrawGannBase : public CGannFigure {
 public:
  CDrawGannBase();
  ~CDrawGannBase() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  // --- What the cut asks (the cell count is the zoom in tenths) ---
  void SetStartPrice(float price) override { m_startPrice = price; }
  void SetDecimals(int decimals) override;
  // Mode 0 clears the laid-out flag: the geometry is computed at the next paint.
  void SetGannMode(int mode) override;
  int CellCount() const override { return m_zoom; }
  void SetCellCount(int count) override;
  QPoint DrawOffset() const override { return m_pan; }
  void SetDrawOffset(QPoint offset) override { m_pan = offset; }
  void Recalculate() override { Layout(); }
  int FillTip(ChartTipInfo* tip, QPoint point) override { return GetTipInfo(tip, point); }
  // zoom + 1 (at most 20) or − 1 (at least 5); the geometry again; redrawn.
  void ZoomStep(bool in) override;
  // The pan moved by the delta or reset; with `resetZoom` and a zoom other than 10 the zoom goes
  // back to 10 and the geometry is computed again; redrawn.
  void MoveBy(QPoint delta, bool resetPan, bool resetZoom) override;

  // --- The tools' own operations ---
  // Selects a cell (square) or marks a number (hexagon) at the point; 1 when one was there.
  virtual int OnToolClick(std::uint32_t flags, int x, int y) { return 0; }
  virtual std::string GetTitleText() const { return "江恩分析工具"; }
  // The point the drawing is placed around, pan included.
  virtual QPoint GetOrigin() const { return m_pan; }
  // The base decides whether the geometry is due: 1 when nothing is to be done (laid out already,
  // or no drawing area); otherwise it sets the flag and answers 0 and the tool computes.
  virtual int Layout();
  // The hover tip of the point: the base names the tool; 1 when filled.
  virtual int GetTipInfo(ChartTipInfo* tip, QPoint point);
  int GetMenuId() const override { return -1; }
  void DrawTitleBar(CChartDC& dc);

  // --- Mouse: panning by press, move and release; a double click on the title strip opens the
  // parameters, below it acts on the drawing ---
  int OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnLButtonUp(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnMouseMove(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnLButtonDblClk(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  // The tools fill their cut and have no resize handles: a press anywhere pans.
  int HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) override { return 0; }
  int GetHandleCount() const override { return 0; }

  // The drawing area (the rectangle below the title strip) scaled by the zoom from its top-left
  // corner, in view coordinates.
  QRect GetScaledArea() const;
  QRect DrawingArea() const;
  QRect TitleRect() const { return m_titleRect; }

  float GetZoom() const { return static_cast<float>(m_zoom) / 10.0f; }
  float GetStartPrice() const { return m_startPrice; }
  float GetCoefficient() const { return m_coefficient; }
  void SetCoefficient(float value) { m_coefficient = value; }
  int GetPriceDecimals() const { return m_decimals; }
  std::int32_t GetStartDate() const { return m_startDate; }
  std::int32_t GetStartTime() const { return m_startTime; }
  void SetStartTime(std::int32_t date, std::int32_t time) {
    m_startDate = date;
    m_startTime = time;
  }
  bool IsLaidOut() const { return m_laidOut != 0; }
  void ClearLaidOut() { m_laidOut = 0; }
  bool IsPanning() const { return m_panning != 0; }
  // The font the numbers were last drawn in (none before the first layout or paint).
  const std::optional<QFont>& NumberFont() const { return m_numberFont; }

 protected:
  // Takes the tool's rectangle (title strip and drawing area) and lays the tool out when due; the
  // tools call it first when they paint.
  void BeginDraw();
  void Redraw();
  // The price format of the title: "%.Nf" with the price decimals.
  std::string PriceFormat() const;

  std::int32_t m_zoom = kGannZoomDefault;
  QPoint m_pan;
  float m_coefficient = 0.1f;
  float m_startPrice = 0.0f;
  std::int16_t m_decimals = 2;
  std::int32_t m_laidOut = 0;
  std::int32_t m_startDate = 0;
  std::int32_t m_startTime = 0;
  std::int32_t m_panning = 0;
  QPoint m_lastPoint;
  QRect m_titleRect;
  std::optional<QFont> m_numberFont;
  settings::ColorRef m_textColour = 0;
  settings::ColorRef m_backColour = 0;
  settings::ColorRef m_lineColour = 0;
  settings::ColorRef m_axisColour = 0;
  settings::ColorRef m_diagonalColour = 0;
  settings::ColorRef m_centreColour = 0;
  settings::ColorRef m_selectionColour = 0;
};

}  // namespace charts
