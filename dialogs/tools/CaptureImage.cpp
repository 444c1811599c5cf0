#include "dialogs/tools/CaptureImage.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"

namespace dialogs {
namespace {

// The band texts: black, in the dialogs' font, broken only where the text breaks its lines.
void DrawBandText(QPainter& painter, const QRect& band, std::string_view utf8Text) {
  if (utf8Text.empty() || band.isEmpty()) return;
  QString text = QString::fromUtf8(utf8Text.data(), static_cast<qsizetype>(utf8Text.size()));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  painter.save();
  painter.setClipRect(band);
  painter.setPen(Qt::black);
  painter.setFont(QFont(QStringLiteral("宋体"), 9));
  painter.drawText(band, Qt::AlignLeft | Qt::AlignTop, text);
  painter.restore();
}

}  // namespace

int CaptureBandHeight(std::string_view utf8Text, int width) {
  if (width <= 0) return kCaptureBandStep;
  const std::size_t bytes = platform::Utf8ToGbk(utf8Text).size();
  const std::size_t steps = bytes / static_cast<std::size_t>(width);
  // A text cannot make a band beyond what a picture may hold.
  const std::size_t bound = static_cast<std::size_t>(std::numeric_limits<int>::max() / kCaptureBandStep) - 1;
  return static_cast<int>(std::min(steps, bound)) * kCaptureBandStep + kCaptureBandStep;
}

QImage GrabScreenCopy() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr || QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) return {};
  const QSize size = screen->geometry().size();
  const QPixmap grab = screen->grabWindow(0);
  if (grab.isNull() || size.isEmpty()) return {};
  QImage shot = grab.toImage().convertToFormat(QImage::Format_RGB32);
  if (shot.size() != size) shot = shot.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QImage copy(size.width(), size.height() + 2 * kCaptureBandStep, QImage::Format_RGB32);
  if (copy.isNull()) return {};
  copy.fill(Qt::black);
  QPainter painter(&copy);
  painter.drawImage(QPoint(0, 0), shot);
  return copy;
}

QImage ComposeCapture(const QImage& screenCopy, QSize screenSize, const controls::TrackerRect& rect,
                      std::string_view title, std::string_view source) {
  controls::TrackerRect r = rect.Normalized();
  if (r.IsEmpty()) return {};
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, screenSize.width());
  r.bottom = std::min(r.bottom, screenSize.height());
  if (r.IsEmpty()) return {};
  const int width = r.Width();
  const int titleBand = CaptureBandHeight(title, width);
  const int sourceBand = CaptureBandHeight(source, width);
  const std::int64_t height = std::int64_t{titleBand} + r.Height() + sourceBand;
  if (height > std::numeric_limits<int>::max()) return {};
  QImage picture(width, static_cast<int>(height), QImage::Format_RGB32);
  if (picture.isNull()) return {};
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.drawImage(QPoint(0, titleBand), screenCopy, QRect(r.left, r.top, width, r.Height()));
  DrawBandText(painter, QRect(0, 0, width, titleBand), title);
  DrawBandText(painter, QRect(0, picture.height() - sourceBand, width, sourceBand), source);
  return picture;
}

std::string BitmapFileBytes(const QImage& picture) {
  if (picture.isNull()) return {};
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(rgb.width()) * 3 + 3) / 4 * 4;
  const std::uint64_t imageBytes = rowBytes * static_cast<std::uint64_t>(rgb.height());
  const std::uint64_t fileBytes = kBitmapHeaderBytes + imageBytes;
  if (fileBytes > std::numeric_limits<std::uint32_t>::max()) return {};
  platform::ByteWriter header;
  // The file header: the mark, the file's size, two reserved words, where the rows begin.
  header.WriteBytes(std::string_view("BM"));
  header.WriteU32LE(static_cast<std::uint32_t>(fileBytes));
  header.WriteU16LE(0);
  header.WriteU16LE(0);
  header.WriteU32LE(kBitmapHeaderBytes);
  // The information header: its size, width, height (rows bottom first), one plane, 24 bits, no
  // compression, the rest 0.
  header.WriteU32LE(40);
  header.WriteI32LE(rgb.width());
  header.WriteI32LE(rgb.height());
  header.WriteU16LE(1);
  header.WriteU16LE(24);
  header.WriteZeros(6 * 4);
  const std::vector<std::byte> head = header.TakeBytes();
  std::string bytes(reinterpret_cast<const char*>(head.data()), head.size());
  bytes.resize(static_cast<std::size_t>(fileBytes), '\0');
  char* out = bytes.data() + kBitmapHeaderBytes;
  for (int y = rgb.height() - 1; y >= 0; --y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    char* row = out;
    for (int x = 0; x < rgb.width(); ++x) {
      *row++ = static_cast<char>(qBlue(line[x]));
      *row++ = static_cast<char>(qGreen(line[x]));
      *row++ = static_cast<char>(qRed(line[x]));
    }
    out += rowBytes;
  }
  return bytes;
}

bool WriteBitmapFile(const std::string& path, const QImage& picture) {
  const std::string bytes = BitmapFileBytes(picture);
  return !bytes.empty() && platform::WriteFileAtomically(path, bytes);
}

}  // namespace dialogs
