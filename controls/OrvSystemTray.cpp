#include "controls/OrvSystemTray.h"

#include "controls/skin/DrawGuards.h"

namespace controls {
namespace {

constexpr std::uint32_t kLButtonDown = 0x0201;
constexpr std::uint32_t kLButtonDblClk = 0x0203;
constexpr std::uint32_t kRButtonUp = 0x0205;

}  // namespace

COrvSystemTray::COrvSystemTray() = default;
COrvSystemTray::~COrvSystemTray() = default;

COrvSystemTray& COrvSystemTray::Instance() {
  static COrvSystemTray* tray = new COrvSystemTray;  // lives to the end of the program
  return *tray;
}

bool COrvSystemTray::SetIcon(const QIcon& icon) {
  if (!m_added) return false;
  m_data.flags = kFlagIcon;
  m_data.icon = icon;
  return true;
}

platform::LResult COrvSystemTray::OnMessage(platform::MessageId message, platform::WParam wParam,
                                            platform::LParam lParam) {
  if (message == m_data.callbackMessage && message != 0) return OnTrayNotification(wParam, lParam);
  return platform::Window::OnMessage(message, wParam, lParam);
}

platform::LResult COrvSystemTray::OnTrayNotification(platform::WParam id, platform::LParam mouseMessage) {
  if (id != m_data.iconId) return 0;
  if (!m_target) m_target = MainFrameWidget();
  const auto event = static_cast<std::uint32_t>(mouseMessage) & 0xFFFF;
  if (m_target && (event == kLButtonDown || event == kLButtonDblClk || event == kRButtonUp)) {
    if (m_target->isMinimized() || !m_target->isVisible()) m_target->showNormal();
    m_target->raise();
    m_target->activateWindow();
  }
  return 1;
}

}  // namespace controls
