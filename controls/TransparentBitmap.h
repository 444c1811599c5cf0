#pragma once
// Draws a picture with one colour left out: the glyphs of the outlook bar and of the floating
// function tool bar.

#include <QtGui/QImage>

#include "controls/skin/DrawGuards.h"

namespace controls {

// Draws the picture at (x, y) at its own size; pixels of `transparent` leave the target unchanged.
void DrawTransparentBitmap(QPainter& painter, const QImage& bitmap, int x, int y, ColorRef transparent);

}  // namespace controls
