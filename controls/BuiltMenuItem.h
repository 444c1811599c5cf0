#pragma once
// One item of a menu built from data (sector lists, indicator lists, window lists), which the
// menu code turns into menu items.

#include <cstdint>
#include <string>
#include <vector>

namespace controls {

// A separator has no text (the program's own menus give it "无"); an item with children opens a
// sub-menu.
struct BuiltMenuItem {
  std::string text;
  std::uint32_t command = 0;
  bool checked = false;
  bool separator = false;
  std::uintptr_t window = 0;  // the page window of a window-list item
  bool enabled = true;
  bool columnBreak = false;  // the item starts a new column of the menu
  bool popup = false;        // the item opens `children` (a popup without children is greyed)
  std::vector<BuiltMenuItem> children;

  static BuiltMenuItem Separator() {
    BuiltMenuItem item;
    item.separator = true;
    return item;
  }
};

}  // namespace controls
