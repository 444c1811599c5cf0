#include "probe/ProbeMenus.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include "platform/PopupMenu.h"

namespace probe {
namespace {

bool Matches(const QAction* action, const QString& name) {
  if (action->isSeparator() || !action->isVisible()) return false;
  const QString text = action->menu() != nullptr ? action->menu()->title() : action->text();
  return PlainText(text) == PlainText(name);
}

// A menu about to open: its items are filled and decided now, as when the user opens it.
void Opening(QMenu* menu) {
  Q_EMIT menu->aboutToShow();
}

QAction* FindIn(const QList<QAction*>& actions, const QString& name) {
  for (QAction* action : actions) {
    if (Matches(action, name)) return action;
  }
  return nullptr;
}

void CollectPaths(QMenu* menu, const QString& prefix, QStringList& paths, bool marks) {
  Opening(menu);
  for (QAction* action : menu->actions()) {
    if (action->isSeparator() || !action->isVisible()) continue;
    const QString text = PlainText(action->menu() != nullptr ? action->menu()->title() : action->text());
    if (text.isEmpty()) continue;
    if (action->menu() != nullptr) {
      CollectPaths(action->menu(), prefix + text + u'>', paths, marks);
    } else if (marks) {
      paths << (action->isEnabled() ? QString() : QStringLiteral("~")) + prefix + text +
                   (action->isChecked() ? QStringLiteral("*") : QString());
    } else {
      paths << prefix + text;
    }
  }
  Q_EMIT menu->aboutToHide();
}

}  // namespace

QString PlainText(const QString& text) {
  QString plain = text.section(u'\t', 0, 0).trimmed();
  static const QRegularExpression mnemonic(QStringLiteral("\\(&?[A-Za-z]\\)"));
  static const QRegularExpression dots(QStringLiteral("\\.+$"));
  plain.remove(dots);
  plain.remove(mnemonic);
  plain.remove(dots);
  plain.remove(u'&');
  return plain.trimmed();
}

std::string MenuItemTexts(const QMenu& menu, bool deep) {
  std::string items;
  for (const QAction* action : menu.actions()) {
    if (!action->isVisible()) continue;
    if (!items.empty()) items += "|";
    if (action->isSeparator()) {
      items += "-";
      continue;
    }
    const QMenu* sub = action->menu();
    if (!action->isEnabled()) items += "~";
    items += (sub != nullptr ? sub->title() : action->text()).section(u'\t', 0, 0).toStdString();
    if (sub != nullptr && deep) items += ">[" + MenuItemTexts(*sub, deep) + "]";
    if (action->isChecked()) items += "*";
  }
  return items;
}

QAction* FindMainMenuItem(QMenuBar& bar, const QStringList& path, QMenu** menu) {
  if (path.isEmpty()) return nullptr;
  QList<QAction*> actions = bar.actions();
  QMenu* open = nullptr;
  for (qsizetype i = 0; i < path.size(); ++i) {
    QAction* action = FindIn(actions, path[i]);
    if (action == nullptr) return nullptr;
    if (i + 1 == path.size()) {
      if (menu != nullptr) *menu = open;
      return action;
    }
    if (action->menu() == nullptr) return nullptr;
    open = action->menu();
    Opening(open);
    actions = open->actions();
  }
  return nullptr;
}

QMenu* OpenMainMenu(QMenuBar& bar, const QStringList& path) {
  QAction* action = FindMainMenuItem(bar, path, nullptr);
  if (action == nullptr || action->menu() == nullptr) return nullptr;
  Opening(action->menu());
  return action->menu();
}

QStringList MainMenuPaths(QMenuBar& bar, bool marks) {
  QStringList paths;
  for (QAction* action : bar.actions()) {
    if (action->menu() != nullptr) CollectPaths(action->menu(), PlainText(action->menu()->title()) + u'>', paths, marks);
  }
  return paths;
}

std::uint32_t PopupChoice(const QMenu& menu, const QStringList& path) {
  QList<QAction*> actions = menu.actions();
  for (qsizetype i = 0; i < path.size(); ++i) {
    QAction* action = FindIn(actions, path[i]);
    if (action == nullptr) return 0;
    if (i + 1 == path.size()) return action->isEnabled() && action->menu() == nullptr ? platform::CommandIdOf(action) : 0;
    if (action->menu() == nullptr) return 0;
    actions = action->menu()->actions();
  }
  return 0;
}

}  // namespace probe
