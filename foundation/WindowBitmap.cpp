#include "foundation/WindowBitmap.h"

#include <QtCore/QSaveFile>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include "platform/ByteWriter.h"
#include "platform/CheckedSize.h"

namespace foundation {
namespace {

constexpr std::uint32_t kBitmapFileHeaderBytes = 14;
constexpr std::uint32_t kBitmapInfoHeaderBytes = 40;
constexpr std::uint32_t kBitmapColourEntryBytes = 4;

}  // namespace

int SaveWindowBitmap(const std::string& path, QWidget* window) {
  if (window == nullptr || path.empty()) return 0;
  const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const int width = image.width();
  const int height = image.height();
  if (image.isNull() || width <= 0 || height <= 0) return 0;

  std::uint32_t rowBytes = 0;
  std::uint32_t imageBytes = 0;
  std::uint32_t fileBytes = 0;
  if (!platform::CheckedMul(width, 4, rowBytes) || !platform::CheckedMul(rowBytes, height, imageBytes) ||
      !platform::CheckedAdd(imageBytes, kBitmapFileHeaderBytes + kBitmapInfoHeaderBytes + kBitmapColourEntryBytes,
                            fileBytes)) {
    return 0;
  }

  platform::ByteWriter out;
  out.WriteBytes(std::string_view("BM"));
  out.WriteU32LE(fileBytes);
  out.WriteU16LE(0);
  out.WriteU16LE(0);
  out.WriteU32LE(kBitmapFileHeaderBytes + kBitmapInfoHeaderBytes + kBitmapColourEntryBytes);
  out.WriteU32LE(kBitmapInfoHeaderBytes);
  out.WriteI32LE(width);
  out.WriteI32LE(height);  // positive: bottom row first
  out.WriteU16LE(1);       // planes
  out.WriteU16LE(32);      // bits per pixel
  out.WriteU32LE(0);       // no compression
  out.WriteU32LE(imageBytes);
  out.WriteZeros(16);      // resolution and colour counts
  out.WriteZeros(kBitmapColourEntryBytes);
  for (int y = height - 1; y >= 0; --y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      out.WriteU8(static_cast<std::uint8_t>(qBlue(row[x])));
      out.WriteU8(static_cast<std::uint8_t>(qGreen(row[x])));
      out.WriteU8(static_cast<std::uint8_t>(qRed(row[x])));
      out.WriteU8(0);
    }
  }
  if (!out.Ok()) return 0;

  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return 0;
  const std::span<const std::byte> bytes = out.Bytes();
  const auto size = static_cast<qint64>(bytes.size());
  if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) return 0;
  return file.commit() ? 1 : 0;
}

}  // namespace foundation
