#include "childframe/CommDataWindows.h"

#include <array>
#include <vector>

#include "platform/Window.h"
#include "frame/RegisteredMessages.h"

namespace childframe {
namespace {

std::vector<platform::WindowHandle>& List() {
  static std::vector<platform::WindowHandle> list;
  return list;
}

std::array<platform::WindowHandle, static_cast<std::size_t>(AnswerWindow::kCount)>& Slots() {
  static std::array<platform::WindowHandle, static_cast<std::size_t>(AnswerWindow::kCount)> slots{};
  return slots;
}

}  // namespace

std::size_t AddCommDataWindow(const platform::Window* window) {
  if (window == nullptr) return 0;
  List().push_back(window->Handle());
  return List().size() - 1;
}

void RemoveCommDataWindow(const platform::Window* window) {
  if (window == nullptr) return;
  auto& list = List();
  for (std::size_t i = list.size(); i-- > 0;) {
    if (list[i] == window->Handle()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void BroadcastCommData(platform::WParam wParam, platform::LParam lParam) {
  const platform::MessageId message = frame::CommDataMessage();
  auto& list = List();
  for (std::size_t i = list.size(); i-- > 0;) {
    // A receiver may have shortened the list meanwhile.
    if (i >= list.size()) {
      if (list.empty()) break;
      i = list.size() - 1;
    }
    const platform::WindowHandle handle = list[i];
    if (handle != 0 && platform::IsWindowAlive(handle)) {
      platform::SendMessage(handle, message, wParam, lParam);
    }
  }
}

std::size_t CommDataWindowCount() { return List().size(); }

void SetAnswerWindow(AnswerWindow slot, platform::WindowHandle window) {
  const auto index = static_cast<std::size_t>(slot);
  if (index < Slots().size()) Slots()[index] = window;
}

platform::WindowHandle GetAnswerWindow(AnswerWindow slot) {
  const auto index = static_cast<std::size_t>(slot);
  if (index >= Slots().size()) return 0;
  const platform::WindowHandle window = Slots()[index];
  return platform::IsWindowAlive(window) ? window : 0;
}

}  // namespace childframe
