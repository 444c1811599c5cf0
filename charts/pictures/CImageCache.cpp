#include "charts/pictures/CImageCache.h"

#include <QtGui/QPainter>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "charts/draw/CChartDC.h"
#include "charts/pictures/BitmapReader.h"
#include "platform/FileBytes.h"

namespace charts {
namespace {

// Pictures on charts are small: a file beyond this is no picture of ours.
constexpr std::size_t kImageCacheMaxFileBytes = std::size_t{16} << 20;

std::unordered_map<std::string, std::unique_ptr<QImage>>& ImageCacheMap() {
  static std::unordered_map<std::string, std::unique_ptr<QImage>> pictures;
  return pictures;
}

// The picture with the transparent colour's pixels made clear.
QImage WithTransparency(const QImage& picture, settings::ColorRef transparent) {
  QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  if (transparent == kNoTransparentColour) return image;
  const QRgb clear = ColourOf(transparent).rgb() & 0x00FFFFFF;
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if ((line[x] & 0x00FFFFFF) == clear) line[x] = 0;
    }
  }
  return image;
}

}  // namespace

std::span<const std::byte> CImageCache::PictureBytes(std::span<const std::byte> content, bool& valid) {
  valid = true;
  const std::size_t markerLength = std::strlen(kPictureMarker);
  // The marker up to its terminating zero.
  const bool marked = content.size() > markerLength &&
                      std::memcmp(content.data(), kPictureMarker, markerLength + 1) == 0;
  if (!marked) return content;
  if (content.size() < kPictureDataOffset) {
    valid = false;
    return {};
  }
  std::uint32_t length = 0;
  for (int shift = 0, at = 0; at < 4; ++at, shift += 8) {
    length |= static_cast<std::uint32_t>(std::to_integer<std::uint8_t>(content[kPictureLengthOffset + at])) << shift;
  }
  if (length > content.size() - kPictureDataOffset) {
    valid = false;
    return {};
  }
  return content.subspan(kPictureDataOffset, length);
}

const QImage* CImageCache::Load(const std::string& path, settings::ColorRef transparent) {
  if (!platform::IsRegularFile(path)) return nullptr;
  auto& pictures = ImageCacheMap();
  if (auto it = pictures.find(path); it != pictures.end()) return it->second.get();
  std::string content;
  if (platform::ReadWholeFile(path, content, kImageCacheMaxFileBytes) != platform::FileReadResult::kOk) return nullptr;
  bool valid = false;
  const auto bytes = PictureBytes(std::as_bytes(std::span(content)), valid);
  if (!valid || bytes.empty()) return nullptr;
  const QImage picture = DecodeBitmap(bytes).image;
  if (picture.isNull()) return nullptr;
  auto entry = std::make_unique<QImage>(WithTransparency(picture, transparent));
  const QImage* kept = entry.get();
  pictures.emplace(path, std::move(entry));
  return kept;
}

QImage CImageCache::LoadBitmapFile(const std::string& path) {
  return ReadBitmapFile(path);
}

int CImageCache::DrawTransparent(const std::string& path, CChartDC& dc, int x, int y, settings::ColorRef transparent,
                                 int placement) {
  QPainter* painter = dc.Painter();
  if (painter == nullptr) return 0;
  if (const QImage* picture = Load(path, transparent)) {
    const int w = picture->width();
    const int left = placement == 1 ? x : static_cast<int>(x - w / 2 - w / 6.0 + 1);
    painter->drawImage(QPoint(left, y), *picture);
    return picture->height();
  }
  const QImage bitmap = LoadBitmapFile(path);
  if (bitmap.isNull()) return 0;
  painter->drawImage(QPoint(x - bitmap.width() / 2 + 1, y), WithTransparency(bitmap, transparent));
  return bitmap.height();
}

int CImageCache::DrawTransparentSized(const std::string& path, CChartDC& dc, int x, int y, int width, int height,
                                      settings::ColorRef transparent) {
  QPainter* painter = dc.Painter();
  if (painter == nullptr) return 0;
  if (const QImage* picture = Load(path, transparent)) {
    painter->drawImage(QPoint(x, y), *picture);
    return picture->height();
  }
  const QImage bitmap = LoadBitmapFile(path);
  if (bitmap.isNull()) return 0;
  painter->drawImage(QRect(x, y, width, height), WithTransparency(bitmap, transparent));
  return bitmap.height();
}

void CImageCache::Clear() { ImageCacheMap().clear(); }

}  // namespace charts
