#include "foundation/NibbleText.h"

#include <cstdint>
#include <vector>

namespace foundation {

std::string EncodeNibbleText(std::span<const std::byte> bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const std::byte b : bytes) {
    const int value = static_cast<std::int8_t>(std::to_integer<std::uint8_t>(b));
    text += static_cast<char>('A' + value % 16);
    text += static_cast<char>('A' + value / 16);
  }
  return text;
}

std::string EncodeMarkedNibbleText(std::span<const std::byte> bytes) {
  std::vector<std::byte> block(4, std::byte{0xFE});
  block.insert(block.end(), bytes.begin(), bytes.end());
  return EncodeNibbleText(block);
}

}  // namespace foundation
