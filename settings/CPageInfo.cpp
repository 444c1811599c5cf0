#include "settings/CPageInfo.h"

#include <utility>

#include "platform/MessageBox.h"

namespace settings {
namespace {

SystemPageNameTest& NameTest() {
  static SystemPageNameTest test;
  return test;
}

constexpr std::string_view kConfirmSaveText = "确定是否保存？";

}  // namespace

int CPageInfo::ConfirmSave(QWidget* owner) {
  if (m_changeCount == 0) return 0;
  if (m_noOverwrite != 0) return m_noOverwrite;
  if (IsSystemPageName(m_pageName) != 0) return m_noOverwrite;
  const platform::MessageBoxStyle style{platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Question, 2};
  if (platform::MessageBox(owner, kConfirmSaveText, style) != platform::MessageBoxAnswer::Yes) m_noOverwrite = 1;
  return m_noOverwrite;
}

void InstallSystemPageNameTest(SystemPageNameTest test) { NameTest() = std::move(test); }

int IsSystemPageName(std::string_view name, std::string* list) { return NameTest() ? NameTest()(name, list) : 0; }

int IsSystemPage(const CPageInfo* page) {
  if (page == nullptr) return 0;
  const std::string name = page->m_pageName;
  return IsSystemPageName(name);
}

}  // namespace settings
