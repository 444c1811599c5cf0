#include "controls/TransparentBitmap.h"

#include <QtGui/QPainter>

namespace controls {

void DrawTransparentBitmap(QPainter& painter, const QImage& bitmap, int x, int y, ColorRef transparent) {
  if (bitmap.isNull()) return;
  painter.drawImage(QPoint(x, y), WithTransparentColour(bitmap, transparent));
}

QImage WithTransparentColour(const QImage& bitmap, ColorRef transparent) {
  QImage image = bitmap.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = qRgb(RedOf(transparent), GreenOf(transparent), BlueOf(transparent)) & 0xFFFFFF;
  for (int row = 0; row < image.height(); ++row) {
    auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(row));
    for (int column = 0; column < image.width(); ++column) {
      // Only the colour counts, as in a mask made from the colour alone.
      if ((pixels[column] & 0xFFFFFF) == key) {
        pixels[column] = 0;
      } else {
        pixels[column] |= 0xFF000000u;
      }
    }
  }
  return image;
}

QImage Silhouette(const QImage& picture, ColorRef colour) {
  QImage out = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      if (qAlpha(row[x]) != 0) row[x] = qRgba(RedOf(colour), GreenOf(colour), BlueOf(colour), 255);
    }
  }
  return out;
}

}  // namespace controls
