#include "platform/Messages.h"

#include "platform/LiveTokens.h"
#include "platform/UiCalls.h"
#include "platform/Window.h"

namespace platform {
namespace {

std::string FoldCase(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

}  // namespace

MessageNameTable::MessageNameTable(MessageId first, MessageId last) : m_next(first), m_last(last) {}

MessageId MessageNameTable::Register(std::string_view name) {
  if (name.empty()) return 0;
  std::string key = FoldCase(name);
  std::lock_guard lock(m_mutex);
  const auto it = m_numbers.find(key);
  if (it != m_numbers.end()) return it->second;
  if (m_next > m_last || m_next == 0) return 0;
  const MessageId number = m_next;
  // Past the last number of the type, m_next wraps to 0, which ends the range for good.
  m_next = number + 1;
  m_numbers.emplace(std::move(key), number);
  return number;
}

MessageId RegisterMessage(std::string_view name) {
  // Never destroyed: workers may register names while the process shuts down.
  static auto* table = new MessageNameTable(kFirstRegisteredMessage, kLastRegisteredMessage);
  return table->Register(name);
}

LResult SendMessage(WindowHandle target, MessageId message, WParam wParam, LParam lParam) {
  if (!IsWindowAlive(target)) return 0;
  return uicalls::CallAndWait(
      [=]() -> LResult {
        Window* window = Window::FromHandle(target);
        return window != nullptr ? window->DispatchMessage(message, wParam, lParam) : 0;
      },
      0);
}

bool PostMessage(WindowHandle target, MessageId message, WParam wParam, LParam lParam) {
  if (!IsWindowAlive(target)) return false;
  return uicalls::Post([=] {
    if (Window* window = Window::FromHandle(target))
      window->DispatchMessage(message, wParam, lParam);
  });
}

bool IsWindowAlive(WindowHandle handle) { return ResolveLiveToken<Window>(handle) != nullptr; }

}  // namespace platform
