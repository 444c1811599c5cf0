#include "shell/CommandUi.h"

#include <utility>

namespace shell {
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

}  // namespace shell
