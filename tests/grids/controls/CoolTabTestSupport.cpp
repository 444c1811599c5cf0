#include "tests/grids/controls/CoolTabTestSupport.h"

#include <QtCore/QBuffer>

#include "tests/support/TestFolder.h"

namespace cooltabtest {

void WriteFacePicture(const std::string& name, const QImage& image, const char* format, int face) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  testsupport::WriteFile("Face/" + std::to_string(face) + "/images/" + name, bytes.toStdString());
}

}  // namespace cooltabtest
