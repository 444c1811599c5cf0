#include "pages/FormulaTabLists.h"

#include <charconv>
#include <cstdio>

#include "foundation/ProgramPaths.h"
#include "platform/Profile.h"

namespace pages {
namespace {

// A decimal number of a field (a sign allowed, blanks around it ignored); nothing when the field
// is no number.
std::optional<long long> NumberOf(std::string_view field) {
  while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
  while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.remove_suffix(1);
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  long long value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc() || end != field.data() + field.size() || field.empty()) return std::nullopt;
  return value;
}

// A code text without the blanks that pad a short code to six characters.
std::string_view TrimmedCode(std::string_view code) {
  code = code.substr(0, kTemplateCodeChars);
  while (!code.empty() && code.back() == ' ') code.remove_suffix(1);
  return code;
}

}  // namespace

std::vector<std::string_view> SplitFields(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      fields.push_back(text.substr(start));
      return fields;
    }
    fields.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::string CutText(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return std::string(text);
  std::size_t end = bytes;
  // Step back over continuation bytes so that no character is split.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  // Text that is no UTF-8 at all (no character start in reach) is cut where the limit falls.
  if (end == 0) end = bytes;
  return std::string(text.substr(0, end));
}

std::vector<views::FormulaGroup> ParseFormulaGroups(std::string_view value) {
  std::vector<views::FormulaGroup> groups;
  for (std::string_view entry : SplitFields(value, ';')) {
    if (groups.size() >= kMaxFormulaGroups) break;
    if (entry.empty() || entry.front() == '|') continue;
    const std::vector<std::string_view> names = SplitFields(entry, ',');
    if (names.front().empty()) continue;
    views::FormulaGroup group;
    group.name = CutText(names.front(), kMaxTabTextBytes);
    for (std::size_t i = 1; i < names.size() && group.overlays.size() + 1 < kMaxGroupNames; ++i) {
      if (!names[i].empty()) group.overlays.push_back(CutText(names[i], kMaxTabTextBytes));
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

std::optional<TemplateEntry> ParseTemplateValue(std::string_view value) {
  const std::size_t bar = value.find('|');
  if (bar == std::string_view::npos) return std::nullopt;
  const std::vector<std::string_view> fields = SplitFields(value.substr(bar + 1), ',');
  if (fields.size() <= 2) return std::nullopt;
  TemplateEntry entry;
  const long long word = NumberOf(fields[0]).value_or(0);
  const auto kindWord = static_cast<std::uint32_t>(word);
  entry.kind = static_cast<int>(kindWord & 0xFFFF);
  entry.autoSwitch = (kindWord >> 16) == 1;
  entry.marketType = static_cast<foundation::MarketType>(NumberOf(fields[1]).value_or(0));
  entry.code = std::string(fields[2].substr(0, kTemplateCodeChars));
  return entry;
}

std::optional<TemplateEntry> ParseTemplateEntry(const char* section, const std::string& name) {
  if (section == nullptr) return std::nullopt;
  const std::optional<std::string> value = platform::ReadProfileValue(foundation::GetAdvanceFileCfgPath(), section, name);
  return value.has_value() ? ParseTemplateValue(*value) : std::nullopt;
}

std::string TemplateValue(std::string_view paneList, std::uint32_t kindWord, foundation::MarketType marketType,
                          std::string_view code) {
  char kind[64];
  std::snprintf(kind, sizeof kind, "|%i,%i,", static_cast<int>(kindWord), static_cast<int>(marketType));
  return std::string(paneList) + kind + std::string(TrimmedCode(code));
}

std::optional<std::string> ReplaceTemplateKind(std::string_view value, std::uint32_t kindWord,
                                               foundation::MarketType marketType, std::string_view code) {
  const std::size_t bar = value.find('|');
  if (bar == std::string_view::npos) return std::nullopt;
  return TemplateValue(value.substr(0, bar), kindWord, marketType, code);
}

bool TemplateApplies(const TemplateEntry& entry, foundation::MarketType marketType, std::string_view code) {
  switch (entry.kind) {
    case kTemplateType:
      return (entry.marketType & 0xFFF0) == (marketType & 0xFFF0);
    case kTemplateClass:
      return (entry.marketType & 0xF000) == (marketType & 0xF000);
    case kTemplateStock:
      // A short code is padded with blanks in the instrument and loses them in the file.
      return entry.marketType == marketType && TrimmedCode(entry.code) == TrimmedCode(code);
    default:
      return true;
  }
}

bool IsValidTemplateName(std::string_view name) {
  if (name.empty() || name.size() > kMaxTemplateNameBytes) return false;
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  if (blank(name.front()) || blank(name.back())) return false;
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    if (c == '=' || c == '[' || c == ']' || c == ';' || c == '|') return false;
  }
  return true;
}

std::vector<BottomListTab> ParseBottomList(std::string_view value) {
  std::vector<BottomListTab> tabs;
  const std::vector<std::string_view> entries = SplitFields(value, ';');
  for (std::size_t i = 0; i < entries.size() && tabs.size() < kMaxFormulaTabs; ++i) {
    const std::string_view entry = entries[i];
    if (entry.empty()) continue;
    const std::vector<std::string_view> fields = SplitFields(entry, ',');
    if (fields.front().empty()) continue;
    const bool hasN = fields.size() >= 2;
    const std::optional<long long> n = hasN ? NumberOf(fields[1]) : std::nullopt;
    // The first entry of the list gives a tab only when it carries an N other than 0.
    if (i == 0 && !hasN) continue;
    if (hasN && n == 0) continue;
    BottomListTab tab;
    tab.name = CutText(fields.front(), kMaxTabTextBytes);
    if (n == 1 && fields.size() >= 3) {
      tab.command = true;
      tab.commandId = static_cast<std::uint32_t>(NumberOf(fields[2]).value_or(0));
    }
    tabs.push_back(std::move(tab));
  }
  return tabs;
}

}  // namespace pages
