#pragma once
// One of the two boxes that follow a cut's cross cursor on its axes: the time label below the
// panes (style 0x2000) or the value label beside the value axis (style 0x4000). The cut writes
// the text and moves the anchor; the label sizes itself to its text, stays inside the anchor
// (flipping to its other side where it would leave it) and paints white text on blue.

#include <QtCore/QRect>
#include <QtGui/QFont>
#include <string>

#include "charts/draw/CZQDrawObj.h"

namespace charts {

// The style bits that say which label an object is.
inline constexpr std::uint32_t kTipTimeLabel = 0x2000;
inline constexpr std::uint32_t kTipValueLabel = 0x4000;
// A time label whose right edge stays at the anchor's right edge, its text right-aligned.
inline constexpr std::uint32_t kTipAlignRight = 0x0002;
// The style bit that hides an object inside its cut; labels never carry it.
inline constexpr std::uint32_t kTipHiddenInCut = 0x2000000;

class CDrawTipText : public CZQDrawObj {
 public:
  explicit CDrawTipText(const QRect& rect);

  // The text the owning cut writes.
  std::string text;

  // With a view: measures the text at the anchor (logical units of the view), takes the measured
  // box as its rectangle and has the view repaint it: true. Without a view: erases the box it
  // last covered from the view it has (nothing without one): false.
  bool SetRectInView(const QRect& anchor, views::CZQView* view) override;
  // Paints the box at its anchor; nothing while hidden or without text.
  void OnDraw(CChartDC& dc, const QRect& rect) override;

  const QRect& Anchor() const { return m_anchor; }
  // Takes the anchor and the measured box without any repaint (the owner is painting).
  void SetAnchor(const QRect& anchor);
  // The box (logical units) a label of the style and text takes at the anchor, flipped to the
  // other side of the anchor where it would leave it; empty for an empty text.
  static QRect PlaceBox(std::uint32_t style, const std::string& text, const QRect& anchor);
  // The box grown by the edges the painting draws outside it, which an erase must cover.
  static QRect CoveredRect(std::uint32_t style, const QRect& box);
  // The font of the labels (the font item "图元顶部标题").
  static QFont LabelFont();

 private:
  QRect m_anchor;
};

}  // namespace charts
