#pragma once
// The picture record of chart objects (picture buttons and badges), filled from a picture
// text "file,first,second[,text1[,text2[,text3]]]", and the one process-wide cache of
// their bitmaps by file name. A name asked for keeps its entry even when no file could be read,
// and the next request reads the file again, so a picture added later shows then.
// User-interface thread only.

#include <QtGui/QImage>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace charts {

// One cached bitmap; without a picture until its file was read.
struct CachedBitmap {
  QImage image;
  bool HasPicture() const { return !image.isNull(); }
};

// The cache by file name (case-sensitive); entries are never removed or replaced.
std::unordered_map<std::string, CachedBitmap>& GetBitmapCache();
// The entry of the name, made empty on first request.
CachedBitmap& GetCachedBitmap(const std::string& name);
// Reads a bitmap file into the entry; false (the entry unchanged) when it is missing or refused.
bool LoadBitmapFile(CachedBitmap& bitmap, const std::string& path);

struct ChartPicture {
  std::int32_t first = 0;
  std::int32_t second = 0;
  CachedBitmap* picture = nullptr;
  // The picture of the file name with ".bmp" appended.
  CachedBitmap* alternative = nullptr;
  std::string text1;
  std::string text2;
  std::string text3;

  // Fills the record from the picture text and loads its bitmaps from the picture folder (the
  // program's when empty). False with fewer than three fields (the record unchanged) or when the
  // picture of the plain file name has no bitmap.
  bool Load(const std::string& pictureText, const std::string& folder = {});
};

}  // namespace charts
