#pragma once
// The page style in force: the style's bit set of layout variants, its name (a section of
// "windowstyle.ini") and its tab flags (bit 0: show the window tabs).

#include <cstdint>
#include <string>

namespace settings {

struct CPageStyle {
  std::int32_t styleId = 128;
  std::string styleName;
  std::uint8_t tabFlags = 1;

  // -1 toggles bit 0 and keeps bit 1 (higher bits are dropped); any other value is taken as a
  // byte. Writes the result as "是否显示窗口tab" of the style's section; returns that write's result.
  bool SetTabFlags(int value);
};

// The settings folder followed by "windowstyle.ini".
std::string GetWindowStyleIniPath();

}  // namespace settings
