#include "tools/sampledata/GifWriter.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace sampledata {
namespace {

void PutU16(std::string& out, int value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// Bits packed from the lowest bit up, cut into sub-blocks of at most 255 bytes.
class CodeWriter {
 public:
  void Put(std::uint32_t code, int bits) {
    m_pending |= code << m_pendingBits;
    m_pendingBits += bits;
    while (m_pendingBits >= 8) {
      m_bytes.push_back(static_cast<char>(m_pending & 0xFF));
      m_pending >>= 8;
      m_pendingBits -= 8;
    }
  }
  std::string Finish() {
    if (m_pendingBits > 0) m_bytes.push_back(static_cast<char>(m_pending & 0xFF));
    std::string out;
    for (std::size_t at = 0; at < m_bytes.size(); at += 255) {
      const std::size_t count = std::min<std::size_t>(255, m_bytes.size() - at);
      out.push_back(static_cast<char>(count));
      out.append(m_bytes, at, count);
    }
    out.push_back('\0');
    return out;
  }

 private:
  std::string m_bytes;
  std::uint32_t m_pending = 0;
  int m_pendingBits = 0;
};

std::string Compress(std::span<const std::uint8_t> indices, int minCodeSize) {
  const std::uint32_t clear = 1u << minCodeSize;
  CodeWriter writer;
  int codeSize = minCodeSize + 1;
  std::uint32_t lastCode = clear + 1;
  std::unordered_map<std::uint32_t, std::uint32_t> table;
  writer.Put(clear, codeSize);
  std::int64_t current = -1;
  for (const std::uint8_t value : indices) {
    if (current < 0) {
      current = value;
      continue;
    }
    const std::uint32_t key = (static_cast<std::uint32_t>(current) << 8) | value;
    if (const auto found = table.find(key); found != table.end()) {
      current = found->second;
      continue;
    }
    writer.Put(static_cast<std::uint32_t>(current), codeSize);
    table.emplace(key, ++lastCode);
    if (lastCode >= (1u << codeSize)) ++codeSize;
    if (lastCode == 4095) {
      writer.Put(clear, codeSize);
      table.clear();
      codeSize = minCodeSize + 1;
      lastCode = clear + 1;
    }
    current = value;
  }
  if (current >= 0) writer.Put(static_cast<std::uint32_t>(current), codeSize);
  writer.Put(clear, codeSize);
  writer.Put(clear + 1, minCodeSize + 1);
  return writer.Finish();
}

}  // namespace

std::string GifHeader(int width, int height, std::span<const std::uint32_t> palette) {
  int exponent = 0;
  while ((2u << exponent) < palette.size() && exponent < 7) ++exponent;
  std::string out = "GIF89a";
  PutU16(out, width);
  PutU16(out, height);
  out.push_back(static_cast<char>(0x80 | 0x70 | exponent));
  out.push_back('\0');  // background index
  out.push_back('\0');  // aspect
  for (std::uint32_t entry = 0; entry < (2u << exponent); ++entry) {
    const std::uint32_t rgb = entry < palette.size() ? palette[entry] : 0;
    out.push_back(static_cast<char>((rgb >> 16) & 0xFF));
    out.push_back(static_cast<char>((rgb >> 8) & 0xFF));
    out.push_back(static_cast<char>(rgb & 0xFF));
  }
  return out;
}

std::string GifGraphicControl(int delay, int disposal, int transparentIndex) {
  std::string out = "\x21\xF9\x04";
  const bool transparent = transparentIndex >= 0 && transparentIndex <= 255;
  out.push_back(static_cast<char>(((disposal & 7) << 2) | (transparent ? 1 : 0)));
  PutU16(out, delay);
  out.push_back(static_cast<char>(transparent ? transparentIndex : 0));
  out.push_back('\0');
  return out;
}

std::string GifComment(const std::string& text) {
  std::string out = "\x21\xFE";
  for (std::size_t at = 0; at < text.size(); at += 255) {
    const std::size_t count = std::min<std::size_t>(255, text.size() - at);
    out.push_back(static_cast<char>(count));
    out.append(text, at, count);
  }
  out.push_back('\0');
  return out;
}

std::string GifApplication() {
  // Eight bytes of name and three of version, then one sub-block of data.
  std::string out = "\x21\xFF\x0B" "FENNOSTA" "1.0" "\x03\x01";
  PutU16(out, 0);
  out.push_back('\0');
  return out;
}

std::string GifImage(int left, int top, int width, int height, std::span<const std::uint8_t> indices,
                     int colourBits) {
  std::string out = ",";
  PutU16(out, left);
  PutU16(out, top);
  PutU16(out, width);
  PutU16(out, height);
  out.push_back('\0');  // no local colour table, not interlaced
  const int minCodeSize = std::clamp(colourBits, 2, 8);
  out.push_back(static_cast<char>(minCodeSize));
  out += Compress(indices, minCodeSize);
  return out;
}

std::string HomePictureGif() {
  constexpr int kWidth = 48;
  constexpr int kHeight = 16;
  constexpr int kSquare = 10;
  // Background grey, then the four lights: red, amber, green, blue.
  constexpr std::array<std::uint32_t, 8> kPalette{0xC0C0C0, 0xE03020, 0xF0B000, 0x20A040,
                                                  0x2060D0, 0x404040, 0xFFFFFF, 0x000000};
  std::string out = GifHeader(kWidth, kHeight, kPalette) + GifApplication();
  for (int light = 0; light < 4; ++light) {
    std::vector<std::uint8_t> pixels(kSquare * kSquare, static_cast<std::uint8_t>(1 + light));
    // A dark rim around each light.
    for (int at = 0; at < kSquare; ++at) {
      pixels[at] = pixels[(kSquare - 1) * kSquare + at] = 5;
      pixels[at * kSquare] = pixels[at * kSquare + kSquare - 1] = 5;
    }
    out += GifGraphicControl(50, 2);
    out += GifImage(2 + light * 12, (kHeight - kSquare) / 2, kSquare, kSquare, pixels, 3);
  }
  return out + GifTrailer();
}

}  // namespace sampledata
