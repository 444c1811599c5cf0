#include "commands/CommandRouting.h"

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameHooks.h"
#include "commands/CommandEnabling.h"
#include "commands/FunctionCommands.h"
#include "commands/HelpLinks.h"
#include "commands/MenuFilling.h"
#include "commands/SectorMenus.h"
#include "commands/ViewCommands.h"
#include "shell/CommandUi.h"

namespace commands {

void InstallCommandRouting() {
  shell::InstallMenuFillHook(&FillBuiltMenu);
  childframe::InstallAllMenuHook(&OnAllMenuMessage);
  childframe::InstallFrameCommandHook([](childframe::CZQChildFrame& frame, std::uint32_t command) {
    return RouteViewCommand(frame, command) || RouteFunctionCommand(frame, command) ||
           RouteHelpCommand(frame, command);
  });
  shell::InstallCommandStateHook([](shell::CommandUi& ui) {
    if (UpdateHelpCommand(ui)) return true;
    childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
    return frame != nullptr && UpdateViewCommand(*frame, ui);
  });
}

void UninstallCommandRouting() {
  shell::InstallMenuFillHook({});
  childframe::InstallAllMenuHook({});
  childframe::InstallFrameCommandHook({});
  shell::InstallCommandStateHook({});
}

}  // namespace commands
