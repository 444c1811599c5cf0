#pragma once
// What every figure asks of its indicator painter: the state and mode words that a drag group
// and a cut set on all their panes, the drawing rectangle and its four margins, the highlight and
// the mark a tip left, and the main paint. The painter of the indicator formulas derives from it
// and is made through the painter maker that its library installs at start-up; until one is
// installed a figure paints nothing of its own and its drawing rectangle is its data area.

#include <QtCore/QMargins>
#include <QtCore/QRect>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "charts/figures/CostDistribution.h"

namespace charts {

class CChartDC;
class CZQMinuteFigure;

class CIndicatorPainterBase {
 public:
  explicit CIndicatorPainterBase(CZQMinuteFigure* figure) : m_figure(figure) {}
  virtual ~CIndicatorPainterBase() = default;
  CIndicatorPainterBase(const CIndicatorPainterBase&) = delete;
  CIndicatorPainterBase& operator=(const CIndicatorPainterBase&) = delete;

  void SetState(std::uint32_t bits) { m_state |= bits; }
  void ClearState(std::uint32_t bits) { m_state &= ~bits; }
  std::uint32_t State() const { return m_state; }
  // The kind of the value scale: 0 linear, 4 ratio, 5 logarithmic, 7 golden section, 8 quarters.
  virtual void SetScaleKind(int kind) { m_scaleKindBase = kind; }
  virtual int ScaleKind() const { return m_scaleKindBase; }
  // --- The drawing kind of a formula drawn over the pane (charts/figures/PainterDrawingKind.cpp) ---
  // Whether the painter draws the formula of that name in the drawing kind (4, 5, 7 or 8, the
  // scales above): a pane draws what is laid over it on its own scale, so only its scale's kind,
  // and only for a formula that has a name.
  bool AcceptsDrawingKind(int kind, const std::string& formulaName) const;
  void SetMode(std::int32_t mode) { m_mode = mode; }
  std::int32_t Mode() const { return m_mode; }
  virtual void ClearHighlight() { m_highlight = -1; }
  // The highlight of the pane's title band: mode 0 marks the rectangle (and clears the other
  // panes' highlights); nothing here.
  virtual void SetHighlight(const QRect& rect, int mode) {}
  // The title line: the band above the drawing rectangle; empty without a figure or a band.
  virtual QRect GetTitleRect() const;
  std::int32_t Highlight() const { return m_highlight; }
  // The mark a tip left on the pane, -1 for none.
  void SetMarkIndex(std::int32_t index) { m_markIndex = index; }
  std::int32_t MarkIndex() const { return m_markIndex; }
  virtual bool HasPendingMark() const { return m_markIndex >= 0; }

  // The rectangle the painter draws the data in: the figure's data area less the margins.
  virtual QRect DrawingRect() const;
  const QMargins& Margins() const { return m_margins; }
  void SetMargins(const QMargins& margins) { m_margins = margins; }

  // Whether a bar takes no part in the figure's ranges (none here).
  virtual bool RejectsBar(const void* bar) const { return false; }
  // Sets the painter up for the context before a paint.
  virtual void Prepare(CChartDC& dc) {}
  // Paints the figure; the result is the figure's paint result. Nothing here: 0.
  virtual int Paint(CChartDC& dc) { return 0; }
  // The sections of a time axis: their number and the points each spans, so that the grid and the
  // axis labels stand at the section starts. Nothing here.
  virtual void SetTimeSections(int sections, int pointsPerSection) {}

  // The moving cost distribution of the bars at the cursor bar over the drawing rectangle, whose
  // values run from min (bottom) to max (top); capital is the circulating capital in shares,
  // negative when not known. By the current options and settings; 1 when computed, 0 when not
  // possible or without a figure.
  int ComputeCostDistribution(std::span<const marketdata::DayRecord> bars, CostDistributionRecord& state,
                              double max, double min, double capital, int cursor);
  // Draws the last computation over the drawing rectangle with its boxes in the text rectangle;
  // circulating in hundreds of shares. 1 when drawn, 0 when the state is not valid or without a
  // figure.
  int DrawCostDistribution(CChartDC& dc, const CostDistributionRecord& state, const QRect& textRect,
                           double circulating);

 protected:
  CZQMinuteFigure* m_figure;

 private:
  std::uint32_t m_state = 0;
  int m_scaleKindBase = 0;
  std::int32_t m_mode = 0;
  std::int32_t m_highlight = -1;
  std::int32_t m_markIndex = -1;
  QMargins m_margins;
};

// Makes the painter of a figure; empty until the indicator painter's library installs it.
using PainterMakerHook = std::function<std::unique_ptr<CIndicatorPainterBase>(CZQMinuteFigure* figure)>;
void InstallPainterMaker(PainterMakerHook hook);
// The installed maker's painter, else the plain base painter.
std::unique_ptr<CIndicatorPainterBase> MakeFigurePainter(CZQMinuteFigure* figure);

}  // namespace charts
