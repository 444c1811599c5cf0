#pragma once
// The program's own commands beside the resource numbers (shell/MenuCommands.h): the display
// scale, the colour schemes, the cost distribution inside the price figure and the indicator
// calculator, with the state of their menu items; and the colour-scheme menu built when it pops up.

#include <cstdint>

class QMenu;

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace frame {
struct CommandUi;
}  // namespace frame

namespace commands {

// False when the command is none of them.
bool RouteProgramCommand(childframe::CZQChildFrame& frame, std::uint32_t command);
bool UpdateProgramCommand(frame::CommandUi& ui);
// The schemes of "ColorTempl.cfg", the current one checked.
bool FillColourSchemeMenu(QMenu& menu);

}  // namespace commands
