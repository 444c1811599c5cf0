#pragma once
// The main window's alarm notices: the communication library hands the main window an alarm
// notice packet (comm_notice::kAlarm); the HTML pop-ups install what shows it. Without a hook the
// notice is dropped. User-interface thread only.

#include <cstddef>
#include <functional>
#include <span>

namespace frame {

using AlarmNoticeHook = std::function<void(std::span<const std::byte> notice)>;
// Installs the hook (an empty one drops the notices); returns the one before.
AlarmNoticeHook InstallAlarmNoticeHook(AlarmNoticeHook hook);
// Hands the notice to the hook; false when none is installed.
bool ShowAlarmNotice(std::span<const std::byte> notice);

}  // namespace frame
