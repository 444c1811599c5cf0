#pragma once
// The studies drawn as arcs from the screen points of their two anchors: the half arcs "半圆弧"
// at ratios of the radius between the anchors, and the arc "圆弧", half an ellipse through both.

#include "charts/studies/StudyFamilies.h"

namespace charts::studies {

// Concentric half circles about the first anchor, on the side of the second, each at a ratio of
// the distance between the anchors.
class CDrawLHalfArc : public CDrawLFractions {
 public:
  // How many ratios the hit test tries, from the first.
  static constexpr int kTestedRatios = 5;
  CDrawLHalfArc(const QRect& rect, CZQMinuteFigure* figure);

  bool Serialize(platform::Archive& archive) override;
  std::unique_ptr<CLineStudy> Clone() const override;
  int GetHandleCount() const override { return FractionsInUse(m_fractions) + 3; }
  QPoint GetHandle(int handle) const override;
  Qt::CursorShape GetHandleCursor(int handle) const override;
  int HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) override;
  int MoveHandle(int handle, QPoint point, views::CZQView* view) override;
  CStudySegment CalcShape(int piece) override;
  void DrawShape(CChartDC& dc) override;
  std::string TypeKey() const override { return "ArcLine2"; }

  double Radius() const { return m_radius; }

 private:
  double m_radius = 1.0;
};

// Half of the ellipse centred below or above the second anchor at the first anchor's height,
// running from the first anchor through the second to its mirror point.
class CDrawLArc : public CDrawLBase {
 public:
  CDrawLArc(const QRect& rect, CZQMinuteFigure* figure);

  int GetHandleCount() const override { return 2; }
  QPoint GetHandle(int handle) const override;
  Qt::CursorShape GetHandleCursor(int handle) const override;
  int HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) override;
  int MoveHandle(int handle, QPoint point, views::CZQView* view) override;
  CStudySegment CalcShape(int piece) override;
  void DrawShape(CChartDC& dc) override;
  void ShowProperties(int handle, views::CZQView* view) override;
  std::string TypeKey() const override { return "ArcLine1"; }
};

// The arc's hit test on the ellipse equation multiplied out, exact for any screen points: true
// when the point lies within the fixed tolerance of the ellipse through the segment's ends.
bool ArcHit(QPoint first, QPoint second, QPoint point);
// The half arcs' hit test of one ratio.
bool HalfArcHit(QPoint centre, QPoint end, double ratio, QPoint point);

}  // namespace charts::studies
