#include "foundation/GbkWidth.h"

#include <algorithm>

namespace foundation {
namespace {

// Bytes of the UTF-8 sequence that starts with lead (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF8) return 4;
  return 1;
}

}  // namespace

std::size_t Utf8PrefixForGbkWidth(std::string_view text, std::size_t maxBytes) {
  std::size_t at = 0;
  std::size_t width = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = std::min(SequenceLength(lead), text.size() - at);
    const std::size_t bytes = lead < 0x80 ? 1 : 2;
    if (width + bytes > maxBytes) break;
    width += bytes;
    at += length;
  }
  return at;
}

}  // namespace foundation
