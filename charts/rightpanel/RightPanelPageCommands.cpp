// The page's panel-mode commands that reach the right-hand panel manager.

#include "charts/rightpanel/CCutRMainManager.h"
#include "charts/rightpanel/RightPanelRules.h"

namespace charts {

int CCutRMainManager::OnMenuCommand(std::uint32_t command) {
  const auto mode = static_cast<int>(command);
  // Other commands (the broker name commands) are the shown panel's.
  if (mode < rightpanel::kModeFirst || mode > rightpanel::kModeLast) {
    return m_current != nullptr ? m_current->OnMenuCommand(command) : 0;
  }
  SelectMode(mode);
  return 1;
}

}  // namespace charts
