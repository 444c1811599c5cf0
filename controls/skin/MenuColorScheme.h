#pragma once
// The menu colour scheme: sixteen colour keys and the border width of section "菜单颜色" of
// "AdvanceFile.cfg", read once when the main frame installs its look. Each key keeps one colour
// for the run; painters ask by key text with their own colour as the default.

#include <QtGui/QColor>
#include <cstdint>
#include <string_view>

namespace controls {

inline constexpr std::string_view kMenuColorSection = "菜单颜色";
// The value that means "no colour" (switches a gradient off).
inline constexpr std::uint32_t kNoMenuColor = 0xFFFFFFFFu;

// Colour values: red in the low byte, then green, then blue.
std::uint32_t ToColorRef(const QColor& colour);
QColor FromColorRef(std::uint32_t value);

// Loads the scheme: with reload false only the first call reads; reload reads again. Defaults
// come from the application palette; a missing file or key gives the default.
void LoadMenuColorScheme(bool reload);
// The colour of a key; the default when the scheme holds no such key.
std::uint32_t GetMenuColor(std::string_view key, std::uint32_t defaultValue);
// The pop-up border width ("菜单边框宽度", default 2), read on first use.
int GetMenuBorderWidth();
// Forgets the scheme (tests, or a new settings folder).
void ResetMenuColorScheme();

}  // namespace controls
