#pragma once
// Internal to the platform layer: calls that worker threads hand to the user-interface thread,
// and the wake-up of user-interface waits.
//
// A worker's call waits in a queue until the user-interface thread runs it, either from its event
// loop or from a platform wait (Event::Wait, Thread::Join) on that thread, which keeps serving the
// queue so that a worker blocked in a call can always finish.

#include <chrono>
#include <cstdint>
#include <functional>

namespace platform::uicalls {

// Runs `call` on the user-interface thread and returns its result; from that thread it runs at
// once. `fallback` when there is no application object, or when the application ends before the
// call ran.
std::intptr_t CallAndWait(std::function<std::intptr_t()> call, std::intptr_t fallback);

// Runs every queued call; user-interface thread only. Returns how many ran.
int RunQueuedCalls();

bool HasQueuedCalls();

// Queues `work` for the user-interface thread's event loop, in posting order. false without an
// application object.
bool Post(std::function<void()> work);

// Wakes user-interface waits (after an event was set or a call was queued) so they look again.
void WakeUiWaiters();

// Marks the user-interface thread as waiting for the scope's lifetime, so that WakeUiWaiters
// reaches it. While the scope lives, WaitForWake blocks until a wake-up or the deadline.
class UiWaitScope {
 public:
  UiWaitScope();
  ~UiWaitScope();
  UiWaitScope(const UiWaitScope&) = delete;
  UiWaitScope& operator=(const UiWaitScope&) = delete;

  // Calls `ready` under the wake-up lock; when it is false and no call is queued, sleeps until a
  // wake-up or the deadline. The caller loops: takes what it waits for, runs queued calls, sleeps.
  void Sleep(const std::function<bool()>& ready, std::chrono::steady_clock::time_point deadline);
};

}  // namespace platform::uicalls
