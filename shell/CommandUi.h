#pragma once
// The state of one command's menu item or button, decided before a menu shows: enabled, checked,
// the radio mark and a new text. A field left empty keeps what the item has (enabled by default).
// The page frames decide it through a hook that the start-up installs; without one every item
// stays as it is.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QMenu;

namespace shell {

struct CommandUi {
  std::uint32_t command = 0;
  bool inMenu = true;  // the item lies in a menu (texts are replaced only there)
  std::optional<bool> enabled;
  std::optional<bool> checked;
  std::optional<bool> radio;
  std::optional<std::string> text;
};

// Decides the state of a command against the active page frame; false when nothing decided it.
using CommandStateHook = std::function<bool(CommandUi& ui)>;
CommandStateHook InstallCommandStateHook(CommandStateHook hook);
bool UpdateCommandState(CommandUi& ui);

// Fills a menu that is built when it pops up (the list of page windows under its placeholder
// command); false when no filler is installed.
using MenuFillHook = std::function<bool(std::uint32_t placeholder, QMenu& menu)>;
MenuFillHook InstallMenuFillHook(MenuFillHook hook);
bool FillMenu(std::uint32_t placeholder, QMenu& menu);

}  // namespace shell
