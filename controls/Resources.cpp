#include "controls/Resources.h"

#include <QtCore/QString>

namespace controls {

QImage LoadBitmapResource(int id) {
  if (id <= 0) return {};
  return QImage(QStringLiteral(":/res/bitmaps/%1.png").arg(id));
}

}  // namespace controls
