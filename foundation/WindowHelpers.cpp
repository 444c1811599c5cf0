#include "foundation/WindowHelpers.h"

#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

namespace foundation {
int ShowWindowState(QWidget* window, int command) {
  if (window == nullptr) return 0;
  const bool visible = window->isVisible();
  if ((command == kShowHide && !visible) || (command == kShow && visible)) return command;
  switch (command) {
    case kShowHide:
      window->hide();
      break;
    case kShowNormal:
    case kShowRestore:
      window->showNormal();
      break;
    case kShowMinimized:
    case kShowMinimize:
    case kShowMinNoActive:
      window->showMinimized();
      break;
    case kShowMaximized:
      window->showMaximized();
      break;
    case kShowNoActivate:
    case kShowNA: {
      const bool was = window->testAttribute(Qt::WA_ShowWithoutActivating);
      window->setAttribute(Qt::WA_ShowWithoutActivating, true);
      window->show();
      window->setAttribute(Qt::WA_ShowWithoutActivating, was);
      break;
    }
    case kShow:
      window->show();
      break;
    default:
      break;  // not a show command: nothing changes
  }
  return visible ? 1 : 0;
}

QPoint CenteredOrigin(QSize fullScreen, QSize window) {
  return QPoint(fullScreen.width() / 2 - window.width() / 2, fullScreen.height() / 2 - window.height() / 2);
}

void CenterWindowOnScreen(QWidget* window) {
  if (window == nullptr || window->windowHandle() == nullptr) return;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  window->move(screen->availableGeometry().topLeft() +
               CenteredOrigin(screen->availableGeometry().size(), window->frameGeometry().size()));
  window->raise();
}

int DeleteMenuItemsFrom(QMenu* menu, int first) {
  if (menu == nullptr) return 0;
  const QList<QAction*> actions = menu->actions();
  if (first < 0) first = 0;
  int deleted = 0;
  for (auto i = actions.size() - 1; i >= first; --i) {
    QAction* action = actions[i];
    menu->removeAction(action);
    if (action->parent() == menu) delete action;
    ++deleted;
  }
  return deleted;
}

}  // namespace foundation
