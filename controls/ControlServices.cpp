#include "controls/ControlServices.h"

#include "controls/DataTip.h"
#include "controls/dialogs/DialogTip.h"
#include "platform/Window.h"
#include "settings/TipsAndLog.h"

namespace controls {

void InstallControlServices() {
  OpenDataTipMessage();  // registered at start-up with its companions
  settings::InstallDialogTipShower([](int x, int y, std::string_view first, std::string_view second, int option,
                                      std::uint32_t owner) {
    if (owner == 0) {
      ShowDialogTip(0, 0, "", "", 0, nullptr, GetDialogTipWnd());
      return;
    }
    platform::Window* window = platform::Window::FromHandle(owner);
    ShowDialogTip(x, y, std::string(first), std::string(second), static_cast<std::uint32_t>(option),
                  window ? window->window() : nullptr);
  });
}

void ShutDownControlServices() {
  settings::InstallDialogTipShower({});
  DestroyDialogTipWnd();
}

}  // namespace controls
