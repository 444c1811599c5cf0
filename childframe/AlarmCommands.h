#pragma once
// The price alarms as the page frame reaches them: host commands 40 (the alarms on with 1, off with
// 0), 41 (the alarm list) and 42 (the alarm settings), which the menu's 预警开关, 预警列表 and
// 预警设置 and the formula library send. The price alarms of the screening layer (their store, list
// and settings sheet) install the hook; without it the host commands answer 0 and the menu items
// say that they are not available.

#include <cstdint>
#include <functional>

namespace childframe {

class CZQChildFrame;

inline constexpr std::int32_t kHostAlarmSwitch = 40;
inline constexpr std::int32_t kHostAlarmList = 41;
inline constexpr std::int32_t kHostAlarmSettings = 42;

// The price alarms' host commands (40 on or off, 41 the list, 42 the settings); installed by the
// price alarms (screening/PriceAlarms.cpp). Without them HasAlarmCommands is false and the alarm
// items say "暂不可用".
using AlarmCommandHook = std::function<std::intptr_t(CZQChildFrame& frame, std::int32_t command, std::intptr_t value)>;
void InstallAlarmCommands(AlarmCommandHook hook);
bool HasAlarmCommands();
// The host command through the hook; 0 without one.
std::intptr_t RunAlarmCommand(CZQChildFrame& frame, std::int32_t command, std::intptr_t value);

}  // namespace childframe
