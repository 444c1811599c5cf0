#pragma once
// Pop-up menus whose items carry command numbers (an item's command number is its action's data),
// run at a screen point, and the hook through which tests choose an item without a person.

#include <QtCore/QPoint>
#include <cstdint>
#include <functional>

class QAction;
class QMenu;

namespace platform {

std::uint32_t CommandIdOf(const QAction* action);
void SetCommandId(QAction* action, std::uint32_t id);
// The enabled or disabled item with the command number, sub-menus included (with `shownOnly` only
// the items and sub-menus that are not hidden); null when none has it.
QAction* FindCommandAction(const QMenu& menu, std::uint32_t id, bool shownOnly = false);

// Chooses an item of a menu opened at a screen point: its command number, or 0 for none.
using PopupMenuAnswerer = std::function<std::uint32_t(const QMenu& menu, QPoint screenPoint)>;
// Installs an answerer for every menu from now on (an empty one removes it); returns the one before.
PopupMenuAnswerer SetPopupMenuAnswerer(PopupMenuAnswerer answerer);

// Prepares every menu before it runs (the program's menu look); an empty one removes it; returns
// the one before.
using PopupMenuPreparer = std::function<void(QMenu& menu)>;
PopupMenuPreparer SetPopupMenuPreparer(PopupMenuPreparer preparer);

// Runs the menu at the screen point until the user chooses or leaves it; the command number of the
// chosen item, or 0. Without an answerer and without a display nothing is chosen. A choice of a
// disabled item, a separator or a sub-menu's title counts as none.
std::uint32_t RunPopupMenu(QMenu& menu, QPoint screenPoint);

}  // namespace platform
