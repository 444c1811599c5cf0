#include "controls/RectTracker.h"

#include <QtWidgets/QWidget>
#include <algorithm>

namespace controls {
namespace {

// Which edges a handle moves: left, top, right, bottom.
struct MovedEdges {
  bool left, top, right, bottom;
};
constexpr std::array<MovedEdges, 9> kMovedEdges{{
    {true, true, false, false},   // top-left
    {false, true, true, false},   // top-right
    {false, false, true, true},   // bottom-right
    {true, false, false, true},   // bottom-left
    {false, true, false, false},  // top
    {false, false, true, false},  // right
    {false, false, false, true},  // bottom
    {true, false, false, false},  // left
    {true, true, true, true},     // middle: the whole rectangle
}};

std::array<QCursor, CRectTracker::kCursorCount> DefaultCursors() {
  return {QCursor(Qt::SizeFDiagCursor), QCursor(Qt::SizeBDiagCursor), QCursor(Qt::SizeFDiagCursor),
          QCursor(Qt::SizeBDiagCursor), QCursor(Qt::SizeVerCursor),   QCursor(Qt::SizeHorCursor),
          QCursor(Qt::SizeVerCursor),   QCursor(Qt::SizeHorCursor),   QCursor(Qt::SizeAllCursor),
          QCursor(Qt::SizeAllCursor)};
}

}  // namespace

TrackerRect TrackerRect::Normalized() const {
  return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

CRectTracker::CRectTracker() = default;

CRectTracker::CRectTracker(const TrackerRect& rect, std::uint32_t style) : m_rect(rect), m_nStyle(style) {}

CRectTracker::~CRectTracker() = default;

std::array<QCursor, CRectTracker::kCursorCount>& CRectTracker::CursorTable() {
  static std::array<QCursor, kCursorCount> table = DefaultCursors();
  return table;
}

std::uint32_t CRectTracker::GetHandleMask() const {
  std::uint32_t mask = 0x0F;  // the corners always
  const TrackerRect rect = m_rect.Normalized();
  // A side handle needs room between the corners' handles.
  if (rect.Width() > 3 * m_nHandleSize) mask |= (1u << kHitTop) | (1u << kHitBottom);
  if (rect.Height() > 3 * m_nHandleSize) mask |= (1u << kHitLeft) | (1u << kHitRight);
  return mask;
}

QRect CRectTracker::GetHandleRect(int handle) const {
  const TrackerRect r = m_rect.Normalized();
  const int s = m_nHandleSize;
  const bool outside = (m_nStyle & kResizeOutside) != 0;
  // Left or top edge of a handle square: at the first edge, centred, or at the second edge.
  const auto near = [&](int edge) { return outside ? edge - s : edge; };
  const auto far = [&](int edge) { return outside ? edge : edge - s; };
  const int midX = r.left + r.Width() / 2 - s / 2;
  const int midY = r.top + r.Height() / 2 - s / 2;
  switch (handle) {
    case kHitTopLeft: return QRect(near(r.left), near(r.top), s, s);
    case kHitTopRight: return QRect(far(r.right), near(r.top), s, s);
    case kHitBottomRight: return QRect(far(r.right), far(r.bottom), s, s);
    case kHitBottomLeft: return QRect(near(r.left), far(r.bottom), s, s);
    case kHitTop: return QRect(midX, near(r.top), s, s);
    case kHitRight: return QRect(far(r.right), midY, s, s);
    case kHitBottom: return QRect(midX, far(r.bottom), s, s);
    case kHitLeft: return QRect(near(r.left), midY, s, s);
    default: return QRect();
  }
}

QRect CRectTracker::GetTrueRect() const {
  QRect rect = m_rect.Normalized().ToQRect();
  if ((m_nStyle & kResizeOutside) != 0) rect.adjust(-m_nHandleSize, -m_nHandleSize, m_nHandleSize, m_nHandleSize);
  return rect;
}

int CRectTracker::HitTest(QPoint point) const {
  const TrackerRect rect = m_rect.Normalized();
  // A rectangle of no size at all (none drawn yet) has no parts.
  if (rect.Width() == 0 && rect.Height() == 0) return kHitNothing;
  if ((m_nStyle & (kResizeInside | kResizeOutside)) != 0) {
    const std::uint32_t mask = GetHandleMask();
    for (int handle = 0; handle < 8; ++handle) {
      if ((mask & (1u << handle)) != 0 && GetHandleRect(handle).contains(point)) return handle;
    }
  }
  return rect.Contains(point) ? kHitMiddle : kHitNothing;
}

int CRectTracker::NormalizeHit(int handle) const {
  if (handle < 0 || handle >= kHitMiddle) return handle;
  static constexpr std::array<int, 8> kMirrorX{kHitTopRight, kHitTopLeft, kHitBottomLeft, kHitBottomRight,
                                               kHitTop,      kHitLeft,    kHitBottom,     kHitRight};
  static constexpr std::array<int, 8> kMirrorY{kHitBottomLeft, kHitBottomRight, kHitTopRight, kHitTopLeft,
                                               kHitBottom,     kHitRight,       kHitTop,      kHitLeft};
  if (m_rect.right < m_rect.left) handle = kMirrorX[static_cast<std::size_t>(handle)];
  if (m_rect.bottom < m_rect.top) handle = kMirrorY[static_cast<std::size_t>(handle)];
  return handle;
}

bool CRectTracker::SetCursor(QWidget* window, QPoint point) const {
  if (window == nullptr) return false;
  const int hit = m_tracking && m_trackHandle == kHitMiddle ? kCursorMoving : HitTest(point);
  if (hit < 0) return false;
  window->setCursor(CursorTable()[static_cast<std::size_t>(hit)]);
  return true;
}

bool CRectTracker::BeginTrack(QWidget* window, QPoint point, bool allowInvert) {
  if (m_tracking) EndTrack(true);
  const int hit = HitTest(point);
  if (hit < 0) return false;
  // Hits are told on the normalised rectangle; the rectangle follows from there.
  m_rect = m_rect.Normalized();
  m_tracking = true;
  m_allowInvert = allowInvert;
  m_trackHandle = hit;
  m_trackStart = point;
  m_trackOriginal = m_rect;
  m_trackWindow = window;
  SetCursor(window, point);
  return true;
}

bool CRectTracker::TrackMove(QPoint point) {
  if (!m_tracking) return false;
  const MovedEdges& edges = kMovedEdges[static_cast<std::size_t>(m_trackHandle)];
  const int dx = point.x() - m_trackStart.x();
  const int dy = point.y() - m_trackStart.y();
  TrackerRect rect = m_trackOriginal;
  if (edges.left) rect.left += dx;
  if (edges.right) rect.right += dx;
  if (edges.top) rect.top += dy;
  if (edges.bottom) rect.bottom += dy;
  if (!m_allowInvert && m_trackHandle != kHitMiddle) {
    // The moved edge stops at the other one.
    if (edges.left) rect.left = std::min(rect.left, rect.right);
    if (edges.right) rect.right = std::max(rect.right, rect.left);
    if (edges.top) rect.top = std::min(rect.top, rect.bottom);
    if (edges.bottom) rect.bottom = std::max(rect.bottom, rect.top);
  }
  AdjustRect(m_trackHandle, rect);
  if (rect == m_rect) return true;
  m_rect = rect;
  OnChangedRect(m_rect);
  DrawTrackerRect(m_rect, m_trackWindow);
  return true;
}

bool CRectTracker::EndTrack(bool cancel) {
  if (!m_tracking) return false;
  m_tracking = false;
  if (cancel && !(m_rect == m_trackOriginal)) {
    m_rect = m_trackOriginal;
    OnChangedRect(m_rect);
    DrawTrackerRect(m_rect, m_trackWindow);
  }
  m_trackWindow = nullptr;
  m_trackHandle = kHitNothing;
  return !(m_rect == m_trackOriginal);
}

void CRectTracker::DrawTrackerRect(const TrackerRect&, QWidget* window) {
  if (window != nullptr) window->update();
}

void CRectTracker::AdjustRect(int, TrackerRect&) {}

void CRectTracker::OnChangedRect(const TrackerRect&) {}

QPen CRectTracker::DottedPen() {
  QPen pen(Qt::black, 0, Qt::DotLine);
  return pen;
}

QBrush CRectTracker::HatchBrush() { return QBrush(Qt::black, Qt::BDiagPattern); }

}  // namespace controls
