#pragma once
// CListScrollCover: a dark, flat picture laid over one scroll bar of a list. Its window is a
// sibling of the list, above it, that lets the pointer through to the real bar underneath; it
// paints the bar's buttons, track and thumb in grey gradients from the real bar's positions.

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtGui/QImage>
#include <optional>

class QAbstractScrollArea;
class QWidget;

namespace controls {

// What the platform tells of a scroll bar, relative to the bar.
struct ScrollBarPicture {
  QSize size;
  int thumbStart = 0;  // top (vertical) or left (horizontal) of the thumb
  int thumbEnd = 0;    // one past the thumb's last line
  int lineButton = 0;  // the thumb's thickness
};

// Where the parts of the picture go, relative to the bar.
struct ScrollCoverLayout {
  QRect firstButton;   // up or left
  QRect secondButton;  // down or right
  QRect track;
  std::optional<QRect> thumb;  // only on bars longer than 45 pixels, which alone are copied
};

// Nothing for a bar that cannot be drawn: empty, no line button, a thumb not inside.
// `buttonWidth` × `arrowLength` is the system's button of a vertical bar (`arrowLength` ×
// `buttonHeight` of a horizontal one).
std::optional<ScrollCoverLayout> VerticalCoverLayout(const ScrollBarPicture& bar, int buttonWidth, int arrowLength);
std::optional<ScrollCoverLayout> HorizontalCoverLayout(const ScrollBarPicture& bar, int arrowLength, int buttonHeight);
// The picture of a bar of the kind (0 horizontal, 1 vertical); a null image when nothing is shown.
QImage PaintScrollCover(const ScrollBarPicture& bar, int kind, int buttonThickness, int arrowLength);
// The grey of gradient brush i (0..31).
int CoverGrey(int brush);

class CListScrollCover {
 public:
  CListScrollCover();
  ~CListScrollCover();
  CListScrollCover(const CListScrollCover&) = delete;
  CListScrollCover& operator=(const CListScrollCover&) = delete;

  // Lays the cover over the target's horizontal (0) or vertical (1) bar; false for no target, a
  // target without a parent or another kind (no window is made then).
  bool Attach(QAbstractScrollArea* target, int kind);
  // Follows the real bar: the cover takes its rectangle (empty when the bar is not shown).
  void Reposition();
  bool HasWindow() const { return m_window != nullptr; }
  QWidget* Window() const { return m_window; }
  int Kind() const { return m_kind; }
  // The real bar as the cover paints it; false without a target.
  bool ReadBar(ScrollBarPicture& bar, QRect* inParent = nullptr) const;

 private:
  QPointer<QAbstractScrollArea> m_target;
  QPointer<QWidget> m_window;
  int m_kind = 1;
};

}  // namespace controls
