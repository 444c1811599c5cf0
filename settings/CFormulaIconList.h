#pragma once
// The formula icons: one bitmap strip cut into images 16 pixels wide, with the mask colour
// 0x808000 made transparent. The indicator painters draw formula icons from it.

#include <QtGui/QPixmap>
#include <vector>

namespace settings {

class CFormulaIconList {
 public:
  static constexpr int kImageWidth = 16;
  // Where the strip of the formula icons is found: bitmap 28601 of the program's resources
  // (res/bitmaps/28601.png, built into the program with the pictures of the controls).
  static constexpr const char* kResourcePath = ":/res/bitmaps/28601.png";

  // Cuts the strip; false (and no images) for a null strip or one narrower than one image.
  bool Create(const QPixmap& strip, int imageWidth = kImageWidth);
  // Loads the strip from a file or resource path and cuts it.
  bool Load(const QString& path, int imageWidth = kImageWidth);

  int Count() const { return static_cast<int>(m_images.size()); }
  // The image at index, or a null pixmap outside the list.
  QPixmap Image(int index) const;

 private:
  std::vector<QPixmap> m_images;
};

}  // namespace settings
