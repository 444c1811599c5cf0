#include "platform/UiCalls.h"

#include <QtCore/QCoreApplication>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/QueuedCalls.h"
#include "platform/Threads.h"

namespace platform::uicalls {
namespace {

// One call from a worker; the worker sleeps on `done` until the user-interface thread ran it.
struct QueuedCall {
  std::function<std::intptr_t()> call;
  std::intptr_t result = 0;
  bool done = false;
  std::mutex mutex;
  std::condition_variable doneChanged;

  void Finish(std::intptr_t value) {
    {
      std::lock_guard lock(mutex);
      result = value;
      done = true;
    }
    doneChanged.notify_all();
  }
};

struct Shared {
  std::mutex queueMutex;
  std::deque<std::shared_ptr<QueuedCall>> queue;
  // Waits of the user-interface thread sleep on this pair; lock order: wakeMutex before an
  // event's own mutex and before queueMutex, never the other way round.
  std::mutex wakeMutex;
  std::condition_variable wake;
  std::atomic<int> uiWaiters{0};
};

// Never destroyed: detached workers may still set events while the process exits.
Shared& TheShared() {
  static auto* shared = new Shared();
  return *shared;
}

std::shared_ptr<QueuedCall> TakeFront() {
  Shared& s = TheShared();
  std::lock_guard lock(s.queueMutex);
  if (s.queue.empty()) return nullptr;
  auto front = std::move(s.queue.front());
  s.queue.pop_front();
  return front;
}

// Rides along with the queued wake-up of the event loop: when the application drops the wake-up
// unrun (it is ending), the waiting workers get their fallback instead of waiting for ever.
struct DrainGuard {
  std::intptr_t fallback = 0;
  bool ran = false;
  ~DrainGuard() {
    if (ran) return;
    while (auto call = TakeFront()) call->Finish(fallback);
  }
};

}  // namespace

std::intptr_t CallAndWait(std::function<std::intptr_t()> call, std::intptr_t fallback) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return fallback;
  if (IsUiThread()) return call();

  auto queued = std::make_shared<QueuedCall>();
  queued->call = std::move(call);
  queued->result = fallback;
  Shared& s = TheShared();
  {
    std::lock_guard lock(s.queueMutex);
    s.queue.push_back(queued);
  }
  auto guard = std::make_shared<DrainGuard>();
  guard->fallback = fallback;
  // The guard must live only in the posted wake-up, so that dropping the wake-up drains the queue.
  const bool posted = InvokeQueued(app, [guard = std::move(guard)] {
    guard->ran = true;
    RunQueuedCalls();
  });
  if (!posted) {
    // Nobody will run it: take it back unless a user-interface wait already took it.
    std::unique_lock lock(s.queueMutex);
    for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
      if (*it == queued) {
        s.queue.erase(it);
        return fallback;
      }
    }
  }
  WakeUiWaiters();

  std::unique_lock lock(queued->mutex);
  queued->doneChanged.wait(lock, [&] { return queued->done; });
  return queued->result;
}

int RunQueuedCalls() {
  int count = 0;
  while (auto queued = TakeFront()) {
    queued->Finish(queued->call());
    ++count;
  }
  return count;
}

bool HasQueuedCalls() {
  Shared& s = TheShared();
  std::lock_guard lock(s.queueMutex);
  return !s.queue.empty();
}

bool Post(std::function<void()> work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  return InvokeQueued(app, std::move(work));
}

void WakeUiWaiters() {
  Shared& s = TheShared();
  if (s.uiWaiters.load() == 0) return;
  // Taking the lock orders this wake-up after the waiter's last look, so it cannot be missed.
  { std::lock_guard lock(s.wakeMutex); }
  s.wake.notify_all();
}

UiWaitScope::UiWaitScope() { TheShared().uiWaiters.fetch_add(1); }

UiWaitScope::~UiWaitScope() { TheShared().uiWaiters.fetch_sub(1); }

void UiWaitScope::Sleep(const std::function<bool()>& ready,
                        std::chrono::steady_clock::time_point deadline) {
  Shared& s = TheShared();
  std::unique_lock lock(s.wakeMutex);
  if (ready() || HasQueuedCalls()) return;
  if (deadline == std::chrono::steady_clock::time_point::max()) {
    s.wake.wait(lock);
  } else {
    s.wake.wait_until(lock, deadline);
  }
}

}  // namespace platform::uicalls
