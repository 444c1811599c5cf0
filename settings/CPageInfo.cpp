#include "settings/CPageInfo.h"

#include <utility>

#include "foundation/ProgramPaths.h"
#include "foundation/TextSplit.h"
#include "platform/MessageBox.h"

namespace settings {
namespace {

SystemPageNameTest& NameTest() {
  static SystemPageNameTest test;
  return test;
}

constexpr std::string_view kConfirmSaveText = "确定是否保存？";

// The decimal value at the start of a part, as the C library reads it: blanks, a sign, digits up
// to the first other character; no digits give 0. The value wraps to 32 bits.
std::int32_t DecimalValue(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  std::uint32_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10u + static_cast<std::uint32_t>(text[at] - '0');
  }
  return static_cast<std::int32_t>(negative ? 0u - value : value);
}

bool Matches(std::int32_t entry, std::uint16_t marketType, std::uint32_t mask) {
  const std::uint32_t field = static_cast<std::uint32_t>(entry) & mask;
  return field == 0 || field == (marketType & mask);
}

}  // namespace

int CMarketTypeList::ParseText(std::string_view text) {
  m_entries.clear();
  if (text.empty()) return 0;
  std::vector<std::string> parts;
  foundation::SplitString(text, ",", parts);
  for (const std::string& part : parts) {
    if (m_entries.size() >= kMaxEntries) break;
    m_entries.push_back(DecimalValue(part));
  }
  return static_cast<int>(m_entries.size());
}

void CMarketTypeList::Reset(std::int32_t value) {
  m_entries.clear();
  if (value != 0) m_entries.push_back(value);
}

std::string CMarketTypeList::Text() const {
  std::string text;
  for (std::int32_t entry : m_entries) {
    if (!text.empty()) text += ',';
    text += std::to_string(entry);
  }
  return text;
}

CPageInfo& CPageInfo::operator=(const CPageInfo& other) {
  if (this == &other) return *this;
  const std::int32_t changes = m_changeCount;
  m_openTypes = other.m_openTypes;
  m_pageId = other.m_pageId;
  m_pageName = other.m_pageName;
  m_hotKey = other.m_hotKey;
  m_description = other.m_description;
  m_menuId = other.m_menuId;
  m_mainMenuId = other.m_mainMenuId;
  m_toolBarId = other.m_toolBarId;
  m_showInMainMenu = other.m_showInMainMenu;
  m_openCode = other.m_openCode;
  m_fixedSize = other.m_fixedSize;
  m_autoScale = other.m_autoScale;
  m_group = other.m_group;
  m_noOverwrite = other.m_noOverwrite;
  m_styleMask = other.m_styleMask;
  m_minWidth = other.m_minWidth;
  m_minHeight = other.m_minHeight;
  m_fixedTabName = other.m_fixedTabName;
  m_changeCount = changes;
  return *this;
}

void CPageInfo::Assign(const CPageInfo* other) {
  if (other != nullptr) *this = *other;
}

std::string CPageInfo::GetFilePath(std::string_view extension) const {
  const std::string name = PlainPageFileName(m_pageName);
  if (name.empty()) return {};
  return foundation::GetPathByKind(foundation::path_kind::kSelfDir) + name + std::string(extension);
}

int CPageInfo::IsSystemPageName(std::string* listing) const { return settings::IsSystemPageName(m_pageName, listing); }

bool CPageInfo::MatchesMarketType(std::uint16_t marketType) const {
  if (m_openTypes.Empty()) return true;
  for (std::int32_t entry : m_openTypes.Entries()) {
    if (Matches(entry, marketType, 0xF000) && Matches(entry, marketType, 0x0F00) && Matches(entry, marketType, 0x00FF)) {
      return true;
    }
  }
  return false;
}

int CPageInfo::ConfirmSave(QWidget* owner) {
  if (m_changeCount == 0) return 0;
  if (m_noOverwrite != 0) return m_noOverwrite;
  if (IsSystemPageName() != 0) return m_noOverwrite;
  const platform::MessageBoxStyle style{platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Question, 2};
  if (platform::MessageBox(owner, kConfirmSaveText, style) != platform::MessageBoxAnswer::Yes) m_noOverwrite = 1;
  return m_noOverwrite;
}

std::string PlainPageFileName(std::string_view pageName) {
  std::string name;
  name.reserve(pageName.size());
  for (char c : pageName) {
    if (static_cast<unsigned char>(c) < 0x20 || kFileNameForbiddenCharacters.find(c) != std::string_view::npos) continue;
    name.push_back(c);
  }
  if (name == "." || name == "..") return {};
  return name;
}

bool IsValidPageName(std::string_view name) {
  if (name.empty() || PlainPageFileName(name) != name) return false;
  if (name.front() == ' ' || name.back() == ' ' || name.front() == '[' || name.front() == ';') return false;
  return name.find_first_of("]=\x7f") == std::string_view::npos;
}

void InstallSystemPageNameTest(SystemPageNameTest test) { NameTest() = std::move(test); }

int IsSystemPageName(std::string_view name, std::string* list) { return NameTest() ? NameTest()(name, list) : 0; }

}  // namespace settings
