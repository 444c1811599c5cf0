#include "controls/dialogs/Accelerators.h"

#include "platform/Window.h"

namespace controls {
namespace {

constexpr Qt::KeyboardModifiers kCompared = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

}  // namespace

std::uint32_t AcceleratorTable::CommandOf(QKeyCombination key) const {
  for (const Accelerator& entry : m_entries) {
    if (entry.key.key() == key.key() &&
        (entry.key.keyboardModifiers() & kCompared) == (key.keyboardModifiers() & kCompared)) {
      return entry.command;
    }
  }
  return 0;
}

bool TranslateAccelerator(platform::Window& window, const AcceleratorTable& table, QKeyCombination key) {
  const std::uint32_t command = table.CommandOf(key);
  if (command == 0) return false;
  window.DispatchMessage(platform::kMsgCommand, command, 0);
  return true;
}

}  // namespace controls
