#include "foundation/IniStore.h"

#include "platform/Gbk.h"
#include "platform/Profile.h"

namespace foundation {

std::vector<std::byte> DecodeLetterPairs(std::string_view text) {
  std::vector<std::byte> out;
  out.reserve(text.size() / 2);
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    if (text[i] == '\0' || text[i + 1] == '\0') break;
    const int first = static_cast<unsigned char>(text[i]);
    const int second = static_cast<unsigned char>(text[i + 1]);
    out.push_back(static_cast<std::byte>((first + 16 * second - 81) & 0xFF));
  }
  return out;
}

int CIniStore::ReadInt(std::string_view section, std::string_view key, int defaultValue) const {
  return platform::ReadProfileInt(GetFileName(), section, key, defaultValue);
}

int CIniStore::WriteInt(std::string_view section, std::string_view key, int value) {
  return WriteString(section, key, std::to_string(value));
}

std::string CIniStore::BoundValue(std::string value) {
  if (value.size() > kMaxStringBytes) {
    const std::string gbk = platform::Utf8ToGbk(value);
    if (gbk.size() > kMaxStringBytes) {
      value = platform::GbkToUtf8(gbk.substr(0, platform::GbkPrefixLength(gbk, kMaxStringBytes)));
    }
  }
  return value;
}

std::string CIniStore::ReadString(std::string_view section, std::string_view key,
                                  std::string_view defaultValue) const {
  return BoundValue(platform::ReadProfileString(GetFileName(), section, key, defaultValue));
}

std::vector<std::pair<std::string, std::string>> CIniStore::ReadSection(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> entries = platform::ReadProfileSection(GetFileName(), section);
  for (auto& entry : entries) entry.second = BoundValue(std::move(entry.second));
  return entries;
}

int CIniStore::WriteString(std::string_view section, std::string_view key, std::string_view text) {
  return platform::WriteProfileString(GetFileName(), section, key, text) ? 1 : 0;
}

int CIniStore::ReadBinary(std::string_view section, std::string_view key,
                          std::vector<std::byte>& data) const {
  data.clear();
  const std::string text = ReadString(section, key, "");
  if (text.empty()) return 0;
  // Letter pairs are plain letters; decoding works on the file's own bytes.
  data = DecodeLetterPairs(platform::Utf8ToGbk(text));
  return 1;
}

int CIniStore::WriteBinary(std::string_view section, std::string_view key,
                           std::span<const std::byte> data) {
  std::string text;
  text.reserve(data.size() * 2);
  for (const std::byte b : data) {
    const unsigned value = std::to_integer<unsigned>(b);
    text += static_cast<char>('A' + (value & 0x0F));
    text += static_cast<char>('A' + (value >> 4));
  }
  return WriteString(section, key, text);
}

}  // namespace foundation
