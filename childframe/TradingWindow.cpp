#include "childframe/TradingWindow.h"

#include "platform/Window.h"
#include "frame/RegisteredMessages.h"

namespace childframe {

platform::Window* GetTradingWindow(int create) { return nullptr; }

int SendToTradingWindow(platform::Window* window, platform::LParam data) {
  if (window != nullptr && !window->IsDestroyed()) {
    platform::SendMessage(window->Handle(), frame::CompileDataMessage(), kTradingWindowCommand, data);
  }
  return 1;
}

bool ShowTradingWindow() {
  platform::Window* window = GetTradingWindow(1);
  if (window == nullptr) return false;
  window->show();
  window->raise();
  return true;
}

}  // namespace childframe
