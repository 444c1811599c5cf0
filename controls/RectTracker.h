#pragma once
// CRectTracker: a rectangle the user moves and resizes by its eight handles. It keeps the
// rectangle (which may be inverted while it is dragged), the style bits that say how it is drawn
// and where its handles stand, and answers which part a point hits. Dragging is event-driven: the
// window hands the press to BeginTrack and then its moves and the release to the tracker (the held
// button keeps the mouse grabbed by the window meanwhile); no event loop of its own runs.
//
// All trackers of the process share one table of ten cursors (eight handles, the middle, moving
// the whole rectangle); a derived tracker may fill it with cursors of its own.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtGui/QBrush>
#include <QtGui/QCursor>
#include <QtGui/QPen>
#include <array>
#include <cstdint>

class QWidget;

namespace controls {

// A rectangle by its edges, window pixels: right and bottom lie just past it, and it may be
// inverted (right left of left, bottom above top) while it is dragged.
struct TrackerRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  // Right not left of left and bottom not above top.
  bool IsEmpty() const { return right <= left || bottom <= top; }
  // The same rectangle with left ≤ right and top ≤ bottom.
  TrackerRect Normalized() const;
  bool Contains(QPoint point) const { return point.x() >= left && point.x() < right && point.y() >= top && point.y() < bottom; }
  QRect ToQRect() const { return QRect(left, top, right - left, bottom - top); }
  static TrackerRect FromQRect(const QRect& rect) { return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()}; }
  bool operator==(const TrackerRect&) const = default;
};

class CRectTracker {
 public:
  // Style bits.
  enum Style : std::uint32_t {
    kSolidLine = 1,
    kDottedLine = 2,
    kHatchedBorder = 4,
    kResizeInside = 8,    // handles inside the rectangle
    kResizeOutside = 16,  // handles outside it
    kHatchInside = 32,
  };
  // What a point hits: a handle 0 to 7, the middle, or nothing.
  enum Hit : int {
    kHitNothing = -1,
    kHitTopLeft = 0,
    kHitTopRight = 1,
    kHitBottomRight = 2,
    kHitBottomLeft = 3,
    kHitTop = 4,
    kHitRight = 5,
    kHitBottom = 6,
    kHitLeft = 7,
    kHitMiddle = 8,
  };
  // The cursor table's entries: 0 to 7 the handles, 8 the middle, 9 while the whole rectangle moves.
  static constexpr int kCursorCount = 10;
  static constexpr int kCursorMoving = 9;
  static constexpr int kDefaultHandleSize = 6;

  CRectTracker();
  CRectTracker(const TrackerRect& rect, std::uint32_t style);
  virtual ~CRectTracker();

  TrackerRect m_rect;
  std::uint32_t m_nStyle = 0;
  int m_nHandleSize = kDefaultHandleSize;

  // The process-wide cursor table.
  static std::array<QCursor, kCursorCount>& CursorTable();

  // Which part of the tracker a point (window pixels) hits.
  int HitTest(QPoint point) const;
  // The handle as seen on the normalised rectangle (an inverted rectangle swaps its handles).
  int NormalizeHit(int handle) const;
  // The handles drawn and hit: bit n for handle n. Side handles go when the rectangle is too small
  // to hold them apart from the corners.
  virtual std::uint32_t GetHandleMask() const;
  // The square of a handle (window pixels), on the normalised rectangle.
  QRect GetHandleRect(int handle) const;
  // The rectangle with its handles (window pixels), normalised.
  QRect GetTrueRect() const;
  // Sets the cursor of the part under `point` on `window`; false over no part of the tracker.
  bool SetCursor(QWidget* window, QPoint point) const;

  // Starts following the mouse for a press at `point` on `window` (moving or resizing by the part
  // hit); false, and nothing starts, when the point hits nothing.
  bool BeginTrack(QWidget* window, QPoint point, bool allowInvert);
  // A move of the mouse while tracking; the rectangle follows. False when not tracking.
  bool TrackMove(QPoint point);
  // The button released (or, with `cancel`, Escape or the other button: the rectangle goes back).
  // Whether the rectangle changed.
  bool EndTrack(bool cancel = false);
  bool IsTracking() const { return m_tracking; }
  int TrackedHandle() const { return m_trackHandle; }

 protected:
  // Called with each new rectangle while the mouse is followed; the default asks the window to
  // repaint.
  virtual void DrawTrackerRect(const TrackerRect& rect, QWidget* window);
  // May change the rectangle the mouse makes before it is taken.
  virtual void AdjustRect(int handle, TrackerRect& rect);
  // The rectangle changed while following the mouse.
  virtual void OnChangedRect(const TrackerRect& rect);

  // The pen of a dotted line and the brush of the hatched styles.
  static QPen DottedPen();
  static QBrush HatchBrush();

 private:
  bool m_tracking = false;
  bool m_allowInvert = false;
  int m_trackHandle = kHitNothing;
  QPoint m_trackStart;
  TrackerRect m_trackOriginal;
  QWidget* m_trackWindow = nullptr;
};

}  // namespace controls
