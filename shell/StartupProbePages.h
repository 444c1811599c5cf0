#pragma once
// The probe's look at the user pages: the page tab bar's tabs, the start command the active page
// frame took, and keys typed into whatever window has the keyboard focus (a page dialog the menu
// opened), as the keyboard gives them.

#include <QtCore/QStringList>
#include <functional>
#include <optional>
#include <string>

namespace startup {

// "tabs": tabs <count> <page names joined by "|">.
// "lastfunction": lastfunction <the last function command the active page frame took, 0 none>.
// "focustext <text>": the text typed where the keyboard focus is: focustext <window title>.
// "focuskey Return|Escape|Tab|Down|Up": the key pressed there: focuskey <key> <window title>.
// "modal": modal <title of the program's dialog shown>; while none is shown, the line comes through
// `report` once one shows.
// The line to print for one of these commands (empty: none now); nothing for any other command.
std::optional<std::string> RunPageStoreProbe(const QStringList& words, std::function<void(const std::string&)> report);

}  // namespace startup
