#include "foundation/ServerText.h"

namespace foundation {
namespace {

// The length of the character that starts at `at`: its whole byte count for a well-formed lead
// byte with its continuation bytes present, else 1.
std::size_t CharacterBytes(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 1;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (at + length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

}  // namespace

std::string BoundServerText(std::string_view text, std::size_t maxChars) {
  std::size_t at = 0;
  for (std::size_t characters = 0; at < text.size(); ++characters) {
    if (characters == maxChars) return std::string(text.substr(0, at)) + "…";
    at += CharacterBytes(text, at);
  }
  return std::string(text);
}

}  // namespace foundation
