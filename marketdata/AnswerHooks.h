#pragma once
// Where saved answers go that the local store does not keep itself: received files and
// commentary items (the received-file handling installs these), bar series and monitor snapshots
// (the real-time bar cache), and the start of a monitor engine once fresh data are stored (the
// monitoring subsystem). Each hook is called on the thread that saves the answer; none is set
// by default, and an answer without a hook is dropped.
#include <cstddef>
#include <functional>
#include <span>

namespace marketdata {

using AnswerHook = std::function<void(std::span<const std::byte> answer)>;
// (argument, answer): the monitor engine named by the answer's key at byte 4 starts with argument.
using MonitorStartHook = std::function<int(int argument, std::span<const std::byte> answer)>;

void InstallReceivedFileHook(AnswerHook hook);  // answers 0x0501 to 0x0505
void InstallCommentaryHook(AnswerHook hook);    // answers 0x0A08
void InstallBarCacheHook(AnswerHook hook);      // answers 0x040C, 0x040F, 0x0A0F, 0x0A10, 0x1400, 0x1401
// The received-file and commentary hooks are installed by shell/Startup.cpp, the bar-cache hook
// by InstallBarCache (BarCache.h) at start-up; the monitor start comes with the monitor engines of
// screening, monitoring and price alarms, which install it.
void InstallMonitorStartHook(MonitorStartHook hook);

}  // namespace marketdata
