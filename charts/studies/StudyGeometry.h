#pragma once
// The screen geometry of line studies: an infinite straight line through a point with a slope,
// and a piece of one between two end points. Coordinates are the view's logical units.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <optional>

namespace charts::studies {

// The slope of a vertical line.
inline constexpr double kVerticalSlope = 1.7976931348623157e308;

class CStudyLine {
 public:
  CStudyLine() = default;
  // Through two points; vertical when their x are equal.
  CStudyLine(QPoint first, QPoint second);
  // Through a point with a slope; vertical exactly for kVerticalSlope.
  CStudyLine(QPoint base, double slope);

  QPoint Base() const { return m_base; }
  double Slope() const { return m_slope; }
  bool IsVertical() const { return m_vertical; }
  bool IsHorizontal() const { return !m_vertical && m_slope == 0.0; }

  // None for a vertical line.
  std::optional<int> YAtX(int x) const;
  // x0 for a vertical line; none for a horizontal one.
  std::optional<int> XAtY(int y) const;
  // None for two vertical lines or equal slopes.
  std::optional<QPoint> Intersect(const CStudyLine& other) const;
  // The crossings of the line with the rectangle's edges (left, top, right, bottom in that
  // order, the first two kept): 0, 1 (both points that one) or 2.
  int ClipToRect(const QRect& rect, QPoint& first, QPoint& second) const;
  // The signed distance of a point from the line (left of its foot negative).
  int Distance(QPoint point) const;
  bool IsNear(QPoint point) const;
  // The point a distance along the line from the start (the base point when the start is none
  // or not near the line).
  QPoint PointAlong(std::optional<QPoint> start, int distance) const;
  CStudyLine Perpendicular(std::optional<QPoint> through) const;

 private:
  QPoint m_base;
  double m_slope = 0.0;
  bool m_vertical = false;
};

// A piece of a study: its line and two ends. All four end coordinates 0 is the empty piece.
class CStudySegment {
 public:
  CStudySegment() = default;
  CStudySegment(QPoint first, QPoint second) : m_line(first, second), m_first(first), m_second(second) {}

  bool IsNull() const { return m_first.isNull() && m_second.isNull(); }
  QPoint First() const { return m_first; }
  QPoint Second() const { return m_second; }
  const CStudyLine& Line() const { return m_line; }
  // Whether the point lies within 3 units of the line, and within the ends' x or y range.
  bool HitTest(QPoint point) const;

 private:
  CStudyLine m_line;
  QPoint m_first;
  QPoint m_second;
};

}  // namespace charts::studies
