#include "charts/pictures/BitmapReader.h"

#include <array>
#include <cstdint>

#include "platform/FileBytes.h"

namespace charts {
namespace {

constexpr std::size_t kBmpFileHeaderBytes = 14;
constexpr std::size_t kBmpCoreHeaderBytes = 12;
constexpr std::size_t kBmpInfoHeaderBytes = 40;
constexpr std::uint32_t kBmpRgb = 0;
constexpr std::uint32_t kBmpBitFields = 3;
constexpr std::uint32_t kBmpAlphaBitFields = 6;
// Pictures of the charts are small; a larger file is not a picture of ours.
constexpr std::size_t kBmpMaxFileBytes = 80u * 1024 * 1024;

std::uint32_t BmpU32(std::span<const std::byte> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
         (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}
std::uint16_t BmpU16(std::span<const std::byte> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned>(bytes[at]) | (static_cast<unsigned>(bytes[at + 1]) << 8));
}

// One channel of a masked pixel scaled to 0 .. 255; 0 for an empty mask.
int BmpChannel(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  const std::uint32_t top = mask >> shift;
  const std::uint32_t value = (pixel & mask) >> shift;
  return static_cast<int>(value * 255u / top);
}

BitmapResult BmpFail(BitmapError error) {
  BitmapResult result;
  result.error = error;
  return result;
}

}  // namespace

BitmapResult DecodeBitmap(std::span<const std::byte> content) {
  if (content.size() < kBmpFileHeaderBytes + 4) return BmpFail(BitmapError::kTooShort);
  if (content[0] != std::byte{'B'} || content[1] != std::byte{'M'}) return BmpFail(BitmapError::kNotBitmap);
  const std::uint32_t pixelOffset = BmpU32(content, 10);
  const std::uint32_t headerSize = BmpU32(content, kBmpFileHeaderBytes);
  const bool core = headerSize == kBmpCoreHeaderBytes;
  if (!core && (headerSize < kBmpInfoHeaderBytes || headerSize > 1024)) return BmpFail(BitmapError::kBadHeader);
  if (content.size() < kBmpFileHeaderBytes + headerSize) return BmpFail(BitmapError::kTooShort);

  const std::size_t h0 = kBmpFileHeaderBytes;
  long long width = 0;
  long long height = 0;
  std::uint16_t planes = 0;
  std::uint16_t depth = 0;
  std::uint32_t compression = kBmpRgb;
  std::uint32_t usedColours = 0;
  if (core) {
    width = BmpU16(content, h0 + 4);
    height = BmpU16(content, h0 + 6);
    planes = BmpU16(content, h0 + 8);
    depth = BmpU16(content, h0 + 10);
  } else {
    width = static_cast<std::int32_t>(BmpU32(content, h0 + 4));
    height = static_cast<std::int32_t>(BmpU32(content, h0 + 8));
    planes = BmpU16(content, h0 + 12);
    depth = BmpU16(content, h0 + 14);
    compression = BmpU32(content, h0 + 16);
    usedColours = BmpU32(content, h0 + 32);
  }
  if (planes != 1) return BmpFail(BitmapError::kBadHeader);
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (width <= 0 || height <= 0 || width > kBitmapMaxSide || height > kBitmapMaxSide ||
      width * height > kBitmapMaxPixels) {
    return BmpFail(BitmapError::kBadSize);
  }
  if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) {
    return BmpFail(BitmapError::kBadDepth);
  }
  const bool masked = compression == kBmpBitFields || compression == kBmpAlphaBitFields;
  if (compression != kBmpRgb && !(masked && (depth == 16 || depth == 32))) return BmpFail(BitmapError::kBadDepth);

  // The colour masks follow a 40-byte header, or lie inside a longer one.
  std::size_t tableAt = h0 + headerSize;
  std::array<std::uint32_t, 3> masks{0x7C00, 0x03E0, 0x001F};
  if (depth == 32) masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
  if (masked) {
    const std::size_t maskAt = h0 + kBmpInfoHeaderBytes;
    if (headerSize == kBmpInfoHeaderBytes) tableAt += compression == kBmpAlphaBitFields ? 16 : 12;
    if (content.size() < maskAt + 12 || tableAt > content.size()) return BmpFail(BitmapError::kTooShort);
    masks = {BmpU32(content, maskAt), BmpU32(content, maskAt + 4), BmpU32(content, maskAt + 8)};
  }

  // Colour table: at most 2^depth entries for indexed pictures, checked against the bytes.
  const std::size_t entryBytes = core ? 3 : 4;
  std::size_t colours = 0;
  if (depth <= 8) {
    const std::size_t most = std::size_t{1} << depth;
    colours = usedColours != 0 ? usedColours : most;
    if (colours > most) return BmpFail(BitmapError::kBadColours);
  } else if (usedColours > 256) {
    return BmpFail(BitmapError::kBadColours);
  }
  if (depth <= 8 && (tableAt + colours * entryBytes > content.size())) return BmpFail(BitmapError::kCutOff);
  if (depth <= 8 && pixelOffset != 0 && pixelOffset < tableAt + colours * entryBytes) {
    return BmpFail(BitmapError::kBadHeader);
  }

  // The pixel data start where the file header says; a zero offset means right after the table.
  const std::size_t dataAt =
      pixelOffset != 0 ? pixelOffset : tableAt + (depth <= 8 ? colours : usedColours) * entryBytes;
  const std::size_t stride = ((static_cast<std::size_t>(width) * depth + 31) / 32) * 4;
  const std::size_t need = stride * static_cast<std::size_t>(height);
  if (dataAt < tableAt || dataAt > content.size() || content.size() - dataAt < need) {
    return BmpFail(BitmapError::kCutOff);
  }

  QVector<QRgb> table;
  for (std::size_t i = 0; i < colours; ++i) {
    const std::size_t at = tableAt + i * entryBytes;
    table.append(qRgb(static_cast<int>(content[at + 2]), static_cast<int>(content[at + 1]),
                      static_cast<int>(content[at])));
  }

  BitmapResult result;
  result.colours = static_cast<int>(colours);
  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
  if (image.isNull()) return BmpFail(BitmapError::kBadSize);
  for (long long row = 0; row < height; ++row) {
    const std::size_t rowAt = dataAt + stride * static_cast<std::size_t>(row);
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(topDown ? row : height - 1 - row)));
    for (long long x = 0; x < width; ++x) {
      QRgb colour = 0;
      if (depth <= 8) {
        const std::size_t bit = static_cast<std::size_t>(x) * depth;
        const auto byte = static_cast<unsigned>(content[rowAt + bit / 8]);
        const unsigned index = (byte >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
        colour = static_cast<qsizetype>(index) < table.size() ? table[static_cast<qsizetype>(index)] : qRgb(0, 0, 0);
      } else if (depth == 24) {
        const std::size_t at = rowAt + static_cast<std::size_t>(x) * 3;
        colour = qRgb(static_cast<int>(content[at + 2]), static_cast<int>(content[at + 1]),
                      static_cast<int>(content[at]));
      } else {
        const std::size_t at = rowAt + static_cast<std::size_t>(x) * (depth / 8);
        const std::uint32_t pixel = depth == 16 ? BmpU16(content, at) : BmpU32(content, at);
        colour = qRgb(BmpChannel(pixel, masks[0]), BmpChannel(pixel, masks[1]), BmpChannel(pixel, masks[2]));
      }
      line[x] = colour;
    }
  }
  result.image = std::move(image);
  return result;
}

QImage ReadBitmapFile(const std::string& path) {
  std::string content;
  if (platform::ReadWholeFile(path, content, kBmpMaxFileBytes) != platform::FileReadResult::kOk) return {};
  return DecodeBitmap(std::as_bytes(std::span(content.data(), content.size()))).image;
}

}  // namespace charts
