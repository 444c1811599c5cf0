#include "info/service/PageMargins.h"

#include <array>
#include <cstdint>

#include "frame/AppProfile.h"
#include "platform/Profile.h"

namespace info {
namespace {

constexpr std::size_t kMarginBytes = 16;
// A margin beyond 10 inches (or below 0) is no margin of a page: the stored value is damaged.
constexpr int kMaxMargin = 14400;

}  // namespace

std::string EncodePageMargins(const PageMargins& margins) {
  std::string text;
  for (const int value : {margins.left, margins.top, margins.right, margins.bottom}) {
    const auto word = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
      const auto byte = static_cast<std::uint8_t>((word >> (8 * i)) & 0xFF);
      text += static_cast<char>('A' + (byte & 0x0F));
      text += static_cast<char>('A' + (byte >> 4));
    }
  }
  return text;
}

std::optional<PageMargins> DecodePageMargins(std::string_view text) {
  if (text.size() != kMarginBytes * 2) return std::nullopt;
  std::array<std::uint8_t, kMarginBytes> bytes{};
  for (std::size_t i = 0; i < kMarginBytes; ++i) {
    const char low = text[2 * i];
    const char high = text[2 * i + 1];
    if (low < 'A' || low > 'P' || high < 'A' || high > 'P') return std::nullopt;
    bytes[i] = static_cast<std::uint8_t>((low - 'A') | ((high - 'A') << 4));
  }
  const auto word = [&bytes](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return static_cast<int>(value);
  };
  const PageMargins margins{word(0), word(4), word(8), word(12)};
  for (const int value : {margins.left, margins.top, margins.right, margins.bottom}) {
    if (value < 0 || value > kMaxMargin) return std::nullopt;
  }
  return margins;
}

PageMargins ReadPageMargins() {
  const std::string text = platform::ReadProfileString(frame::AppProfilePath(), kPageMarginSection, kPageMarginKey, "");
  return DecodePageMargins(text).value_or(PageMargins{});
}

bool WritePageMargins(const PageMargins& margins) {
  return platform::WriteProfileString(frame::AppProfilePath(), kPageMarginSection, kPageMarginKey,
                                      EncodePageMargins(margins));
}

}  // namespace info
