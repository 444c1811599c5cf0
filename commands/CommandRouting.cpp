#include "commands/CommandRouting.h"

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameHooks.h"
#include "commands/CommandEnabling.h"
#include "commands/FunctionCommands.h"
#include "commands/HelpLinks.h"
#include "commands/MenuFilling.h"
#include "commands/ProgramCommands.h"
#include "commands/SectorMenus.h"
#include "commands/ViewCommands.h"
#include "frame/CommandUi.h"
#include "frame/MenuCommands.h"

namespace commands {

void InstallCommandRouting() {
  frame::InstallMenuFillHook([](std::uint32_t placeholder, QMenu& menu) {
    return placeholder == kCommandColourSchemeFirst ? FillColourSchemeMenu(menu) : FillBuiltMenu(placeholder, menu);
  });
  childframe::InstallAllMenuHook(&OnAllMenuMessage);
  childframe::InstallFrameCommandHook([](childframe::CZQChildFrame& frame, std::uint32_t command) {
    return RouteViewCommand(frame, command) || RouteFunctionCommand(frame, command) ||
           RouteHelpCommand(frame, command) || RouteProgramCommand(frame, command);
  });
  frame::InstallCommandStateHook([](frame::CommandUi& ui) {
    if (UpdateHelpCommand(ui) || UpdateProgramCommand(ui)) return true;
    childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
    return frame != nullptr && UpdateViewCommand(*frame, ui);
  });
}

void UninstallCommandRouting() {
  frame::InstallMenuFillHook({});
  childframe::InstallAllMenuHook({});
  childframe::InstallFrameCommandHook({});
  frame::InstallCommandStateHook({});
}

}  // namespace commands
