#include "controls/ShadeDib.h"

#include <QtGui/QPainter>
#include <algorithm>

namespace controls {

bool CShadeDib::Create(int width, int height, int bitsPerPixel) {
  m_width = m_height = m_bitCount = m_lineWidth = 0;
  m_palette.clear();
  m_bits.clear();
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
  const int bits = bitsPerPixel <= 1 ? 1 : bitsPerPixel <= 4 ? 4 : bitsPerPixel <= 8 ? 8 : 24;
  m_width = width;
  m_height = height;
  m_bitCount = bits;
  m_lineWidth = ((width * bits + 31) / 32) * 4;
  m_palette.assign(bits == 24 ? 0 : (1u << bits), 0);
  m_bits.assign(static_cast<std::size_t>(m_lineWidth) * static_cast<std::size_t>(height), 0);
  return true;
}

void CShadeDib::SetPaletteIndex(int index, int red, int green, int blue) {
  if (!IsValid() || index < 0 || index >= PaletteSize()) return;
  m_palette[static_cast<std::size_t>(index)] = Rgb(red, green, blue);
}

void CShadeDib::BlendPalette(ColorRef colour, int percent) {
  percent = std::min(percent, 100);
  for (ColorRef& entry : m_palette) entry = MixColour(entry, colour, percent, 100);
}

void CShadeDib::Clone(const CShadeDib& other) {
  if (!Create(other.m_width, other.m_height, other.m_bitCount)) return;
  m_palette = other.m_palette;
  m_bits = other.m_bits;
}

ColorRef CShadeDib::PaletteEntry(int index) const {
  if (index < 0 || index >= PaletteSize()) return 0;
  return m_palette[static_cast<std::size_t>(index)];
}

int CShadeDib::IndexAt(int x, int y) const {
  if (m_bitCount != 8 || x < 0 || y < 0 || x >= m_width || y >= m_height) return -1;
  const std::size_t row = static_cast<std::size_t>(m_height - 1 - y);
  return m_bits[row * static_cast<std::size_t>(m_lineWidth) + static_cast<std::size_t>(x)];
}

QImage CShadeDib::ToImage() const {
  if (!IsValid()) return {};
  QImage image(m_width, m_height, QImage::Format_RGB32);
  for (int y = 0; y < m_height; ++y) {
    const std::uint8_t* row = m_bits.data() + static_cast<std::size_t>(m_height - 1 - y) * m_lineWidth;
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < m_width; ++x) {
      ColorRef colour = 0;
      switch (m_bitCount) {
        case 1:
          colour = PaletteEntry((row[x / 8] >> (7 - x % 8)) & 1);
          break;
        case 4:
          colour = PaletteEntry((row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF);
          break;
        case 8:
          colour = PaletteEntry(row[x]);
          break;
        default:  // 24 bits: blue, green, red
          colour = Rgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
          break;
      }
      out[x] = qRgb(RedOf(colour), GreenOf(colour), BlueOf(colour));
    }
  }
  return image;
}

bool CShadeDib::Draw(QPainter& painter, int x, int y) const {
  if (!IsValid() || !painter.isActive()) return false;
  painter.drawImage(QPoint(x, y), ToImage());
  return true;
}

}  // namespace controls
