#pragma once
// Menus as the user sees them: the main window's menus opened and an item chosen by its text, the
// items of a menu with their marks, and the choice of an item of a pop-up menu by its text.
//
// A path names a menu and its items by their texts joined by ">", compared without the mnemonic
// ("&", a trailing "(X)"), the shortcut after a tab and a trailing "...": "系统>打印预览",
// "分析>画线工具>线段".

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <string>

class QAction;
class QMenu;
class QMenuBar;

namespace probe {

// The text of an item as paths compare it.
QString PlainText(const QString& text);

// The items of a menu as "text|text|…": a separator "-", a disabled item with a leading "~", a
// checked one with a trailing "*", a submenu "title>[items]" when `deep`.
std::string MenuItemTexts(const QMenu& menu, bool deep);

// Opens the menus of the path in the main window's menu bar (each gets its showing signals, so
// its items are filled and decided as before the user sees them) and finds the item. Null when
// the path names none.
QAction* FindMainMenuItem(QMenuBar& bar, const QStringList& path, QMenu** menu);
// The menu the path names (the bar's menu or a submenu), opened as above; null when none.
QMenu* OpenMainMenu(QMenuBar& bar, const QStringList& path);
// Every item of the menu bar that carries out something (no submenu titles, no separators), as
// paths, in menu order; the menus built when they pop up are filled first. With `marks` a
// disabled item leads with "~" and a checked one ends with "*".
QStringList MainMenuPaths(QMenuBar& bar, bool marks = false);

// The command of the item of a pop-up menu that the path names, 0 when none or disabled.
std::uint32_t PopupChoice(const QMenu& menu, const QStringList& path);

}  // namespace probe
