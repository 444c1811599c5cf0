#pragma once
// COrvMenu: the pop-up menu with which every context menu of the system is built: made empty or
// loaded from the program's menu resources, filled with items that carry command numbers, and
// tracked at a point. A command id of -1 stands for 0. While a menu is tracked, the program knows
// which window and menu are being tracked (for the enabling pass of the window's commands).
//
// The program's menus are kept by resource number (RegisterMenuResource); a loaded menu is a bar
// whose sub-menus are the pop-ups.

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RuntimeClass.h"

class QAction;
class QMenu;
class QWidget;

namespace controls {

// Item flags.
namespace mf {
inline constexpr std::uint32_t kString = 0x0000;
inline constexpr std::uint32_t kByCommand = 0x0000;
inline constexpr std::uint32_t kGrayed = 0x0001;
inline constexpr std::uint32_t kDisabled = 0x0002;
inline constexpr std::uint32_t kChecked = 0x0008;
inline constexpr std::uint32_t kPopup = 0x0010;
inline constexpr std::uint32_t kMenuBarBreak = 0x0020;
inline constexpr std::uint32_t kMenuBreak = 0x0040;
inline constexpr std::uint32_t kByPosition = 0x0400;
inline constexpr std::uint32_t kSeparator = 0x0800;
}  // namespace mf

// The property of an item that starts a new column (kMenuBreak, kMenuBarBreak).
inline constexpr const char* kMenuBreakProperty = "menuBreak";

// Tracking flags.
namespace tpm {
inline constexpr std::uint32_t kLeftAlign = 0x0000;
inline constexpr std::uint32_t kRightButton = 0x0002;
inline constexpr std::uint32_t kCenterAlign = 0x0004;
inline constexpr std::uint32_t kRightAlign = 0x0008;
inline constexpr std::uint32_t kVCenterAlign = 0x0010;
inline constexpr std::uint32_t kBottomAlign = 0x0020;
inline constexpr std::uint32_t kNoNotify = 0x0080;
inline constexpr std::uint32_t kReturnCmd = 0x0100;
}  // namespace tpm

// Builds the menu bar of a menu resource (its sub-menus are the pop-ups).
using MenuBuilder = std::function<void(QMenu& bar)>;
void RegisterMenuResource(int id, MenuBuilder builder);

// One entry of a menu flattened for a menu bar: its caption (cut to 63 bytes on a character
// boundary), its command (-1 for a pop-up), the record that holds it (the number + 1 of its
// pop-up's record in the list; the `parent` given for the flattened menu's own entries) and its
// state (mf::kGrayed, mf::kChecked, mf::kPopup, mf::kSeparator). A separator's caption is "-".
struct FlatMenuItem {
  std::string caption;
  std::int32_t command = 0;
  std::int16_t parent = 0;
  std::uint32_t state = 0;
};

// Appends one record per entry of the menu tree, in menu order: each pop-up's record is followed
// by the records of its entries. With `skipDisabled` the disabled entries of the given menu (not
// of its pop-ups) are left out. The records appended.
int FlattenMenu(std::vector<FlatMenuItem>& items, const QMenu& menu, std::int16_t parent, bool skipDisabled);
// The menu again from such a list: the records that `parent` ties to `menu` become its entries,
// each pop-up record a sub-menu with the entries tied to it; the commands are the items' ids.
void FillMenuFromFlat(QMenu& menu, const std::vector<FlatMenuItem>& items, std::int16_t parent = 0);

class COrvMenu : public platform::CObject {
 public:
  COrvMenu();
  ~COrvMenu() override;
  COrvMenu(const COrvMenu&) = delete;
  COrvMenu& operator=(const COrvMenu&) = delete;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  bool CreatePopupMenu();
  // Loads a menu resource; false when none has the number.
  bool LoadMenu(int resourceId);
  // Takes a menu made elsewhere (the object then owns it).
  bool Attach(QMenu* menu);
  QMenu* Detach();
  bool DestroyMenu();
  QMenu* Menu() const { return m_menu.get(); }

  bool AppendMenu(std::uint32_t flags, int commandId, std::string_view text = {});
  // Appends a sub-menu; the sub-menu's menu moves into this one.
  bool AppendMenu(std::uint32_t flags, COrvMenu& subMenu, std::string_view text);
  bool InsertMenu(int position, std::uint32_t flags, int commandId, std::string_view text = {});
  // Gives the item with the command id a new text, keeping its id.
  bool ModifyMenu(std::string_view text, int commandId);
  bool DeleteMenu(int position, std::uint32_t flags);
  // The previous check state (kChecked or 0), or -1 when there is no such item.
  int CheckMenuItem(int item, std::uint32_t flags);
  // The previous state (kGrayed or 0), or -1 when there is no such item.
  int EnableMenuItem(int item, std::uint32_t flags);
  int GetMenuItemCount() const;
  // The command id at a position: 0 for a separator, -1 for a sub-menu or a bad position.
  int GetMenuItemID(int position) const;
  // The text of an item (by command or by position); its length, 0 when there is none.
  int GetMenuString(int item, std::string& text, std::uint32_t flags) const;
  // The sub-menu at a position (owned by this menu), or null.
  COrvMenu* GetSubMenu(int position);

  // Shows the menu at a screen point (aligned by the flags) for the owner window. With kReturnCmd
  // the chosen command id is returned (0 for none); otherwise the command goes to the owner (to the
  // nearest window of the system at or above it) and the result is whether the menu was shown.
  int TrackPopupMenu(std::uint32_t flags, int x, int y, QWidget* owner, const QRect* excluded = nullptr);

  // The window and menu being tracked now; null outside a TrackPopupMenu call.
  static QWidget* TrackingWindow();
  static COrvMenu* TrackingMenu();

 private:
  QAction* ItemAt(int item, std::uint32_t flags) const;
  QAction* MakeItem(std::uint32_t flags, int commandId, std::string_view text);

  std::unique_ptr<QMenu> m_menu;
  std::map<const QMenu*, std::unique_ptr<COrvMenu>> m_subMenus;
  bool m_owned = true;
};

}  // namespace controls
