#pragma once
// CCaptureTracker: the rectangle tracker of the screen capture tool. It sets the process-wide
// tracker cursors to the desktop's sizing cursors each time one is made, draws itself with
// inverting lines (visible on any picture; drawn twice, the lines are gone again), and while the
// user drags it, it draws nothing itself: it asks the capture window to refresh and to take a
// mouse move.

#include <QtCore/QPoint>

#include "controls/RectTracker.h"

class QPainter;

namespace dialogs {

// What the tracker asks of the window it marks a rectangle on while the user drags it.
class CCaptureTarget {
 public:
  virtual ~CCaptureTarget() = default;
  // Repaints the window outside its tip box.
  virtual void RefreshOutsideTip() = 0;
  // A mouse move at a point of the window (the tracker sends (0, 0)).
  virtual void OnTrackerMouseMove(QPoint point) = 0;
};

class CCaptureTracker : public controls::CRectTracker {
 public:
  CCaptureTracker();
  CCaptureTracker(const controls::TrackerRect& rect, std::uint32_t style);

  // Paints the tracker: its outline inverted one pixel outside the rectangle, the hatched forms of
  // the hatched styles, and the handles (filled black, their outlines inverted).
  void Draw(QPainter& painter) const;

  // The cursor table every capture tracker puts in place (desktop cursors by their numbers).
  static void LoadCaptureCursors();

 protected:
  void DrawTrackerRect(const controls::TrackerRect& rect, QWidget* window) override;
};

}  // namespace dialogs
