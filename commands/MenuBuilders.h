#pragma once
// Menus filled when they pop up: the indicator lists of "TechList.ini", the list of open page
// windows and the page-layout files; and the month-day-time text of the host commands.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "controls/BuiltMenuItem.h"

namespace commands {

using BuiltMenuItem = controls::BuiltMenuItem;

// The indicators of a "TechList.ini" section ("趋势指标" for 28775, "摆动指标" for 28776,
// "量仓指标" otherwise): "key\tvalue" for each key with a value, commands from `command` upward
// (keys without a value take no command).
std::vector<BuiltMenuItem> BuildIndicatorMenu(std::uint32_t command);

// A page window by its page name.
using PageWindowEntry = std::pair<std::string, std::uintptr_t>;
// The page windows, "n、[first]rest" for a caption with "-" and "n、name" otherwise, commands from
// 29158 upward; the active window checked. Windows that are gone are left out.
std::vector<BuiltMenuItem> BuildWindowListMenu(const std::vector<PageWindowEntry>& windows,
                                               std::uintptr_t activeWindow);

// The "*.page" files of the page-layout folder, commands from 40625 upward.
std::vector<BuiltMenuItem> BuildLayoutFileMenu();

// "MM-DD hh:mm" of a MMDDhhmm number, each part two digits.
std::string FormatMonthDayTime(std::uint32_t value);

}  // namespace commands
