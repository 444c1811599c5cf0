#include "platform/PopupMenu.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <utility>

#include "platform/Display.h"

namespace platform {
namespace {

PopupMenuAnswerer& ThePopupMenuAnswerer() {
  static PopupMenuAnswerer answerer;
  return answerer;
}

PopupMenuPreparer& ThePreparer() {
  static PopupMenuPreparer preparer;
  return preparer;
}

}  // namespace

PopupMenuPreparer SetPopupMenuPreparer(PopupMenuPreparer preparer) {
  return std::exchange(ThePreparer(), std::move(preparer));
}

std::uint32_t CommandIdOf(const QAction* action) {
  if (action == nullptr) return 0;
  bool ok = false;
  const uint id = action->data().toUInt(&ok);
  return ok ? id : 0;
}

void SetCommandId(QAction* action, std::uint32_t id) {
  if (action != nullptr) action->setData(static_cast<uint>(id));
}

QAction* FindCommandAction(const QMenu& menu, std::uint32_t id, bool shownOnly) {
  for (QAction* action : menu.actions()) {
    if (shownOnly && !action->isVisible()) continue;
    if (QMenu* sub = action->menu()) {
      if (QAction* found = FindCommandAction(*sub, id, shownOnly)) return found;
      continue;
    }
    if (!action->isSeparator() && CommandIdOf(action) == id) return action;
  }
  return nullptr;
}

PopupMenuAnswerer SetPopupMenuAnswerer(PopupMenuAnswerer answerer) {
  return std::exchange(ThePopupMenuAnswerer(), std::move(answerer));
}

std::uint32_t RunPopupMenu(QMenu& menu, QPoint screenPoint) {
  if (const PopupMenuPreparer& preparer = ThePreparer()) preparer(menu);
  if (const PopupMenuAnswerer& answerer = ThePopupMenuAnswerer()) {
    const std::uint32_t id = answerer(menu, screenPoint);
    const QAction* action = id == 0 ? nullptr : FindCommandAction(menu, id);
    return action != nullptr && action->isEnabled() ? id : 0;
  }
  if (!HasInteractiveDisplay()) return 0;
  const QAction* chosen = menu.exec(screenPoint);
  if (chosen == nullptr || chosen->isSeparator() || chosen->menu() != nullptr || !chosen->isEnabled()) return 0;
  return CommandIdOf(chosen);
}

}  // namespace platform
