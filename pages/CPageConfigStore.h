#pragma once
// The page configuration store: the one place through which the program names, finds, reads,
// writes, renames and deletes pages. A built-in page kind is known by its name alone; every other
// page is a user page: a section of "页面设置.cfg" in the page folder (its name the page's name) and,
// beside it, the page file (the name and ".qte"). The store caches nothing: every operation reads
// or writes the file at once. It never deletes anything while it only looks a page up, and it
// names, moves and deletes only files whose name is the page's name exactly. User-interface thread
// only.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/SiteSettings.h"
#include "foundation/OutsideRecords.h"
#include "settings/CPageInfo.h"

class QWidget;

namespace foundation {
class CStockRecord;
}  // namespace foundation

namespace pages {

inline constexpr const char* kPageConfigFile = "页面设置.cfg";

// The keys of a page section.
namespace page_key {
inline constexpr const char* kHotKey = "快键";
inline constexpr const char* kDescription = "描述";
inline constexpr const char* kPageId = "页面ID";
inline constexpr const char* kMenuId = "菜单ID";
inline constexpr const char* kMainMenuId = "主菜单ID";
inline constexpr const char* kToolBarId = "工具条ID";
inline constexpr const char* kShowInMainMenu = "在主菜单里显示";
inline constexpr const char* kOpenTypes = "打开类型";
inline constexpr const char* kOpenCode = "打开代码";
inline constexpr const char* kFixedSize = "不允许改变窗口大小";
inline constexpr const char* kGroup = "所属组别";
inline constexpr const char* kNoOverwrite = "不可覆盖";
inline constexpr const char* kFixedTabName = "固定分类页签名称";
inline constexpr const char* kStyleMask = "适用风格";
inline constexpr const char* kAutoScale = "自动缩放";
inline constexpr const char* kMinWidth = "最小宽度";
inline constexpr const char* kMinHeight = "最小高度";
}  // namespace page_key

// The messages of a refused page name.
inline constexpr const char* kForbiddenPageNameText = "页面名称不能包含下列任何字符之一:\r\n\\/:*\"<>|";
inline constexpr const char* kPageNameTakenText = "页面 [%s] 已经存在,请换个名称。";
inline constexpr const char* kUnusablePageNameText = "页面名称不能包含“?”“]”“=”或控制字符，也不能以空格、“[”或“;”开头或以空格结尾，请换个名称。";
// The eight characters the dialogs name in their message.
inline constexpr std::string_view kForbiddenPageNameCharacters = "\\/:*\"<>|";
// Fills "%s" of a message text with a name.
std::string FormatPageText(std::string_view text, const std::string& name);
// The message for a page name that cannot be used as it is (the eight characters, or any other
// character or form a page name cannot have); empty for a usable name.
std::string PageNameProblem(const std::string& name);

class CPageConfigStore : public foundation::CSiteSettings {
 public:
  // An empty path stands for "页面设置.cfg" in the page folder.
  explicit CPageConfigStore(std::string path = {});

  std::string GetFileName() const override;

  // Fills the record of a page name: -1 a built-in page kind, 1 a user page, 0 no usable page (a
  // null record, a user page without its page file or without a page id). A built-in kind that
  // is a page file of its own (拆分页面) is usable only when its file is there.
  int LoadPageRecord(const std::string& name, settings::CPageInfo* record) const;
  // Writes "快键", "描述", "页面ID", "不可覆盖", "固定分类页签名称" and "不允许改变窗口大小" of the
  // record in that order; other keys keep their values. 0 for a null record, an unusable name, a
  // record that may not be overwritten (unless forced) or a write that failed.
  int WritePageRecord(const settings::CPageInfo* record, int force);
  // Removes a user page's file and section: 0 for a null record, a page of the system's groups, a
  // name that is not its file's name, or a page without its file.
  int DeletePage(const settings::CPageInfo* record);
  int DeletePageByName(const std::string& name);
  // Gives a user page another name: its file, and its section with every key it holds. Shows its
  // own messages (over `parent`) for a refused name; 1 done, 0 refused or failed (then nothing
  // changed).
  int RenamePage(const std::string& oldName, const std::string& newName, QWidget* parent = nullptr);
  // A key of the record's section (null: the page of the active page frame); 0 without a page.
  int WritePageValue(const std::string& key, const std::string& value, const settings::CPageInfo* record);
  // The value of a key of the record's section cut at ","; the number of parts (0 without a page
  // or value).
  int ReadPageList(const std::string& key, std::vector<std::string>& parts, const settings::CPageInfo* record) const;
  // The units linked to a unit of the page (its 16-bit id in decimal as the key, the ids each
  // written as "%i,"): the ids that read as numbers; their count. WriteLinkedUnits writes them
  // anew; 0 without a page.
  int ReadLinkedUnits(std::uint16_t unitId, std::vector<int>& ids, const settings::CPageInfo* record) const;
  int WriteLinkedUnits(std::uint16_t unitId, const std::vector<int>& ids, const settings::CPageInfo* record);
  // The page's own layout values of section `from` (the keys that are unit or table numbers: the
  // units linked to a unit, a table's fields) become those of the record's section, in place of
  // the ones it held; the number of values written. A page saved under a new name keeps them.
  int CopyLayoutValues(const std::string& from, const settings::CPageInfo& to);
  // -1 the name is a built-in kind, 1 a section of that name exists, 0 neither.
  int PageExists(const settings::CPageInfo* record) const;
  // The user page for an instrument: in file order, the first page of the wanted group (the
  // current page's group, group 1 for groups 0 and 2) whose style fits the current page style and
  // whose open code holds the instrument's code or whose open types take its market. 1 with the
  // record filled, else 0.
  int FindPageForStock(const foundation::CStockRecord* stock, settings::CPageInfo* record,
                       const settings::CPageInfo* current) const;
  // Announces hot keys to the keyboard entry: the record's, or (null) every user page's. 0 when
  // there is no page to announce.
  int RegisterHotKeys(const settings::CPageInfo* record) const;

  // The page names (section names) in file order.
  std::vector<std::string> PageNames() const;

 private:
  std::string m_path;
};

// The program's one store (on first use, over the page folder's file).
CPageConfigStore& GetPageConfigStore();

// The page to open when none is named: the profile's "页面"/"缺省页面", else the current page
// style's default page, else "报价".
std::string GetDefaultPageName();
// Before a page is deleted: a page not open may go (1); the only open page may not (0); a page
// open beside others may go (1) and, with `close`, has its record written back and its window
// closed.
int ClosePageForDeletion(const std::string& name, bool close = true);
// Hands a page's keyboard entry to the formula library: flag 0 announces it under its hot key, 1
// withdraws it. 0 (nothing sent) without an entry, a hot key or the library.
inline constexpr int kAnnounceEntry = 0;
inline constexpr int kWithdrawEntry = 1;
int SendKeyboardEntry(const CKeyboardEntry* entry, int flag);

}  // namespace pages
