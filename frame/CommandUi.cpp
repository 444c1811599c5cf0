#include "frame/CommandUi.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include <utility>

namespace frame {
namespace {
CommandStateHook& CommandUiStateHook() {
  static CommandStateHook hook;
  return hook;
}
MenuFillHook& CommandUiMenuFiller() {
  static MenuFillHook hook;
  return hook;
}
}  // namespace

MenuFillHook InstallMenuFillHook(MenuFillHook hook) { return std::exchange(CommandUiMenuFiller(), std::move(hook)); }

bool FillMenu(std::uint32_t placeholder, QMenu& menu) {
  const MenuFillHook& hook = CommandUiMenuFiller();
  return hook ? hook(placeholder, menu) : false;
}

CommandStateHook InstallCommandStateHook(CommandStateHook hook) {
  return std::exchange(CommandUiStateHook(), std::move(hook));
}

bool UpdateCommandState(CommandUi& ui) {
  const CommandStateHook& hook = CommandUiStateHook();
  return hook ? hook(ui) : false;
}

void UpdateMenuItems(QMenu& menu) {
  for (QAction* action : menu.actions()) {
    if (QMenu* sub = action->menu()) {
      UpdateMenuItems(*sub);
      continue;
    }
    bool ok = false;
    const std::uint32_t command = action->data().toUInt(&ok);
    if (!ok || command == 0) continue;
    CommandUi ui;
    ui.command = command;
    UpdateCommandState(ui);
    action->setEnabled(ui.enabled.value_or(true));
    if (ui.checked || ui.radio) {
      action->setCheckable(true);
      action->setChecked(ui.checked.value_or(false) || ui.radio.value_or(false));
    }
    if (ui.text) action->setText(QString::fromStdString(*ui.text));
  }
}

}  // namespace frame
