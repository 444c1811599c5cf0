#include "frame/AlarmNoticeHook.h"

#include <utility>

namespace frame {
namespace {

AlarmNoticeHook& AlarmNoticeSlot() {
  static AlarmNoticeHook hook;
  return hook;
}

}  // namespace

AlarmNoticeHook InstallAlarmNoticeHook(AlarmNoticeHook hook) {
  AlarmNoticeHook before = std::move(AlarmNoticeSlot());
  AlarmNoticeSlot() = std::move(hook);
  return before;
}

bool ShowAlarmNotice(std::span<const std::byte> notice) {
  if (!AlarmNoticeSlot()) return false;
  AlarmNoticeSlot()(notice);
  return true;
}

}  // namespace frame
