#pragma once
// Test helpers: pictures of painted controls. With TERMINAL_PICTURES_DIR set, each picture is also
// saved there as PNG, so that a person can look at it.

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>
#include <cstdlib>
#include <functional>
#include <string>

#include "controls/skin/DrawGuards.h"

namespace testpictures {

inline void Keep(const QImage& image, const std::string& name) {
  const char* folder = std::getenv("TERMINAL_PICTURES_DIR");
  if (folder == nullptr || *folder == 0) return;
  QDir().mkpath(QString::fromUtf8(folder));
  image.save(QString::fromUtf8(folder) + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral(".png"));
}

// A picture of the size filled with a colour, painted by `paint`.
inline QImage Paint(QSize size, const std::function<void(QPainter&)>& paint, QColor fill = Qt::white) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(fill);
  QPainter painter(&image);
  paint(painter);
  painter.end();
  return image;
}

inline controls::ColorRef At(const QImage& image, int x, int y) {
  return controls::FromQColor(QColor(image.pixel(x, y)));
}

}  // namespace testpictures
