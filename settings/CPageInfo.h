#pragma once
// The page record: everything the page store keeps of a page under its name in "页面设置.cfg" (the
// hot key, description, the command id of the page kind that opens it, menu ids, the markets and
// codes it opens for, its options), plus one run-time flag that is never stored: the count of
// layout changes made since the record was built, which makes a closing page ask before it is
// saved. Copying a record copies the stored fields only; the flag stays with the record it belongs
// to. The store itself lives with the page views (pages/CPageConfigStore.h).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace settings {

// The market types a page opens for ("打开类型"): 32-bit entries, each read field by field, where
// a zero field is a wildcard.
class CMarketTypeList {
 public:
  // At most this many entries are taken from a text.
  static constexpr std::size_t kMaxEntries = 4096;

  CMarketTypeList() = default;
  // Empties the list, then appends the decimal value of every part of the text cut at ","; the
  // count (0 for an empty text). A part without digits counts as 0.
  int ParseText(std::string_view text);
  // Assigning a text parses it.
  CMarketTypeList& operator=(std::string_view text) {
    ParseText(text);
    return *this;
  }
  // Empties the list and appends the value unless it is 0.
  void Reset(std::int32_t value);
  // The entries as the stored text ("4096,8192").
  std::string Text() const;

  const std::vector<std::int32_t>& Entries() const { return m_entries; }
  std::size_t Count() const { return m_entries.size(); }
  bool Empty() const { return m_entries.empty(); }
  friend bool operator==(const CMarketTypeList&, const CMarketTypeList&) = default;

 private:
  std::vector<std::int32_t> m_entries;
};

class CPageInfo {
 public:
  // The page id of a page with a page file of its own.
  static constexpr std::int32_t kSplitPageId = 26043;

  CPageInfo() = default;
  // A copy is the whole record, the change count included (a record handed on whole).
  CPageInfo(const CPageInfo&) = default;
  // Assignment copies every stored field; the change count stays as it was.
  CPageInfo& operator=(const CPageInfo& other);
  // The same from a pointer; a null pointer leaves the record unchanged.
  void Assign(const CPageInfo* other);

  CMarketTypeList m_openTypes;          // "打开类型"
  std::int32_t m_pageId = kSplitPageId;  // "页面ID"
  std::string m_pageName;                // the section name, the page file's name
  std::string m_hotKey;                  // "快键"
  std::string m_description;             // "描述"
  std::int32_t m_menuId = 0;             // "菜单ID"
  std::int32_t m_mainMenuId = 0;         // "主菜单ID"
  std::int32_t m_toolBarId = 0;          // "工具条ID"
  std::int32_t m_showInMainMenu = 1;     // "在主菜单里显示"
  std::string m_openCode;                // "打开代码"
  std::int32_t m_fixedSize = 0;          // "不允许改变窗口大小"
  std::int32_t m_autoScale = 1;          // "自动缩放"
  std::int32_t m_group = 0;              // "所属组别"
  std::int32_t m_noOverwrite = 0;        // "不可覆盖"
  std::int32_t m_styleMask = 0xFFFF;     // "适用风格"
  std::int32_t m_minWidth = 600;         // "最小宽度"
  std::int32_t m_minHeight = 400;        // "最小高度"
  std::string m_fixedTabName;            // "固定分类页签名称"
  // Layout changes since the record was built: a page with changes asks before it is saved.
  std::int32_t m_changeCount = 0;

  // The page's file: the page folder + the name reduced to a plain file name + extension (callers
  // pass ".qte"); empty when nothing of the name is left.
  std::string GetFilePath(std::string_view extension) const;
  // Groups 1 to 20 hold the system's own pages, which cannot be deleted.
  bool IsSystemPage() const { return m_group >= 1 && m_group <= 20; }
  // 1 when the stored record and page file may be written over, else 0.
  int CanOverwrite() const { return m_noOverwrite == 0 ? 1 : 0; }
  // Whether the record's name is one of the system page kinds (with the list of them).
  int IsSystemPageName(std::string* listing = nullptr) const;
  // Whether the page opens for an instrument of the market type: always with no open types, else
  // when an entry matches field by field (class 0xF000, exchange 0x0F00, low byte 0x00FF; a zero
  // field of the entry matches anything).
  bool MatchesMarketType(std::uint16_t marketType) const;
  // Asks "确定是否保存？" (Yes/No, No the default) when the page has layout changes, is not
  // already marked no-overwrite and is not a system page; any answer but Yes marks it
  // no-overwrite. Returns 0 when there are no changes, else the flag after the call. The owner is
  // the frame window that shows the page.
  int ConfirmSave(QWidget* owner);
};

// The characters a file name cannot hold.
inline constexpr std::string_view kFileNameForbiddenCharacters = "\\/:*?\"<>|";
// A page name reduced to a plain file name: no folder parts, no characters a file name cannot
// hold; empty when nothing is left.
std::string PlainPageFileName(std::string_view pageName);
// Whether a name can be a page's name as it is: not empty, its own plain file name, and a text
// that a settings file holds as a section and as a key (no "]", "=", line breaks or surrounding
// blanks, not beginning with "[" or ";").
bool IsValidPageName(std::string_view name);

// The page store's test of the system page names (letter case aside); with a list text it also
// writes the list of those names. shell/Startup.cpp installs the page kinds' test
// (pages::IsSystemPageKindName); without it no name is a system page.
using SystemPageNameTest = std::function<int(std::string_view name, std::string* list)>;
void InstallSystemPageNameTest(SystemPageNameTest test);
int IsSystemPageName(std::string_view name, std::string* list = nullptr);

}  // namespace settings
