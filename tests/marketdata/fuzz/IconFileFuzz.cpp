// Icon files chosen by the user are untrusted: a file of any content must be read as an icon
// directory only when every image lies inside it, and putting its images into a copy of the
// program's icon must refuse it or produce a valid icon file, never reading outside its bytes.

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "marketdata/MainIcon.h"

namespace {

const std::string& Folder() {
  static QTemporaryDir dir;
  static const std::string path = dir.path().toStdString() + "/";
  return path;
}

void Write(const std::string& path, std::string_view bytes) {
  QFile file(QString::fromStdString(path));
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<marketdata::IconFileImage> images;
  if (marketdata::ReadIconFileImages(bytes, images)) {
    for (const marketdata::IconFileImage& image : images) {
      if (image.offset > size || image.size > size - image.offset) __builtin_trap();
    }
  }
  // The input as the chosen icon over a copy that is the input itself: either refused, or the
  // copy is again an icon file.
  const std::string target = Folder() + "copy.ico";
  const std::string icon = Folder() + "chosen.ico";
  Write(target, bytes);
  Write(icon, bytes);
  if (marketdata::ReplaceProgramIcon(target, icon) == marketdata::kIconReplaced) {
    QFile file(QString::fromStdString(target));
    if (!file.open(QIODevice::ReadOnly)) __builtin_trap();
    const QByteArray written = file.readAll();
    if (!marketdata::ReadIconFileImages(std::string_view(written.constData(), static_cast<std::size_t>(written.size())), images)) {
      __builtin_trap();
    }
  }
  return 0;
}
