#include "charts/pictures/ChartPicture.h"

#include <cstdlib>
#include <vector>

#include "charts/pictures/BitmapReader.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TextSplit.h"

namespace charts {
namespace {

std::string PictureTrimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Leading blanks, then leading digits with an optional sign; 0 for a text that is no number.
std::int32_t PictureNumber(const std::string& text) { return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10)); }

}  // namespace

std::unordered_map<std::string, CachedBitmap>& GetBitmapCache() {
  static std::unordered_map<std::string, CachedBitmap> cache;
  return cache;
}

CachedBitmap& GetCachedBitmap(const std::string& name) { return GetBitmapCache()[name]; }

bool LoadBitmapFile(CachedBitmap& bitmap, const std::string& path) {
  QImage image = ReadBitmapFile(path);
  if (image.isNull()) return false;
  bitmap.image = std::move(image);
  return true;
}

bool ChartPicture::Load(const std::string& pictureText, const std::string& folder) {
  std::vector<std::string> fields;
  foundation::SplitString(pictureText, ",", fields);
  if (fields.size() < 3) return false;
  first = PictureNumber(fields[1]);
  second = PictureNumber(fields[2]);
  if (fields.size() > 3) text1 = PictureTrimmed(fields[3]);
  if (fields.size() > 4) text2 = PictureTrimmed(fields[4]);
  if (fields.size() > 5) text3 = PictureTrimmed(fields[5]);
  const std::string name = PictureTrimmed(fields[0]);
  std::string base = folder.empty() ? foundation::GetPathByKind(foundation::path_kind::kObjectButtomDir) : folder;
  if (!base.empty() && base.back() != '/') base += '/';

  // A name that would leave the picture folder gets its cache entries but reads no file.
  const bool plain = foundation::IsPlainFileName(name);
  alternative = &GetCachedBitmap(name + ".bmp");
  if (plain && !alternative->HasPicture()) LoadBitmapFile(*alternative, base + name + ".bmp");
  picture = &GetCachedBitmap(name);
  if (plain && !picture->HasPicture() && LoadBitmapFile(*picture, base + name)) return true;
  return picture->HasPicture();
}

}  // namespace charts
