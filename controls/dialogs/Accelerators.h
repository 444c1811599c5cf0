#pragma once
// Accelerator tables: keys (with their modifiers) that stand for command numbers. A window that has
// a table turns a matching key press into the command instead of letting a control take the key.

#include <QtCore/QKeyCombination>
#include <cstdint>
#include <vector>

namespace platform {
class Window;
}

namespace controls {

struct Accelerator {
  QKeyCombination key;
  std::uint32_t command = 0;
};

class AcceleratorTable {
 public:
  AcceleratorTable() = default;
  AcceleratorTable(std::initializer_list<Accelerator> entries) : m_entries(entries) {}

  void Add(QKeyCombination key, std::uint32_t command) { m_entries.push_back({key, command}); }
  // The command of a key; 0 when the table has none. Shift, Ctrl and Alt must match exactly.
  std::uint32_t CommandOf(QKeyCombination key) const;

 private:
  std::vector<Accelerator> m_entries;
};

// Sends the window the command of a key press (kMsgCommand) and returns true; false, and nothing
// sent, when the table has no such key.
bool TranslateAccelerator(platform::Window& window, const AcceleratorTable& table, QKeyCombination key);

}  // namespace controls
