#pragma once
// CReportListMenu: the pop-up menu of the report lists (their header menu) and of their cell
// editors (cut, copy, paste, undo). It is built with ordinary appends, then every item becomes an
// owner-drawn item that the menu paints itself: a square icon column with the command's tool-bar
// image, the text with its part after a tab flush right, flat highlight colours, etched separators
// and embossed grey text for disabled items.

#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPixmap>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controls/OrvMenu.h"

class QMenu;
class QPainter;
class QStyle;
class QTextEdit;

namespace controls {

// The kit's tool bar: 16 x 15 images of cut, copy, paste, undo and three header commands.
inline constexpr int kReportListToolBar = 129;

// Commands of the report list's header menu and of the editors' menu.
namespace report_list_cmd {
inline constexpr int kFormatColumns = 32801;  // "列格式设置"
inline constexpr int kChooseColumns = 32802;  // "显示列/字段"
inline constexpr int kSortAscending = 32803;  // "升序"
inline constexpr int kSortDescending = 32804; // "降序"
inline constexpr int kCopy = 57634;
inline constexpr int kCut = 57635;
inline constexpr int kPaste = 57637;
inline constexpr int kUndo = 57643;
}  // namespace report_list_cmd

// Codes of an item record beside images and commands.
namespace menu_code {
inline constexpr int kNone = -1;         // a command without an image
inline constexpr int kSubMenu = -2;      // a sub-menu item below the top level
inline constexpr int kSeparator = -3;
inline constexpr int kTopSubMenu = -4;   // a sub-menu item of the top level
}  // namespace menu_code

struct MenuItemRecord {
  int image = menu_code::kNone;  // image index or a code
  int command = 0;               // command id, or the same code
  std::string text;              // at most kMaxMenuItemText characters
};
inline constexpr int kMaxMenuItemText = 127;

// How an item is drawn.
struct MenuItemState {
  bool selected = false;
  bool disabled = false;
  bool checked = false;
  bool defaultItem = false;
};

// What a window's update handler says of a command: nothing when it has none.
struct MenuCommandState {
  bool enabled = true;
  bool checked = false;
};
using MenuUpdateHandler = std::function<std::optional<MenuCommandState>(int commandId)>;

class CReportListMenu : public COrvMenu {
 public:
  CReportListMenu();
  ~CReportListMenu() override;

  bool LoadToolBarImages(int toolBarId);
  bool AddToolBarImages(int toolBarId);
  // Makes every item of `menu` (this menu or one of its sub-menus) owner-drawn.
  void MakeOwnerDrawn(QMenu* menu);
  // Enables, disables and checks every command item (sub-menus included) as the handler answers;
  // an item without a handler is disabled.
  static void UpdateItems(QMenu* menu, const MenuUpdateHandler& handler);

  QSize MeasureItem(const MenuItemRecord& record) const;
  void DrawItem(QPainter& painter, const QRect& rect, const MenuItemRecord& record, const MenuItemState& state) const;

  // The record of an owner-drawn item, or null.
  const MenuItemRecord* RecordOf(const QAction* action) const;
  // The image of a command, or -1.
  int ImageOf(int commandId) const;
  QSize IconSize() const { return m_iconSize; }
  const std::vector<QPixmap>& Images() const { return m_images; }

  // Fills the menu with the report list's header items, or with the editors' items.
  void AppendHeaderItems();
  void AppendEditItems();

 private:
  void ConvertMenu(QMenu* menu, int depth);
  bool AddImages(int toolBarId);

  QFont m_boldFont;
  QFont m_menuFont;
  QSize m_iconSize{20, 20};
  std::vector<QPixmap> m_images;
  std::vector<std::unique_ptr<MenuItemRecord>> m_records;
  std::vector<std::pair<int, int>> m_commandImages;  // (image, command)
  QColor m_menuText, m_highlightText, m_face, m_menuBack, m_highlight, m_buttonHighlight, m_buttonShadow, m_grayText;
  std::unique_ptr<QStyle> m_style;
};

// The undo, cut, copy and paste menu of a cell editor's text field, run at a screen point; the chosen
// command acts on the field.
void ShowCellEditMenu(QTextEdit& edit, QPoint screenPoint);

}  // namespace controls
