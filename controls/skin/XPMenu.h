#pragma once
// The flat owner-drawn look of the program's pop-up menus: a light icon strip on the left, a framed
// highlight box on the selected item, checks in framed boxes, icons with a raised shadow, bold
// default items, captions with their mnemonics and right-aligned shortcut texts. Every item of a
// pop-up gets one width: the widest caption + the widest shortcut + 42.
//
// A window opts in with a property; before a menu opens its owner prepares it, which gives the
// menu the look (a style over Qt's menus) and measures its items.

#include <QtGui/QIcon>
#include <QtWidgets/QProxyStyle>
#include <cstdint>
#include <functional>
#include <string>

#include "controls/skin/DrawGuards.h"

class QMenu;
class QAction;

namespace controls {

inline constexpr char kXPMenuProperty[] = "XPWndProp_MenuXP";

void SetXPMenuProp(QWidget* window, bool on);
bool HasXPMenuProp(const QWidget* window);

// Gives the menu (and its sub-menus when they open) the look and measures its items; nothing when
// `on` is false. Only pop-up menus take the look.
void PrepareXPMenu(QWidget* owner, QMenu* menu, bool on);
// Whether the menu was prepared.
bool IsXPMenu(const QMenu* menu);

// The picture of a command for menu items that have none; an empty function gives no pictures. A
// menu item's command id is its action's data. The program installs no source (the main frame's
// command bar answers no images): its menus show the pictures their actions carry
// (tools/uninstalled-hooks.txt).
using XPMenuImageSource = std::function<QIcon(std::uint32_t commandId)>;
void InstallXPMenuImageSource(XPMenuImageSource source);

// The packed size record of one item: item height in bits 0-7 (0 for a menu-bar item), the widest
// shortcut of the menu in bits 8-15 (its low 8 bits only), the widest caption in bits 16-31.
std::uint32_t PackXPItemData(int itemHeight, int shortcutWidth, int captionWidth);
// The size an item asks for from its packed record.
QSize MeasureXPMenuItem(std::uint32_t itemData);
// The packed record of an item of a prepared menu; 0 when the menu was not prepared.
std::uint32_t XPItemData(const QAction* action);

// The caption before the first tab and the shortcut text after it.
QString XPCaptionOf(const QString& text);
QString XPShortcutOf(const QString& text);

// The position of the item whose caption marks `ch` as its mnemonic ("&" before it, not a doubled
// "&&"), compared without case; -1 when none does.
int XPMenuChar(const QStringList& captions, QChar ch);
int XPMenuChar(const QMenu* menu, QChar ch);

// One item as it is painted.
struct XPMenuItemLook {
  QString text;  // caption, a tab, the shortcut
  bool separator = false;
  bool selected = false;
  bool disabled = false;
  bool checked = false;
  bool radio = false;
  bool defaultItem = false;
  bool inactive = false;
  bool hideMnemonic = false;
  QIcon icon;
};
// Paints a pop-up item into its rectangle.
void PaintXPMenuItem(QPainter& painter, const QRect& rect, const XPMenuItemLook& item);

// The style that pop-up menus get when prepared.
class XPMenuStyle : public QProxyStyle {
  Q_OBJECT
 public:
  XPMenuStyle();
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
};

}  // namespace controls
