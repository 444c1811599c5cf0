#include "foundation/SystemHelpers.h"

#include <QtCore/QSaveFile>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>
#include <bit>

#include "foundation/TextHelpers.h"
#include "platform/ByteWriter.h"
#include "platform/CheckedSize.h"

namespace foundation {

namespace {

constexpr std::size_t kMaxFaceBytes = 31;
constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kColourEntryBytes = 4;

}  // namespace

std::unique_ptr<QFont> CreateFontByName(std::string_view face, int heightPixels, int flags) {
  if (face.empty()) {
    face = "宋体";
    heightPixels = 16;
    flags = 0;
  }
  const std::string_view name = face.substr(0, Utf8PrefixForGbkWidth(face, kMaxFaceBytes));
  auto font = std::make_unique<QFont>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  // A negative height asks for the cell height; pixels are pixels here.
  const int pixels = heightPixels < 0 ? -heightPixels : heightPixels;
  if (pixels > 0) font->setPixelSize(pixels);
  font->setWeight((flags & kFontBold) != 0 ? QFont::Bold : QFont::Normal);
  font->setItalic((flags & kFontItalic) != 0);
  font->setUnderline((flags & kFontUnderline) != 0);
  return font;
}

bool IsSmallScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr && screen->geometry().width() <= 800;
}

bool IsWindowsVersion(int kind) { return kind == 0; }

int MaskFieldBytes(std::uint32_t mask) { return 4 * std::popcount(mask); }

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
      !platform::CheckedAdd(imageBytes, kFileHeaderBytes + kInfoHeaderBytes + kColourEntryBytes,
                            fileBytes)) {
    return 0;
  }

  platform::ByteWriter out;
  out.WriteBytes(std::string_view("BM"));
  out.WriteU32LE(fileBytes);
  out.WriteU16LE(0);
  out.WriteU16LE(0);
  out.WriteU32LE(kFileHeaderBytes + kInfoHeaderBytes + kColourEntryBytes);
  out.WriteU32LE(kInfoHeaderBytes);
  out.WriteI32LE(width);
  out.WriteI32LE(height);  // positive: bottom row first
  out.WriteU16LE(1);       // planes
  out.WriteU16LE(32);      // bits per pixel
  out.WriteU32LE(0);       // no compression
  out.WriteU32LE(imageBytes);
  out.WriteZeros(16);      // resolution and colour counts
  out.WriteZeros(kColourEntryBytes);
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

void ReportSourceError(std::string_view, std::string_view, int) {}

bool IsStockIndexFutures(MarketType) { return false; }

}  // namespace foundation
