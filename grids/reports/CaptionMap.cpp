#include "grids/reports/CaptionMap.h"

#include "foundation/AsciiText.h"
#include "foundation/MarketAccess.h"
#include "foundation/ProgramPaths.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"

namespace grids {
namespace {

// The byte length of the first UTF-8 character of the text (0 for an empty text).
std::size_t FirstCharacterLength(std::string_view text) {
  if (text.empty()) return 0;
  std::size_t n = 1;
  while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
  return n;
}

std::string CutCaption(const std::string& value) {
  const std::string gbk = platform::Utf8ToGbk(value);
  if (gbk.size() <= kCaptionMaxBytes) return value;
  return platform::GbkToUtf8(std::string_view(gbk).substr(0, platform::GbkPrefixLength(gbk, kCaptionMaxBytes)));
}

}  // namespace

bool IsSectorRecord(const settings::CodeRecord& record) {
  const std::int32_t kind = record.flags & 0x0F00;
  return kind == 0x200 || kind == 0x300;
}

std::string GetCaptionMapPath() {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + kCaptionMapFile;
}

int CaptionSectionOfMarket(const std::vector<std::string>& sections, std::string_view marketKey) {
  if (marketKey.size() != 4) return -1;
  const std::string exchange = std::string(marketKey.substr(0, 3)) + "*";
  const std::string marketClass = std::string(marketKey.substr(0, 1)) + "***";
  int selected = -1;
  for (int i = 0; i < static_cast<int>(sections.size()); ++i) {
    const std::string& name = sections[static_cast<std::size_t>(i)];
    if (name.find(marketKey) != std::string::npos) return i;
    if (name.find(exchange) != std::string::npos) {
      selected = i;
    } else if (selected < 0 && name.find(marketClass) != std::string::npos) {
      selected = i;
    }
  }
  return selected;
}

bool SectorPatternMatches(std::string_view pattern, std::string_view sectorName) {
  std::size_t from = 0;
  if (!pattern.empty() && pattern.front() == '*') {
    pattern.remove_prefix(1);
    from = FirstCharacterLength(sectorName);
  }
  bool more = false;
  if (!pattern.empty() && pattern.back() == '*') {
    pattern.remove_suffix(1);
    more = true;
  }
  if (pattern.empty() || from > sectorName.size()) return false;
  const std::size_t at = sectorName.find(pattern, from);
  if (at == std::string_view::npos) return false;
  return !more || at + pattern.size() < sectorName.size();
}

int CaptionSectionOfSector(const std::vector<std::string>& sections, std::string_view sectorName) {
  if (sectorName.empty()) return -1;
  for (int i = 0; i < static_cast<int>(sections.size()); ++i) {
    std::string_view rest = sections[static_cast<std::size_t>(i)];
    while (true) {
      const std::size_t comma = rest.find(',');
      if (SectorPatternMatches(rest.substr(0, comma), sectorName)) return i;
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  return -1;
}

std::map<int, std::string> ReadCaptionOverrides(const std::string& path, const settings::CodeRecord* record) {
  std::map<int, std::string> captions;
  if (record == nullptr) return captions;
  const std::vector<std::string> sections = platform::ReadProfileSectionNames(path);
  if (sections.empty()) return captions;
  int selected = CaptionSectionOfMarket(sections, foundation::MarketKeyText(record->code.marketType));
  if (selected < 0 && IsSectorRecord(*record)) {
    selected = CaptionSectionOfSector(sections, foundation::AsciiUpper(record->GetName()));
  }
  if (selected < 0) return captions;
  for (const auto& [key, value] : platform::ReadProfileSection(path, sections[static_cast<std::size_t>(selected)])) {
    if (value.empty()) continue;
    captions.emplace(platform::ParseProfileInt(key), CutCaption(value));
  }
  return captions;
}

}  // namespace grids
