#include "charts/studies/StudyArcs.h"

#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "charts/draw/CChartDC.h"
#include "platform/Archive.h"

namespace charts::studies {
namespace {

constexpr std::int64_t kArcTolerance = 10'000'000;
constexpr double kHalfArcTolerance = 200.0;
// Deltas beyond this have products that no 128-bit sum holds; such a point is never on the arc.
constexpr std::int64_t kWidestArcDelta = std::int64_t{1} << 31;
// The largest radius drawn, so that a bounding box stays within the painter's range.
constexpr double kWidestArcRadius = 1e6;

bool HandleNear(QPoint point, QPoint handle) {
  return handle != QPoint(-1, -1) && std::abs(point.x() - handle.x()) <= 3 && std::abs(point.y() - handle.y()) <= 3;
}

int AnchorHandleHit(const CDrawLBase& study, QPoint point) {
  for (int handle = 1; handle <= study.GetHandleCount(); ++handle) {
    if (HandleNear(point, study.GetHandle(handle))) return handle;
  }
  return 0;
}

}  // namespace

bool ArcHit(QPoint first, QPoint second, QPoint point) {
  const std::int64_t dx = std::int64_t{second.x()} - first.x();
  const std::int64_t dy = std::int64_t{second.y()} - first.y();
  const std::int64_t px = std::int64_t{point.x()} - second.x();
  const std::int64_t py = std::int64_t{point.y()} - first.y();
  for (std::int64_t delta : {dx, dy, px, py}) {
    if (delta >= kWidestArcDelta || delta <= -kWidestArcDelta) return false;
  }
  using Wide = __int128;
  const Wide a = Wide{px * px} * (dy * dy) + Wide{py * py} * (dx * dx);
  const Wide e = Wide{dx * dx} * (dy * dy);
  return e - kArcTolerance < a && a < e + kArcTolerance;
}

bool HalfArcHit(QPoint centre, QPoint end, double ratio, QPoint point) {
  const double dx = static_cast<double>(end.x()) - centre.x(), dy = static_cast<double>(end.y()) - centre.y();
  const double px = static_cast<double>(point.x()) - centre.x(), py = static_cast<double>(point.y()) - centre.y();
  const double target = ratio * ratio * (dx * dx + dy * dy);
  const double distance = px * px + py * py;
  return target - kHalfArcTolerance < distance && distance < target + kHalfArcTolerance;
}

// --- Half arcs ---

CDrawLHalfArc::CDrawLHalfArc(const QRect& rect, CZQMinuteFigure* figure)
    : CDrawLFractions(rect, figure, 0, {0.666666, 0.611111, 0.5, 0.388888, 0.333333}) {
  LoadToolSettings();
}

bool CDrawLHalfArc::Serialize(platform::Archive& archive) {
  if (archive.IsStoring()) {
    if (!CDrawLFractions::Serialize(archive)) return false;
    archive.WriteDouble(m_radius);
    return archive.Ok();
  }
  const FractionList before = m_fractions;
  if (!CDrawLFractions::Serialize(archive)) return false;
  double radius = 0;
  if (!archive.ReadDouble(radius)) {
    m_fractions = before;
    return false;
  }
  m_radius = radius;
  return true;
}

std::unique_ptr<CLineStudy> CDrawLHalfArc::Clone() const {
  std::unique_ptr<CLineStudy> copy = CDrawLFractions::Clone();
  if (auto* study = dynamic_cast<CDrawLHalfArc*>(copy.get())) study->m_radius = m_radius;
  return copy;
}

QPoint CDrawLHalfArc::GetHandle(int handle) const {
  return AnchorHandle(handle);
}

Qt::CursorShape CDrawLHalfArc::GetHandleCursor(int handle) const {
  if (handle == 1 || handle == 2) return Qt::SizeFDiagCursor;
  return handle < 0 ? Qt::SizeAllCursor : Qt::ArrowCursor;
}

int CDrawLHalfArc::HitTest(QPoint point, views::CZQView* view, bool, std::uint32_t) {
  if (const int handle = AnchorHandleHit(*this, point)) return handle;
  SetStartPoint(point);
  const CStudySegment radius = CalcShape(1);
  if (radius.IsNull()) return 0;
  if (radius.HitTest(point)) return -1;
  if (CalcShape(2).HitTest(point)) return -2;
  for (int index = 0; index < kTestedRatios; ++index) {
    if (HalfArcHit(radius.First(), radius.Second(), m_fractions[static_cast<std::size_t>(index)], point)) return -1;
  }
  return 0;
}

int CDrawLHalfArc::MoveHandle(int handle, QPoint point, views::CZQView* view) {
  int step = 0;
  const std::optional<QRect> placed = MovedRect(handle, point, view, step);
  if (!placed) return step;
  const QRect moved = *placed;
  const double dx = static_cast<double>(moved.x()) - SecondCorner(moved).x();
  const double dy = static_cast<double>(moved.y()) - SecondCorner(moved).y();
  m_radius = std::sqrt(dx * dx + dy * dy);
  return SetRectInView(moved, view) ? 1 : 0;
}

CStudySegment CDrawLHalfArc::CalcShape(int piece) {
  if (piece != 1 && piece != 2) return {};
  const StudyAnchors& r = GetCurrentRecord();
  return MakeSegment(r.firstTime, r.firstValue, r.secondTime, r.secondValue, m_style);
}

void CDrawLHalfArc::DrawShape(CChartDC& dc) {
  QPainter* painter = dc.Painter();
  const CStudySegment radius = CalcShape(1);
  if (painter == nullptr || radius.IsNull()) return;
  painter->drawLine(radius.First(), radius.Second());
  const QPoint centre = radius.First();
  const double dx = static_cast<double>(radius.Second().x()) - centre.x();
  const double dy = static_cast<double>(radius.Second().y()) - centre.y();
  const double r = std::trunc(std::sqrt(dx * dx + dy * dy));
  // Angles run counter-clockwise from three o'clock: the lower half from nine o'clock on.
  const int start = dy >= 0 ? 180 * 16 : 0;
  for (double ratio : m_fractions) {
    if (!(ratio > 0)) continue;
    const double e = std::trunc(std::min(r * ratio, kWidestArcRadius));
    painter->drawArc(QRectF(centre.x() - e, centre.y() - e, 2 * e, 2 * e), start, 180 * 16);
  }
}

// --- Arc ---

CDrawLArc::CDrawLArc(const QRect& rect, CZQMinuteFigure* figure) : CDrawLBase(rect, figure) { LoadSettings(TypeKey()); }

QPoint CDrawLArc::GetHandle(int handle) const {
  if (handle == 1) return m_rect.topLeft();
  if (handle == 2) return SecondCorner(m_rect);
  return {0, 0};
}

Qt::CursorShape CDrawLArc::GetHandleCursor(int handle) const {
  if (handle == 1 || handle == 2) return Qt::SizeFDiagCursor;
  return handle < 0 ? Qt::SizeAllCursor : Qt::ArrowCursor;
}

int CDrawLArc::HitTest(QPoint point, views::CZQView* view, bool, std::uint32_t) {
  if (const int handle = AnchorHandleHit(*this, point)) return handle;
  SetStartPoint(point);
  const CStudySegment segment = CalcShape(0);
  if (segment.IsNull()) return 0;
  return ArcHit(segment.First(), segment.Second(), point) ? -1 : 0;
}

int CDrawLArc::MoveHandle(int handle, QPoint point, views::CZQView* view) {
  if (handle == 1) return SetRectInView(RectFromCorners(point, SecondCorner(m_rect)), view) ? 1 : 0;
  if (handle == 2) return SetRectInView(RectFromCorners(m_rect.topLeft(), point), view) ? 1 : 0;
  return handle < 0 ? MoveWhole(point, view) : 0;
}

CStudySegment CDrawLArc::CalcShape(int) {
  const StudyAnchors& r = GetCurrentRecord();
  return MakeSegment(r.firstTime, r.firstValue, r.secondTime, r.secondValue, m_style);
}

void CDrawLArc::DrawShape(CChartDC& dc) {
  QPainter* painter = dc.Painter();
  const CStudySegment segment = CalcShape(1);
  if (painter == nullptr || segment.IsNull()) return;
  const double x1 = segment.First().x(), y1 = segment.First().y();
  const double x2 = segment.Second().x();
  const double dx = std::clamp(x2 - x1, -kWidestArcRadius, kWidestArcRadius);
  const double dy = std::clamp(segment.Second().y() - y1, -kWidestArcRadius, kWidestArcRadius);
  // The lower half below the first anchor's height when the second anchor is below it.
  const int start = dy >= 0 ? 180 * 16 : 0;
  painter->drawArc(QRectF(x2 - std::abs(dx), y1 - std::abs(dy), 2 * std::abs(dx), 2 * std::abs(dy)), start, 180 * 16);
}

void CDrawLArc::ShowProperties(int, views::CZQView* view) {
  std::string key = TypeKey();
  RequestProperties(view, {{32, this, 0}, {1, GetFigure(), 0}, {2, &m_pen, sizeof m_pen}, {3, &key, key.size()},
                           {16, &m_style, sizeof m_style}});
}

}  // namespace charts::studies
