#include "settings/CFormulaIconList.h"

#include <QtGui/QBitmap>
#include <QtGui/QImage>

namespace settings {

bool CFormulaIconList::Create(const QPixmap& strip, int imageWidth) {
  m_images.clear();
  if (strip.isNull() || imageWidth <= 0 || strip.width() < imageWidth) return false;
  QPixmap masked = strip;
  masked.setMask(QBitmap::fromImage(strip.toImage().createMaskFromColor(QColor(0, 128, 128).rgb())));
  for (int x = 0; x + imageWidth <= strip.width(); x += imageWidth) {
    m_images.push_back(masked.copy(x, 0, imageWidth, strip.height()));
  }
  return true;
}

bool CFormulaIconList::Load(const QString& path, int imageWidth) {
  QPixmap strip;
  if (!strip.load(path)) {
    m_images.clear();
    return false;
  }
  return Create(strip, imageWidth);
}

QPixmap CFormulaIconList::Image(int index) const {
  if (index < 0 || index >= Count()) return {};
  return m_images[static_cast<std::size_t>(index)];
}

}  // namespace settings
