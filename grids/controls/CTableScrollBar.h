#pragma once
// CTableScrollBar: the scroll bar that the report-table window puts beside and below its table in
// place of the table's own bars. It paints itself wholly (grey gradients with thin frames, chevron
// arrows, a thumb with a grip), keeps the scroll state the grid sets through the ordinary
// scroll-information calls, repeats a held arrow or page press (at once, again after 500 ms, then
// every 100 ms, paused while the pointer is off the part, stopped at the end of the range) and moves
// the thumb with the pointer. Every scroll action goes to its target grid as a line, page or thumb
// track request; without a target it goes to the parent window as the scroll message.
// User-interface thread only.

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtGui/QColor>

#include <array>

#include "controls/SkinScrollBar.h"

namespace grids {

class CZQGridCtrl;

// The parts of the bar, by their scroll request codes.
namespace table_bar {
inline constexpr int kFirstArrow = controls::scroll_code::kLineUp;
inline constexpr int kSecondArrow = controls::scroll_code::kLineDown;
inline constexpr int kPageBack = controls::scroll_code::kPageUp;
inline constexpr int kPageForward = controls::scroll_code::kPageDown;
inline constexpr int kThumb = controls::scroll_code::kThumbTrack;
inline constexpr int kGreyCount = 32;
}  // namespace table_bar

class CTableScrollBar : public controls::CSkinScrollBarEx {
  Q_OBJECT
 public:
  CTableScrollBar(Qt::Orientation orientation, QWidget* parent);
  ~CTableScrollBar() override;

  // The grid that receives the scroll requests (the one that asked its host for the bar).
  void SetTarget(CZQGridCtrl* grid) { m_target = grid; }
  CZQGridCtrl* Target() const { return m_target.data(); }

  // The part geometry for the current client rectangle and scroll state.
  struct Parts {
    int length = 0;
    int thickness = 0;
    int arrowBox = 0;  // thickness + 3
    int thumbLength = 0;
    int thumbOffset = 0;  // from the end of the first arrow box
    int rest = 0;
    QRect firstArrow;
    QRect secondArrow;
    QRect pageBack;
    QRect pageForward;
    QRect track;
    QRect thumb;
    // The part rectangle of a code; empty for 4 and any other code.
    QRect Rect(int part) const;
    // First arrow 0, second arrow 1, thumb 5, page-back 2, page-forward 3, else -1.
    int HitTest(QPoint point) const;
  };
  Parts ComputeParts() const;

  int PressedPart() const { return m_pressed; }
  bool IsDragging() const { return m_dragging; }
  bool IsRepeating() const { return m_repeating; }
  bool IsPointerOutside() const { return m_outside; }
  // The position the thumb shows while it is dragged (the position otherwise).
  int TrackPos() const { return m_dragging ? m_trackPos : State().pos; }
  // Brush i of the 32 greys: RGB(v, v, v) with v = 10 + 4 i.
  static QColor Grey(int i);
  // The highest position a thumb can reach: nMax - nPage + 1, never below nMin.
  int HighestPosition() const;

 protected:
  void Notify(int code, int position) override;
  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
  void OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  // A double click counts as the single press it began with.
  void OnMouseDoubleClick(Qt::MouseButton, QPoint, Qt::KeyboardModifiers) override {}
  void OnTimer(platform::TimerId id) override;
  // Where the pointer is now (window coordinates); a test may place it.
  virtual QPoint PointerPosition() const;

 private:
  void PaintBox(QPainter& painter, const QRect& box, bool reversed) const;
  void PaintChevron(QPainter& painter, const QRect& box, bool towardsStart) const;
  void PaintGrip(QPainter& painter, const QRect& thumb) const;

  QPointer<CZQGridCtrl> m_target;
  int m_pressed = -1;
  bool m_outside = false;
  bool m_repeating = false;
  bool m_dragging = false;
  QPoint m_dragStart;
  int m_dragStartPos = 0;
  int m_trackPos = 0;
};

}  // namespace grids
