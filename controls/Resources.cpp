#include "controls/Resources.h"

#include <QtCore/QString>

namespace controls {

QImage LoadBitmapResource(int id) {
  if (id <= 0) return {};
  return QImage(QStringLiteral(":/res/bitmaps/%1.png").arg(id));
}

std::vector<QPixmap> LoadImageList(int id, int imageWidth, std::uint32_t maskColour) {
  std::vector<QPixmap> images;
  QImage strip = LoadBitmapResource(id);
  if (strip.isNull() || imageWidth <= 0) return images;
  strip = strip.convertToFormat(QImage::Format_ARGB32);
  const QRgb mask = qRgb(static_cast<int>(maskColour & 0xFF), static_cast<int>((maskColour >> 8) & 0xFF),
                         static_cast<int>((maskColour >> 16) & 0xFF));
  for (int y = 0; y < strip.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
    for (int x = 0; x < strip.width(); ++x) {
      if ((line[x] & 0xFFFFFF) == (mask & 0xFFFFFF)) line[x] = 0;
    }
  }
  for (int x = 0; x + imageWidth <= strip.width(); x += imageWidth) {
    images.push_back(QPixmap::fromImage(strip.copy(x, 0, imageWidth, strip.height())));
  }
  return images;
}

}  // namespace controls
