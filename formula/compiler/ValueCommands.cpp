#include "formula/compiler/ValueCommands.h"

#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "formula/compiler/HostAllocator.h"

namespace formula {
namespace {

struct CommandMap {
  std::mutex mutex;
  std::map<const FormulaValue*, DrawCommand*> commands;
};

// Never destroyed: values in static storage may give back their commands after every other static
// of the process is gone.
CommandMap& Commands() {
  static auto* const map = new CommandMap();
  return *map;
}

}  // namespace

DrawCommand* ValueCommandTable::Find(const FormulaValue* value) {
  if (!MayHold(value)) return nullptr;
  CommandMap& map = Commands();
  std::lock_guard lock(map.mutex);
  const auto found = map.commands.find(value);
  return found != map.commands.end() ? found->second : nullptr;
}

void ValueCommandTable::Put(const FormulaValue* value, DrawCommand* command) {
  if (command == nullptr) return;
  CommandMap& map = Commands();
  std::lock_guard lock(map.mutex);
  const auto [slot, added] = map.commands.try_emplace(value, command);
  if (!added) {
    slot->second = command;
    return;
  }
  s_filter[Slot(value)].fetch_add(1, std::memory_order_relaxed);
  s_count.fetch_add(1, std::memory_order_relaxed);
}

DrawCommand* ValueCommandTable::Take(const FormulaValue* value) {
  if (!MayHold(value)) return nullptr;
  CommandMap& map = Commands();
  std::lock_guard lock(map.mutex);
  const auto found = map.commands.find(value);
  if (found == map.commands.end()) return nullptr;
  DrawCommand* command = found->second;
  map.commands.erase(found);
  s_filter[Slot(value)].fetch_sub(1, std::memory_order_relaxed);
  s_count.fetch_sub(1, std::memory_order_relaxed);
  return command;
}

bool ValueCommandTable::AnyInRange(const FormulaValue* first, std::int64_t count) {
  if (first == nullptr || count <= 0 || Count() == 0) return false;
  CommandMap& map = Commands();
  std::lock_guard lock(map.mutex);
  const auto it = map.commands.lower_bound(first);
  return it != map.commands.end() && std::less<>()(it->first, first + count);
}

void ValueCommandTable::ReleaseRange(const FormulaValue* first, std::int64_t count) {
  if (first == nullptr || count <= 0 || Count() == 0) return;
  const FormulaValue* end = first + count;
  std::vector<DrawCommand*> released;
  {
    CommandMap& map = Commands();
    std::lock_guard lock(map.mutex);
    auto it = map.commands.lower_bound(first);
    while (it != map.commands.end() && std::less<>()(it->first, end)) {
      released.push_back(it->second);
      s_filter[Slot(it->first)].fetch_sub(1, std::memory_order_relaxed);
      s_count.fetch_sub(1, std::memory_order_relaxed);
      it = map.commands.erase(it);
    }
  }
  // Freed outside the lock: a command's own values give back their commands through this table.
  for (DrawCommand* command : released) HostFree(command, HostBlockType::kDrawCommand);
}

}  // namespace formula
