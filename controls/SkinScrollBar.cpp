#include "controls/SkinScrollBar.h"

#include <QtGui/QPainter>
#include <algorithm>

namespace controls {
namespace {

constexpr int kMinThumb = 6;
constexpr int kThumbCap = 3;

// The skin columns of each part, for a vertical and a horizontal bar.
int CellColumn(int part, bool vertical) {
  const int base = vertical ? 0 : 4;
  switch (part) {
    case scroll_code::kLineUp: return base;
    case scroll_code::kLineDown: return base + 1;
    case scroll_code::kThumbTrack: return base + 2;
    default: return base + 3;  // track
  }
}

}  // namespace

int ScrollGeometry::HitTest(int along) const {
  if (along < 0) return -1;
  if (along < arrow) return scroll_code::kLineUp;
  if (along < thumbStart) return scroll_code::kPageUp;
  if (along < thumbStart + thumb) return scroll_code::kThumbTrack;
  if (along < length - arrow) return scroll_code::kPageDown;
  if (along < length) return scroll_code::kLineDown;
  return -1;
}

CSkinScrollBar::CSkinScrollBar(Qt::Orientation orientation, QWidget* parent)
    : platform::Window(parent), m_orientation(orientation) {
  setMouseTracking(true);
}

QRect CSkinScrollBar::SetBitmap(const QImage& skin) {
  m_skin = skin;
  m_nCell = skin.width() / 9;
  m_nRowHeight = skin.height() / 3;
  QRect rect = geometry();
  if (IsVertical()) {
    rect.setWidth(m_nCell);
  } else {
    rect.setHeight(m_nCell);
  }
  return rect;
}

void CSkinScrollBar::SetScrollInfo(const ScrollInfo& info, bool redraw) {
  if ((info.mask & scroll_mask::kPage) != 0) m_si.page = info.page;
  if ((info.mask & scroll_mask::kPos) != 0) m_si.pos = info.pos;
  if ((info.mask & scroll_mask::kRange) != 0) {
    m_si.min = info.min;
    m_si.max = info.max;
  }
  if (redraw) update();
}

void CSkinScrollBar::GetScrollInfo(ScrollInfo& info) const {
  if ((info.mask & scroll_mask::kPage) != 0) info.page = m_si.page;
  if ((info.mask & scroll_mask::kPos) != 0) info.pos = m_si.pos;
  if ((info.mask & scroll_mask::kTrackPos) != 0) info.trackPos = m_si.trackPos;
  if ((info.mask & scroll_mask::kRange) != 0) {
    info.min = m_si.min;
    info.max = m_si.max;
  }
}

ScrollGeometry CSkinScrollBar::Geometry() const {
  // The size is read from the window itself: a hidden window gets its size notice only when shown.
  const int length = IsVertical() ? height() : width();
  ScrollGeometry g;
  g.length = length;
  const int track = std::max(length - 2 * m_nCell, 0);
  const long long span = static_cast<long long>(m_si.max) - m_si.min + 1;
  const long long range = span - static_cast<long long>(m_si.page);
  if (track > 5 && range != 0 && span > 0) {
    g.thumb = static_cast<int>(static_cast<unsigned long long>(m_si.page) * static_cast<unsigned>(track) /
                               static_cast<unsigned long long>(span));
    g.thumb = std::max(g.thumb, kMinThumb);
  }
  g.thumb = std::min(g.thumb, track);
  g.arrow = track == 0 ? length / 2 : m_nCell;
  const int p = m_bDrag ? m_si.trackPos : m_si.pos;
  if (range <= 0) {
    g.thumbStart = g.arrow + (track - g.thumb) / 2;
  } else {
    g.thumbStart = g.arrow + static_cast<int>(static_cast<long long>(p) * (track - g.thumb) / range);
  }
  return g;
}

void CSkinScrollBar::Notify(int code, int position) {
  QWidget* owner = parentWidget();
  auto* window = qobject_cast<platform::Window*>(owner);
  if (window == nullptr) return;
  const platform::WParam wParam = static_cast<platform::WParam>(code & 0xFFFF) |
                                  (static_cast<platform::WParam>(position & 0xFFFF) << 16);
  platform::SendMessage(window->Handle(), IsVertical() ? kMsgVScroll : kMsgHScroll, wParam,
                        static_cast<platform::LParam>(Handle()));
}

void CSkinScrollBarEx::Notify(int code, int position) {
  if (m_notify == 0) return;
  const platform::WParam wParam = static_cast<platform::WParam>(code & 0xFFFF) |
                                  (static_cast<platform::WParam>(position & 0xFFFF) << 16);
  platform::SendMessage(m_notify, IsVertical() ? kMsgVScroll : kMsgHScroll, wParam,
                        reinterpret_cast<platform::LParam>(this));
}

void CSkinScrollBar::DrawPart(QPainter& painter, int part, int row) const {
  if (m_skin.isNull() || m_nCell <= 0) return;
  const ScrollGeometry g = Geometry();
  int start = 0;
  int size = 0;
  switch (part) {
    case scroll_code::kLineUp: start = 0; size = g.arrow; break;
    case scroll_code::kLineDown: start = g.length - g.arrow; size = g.arrow; break;
    case scroll_code::kPageUp: start = g.arrow; size = g.thumbStart - g.arrow; break;
    case scroll_code::kPageDown: start = g.thumbStart + g.thumb; size = g.length - g.arrow - start; break;
    case scroll_code::kThumbTrack: start = g.thumbStart; size = g.thumb; break;
    default: return;
  }
  if (size <= 0) return;
  const QRect cell(CellColumn(part, IsVertical()) * m_nCell, row * m_nCell, m_nCell, m_nCell);
  auto target = [&](int from, int length) {
    return IsVertical() ? QRect(0, from, m_nCell, length) : QRect(from, 0, length, m_nCell);
  };
  auto source = [&](int from, int length) {
    return IsVertical() ? QRect(cell.x(), cell.y() + from, m_nCell, length) : QRect(cell.x() + from, cell.y(), length, m_nCell);
  };
  if (part == scroll_code::kLineUp || part == scroll_code::kLineDown) {
    painter.drawImage(target(start, size), m_skin, cell);
  } else if (part == scroll_code::kThumbTrack && size > 2 * kThumbCap) {
    painter.drawImage(target(start, kThumbCap), m_skin, source(0, kThumbCap));
    painter.drawImage(target(start + size - kThumbCap, kThumbCap), m_skin, source(m_nCell - kThumbCap, kThumbCap));
    const QRect middle = source(kThumbCap, m_nCell - 2 * kThumbCap);
    for (int at = start + kThumbCap; at < start + size - kThumbCap; at += middle.height() > 0 ? m_nCell - 2 * kThumbCap : 1) {
      const int length = std::min(m_nCell - 2 * kThumbCap, start + size - kThumbCap - at);
      painter.drawImage(target(at, length), m_skin, source(kThumbCap, length));
    }
  } else {
    for (int at = start; at < start + size; at += m_nCell) {
      const int length = std::min(m_nCell, start + size - at);
      painter.drawImage(target(at, length), m_skin, source(0, length));
    }
  }
}

void CSkinScrollBar::OnPaint(QPainter& painter, const QRect& dirty) {
  painter.fillRect(rect(), Qt::black);
  if (m_skin.isNull()) return;
  auto rowOf = [&](int part) {
    if (part == m_nClickedPart && !m_bOutside && part != scroll_code::kThumbTrack && part < 2) return 2;
    if (part == m_nHoverPart && (part < 2 || part == scroll_code::kThumbTrack)) return 1;
    return 0;
  };
  for (int part : {scroll_code::kLineUp, scroll_code::kLineDown, scroll_code::kThumbTrack, scroll_code::kPageUp,
                   scroll_code::kPageDown}) {
    DrawPart(painter, part, rowOf(part));
  }
}

void CSkinScrollBar::OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers) {
  if (button != Qt::LeftButton) return;
  grabMouse();
  m_lastPoint = point;
  const int part = Geometry().HitTest(Along(point));
  if (part == scroll_code::kThumbTrack) {
    m_bDrag = true;
    m_dragStart = Along(point);
    m_si.trackPos = m_si.pos;
    m_dragStartPos = m_si.pos;
    return;
  }
  if (part < 0) return;
  m_nClickedPart = part;
  m_bOutside = false;
  Notify(part, 0);
  StartRepeatTimer(kFirstRepeatTimer, kFirstRepeatMs);
  m_bRepeating = false;
  update();
}

void CSkinScrollBar::OnTimer(platform::TimerId id) {
  if (id == kFirstRepeatTimer) {
    StopRepeatTimer(kFirstRepeatTimer);
    m_bRepeating = true;
    StartRepeatTimer(kRepeatTimer, kRepeatMs);
    id = kRepeatTimer;  // the first repeat happens now
  }
  if (id != kRepeatTimer || m_nClickedPart < 0 || m_nClickedPart > scroll_code::kPageDown) return;
  const int part = m_nClickedPart;
  if (part == scroll_code::kPageUp || part == scroll_code::kPageDown) {
    // The track parts move with the thumb: look again where the cursor is.
    const int under = Geometry().HitTest(Along(m_lastPoint));
    if (under == scroll_code::kThumbTrack) return StopRepeatTimer(kRepeatTimer);
    if (under != part) return;
  } else {
    if (m_bOutside) return;
    if (part == scroll_code::kLineUp && m_si.pos == m_si.min) return StopRepeatTimer(kRepeatTimer);
    if (part == scroll_code::kLineDown && m_si.pos == m_si.max) return StopRepeatTimer(kRepeatTimer);
  }
  Notify(part, 0);
}

void CSkinScrollBar::OnMouseMove(QPoint point, Qt::MouseButtons, Qt::KeyboardModifiers) {
  m_lastPoint = point;
  if (m_bDrag) {
    const ScrollGeometry g = Geometry();
    const int track = std::max(g.length - 2 * m_nCell, 0);
    int thumb = g.thumb;
    if (track < kMinThumb) thumb = 0;
    const int room = track - thumb;
    const long long range = static_cast<long long>(m_si.max) - m_si.min + 1 - static_cast<long long>(m_si.page);
    int position = room == 0 ? 0 : static_cast<int>(m_dragStartPos + range * (Along(point) - m_dragStart) / room);
    position = static_cast<int>(std::clamp<long long>(position, m_si.min, std::max<long long>(range, m_si.min)));
    if (position != m_si.trackPos) {
      m_si.trackPos = position;
      update();
      Notify(scroll_code::kThumbTrack, position);
    }
    return;
  }
  const int part = Geometry().HitTest(rect().contains(point) ? Along(point) : -1);
  if (m_nClickedPart < 0) {
    if (part != m_nHoverPart) {
      m_nHoverPart = part;
      update();
    }
    return;
  }
  const bool outside = part != m_nClickedPart;
  if (outside != m_bOutside) {
    m_bOutside = outside;
    update();
  }
}

void CSkinScrollBar::leaveEvent(QEvent* event) {
  platform::Window::leaveEvent(event);
  OnMouseMove(QPoint(-1, -1), Qt::NoButton, Qt::NoModifier);
}

void CSkinScrollBar::OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers) {
  if (button != Qt::LeftButton) return;
  releaseMouse();
  if (!m_bDrag) {
    if (m_nClickedPart >= 0) {
      StopRepeatTimer(m_bRepeating ? kRepeatTimer : kFirstRepeatTimer);
      m_nClickedPart = -1;
      m_bRepeating = false;
      update();
    }
    return;
  }
  m_bDrag = false;
  Notify(scroll_code::kThumbPosition, m_si.trackPos);
  m_si.trackPos = -1;
  m_nHoverPart = Geometry().HitTest(Along(point));
  update();
}

void CSkinScrollBar::OnSize(int width, int height) { update(); }

}  // namespace controls
