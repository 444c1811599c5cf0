#pragma once
// The skin images below the program folder ("Face/<face>/images/<name>") and the ways the skin
// layer draws them. Images are loaded once and kept: a paint never reads a file. A name that is
// not a plain file name (a separator, "." or "..") names no image.

#include <QtCore/QSize>
#include <QtGui/QImage>
#include <string>
#include <string_view>

class QPainter;

namespace controls {

// The face every image of the skin layer uses.
inline constexpr int kSkinFace = 2;

// "<program folder>Face/<face>/" and, with a sub number other than 0, "<sub>/" after it.
std::string GetFaceImageDir(int face, int sub = 0);
// GetFaceImageDir(face) + "images/" + name; "" for a name that is not a plain file name.
std::string GetSkinImagePath(std::string_view name, int face = kSkinFace);

// The image of a file (a ".bmp" beginning with "BM"), loaded on first use and kept; null when it
// cannot be loaded (also kept, so a missing file is not asked for again).
const QImage* LoadSkinImage(const std::string& path);
// Forgets every kept image (a new skin, or tests that change the files).
void ClearSkinImageCache();

// Draws an image at its natural size by mode (low word m, high word e): 0 top-left at (x, y);
// 1 stretched to (w + e) x h with its left edge at x - w/2 - e/2; 2 left at x, top at
// y + e - h/2; 3 centred on x, top at y + 1; 4 centred on x, bottom at y. A face above 0 names a
// skin image, otherwise the name is a path. false (nothing drawn) when it cannot be loaded.
bool DrawSkinImage(QPainter& painter, int x, int y, std::string_view name, std::uint32_t mode, int face);
// Stretches the whole image over the rectangle; a face of 0 or more names a skin image, a
// negative one takes the name as a path.
bool StretchSkinImage(QPainter& painter, int x, int y, int width, int height, std::string_view name, int face);
// The size of an image (face as for DrawSkinImage); false when it cannot be loaded.
bool GetSkinImageSize(std::string_view name, int face, QSize& size);

}  // namespace controls
