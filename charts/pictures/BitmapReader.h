#pragma once
// The one reader of bitmap files (".bmp") that every picture of the charts goes through. Every
// field of the headers is checked against the bytes that are there before anything is allocated:
// the "BM" mark, the header size, the depth, the colour count, the offset of the pixel data and
// the rows that must follow it. Uncompressed pictures of 1, 4, 8, 16, 24 and 32 bits per pixel
// are read, and 16 and 32 bits with colour masks; anything else is refused.

#include <QtGui/QImage>
#include <cstddef>
#include <span>
#include <string>

namespace charts {

// The largest width or height and the largest pixel count a picture may have.
inline constexpr int kBitmapMaxSide = 16384;
inline constexpr long long kBitmapMaxPixels = 16LL * 1024 * 1024;

// Why a file was refused (kOk when it was read).
enum class BitmapError { kOk, kTooShort, kNotBitmap, kBadHeader, kBadDepth, kBadColours, kBadSize, kCutOff };

struct BitmapResult {
  QImage image;
  BitmapError error = BitmapError::kOk;
  // The colours of the colour table (0 for pictures of more than 8 bits without a table).
  int colours = 0;
};

// Decodes the whole content of a bitmap file; a null image and the reason on failure.
BitmapResult DecodeBitmap(std::span<const std::byte> content);
// Reads and decodes the file (at most a bounded size); a null image when it is missing or refused.
QImage ReadBitmapFile(const std::string& path);

}  // namespace charts
