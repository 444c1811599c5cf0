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

namespace frame {

struct CommandUi {
  std::uint32_t command = 0;
  bool inMenu = true;  // the item lies in a menu (texts are replaced only there)
  std::optional<bool> enabled;
  std::optional<bool> checked;
  std::optional<bool> radio;
  std::optional<std::string> text;
};

// The record of "ORV_ALL_MENU_MSG" (its lParam): a choice made on the main frame's own menus,
// passed to the active page frame with the item's text (a sector or page-layout name).
struct AllMenuRecord {
  std::int32_t reserved = 0;
  std::string text;
};

// Decides the state of a command against the active page frame; false when nothing decided it.
using CommandStateHook = std::function<bool(CommandUi& ui)>;
CommandStateHook InstallCommandStateHook(CommandStateHook hook);
bool UpdateCommandState(CommandUi& ui);
// Before a menu shows: decides and sets the state of each of its items that carries a command
// (its data), the items of its submenus too.
void UpdateMenuItems(QMenu& menu);

// A menu built when it pops up keeps its place by a hidden item that carries the placeholder
// command under this property; the filler puts the built items before it.
inline constexpr const char* kMenuPlaceholderProperty = "menuPlaceholder";

// Fills the part of a menu that is built when it pops up (the list of page windows, the ranking,
// market and sector menus, the saved pages) at its placeholder; false when no filler is installed.
using MenuFillHook = std::function<bool(std::uint32_t placeholder, QMenu& menu)>;
MenuFillHook InstallMenuFillHook(MenuFillHook hook);
bool FillMenu(std::uint32_t placeholder, QMenu& menu);

}  // namespace frame
