#pragma once
// The insert-content menu "插入内容" of analysis units: what a unit of a split page can show. Every
// entry is registered under its command id in one item table, so a command id turns back into the
// view class and code record it stands for. The menu is built once; context menus take a fresh
// copy each time they pop up. User-interface thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "settings/CurrentStock.h"

class QMenu;
class QWidget;

namespace pages {

// The command range of insert-content entries.
inline constexpr std::int32_t kInsertContentFirst = 40531;
inline constexpr std::int32_t kInsertContentLast = 40611;
// The section of "AdvanceFile.cfg" whose values hide entries by caption.
inline constexpr const char* kHiddenContentSection = "拆分功能菜单";
// Entries per menu column.
inline constexpr int kMenuColumnEntries = 15;

struct InsertContentItem {
  std::uint16_t style = 0xF80;
  std::int32_t command = 0;
  std::string caption;
  settings::CodeRecord record;
  // The class name of the view to create; empty: the entry opens nothing.
  std::string viewClass;
};

// Builds the menu and the item table once; then hides the entries that "拆分功能菜单" names.
void BuildInsertContentMenu();
// Registers an item (a later one under the same id replaces the earlier one).
void AddInsertContentItem(const InsertContentItem& item);
// The item of a command id, or null.
const InsertContentItem* FindInsertContentItem(std::int32_t command);
// A new copy of the menu, owned by `parent` (empty when the menu was never built).
QMenu* GetInsertContentMenuCopy(QWidget* parent);
// Forgets every item and the menu (shutdown and tests).
void DestroyInsertContentMenu();

// One entry of a flattened menu tree, as the page views list menus: the caption cut to 63 GBK
// bytes, the command id (-1 for a pop-up), the parent value (-1 for a pop-up; the entries of a
// pop-up carry its position in its menu plus 1) and the entry's state bits.
struct FlatMenuEntry {
  std::string caption;
  std::int32_t command = 0;
  std::int16_t parent = 0;
  std::uint32_t state = 0;
};
// Menu state bits of a flattened entry.
inline constexpr std::uint32_t kMenuStateGrayed = 0x0001;
inline constexpr std::uint32_t kMenuStateChecked = 0x0008;
inline constexpr std::uint32_t kMenuStatePopup = 0x0010;
inline constexpr std::uint32_t kMenuStateSeparator = 0x0800;
inline constexpr std::size_t kFlatCaptionBytes = 64;
// Appends one record per entry of the menu tree (separators as "-"); with `skipDisabled`,
// disabled entries of the given menu (not of its pop-ups) are left out. The number appended.
int FlattenMenu(std::vector<FlatMenuEntry>& list, const QMenu& menu, std::int16_t parent, bool skipDisabled);

}  // namespace pages

#include <functional>

namespace pages {

// The full title of a right-hand panel kind from the right-hand tab titles; a kind without one is
// captioned "面板 " and its kind number.
std::string RightPanelTitle(int panelKind);

}  // namespace pages
