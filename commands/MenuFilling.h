#pragma once
// Puts built menus into the main window's menus when they pop up: each placeholder gets the items
// of its builder in place of the items it got the time before, and each item does what it names
// (a command to the active page frame, a sector or layout name through "ORV_ALL_MENU_MSG", a
// page window activated, a saved page opened). User-interface thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "commands/MenuBuilders.h"
#include "platform/Messages.h"

class QAction;
class QMenu;

namespace commands {

// What choosing a built item does.
using BuiltItemChoice = std::function<void(const BuiltMenuItem& item)>;

// Replaces the items built the last time at the placeholder of the menu by these; a menu left with
// nothing to show gets "无". False when the menu has no such placeholder.
bool PutBuiltItems(QMenu& menu, std::uint32_t placeholder, const std::vector<BuiltMenuItem>& items,
                   const BuiltItemChoice& choose);

// The filler of every built menu of the main window (the shell's menu-fill hook).
bool FillBuiltMenu(std::uint32_t placeholder, QMenu& menu);

// The pop-up of command 30049 at the cursor: the chosen ranking command goes to the frame's
// handle; 0 when none was chosen.
std::uint32_t TrackHongKongRankingPopup(platform::WindowHandle frameHandle);

}  // namespace commands
