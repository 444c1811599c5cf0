#include "foundation/TextRecords.h"

#include <cerrno>
#include <cstdlib>

#include "foundation/AsciiText.h"
#include "foundation/TextSplit.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"

namespace foundation {
namespace {

constexpr std::string_view kFullWidthSemicolon = "；";

}  // namespace

int SplitAtFirst(std::string_view text, std::string_view separator, std::string& left, std::string& right) {
  if (text.empty() || separator.empty()) return 0;
  const std::size_t at = text.find(separator);
  if (at == std::string_view::npos) {
    left.assign(text);
    right.clear();
  } else {
    left.assign(text.substr(0, at));
    right.assign(text.substr(at + separator.size()));
  }
  return 1;
}

std::string FillBytes(char character, int count) {
  return count > 0 ? std::string(static_cast<std::size_t>(count), character) : std::string();
}

int FindStringNoCase(std::span<const std::string> strings, std::string_view text, int start) {
  if (text.empty() || start < 0) return -1;
  for (std::size_t i = static_cast<std::size_t>(start); i < strings.size(); ++i) {
    if (EqualsIgnoringAsciiCase(strings[i], text)) return static_cast<int>(i);
  }
  return -1;
}

int FindKeyValue(std::string_view key, std::string& value, std::span<const std::string> lines) {
  std::vector<std::string> parts;
  for (const std::string& line : lines) {
    SplitString(line, "=", parts);
    if (parts.size() >= 2 && EqualsIgnoringAsciiCase(parts[0], key)) {
      value = parts[1];
      return 1;
    }
  }
  return 0;
}

int GetKeyValueInt(std::string_view key, std::string& value, std::span<const std::string> lines) {
  if (FindKeyValue(key, value, lines) == 0) return 0;
  return std::atoi(value.c_str());
}

int ParseUIntList(std::span<const std::string> strings, std::vector<std::uint32_t>& out) {
  if (strings.empty()) return 0;
  out.assign(strings.size(), 0xFFFFFFFFu);
  for (std::size_t i = 0; i < strings.size(); ++i) {
    const char* text = strings[i].c_str();
    while (*text == ' ' || *text == '\t') ++text;
    if (*text < '0' || *text > '9') continue;
    errno = 0;
    char* end = nullptr;
    const unsigned long long number = std::strtoull(text, &end, 10);
    if (errno == 0 && number <= 0xFFFFFFFFull) out[i] = static_cast<std::uint32_t>(number);
  }
  return 1;
}

int FindKeyByValue(std::int32_t value, std::int32_t& key, const std::map<std::int32_t, std::int32_t>& map) {
  if (map.empty()) return 0;
  key = -1;
  for (const auto& [k, v] : map) {
    if (v == value) {
      key = k;
      return 1;
    }
  }
  return 0;
}

int ReadWholeFile(std::string& buffer, const std::string& path, std::size_t maxBytes) {
  if (!buffer.empty() || path.empty()) return 0;
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes, maxBytes) != platform::FileReadResult::kOk || bytes.empty()) return 0;
  buffer = std::move(bytes);
  return 1;
}

int ReadTextLines(std::vector<std::string>& lines, const std::string& path, std::string_view defaultText) {
  lines.clear();
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes, std::size_t{16} << 20) != platform::FileReadResult::kOk) {
    if (!defaultText.empty()) platform::WriteFileAtomically(path, platform::Utf8ToGbk(defaultText));
    return 0;
  }
  std::vector<std::string> all;
  SplitFields(platform::GbkToUtf8(bytes), all, "\r\n");
  for (std::string& line : all) {
    if (!line.empty() && line.front() == ';') continue;
    if (line.starts_with(kFullWidthSemicolon)) continue;
    lines.push_back(std::move(line));
  }
  return lines.empty() ? 0 : 1;
}

}  // namespace foundation
