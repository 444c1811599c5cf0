#pragma once
// The enabling pass of the page frame's commands, run before a menu shows: which items of the
// main-menu block, the function commands and the finance graphics are enabled, checked, marked
// as the chosen radio item or relabelled, decided from the active page view, its page mode and
// period, the display options and the connections. User-interface thread only.

#include <functional>

#include "frame/CommandUi.h"

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace commands {

// Decides the state of a command against the frame; false when nothing decided it (the item keeps
// its default: enabled).
bool UpdateViewCommand(childframe::CZQChildFrame& frame, frame::CommandUi& ui);

// Whether the floating function palette exists and is shown (29884 is checked then); the palette
// installs it at start-up (info::InstallFunctionPalette). Without it the item is never checked.
using FunctionPaletteShownHook = std::function<bool()>;
FunctionPaletteShownHook InstallFunctionPaletteShown(FunctionPaletteShownHook hook);

// Whether the instrument is a stock-class index of an exchange (sub-type 0 or 14): such a type is
// left out of the ranking menus and has no finance graphics or star map.
bool IsExchangeIndexType(std::uint16_t type);

}  // namespace commands
