// The start-up stage that gives the user's entries their work: the window menu's tool bars, the
// right-hand information bar, and the windows of the program's own commands. Each is installed
// under its command number (commands/CommandTargets.h).

#include "shell/Startup.h"

#include "commands/CommandTargets.h"
#include "pages/CViewCutPage.h"
#include "frame/CMainFrame.h"
#include "frame/MenuCommands.h"

namespace startup {

void InstallUserEntries() {
  commands::InstallCommandTarget(kCommandMainToolBar, [](childframe::CZQChildFrame&, std::uint32_t) {
    CMainFrame* main = CMainFrame::Instance();
    if (main != nullptr) main->ToggleMainToolBar();
    return main != nullptr;
  });
  commands::InstallCommandTarget(kCommandDrawToolBar, [](childframe::CZQChildFrame&, std::uint32_t) {
    CMainFrame* main = CMainFrame::Instance();
    if (main != nullptr) main->ToggleDrawToolBar();
    return main != nullptr;
  });
  commands::InstallCommandTarget(29974, &pages::RunRightInfoBarCommand);
}

}  // namespace startup
