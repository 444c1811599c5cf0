#include "charts/studies/StudyGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace charts::studies {
namespace {

int Truncated(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(std::clamp(value, -2147483647.0, 2147483647.0));
}

bool Between(int value, int a, int b) { return value >= std::min(a, b) && value <= std::max(a, b); }

}  // namespace

CStudyLine::CStudyLine(QPoint first, QPoint second) : m_base(first) {
  if (first.x() == second.x()) {
    m_vertical = true;
    m_slope = kVerticalSlope;
  } else {
    m_slope = static_cast<double>(second.y() - first.y()) / static_cast<double>(second.x() - first.x());
  }
}

CStudyLine::CStudyLine(QPoint base, double slope) : m_base(base), m_slope(slope), m_vertical(slope == kVerticalSlope) {}

std::optional<int> CStudyLine::YAtX(int x) const {
  if (m_vertical) return std::nullopt;
  return Truncated((static_cast<double>(x) - m_base.x()) * m_slope + m_base.y());
}

std::optional<int> CStudyLine::XAtY(int y) const {
  if (m_vertical) return m_base.x();
  if (m_slope == 0.0) return std::nullopt;
  return Truncated((static_cast<double>(y) - m_base.y()) / m_slope + m_base.x());
}

std::optional<QPoint> CStudyLine::Intersect(const CStudyLine& other) const {
  if (m_vertical && other.m_vertical) return std::nullopt;
  if (m_vertical) return QPoint(m_base.x(), *other.YAtX(m_base.x()));
  if (other.m_vertical) return QPoint(other.m_base.x(), *YAtX(other.m_base.x()));
  if (m_slope == other.m_slope) return std::nullopt;
  const double x = (other.m_base.y() - m_base.y() + m_slope * m_base.x() - other.m_slope * other.m_base.x()) /
                   (m_slope - other.m_slope);
  const double y = m_slope * (x - m_base.x()) + m_base.y();
  return QPoint(Truncated(x), Truncated(y));
}

int CStudyLine::ClipToRect(const QRect& rect, QPoint& first, QPoint& second) const {
  const int left = rect.left(), top = rect.top();
  const int right = rect.x() + rect.width(), bottom = rect.y() + rect.height();
  if (IsHorizontal()) {
    if (!Between(m_base.y(), top, bottom)) return 0;
    first = {left, m_base.y()};
    second = {right, m_base.y()};
    return 2;
  }
  if (m_vertical) {
    if (!Between(m_base.x(), left, right)) return 0;
    first = {m_base.x(), top};
    second = {m_base.x(), bottom};
    return 2;
  }
  int count = 0;
  auto add = [&](QPoint point) {
    if (count == 0) first = point;
    if (count == 1) second = point;
    ++count;
  };
  if (int y = *YAtX(left); Between(y, top, bottom)) add({left, y});
  if (auto x = XAtY(top); x && Between(*x, left, right)) add({*x, top});
  if (int y = *YAtX(right); Between(y, top, bottom)) add({right, y});
  if (auto x = XAtY(bottom); x && *x > std::min(left, right) && *x <= std::max(left, right)) add({*x, bottom});
  if (count == 1) second = first;
  return std::min(count, 2);
}

int CStudyLine::Distance(QPoint point) const {
  if (IsHorizontal()) return point.y() - m_base.y();
  if (m_vertical) return point.x() - m_base.x();
  const std::optional<QPoint> foot = Intersect(Perpendicular(point));
  if (!foot) return 0;
  const double dx = point.x() - foot->x(), dy = point.y() - foot->y();
  const int length = Truncated(std::sqrt(dx * dx + dy * dy));
  return point.x() < foot->x() ? -length : length;
}

bool CStudyLine::IsNear(QPoint point) const { return std::abs(Distance(point)) < 3; }

QPoint CStudyLine::PointAlong(std::optional<QPoint> start, int distance) const {
  const QPoint from = start && IsNear(*start) ? *start : m_base;
  if (m_vertical) return {from.x(), from.y() + distance};
  double dx = std::sqrt(static_cast<double>(distance) * distance / (m_slope * m_slope + 1));
  if (distance < 0) dx = -dx;
  return {from.x() + Truncated(dx + 0.5), from.y() + Truncated(dx * m_slope + 0.5)};
}

CStudyLine CStudyLine::Perpendicular(std::optional<QPoint> through) const {
  const QPoint at = through.value_or(m_base);
  if (IsHorizontal()) return CStudyLine(at, kVerticalSlope);
  if (m_vertical) return CStudyLine(at, 0.0);
  return CStudyLine(at, -1.0 / m_slope);
}

bool CStudySegment::HitTest(QPoint point) const {
  const bool inX = Between(point.x(), m_first.x(), m_second.x());
  const bool inY = Between(point.y(), m_first.y(), m_second.y());
  if (!inX && !inY) return false;
  return m_line.IsNear(point);
}

}  // namespace charts::studies
