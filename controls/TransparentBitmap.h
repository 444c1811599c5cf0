#pragma once
// Pictures with one colour left out (the glyphs of the outlook bar and of the floating function
// tool bar, masked pictures of the tip markup), and flat silhouettes of pictures.

#include <QtGui/QImage>

#include "controls/skin/DrawGuards.h"

namespace controls {

// Draws the picture at (x, y) at its own size; pixels of `transparent` leave the target unchanged.
void DrawTransparentBitmap(QPainter& painter, const QImage& bitmap, int x, int y, ColorRef transparent);
// The picture with every pixel of `transparent` made see-through (only the colour counts, as in a
// mask made from it) and every other pixel opaque.
QImage WithTransparentColour(const QImage& bitmap, ColorRef transparent);
// The picture in one flat colour wherever it is not see-through.
QImage Silhouette(const QImage& picture, ColorRef colour);

}  // namespace controls
