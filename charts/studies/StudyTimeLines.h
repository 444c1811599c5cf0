#pragma once
// The studies of vertical lines at bar distances from the first anchor: the cycle lines "周期线"
// at whole multiples of the bars between the two anchors, and the Fibonacci time lines
// "费波拉契线" at the Fibonacci numbers of bars. They need a figure with day bars.

#include <optional>
#include <utility>

#include "charts/studies/StudyFamilies.h"

namespace charts::studies {

class CDrawLTimeLines : public CDrawLFractions {
 public:
  int GetHandleCount() const override { return FractionsInUse(m_fractions); }
  int GetPieceCount() const override { return 2; }
  QPoint GetHandle(int handle) const override { return AnchorHandle(handle); }
  Qt::CursorShape GetHandleCursor(int handle) const override;
  // Pieces 1 and 2 stand at the anchors; piece n from 3 at the list's entry n - 1 times the bars
  // between them.
  CStudySegment CalcShape(int piece) override;
  void DrawShape(CChartDC& dc) override;

 protected:
  CDrawLTimeLines(const QRect& rect, CZQMinuteFigure* figure, std::initializer_list<double> defaults);
  // The bars of the record's two dates; none when the figure cannot give both.
  std::optional<std::pair<int, int>> AnchorBars(const StudyAnchors& record) const;
  // The label of a piece, in bars; none for a piece without one.
  virtual std::optional<int> LabelOf(int piece, int firstBar, int secondBar) const = 0;
};

class CDrawLCycle : public CDrawLTimeLines {
 public:
  CDrawLCycle(const QRect& rect, CZQMinuteFigure* figure);
  int MoveHandle(int handle, QPoint point, views::CZQView* view) override;
  std::string TypeKey() const override { return "dengbi"; }

 protected:
  // Labels in the figure's font; no drag outline, and a pending one stays pending.
  PaintRules PaintRulesOf() const override { return {false, false, false}; }
  // The second line carries the cycle's length.
  std::optional<int> LabelOf(int piece, int firstBar, int secondBar) const override;
};

class CDrawLFibonacci : public CDrawLTimeLines {
 public:
  CDrawLFibonacci(const QRect& rect, CZQMinuteFigure* figure);
  // The unit of the distances is one bar: a paint puts the second anchor on the bar after the first.
  void OnDraw(CChartDC& dc, const QRect& clip) override;
  // The anchors' handles move only up and down.
  int MoveHandle(int handle, QPoint point, views::CZQView* view) override;
  std::string TypeKey() const override { return "FeiBoNaQi"; }

 protected:
  PaintRules PaintRulesOf() const override { return {true, true, false}; }
  // Lines from the third on carry their number of bars.
  std::optional<int> LabelOf(int piece, int firstBar, int secondBar) const override;
};

}  // namespace charts::studies
