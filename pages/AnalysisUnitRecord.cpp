#include "pages/AnalysisUnitRecord.h"

#include <algorithm>
#include <cstring>

namespace pages {
namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr std::size_t kLineEndBytes = 2;

}  // namespace

AnalysisUnitRecord::AnalysisUnitRecord() {
  for (std::size_t i = 0; i < 4; ++i) {
    m_bytes[kUnitTailOffset + i] = static_cast<std::byte>((static_cast<std::uint32_t>(kNewUnitTail) >> (8 * i)) & 0xFF);
  }
}

std::int16_t AnalysisUnitRecord::Tag(int position) const {
  if (position < 0 || position >= kUnitTagCount) return 0;
  const std::size_t at = kUnitTagOffset + 2 * static_cast<std::size_t>(position);
  return static_cast<std::int16_t>(std::to_integer<unsigned>(m_bytes[at]) | (std::to_integer<unsigned>(m_bytes[at + 1]) << 8));
}

void AnalysisUnitRecord::SetTag(int position, std::int16_t tag) {
  if (position < 0 || position >= kUnitTagCount) return;
  const std::size_t at = kUnitTagOffset + 2 * static_cast<std::size_t>(position);
  const auto value = static_cast<std::uint16_t>(tag);
  m_bytes[at] = static_cast<std::byte>(value & 0xFF);
  m_bytes[at + 1] = static_cast<std::byte>(value >> 8);
}

int AnalysisUnitRecord::SplitReportTabText(std::vector<std::string>& lines) const {
  const char* field = reinterpret_cast<const char*>(m_bytes.data() + kReportTabOffset);
  const std::string text(field, std::find(field, field + kReportTabBytes, '\0'));
  lines.clear();
  std::size_t from = 0;
  for (std::size_t end = text.find(kLineEnd); end != std::string::npos; end = text.find(kLineEnd, from)) {
    lines.push_back(text.substr(from, end - from));
    from = end + kLineEndBytes;
  }
  lines.push_back(text.substr(from));
  return static_cast<int>(lines.size());
}

int AnalysisUnitRecord::JoinReportTabText(const std::vector<std::string>& lines) {
  std::byte* field = m_bytes.data() + kReportTabOffset;
  std::fill(field, field + kReportTabBytes, std::byte{0});
  std::size_t at = 0;
  int written = 0;
  for (const std::string& line : lines) {
    // The text keeps a line whole or not at all, and stays inside its field.
    if (line.size() + kLineEndBytes > kReportTabBytes - at) break;
    std::memcpy(field + at, line.data(), line.size());
    std::memcpy(field + at + line.size(), kLineEnd, kLineEndBytes);
    at += line.size() + kLineEndBytes;
    ++written;
  }
  return written;
}

int AnalysisUnitRecord::MatchUnitTags(const AnalysisUnitRecord* other) const {
  for (int position = 0; position < kUnitTagCount; ++position) {
    if (other == nullptr) {
      if (Tag(position) != 0) return 1;
    } else if (other->Tag(position) != 0 && other->Tag(position) == Tag(position)) {
      return 1;
    }
  }
  return 0;
}

}  // namespace pages
