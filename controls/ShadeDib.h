#pragma once
// CShadeDib: a small device-independent bitmap with a palette, in which the skinned buttons keep
// their computed faces. Pixel rows are kept bottom row first, each padded to 4 bytes, as such
// bitmaps are stored; palette entries are 0x00BBGGRR colours.

#include <QtGui/QImage>
#include <cstdint>
#include <vector>

#include "controls/skin/DrawGuards.h"

class QPainter;

namespace controls {

class CShadeDib {
 public:
  // Sides above this are refused, so that a wrong size cannot ask for a huge block.
  static constexpr int kMaxSide = 8192;

  // Frees the old image and makes a new one (bit count raised to 1, 4, 8 or 24); the palette and
  // pixels start at 0. false (and an empty image) for a side below 1 or above kMaxSide.
  bool Create(int width, int height, int bitsPerPixel);
  void SetPaletteIndex(int index, int red, int green, int blue);
  // Moves every palette entry towards the colour by `percent` (at most 100).
  void BlendPalette(ColorRef colour, int percent);
  void Clone(const CShadeDib& other);
  // Paints the whole image with its top-left corner at (x, y); false without an image.
  bool Draw(QPainter& painter, int x, int y) const;

  bool IsValid() const { return !m_bits.empty(); }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int BitCount() const { return m_bitCount; }
  int LineWidth() const { return m_lineWidth; }
  int PaletteSize() const { return static_cast<int>(m_palette.size()); }
  ColorRef PaletteEntry(int index) const;
  // Pixel rows in storage order (row 0 is the bottom row).
  std::uint8_t* Bits() { return m_bits.data(); }
  const std::uint8_t* Bits() const { return m_bits.data(); }
  // The palette index of a pixel counted from the top-left corner (8-bit images).
  int IndexAt(int x, int y) const;
  // The image as it shows, top row first.
  QImage ToImage() const;

 private:
  int m_width = 0;
  int m_height = 0;
  int m_bitCount = 0;
  int m_lineWidth = 0;
  std::vector<ColorRef> m_palette;
  std::vector<std::uint8_t> m_bits;
};

}  // namespace controls
