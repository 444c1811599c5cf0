#pragma once
// CSkinScrollBar: a scroll bar drawn wholly from one skin picture of 9 x 3 square cells (columns:
// up, down, thumb, track of a vertical bar, then left, right, thumb, track of a horizontal one;
// rows: normal, hot, pressed). It keeps its own scroll state and tells its parent window what the
// user does with the scroll messages (276 horizontal, 277 vertical). Holding an arrow or the track
// repeats: once at once, again after 500 ms, then every 100 ms.
// CSkinScrollBarEx sends the same notices to a window of the owner's choice instead.

#include <QtGui/QImage>
#include <cstdint>

#include "platform/Window.h"

namespace controls {

// Scroll codes, which are also the parts of the bar.
namespace scroll_code {
inline constexpr int kLineUp = 0;
inline constexpr int kLineDown = 1;
inline constexpr int kPageUp = 2;
inline constexpr int kPageDown = 3;
inline constexpr int kThumbPosition = 4;
inline constexpr int kThumbTrack = 5;
}  // namespace scroll_code

inline constexpr platform::MessageId kMsgHScroll = 276;
inline constexpr platform::MessageId kMsgVScroll = 277;

// Masks of the scroll-state record.
namespace scroll_mask {
inline constexpr std::uint32_t kRange = 0x1;
inline constexpr std::uint32_t kPage = 0x2;
inline constexpr std::uint32_t kPos = 0x4;
inline constexpr std::uint32_t kTrackPos = 0x10;
inline constexpr std::uint32_t kAll = 0x17;
}  // namespace scroll_mask

struct ScrollInfo {
  std::uint32_t mask = scroll_mask::kAll;
  int min = 0;
  int max = 0;
  unsigned page = 0;
  int pos = 0;
  int trackPos = -1;
};

// The parts of a bar along its length (pixels from its top or left).
struct ScrollGeometry {
  int arrow = 0;       // length of each arrow
  int thumbStart = 0;
  int thumb = 0;       // thumb length, 0 when none is drawn
  int length = 0;
  // The part at a coordinate along the bar: a scroll code, 5 for the thumb, -1 for none.
  int HitTest(int along) const;
};

class CSkinScrollBar : public platform::Window {
  Q_OBJECT
 public:
  // Repeat timers.
  static constexpr platform::TimerId kFirstRepeatTimer = 200;
  static constexpr platform::TimerId kRepeatTimer = 100;
  static constexpr int kFirstRepeatMs = 500;
  static constexpr int kRepeatMs = 100;

  CSkinScrollBar(Qt::Orientation orientation, QWidget* parent);

  // Takes the skin picture; returns the rectangle (in the parent's coordinates) the bar should
  // have: its cross size set to the cell size.
  QRect SetBitmap(const QImage& skin);
  void SetScrollInfo(const ScrollInfo& info, bool redraw);
  void GetScrollInfo(ScrollInfo& info) const;
  const ScrollInfo& State() const { return m_si; }
  ScrollGeometry Geometry() const;
  bool IsVertical() const { return m_orientation == Qt::Vertical; }
  int PressedPart() const { return m_nClickedPart; }
  int HotPart() const { return m_nHoverPart; }

 protected:
  // The timers of the repeat; a test may drive them with its own clock.
  virtual void StartRepeatTimer(platform::TimerId id, int ms) { SetTimer(id, ms); }
  virtual void StopRepeatTimer(platform::TimerId id) { KillTimer(id); }
  // Tells the owner: the scroll message to the parent, lParam the bar's handle.
  virtual void Notify(int code, int position);

  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
  void OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseDoubleClick(Qt::MouseButton, QPoint, Qt::KeyboardModifiers) override {}
  void OnTimer(platform::TimerId id) override;
  void OnSize(int width, int height) override;
  void leaveEvent(QEvent* event) override;

 private:
  int Along(QPoint point) const { return IsVertical() ? point.y() : point.x(); }
  void DrawPart(QPainter& painter, int part, int row) const;

  Qt::Orientation m_orientation;
  QImage m_skin;
  int m_nCell = 0;
  int m_nRowHeight = 0;
  ScrollInfo m_si;
  bool m_bDrag = false;
  int m_dragStart = 0;
  int m_dragStartPos = 0;
  int m_nClickedPart = -1;
  bool m_bRepeating = false;
  int m_nHoverPart = -1;
  bool m_bOutside = false;
  QPoint m_lastPoint{-1, -1};
};

class CSkinScrollBarEx : public CSkinScrollBar {
  Q_OBJECT
 public:
  using CSkinScrollBar::CSkinScrollBar;
  // The window that receives the scroll notices (lParam: the address of this bar); 0 for none.
  void SetNotifyWindow(platform::WindowHandle window) { m_notify = window; }

 protected:
  void Notify(int code, int position) override;

 private:
  platform::WindowHandle m_notify = 0;
};

}  // namespace controls
