#include "grids/controls/CTableScrollBar.h"

#include <QtGui/QCursor>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include <algorithm>
#include <cstdint>

#include "grids/controls/CZQGridCtrl.h"

namespace grids {
namespace {

const QColor kOuterFrame(130, 130, 130);
const QColor kInnerFrame(30, 30, 30);
const QColor kPenColour(140, 140, 140);

}  // namespace

CTableScrollBar::CTableScrollBar(Qt::Orientation orientation, QWidget* parent)
    : controls::CSkinScrollBarEx(orientation, parent) {}

CTableScrollBar::~CTableScrollBar() = default;

QColor CTableScrollBar::Grey(int i) {
  const int v = 10 + 4 * std::clamp(i, 0, table_bar::kGreyCount - 1);
  return QColor(v, v, v);
}

int CTableScrollBar::HighestPosition() const {
  const controls::ScrollInfo& si = State();
  const long long highest = static_cast<long long>(si.max) - static_cast<long long>(si.page) + 1;
  return static_cast<int>(std::max<long long>(si.min, highest));
}

QRect CTableScrollBar::Parts::Rect(int part) const {
  switch (part) {
    case table_bar::kFirstArrow: return firstArrow;
    case table_bar::kSecondArrow: return secondArrow;
    case table_bar::kPageBack: return pageBack;
    case table_bar::kPageForward: return pageForward;
    case table_bar::kThumb: return thumb;
    default: return {};
  }
}

int CTableScrollBar::Parts::HitTest(QPoint point) const {
  // Right and bottom edges are outside a part.
  for (int part : {table_bar::kFirstArrow, table_bar::kSecondArrow, table_bar::kThumb, table_bar::kPageBack,
                   table_bar::kPageForward}) {
    const QRect r = Rect(part);
    if (!r.isEmpty() && r.contains(point)) return part;
  }
  return -1;
}

CTableScrollBar::Parts CTableScrollBar::ComputeParts() const {
  Parts p;
  const bool vertical = IsVertical();
  const int w = width();
  const int h = height();
  p.length = vertical ? h : w;
  p.thickness = vertical ? w : h;
  p.arrowBox = p.thickness + 3;
  const int a = p.arrowBox;
  const int track = p.length - 2 * a;
  p.thumbOffset = track;
  const controls::ScrollInfo& si = State();
  const long long range = static_cast<long long>(si.max) - si.min + 1;
  if (range > 0 && track > 0) {
    // A range of 0 or less shows no thumb.
    const long long length = static_cast<long long>(si.page) * track / range;
    const long long offset = (static_cast<long long>(si.pos) - si.min) * track / range;
    p.thumbLength = static_cast<int>(std::clamp<long long>(length, 0, track));
    p.thumbOffset = static_cast<int>(std::clamp<long long>(offset, 0, track - p.thumbLength));
  }
  p.rest = std::max(0, track - p.thumbOffset - p.thumbLength);
  // Rectangles along y for a vertical bar, along x for a horizontal one.
  auto span = [&](int from, int to) {
    if (to < from) to = from;
    return vertical ? QRect(QPoint(0, from), QPoint(w - 1, to - 1)) : QRect(QPoint(from, 0), QPoint(to - 1, h - 1));
  };
  p.firstArrow = span(0, a);
  p.secondArrow = span(p.length - a, p.length);
  if (track > 0) {
    p.track = span(a, p.length - a);
    p.pageBack = span(a, a + p.thumbOffset);
    p.thumb = span(a + p.thumbOffset, a + p.thumbOffset + p.thumbLength);
    p.pageForward = span(a + p.thumbOffset + p.thumbLength, p.length - a);
  }
  return p;
}

void CTableScrollBar::Notify(int code, int position) {
  if (CZQGridCtrl* grid = m_target.data()) {
    if (IsVertical()) {
      grid->OnVScroll(code, position, this);
    } else {
      grid->OnHScroll(code, position, this);
    }
    return;
  }
  controls::CSkinScrollBar::Notify(code, position);
}

void CTableScrollBar::PaintBox(QPainter& painter, const QRect& box, bool reversed) const {
  if (box.isEmpty()) return;
  const int w = box.width();
  const int h = box.height();
  const int n = table_bar::kGreyCount;
  if (IsVertical()) {
    for (int x = 0; x < w; ++x) {
      const int i = reversed ? std::min(n - n * x / w, n - 1) : n * x / w;
      painter.fillRect(QRect(box.left() + x, box.top(), 1, h), Grey(i));
    }
  } else {
    for (int y = 0; y < h; ++y) {
      const int i = reversed ? n * y / h : std::min(n - n * y / h, n - 1);
      painter.fillRect(QRect(box.left(), box.top() + y, w, 1), Grey(i));
    }
  }
  painter.setPen(kOuterFrame);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  if (w > 2 && h > 2) {
    painter.setPen(kInnerFrame);
    painter.drawRect(box.adjusted(1, 1, -2, -2));
  }
}

void CTableScrollBar::PaintChevron(QPainter& painter, const QRect& box, bool towardsStart) const {
  painter.setPen(QPen(kPenColour, 2));
  const int cx = box.left() + box.width() / 2;
  const int cy = box.top() + box.height() / 2;
  if (IsVertical()) {
    if (towardsStart) {
      const int ty = box.top() + 7;
      painter.drawPolyline(QPolygon({QPoint(cx + 4, ty + 4), QPoint(cx, ty), QPoint(cx - 4, ty + 4)}));
    } else {
      const int by = box.top() + box.height() - 7;
      painter.drawPolyline(QPolygon({QPoint(cx + 4, by - 4), QPoint(cx, by), QPoint(cx - 4, by - 4)}));
    }
  } else if (towardsStart) {
    const int tx = box.left() + 7;
    painter.drawPolyline(QPolygon({QPoint(tx + 4, cy - 4), QPoint(tx, cy), QPoint(tx + 4, cy + 4)}));
  } else {
    const int rx = box.left() + box.width() - 7;
    painter.drawPolyline(QPolygon({QPoint(rx - 4, cy - 4), QPoint(rx, cy), QPoint(rx - 4, cy + 4)}));
  }
}

void CTableScrollBar::PaintGrip(QPainter& painter, const QRect& thumb) const {
  painter.setPen(QPen(kPenColour, 1));
  const int left = thumb.left();
  const int right = thumb.left() + thumb.width();
  const int top = thumb.top();
  const int bottom = thumb.top() + thumb.height();
  if (IsVertical()) {
    const int cy = top + thumb.height() / 2;
    for (int dy : {-2, 0, 2}) painter.drawLine(right - 3, cy + dy, left + 1, cy + dy);
  } else {
    const int cx = left + thumb.width() / 2;
    for (int dx : {-2, 0, 2}) painter.drawLine(cx + dx, top + 3, cx + dx, bottom - 4);
  }
}

void CTableScrollBar::OnPaint(QPainter& painter, const QRect&) {
  if (width() <= 0 || height() <= 0) return;
  const Parts p = ComputeParts();
  QPixmap buffer(size());
  buffer.fill(Grey(0));
  {
    QPainter memory(&buffer);
    PaintBox(memory, p.firstArrow, false);
    PaintChevron(memory, p.firstArrow, true);
    PaintBox(memory, p.secondArrow, false);
    PaintChevron(memory, p.secondArrow, false);
    PaintBox(memory, p.track, true);
    if (!p.thumb.isEmpty()) {
      PaintBox(memory, p.thumb, false);
      PaintGrip(memory, p.thumb);
    }
  }
  painter.drawPixmap(0, 0, buffer);
}

void CTableScrollBar::OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers) {
  if (button != Qt::LeftButton) return;
  grabMouse();
  const Parts p = ComputeParts();
  const int part = p.HitTest(point);
  if (part == table_bar::kThumb) {
    m_dragging = true;
    m_dragStart = point;
    m_dragStartPos = State().pos;
    m_trackPos = State().pos;
    return;
  }
  if (part < 0) return;
  m_pressed = part;
  m_outside = false;
  m_repeating = false;
  Notify(part, 0);
  StartRepeatTimer(kFirstRepeatTimer, kFirstRepeatMs);
}

void CTableScrollBar::OnTimer(platform::TimerId id) {
  if (id == kFirstRepeatTimer) {
    m_repeating = true;
    StopRepeatTimer(kFirstRepeatTimer);
    StartRepeatTimer(kRepeatTimer, kRepeatMs);
    id = kRepeatTimer;
  }
  if (id != kRepeatTimer || m_pressed < 0 || m_outside) return;
  const int part = m_pressed;
  Notify(part, 0);
  // The repetition ends when the part has nothing more to scroll. A position can reach only the
  // highest position a thumb shows (the maximum less the page plus one), never the maximum itself.
  const controls::ScrollInfo& si = State();
  bool done = false;
  switch (part) {
    case table_bar::kFirstArrow: done = si.pos <= si.min; break;
    case table_bar::kSecondArrow: done = si.pos >= HighestPosition(); break;
    case table_bar::kPageBack:
    case table_bar::kPageForward: done = !ComputeParts().Rect(part).contains(PointerPosition()); break;
    default: break;
  }
  if (done) StopRepeatTimer(kRepeatTimer);
}

QPoint CTableScrollBar::PointerPosition() const { return mapFromGlobal(QCursor::pos()); }

void CTableScrollBar::OnMouseMove(QPoint point, Qt::MouseButtons, Qt::KeyboardModifiers) {
  if (m_dragging) {
    const Parts p = ComputeParts();
    const int track = p.length - 2 * p.arrowBox;
    const int free = track - p.thumbLength;
    const controls::ScrollInfo& si = State();
    const long long delta = IsVertical() ? point.y() - m_dragStart.y() : point.x() - m_dragStart.x();
    const long long span = static_cast<long long>(si.max) - si.min - static_cast<long long>(si.page) + 1;
    const long long step = free > 0 ? span * delta / free : 0;
    const long long highest = std::max<long long>(si.min, span);
    const int position = static_cast<int>(std::clamp<long long>(m_dragStartPos + step, si.min, highest));
    if (position != m_trackPos) {
      m_trackPos = position;
      controls::ScrollInfo info;
      info.mask = controls::scroll_mask::kPos;
      info.pos = position;
      SetScrollInfo(info, true);
      Notify(table_bar::kThumb, position);
    }
    return;
  }
  if (m_pressed >= 0) m_outside = !ComputeParts().Rect(m_pressed).contains(point);
}

void CTableScrollBar::OnMouseUp(Qt::MouseButton button, QPoint, Qt::KeyboardModifiers) {
  if (button != Qt::LeftButton) return;
  releaseMouse();
  if (m_dragging) {
    m_dragging = false;
    return;
  }
  if (m_pressed >= 0) {
    StopRepeatTimer(m_repeating ? kRepeatTimer : kFirstRepeatTimer);
    m_repeating = false;
    m_pressed = -1;
  }
}

}  // namespace grids
