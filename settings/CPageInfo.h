#pragma once
// The part of a page record that decides whether a closing page is written back: its name, the
// no-overwrite flag (stored with the record under "不可覆盖"; non-zero: the stored record and page
// file are not written over) and the count of layout changes made since the record was built
// (never stored), and the command id of the page kind that opens it (26043 for a page file of its
// own). The page store keeps the whole record; these rules read and set only this part.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace settings {

class CPageInfo {
 public:
  std::string m_pageName;
  std::int32_t m_noOverwrite = 0;
  std::int32_t m_changeCount = 0;
  std::int32_t m_pageId = 26043;

  // Asks "确定是否保存？" (Yes/No, No the default) when the page has layout changes, is not
  // already marked no-overwrite and is not a system page; any answer but Yes marks it
  // no-overwrite. Returns 0 when there are no changes, else the flag after the call. The owner is
  // the frame window that shows the page.
  int ConfirmSave(QWidget* owner);
  // 1 when the stored record and page file may be written over, else 0.
  int CanOverwrite() const { return m_noOverwrite == 0 ? 1 : 0; }
};

// The page store's test of the system page names (letter case aside); with a list text it also
// writes the list of those names. shell/Startup.cpp installs the page kinds' test
// (pages::IsSystemPageKindName); without it no name is a system page.
using SystemPageNameTest = std::function<int(std::string_view name, std::string* list)>;
void InstallSystemPageNameTest(SystemPageNameTest test);
int IsSystemPageName(std::string_view name, std::string* list = nullptr);

// 0 for no page; otherwise whether the page's name is a system page name.
int IsSystemPage(const CPageInfo* page);

}  // namespace settings
