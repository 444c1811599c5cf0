#include "childframe/AlarmCommands.h"

#include <utility>

namespace childframe {
namespace {

AlarmCommandHook& AlarmHook() {
  static AlarmCommandHook hook;
  return hook;
}

}  // namespace

void InstallAlarmCommands(AlarmCommandHook hook) { AlarmHook() = std::move(hook); }
bool HasAlarmCommands() { return static_cast<bool>(AlarmHook()); }

std::intptr_t RunAlarmCommand(CZQChildFrame& frame, std::int32_t command, std::intptr_t value) {
  return AlarmHook() ? AlarmHook()(frame, command, value) : 0;
}

}  // namespace childframe
