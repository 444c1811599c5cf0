#include "controls/skin/SkinImages.h"

#include <QtGui/QPainter>
#include <map>
#include <optional>

#include "foundation/ProgramPaths.h"
#include "marketdata/StartupFiles.h"

namespace controls {
namespace {

std::map<std::string, std::optional<QImage>>& ImageCache() {
  static std::map<std::string, std::optional<QImage>> cache;
  return cache;
}

std::string PathOf(std::string_view name, bool skin, int face) {
  return skin ? GetSkinImagePath(name, face) : std::string(name);
}

}  // namespace

std::string GetFaceImageDir(int face, int sub) {
  std::string dir = foundation::GetAppDirectory() + "Face/" + std::to_string(face) + "/";
  if (sub != 0) dir += std::to_string(sub) + "/";
  return dir;
}

std::string GetSkinImagePath(std::string_view name, int face) {
  if (!foundation::IsPlainFileName(name)) return {};
  return GetFaceImageDir(face) + "images/" + std::string(name);
}

const QImage* LoadSkinImage(const std::string& path) {
  if (path.empty()) return nullptr;
  auto& cache = ImageCache();
  auto it = cache.find(path);
  if (it == cache.end()) {
    QImage image;
    std::optional<QImage> entry;
    if (marketdata::LoadBitmapFile(image, path, nullptr) == 1 && !image.isNull()) entry = std::move(image);
    it = cache.emplace(path, std::move(entry)).first;
  }
  return it->second ? &*it->second : nullptr;
}

void ClearSkinImageCache() { ImageCache().clear(); }

bool DrawSkinImage(QPainter& painter, int x, int y, std::string_view name, std::uint32_t mode, int face) {
  const QImage* image = LoadSkinImage(PathOf(name, face > 0, face));
  if (image == nullptr) return false;
  const int w = image->width();
  const int h = image->height();
  const int m = static_cast<int>(mode & 0xFFFF);
  const int e = static_cast<int>(mode >> 16);
  switch (m) {
    case 1:
      painter.drawImage(QRect(x - w / 2 - e / 2, y, w + e, h), *image);
      break;
    case 2:
      if (e == 2) {
        // A block as high as the image from its middle row: the lower half repeats the last row.
        painter.drawImage(QRect(x, y, w, h - h / 2), *image, QRect(0, h / 2, w, h - h / 2));
        painter.drawImage(QRect(x, y + h - h / 2, w, h / 2), *image, QRect(0, h - 1, w, 1));
      } else {
        painter.drawImage(QPoint(x, y + e - h / 2), *image);
      }
      break;
    case 3:
      painter.drawImage(QPoint(x - w / 2, y + 1), *image);
      break;
    case 4:
      painter.drawImage(QPoint(x - w / 2, y - h), *image);
      break;
    default:
      painter.drawImage(QPoint(x, y), *image);
      break;
  }
  return true;
}

bool StretchSkinImage(QPainter& painter, int x, int y, int width, int height, std::string_view name, int face) {
  const QImage* image = LoadSkinImage(PathOf(name, face >= 0, face));
  if (image == nullptr) return false;
  painter.drawImage(QRect(x, y, width, height), *image);
  return true;
}

bool GetSkinImageSize(std::string_view name, int face, QSize& size) {
  const QImage* image = LoadSkinImage(PathOf(name, face > 0, face));
  if (image == nullptr) return false;
  size = image->size();
  return true;
}

}  // namespace controls
