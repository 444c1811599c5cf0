#include "foundation/TextHelpers.h"

namespace foundation {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Bytes of the UTF-8 sequence that starts with lead (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF8) return 4;
  return 1;
}

}  // namespace

int SplitString(std::string_view text, std::string_view separator, std::vector<std::string>& parts) {
  parts.clear();
  if (separator.empty()) {
    parts.emplace_back(text);
    return 1;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) break;
    parts.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  parts.emplace_back(text.substr(start));
  return static_cast<int>(parts.size());
}

int SplitFields(std::string_view text, std::vector<std::string>& parts, std::string_view separator) {
  if (text.empty() || separator.empty()) return 0;
  parts.clear();
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t at = rest.find(separator);
    if (at == std::string_view::npos) {
      parts.emplace_back(rest);
      break;
    }
    parts.emplace_back(rest.substr(0, at));
    rest.remove_prefix(at + separator.size());
  }
  return static_cast<int>(parts.size());
}

bool IsCodeInHexList(const std::vector<std::string>& list, std::uint16_t code) {
  for (const std::string& entry : list) {
    std::uint32_t value = 0;
    for (char c : entry) {
      const int digit = HexDigit(c);
      if (digit < 0) break;
      value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    if (static_cast<std::uint16_t>(value) == code) return true;
  }
  return false;
}

std::string_view TrimWhiteSpace(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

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
