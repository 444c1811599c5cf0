#include "controls/TransparentBitmap.h"

#include <QtGui/QPainter>

namespace controls {

void DrawTransparentBitmap(QPainter& painter, const QImage& bitmap, int x, int y, ColorRef transparent) {
  if (bitmap.isNull()) return;
  QImage image = bitmap.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = qRgb(RedOf(transparent), GreenOf(transparent), BlueOf(transparent)) & 0xFFFFFF;
  for (int row = 0; row < image.height(); ++row) {
    auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(row));
    for (int column = 0; column < image.width(); ++column) {
      // Only the colour counts, as in a mask made from the colour alone.
      if ((pixels[column] & 0xFFFFFF) == key) pixels[column] = 0;
      else pixels[column] |= 0xFF000000u;
    }
  }
  painter.drawImage(QPoint(x, y), image);
}

}  // namespace controls
