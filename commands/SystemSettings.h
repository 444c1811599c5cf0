#pragma once
// The system settings sheet "系统设置": its pages by identifier and the choice of its start page.

#include <array>
#include <cstdint>

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace commands {

// The page identifiers in sheet order: colour schemes, font schemes, the settings page, system
// options, real-time commentary, outside programs, common indicators, indicator combinations,
// keyboard.
inline constexpr std::array<int, 9> kSystemSettingsPages = {130, 30853, 294, 10102, 10161, 10020, 30849, 10091, 30851};

// The index of the start page: a value below the page count is an index; any other value is looked
// up among the identifiers; an unknown one starts on the first page.
int SystemSettingsStartPage(int page);

// Opens the sheet on the page chosen by SystemSettingsStartPage; its modal result, 0 while the
// sheet is not installed (the user is told so).
int ShowSystemSettings(childframe::CZQChildFrame& frame, int page);

}  // namespace commands
