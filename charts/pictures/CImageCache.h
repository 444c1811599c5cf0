#pragma once
// The pictures that chart painters draw on the charts (the trade-signal marks of indicator
// formulas and the like): each file is loaded once, kept for the rest of the run and drawn with
// one colour transparent. A picture file is a bitmap file, or the same bitmap wrapped in a small
// container behind a marker header. Files are opened for reading only, so read-only pictures are
// cached too; a container whose length runs past its file is refused. User-interface thread only.

#include <QtGui/QImage>
#include <cstdint>
#include <span>
#include <string>

#include "settings/CColorItem.h"

namespace charts {

class CChartDC;

// The colour value that means no transparent colour.
inline constexpr settings::ColorRef kNoTransparentColour = 0xFFFFFFFF;
// The container: a 64-byte marker, the 32-bit length of the picture at byte 64, the picture
// from byte 71.
inline constexpr char kPictureMarker[] = "!@#$%^&*()-7690-44-02";
inline constexpr std::size_t kPictureMarkerBytes = 64;
inline constexpr std::size_t kPictureLengthOffset = 64;
inline constexpr std::size_t kPictureDataOffset = 71;

class CImageCache {
 public:
  // The cached picture of the path (as the caller writes it), loaded on first use with the
  // transparent colour; null when the file is missing or cannot be decoded. A failure is not
  // kept: the next call tries the file again.
  static const QImage* Load(const std::string& path, settings::ColorRef transparent);
  // Draws the picture with its top at y: with placement 1 its left edge at x, otherwise at
  // x - w/2 - w/6 + 1 (truncated). The picture's height; 0 when nothing was drawn.
  static int DrawTransparent(const std::string& path, CChartDC& dc, int x, int y, settings::ColorRef transparent,
                             int placement);
  // Draws the picture at (x, y) at its own size (a bitmap read past the cache is stretched into
  // the size). Its height; 0 when nothing was drawn.
  static int DrawTransparentSized(const std::string& path, CChartDC& dc, int x, int y, int width, int height,
                                  settings::ColorRef transparent);
  // Reads a bitmap file ("BM" header) as it is; a null image on failure.
  static QImage LoadBitmapFile(const std::string& path);
  // The picture bytes of a file's content: the container's picture, or the whole content when
  // the marker is missing. Empty for a container whose length field is cut off or runs past the
  // end of the content.
  static std::span<const std::byte> PictureBytes(std::span<const std::byte> content, bool& valid);
  // Forgets every picture (tests).
  static void Clear();
};

}  // namespace charts
