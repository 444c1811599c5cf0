#pragma once
// The program's shared small-image list (the formula icons and the other 16-pixel images that
// windows draw with it). Its focus drawing is a dotted frame in the colour of colour item 4
// ("背景") instead of a blended image.

#include <QtCore/QRect>

#include "settings/CFormulaIconList.h"

class QPainter;

namespace settings {

class CFocusImageList : public CFormulaIconList {
 public:
  // Drawing style bits.
  static constexpr unsigned kStyleTransparent = 1;
  static constexpr unsigned kStyleFocus = 2;

  // Draws image `index` with its top left corner at (x, y) (painter coordinates). With the focus
  // bit, first a 1-pixel dotted outline through the corners of `frame` (left, top, right, bottom
  // as QRect::getCoords gives them); a frame whose right is not past its left or whose bottom is
  // not past its top means the default frame from (x - 1, y) to (x + 10, y + 13).
  void Draw(QPainter& painter, int index, int x, int y, unsigned style, QRect frame) const;
};

}  // namespace settings
