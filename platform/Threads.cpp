#include "platform/Threads.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>

#include "platform/UiCalls.h"

namespace platform {

bool IsUiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && app->thread() == QThread::currentThread();
}

bool PostToUiThread(std::function<void()> work) { return uicalls::Post(std::move(work)); }

bool StartDetachedThread(std::function<void()> body) {
  try {
    std::thread(std::move(body)).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

// ---- Event ----

struct Event::State {
  mutable std::mutex mutex;
  std::condition_variable changed;
  EventReset reset = EventReset::Auto;
  bool set = false;

  // Takes the signal when it is there (clearing an auto-reset event). Caller holds the mutex.
  bool TakeLocked() {
    if (!set) return false;
    if (reset == EventReset::Auto) set = false;
    return true;
  }
  bool Take() {
    std::lock_guard lock(mutex);
    return TakeLocked();
  }
};

Event::Event(EventReset reset, bool initiallySet) : m_state(std::make_unique<State>()) {
  m_state->reset = reset;
  m_state->set = initiallySet;
}

Event::~Event() = default;

void Event::Set() {
  {
    // Notifying under the lock: a waiter that destroys the event as soon as it wakes cannot do so
    // before this call is done with it.
    std::lock_guard lock(m_state->mutex);
    m_state->set = true;
    if (m_state->reset == EventReset::Manual) {
      m_state->changed.notify_all();
    } else {
      m_state->changed.notify_one();
    }
  }
  uicalls::WakeUiWaiters();
}

void Event::Reset() {
  std::lock_guard lock(m_state->mutex);
  m_state->set = false;
}

bool Event::IsSet() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->set;
}

bool Event::Wait(int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = timeoutMs < 0
                                         ? Clock::time_point::max()
                                         : Clock::now() + std::chrono::milliseconds(timeoutMs);

  if (!IsUiThread()) {
    std::unique_lock lock(m_state->mutex);
    if (timeoutMs < 0) {
      m_state->changed.wait(lock, [&] { return m_state->set; });
      return m_state->TakeLocked();
    }
    m_state->changed.wait_until(lock, deadline, [&] { return m_state->set; });
    return m_state->TakeLocked();
  }

  // The user-interface thread keeps serving workers' calls, which may be what sets the event.
  uicalls::UiWaitScope scope;
  for (;;) {
    if (m_state->Take()) return true;
    if (uicalls::RunQueuedCalls() > 0) continue;
    if (Clock::now() >= deadline) return false;
    scope.Sleep([&] { return IsSet(); }, deadline);
  }
}

// ---- Thread ----

Thread::Thread() = default;

Thread::~Thread() { Join(); }

bool Thread::Start(std::function<void()> body) {
  if (m_thread.joinable()) return false;
  auto ended = std::make_shared<Event>(EventReset::Manual);
  try {
    m_thread = std::thread([body = std::move(body), ended] {
      body();
      ended->Set();
    });
  } catch (const std::system_error&) {
    return false;
  }
  m_ended = std::move(ended);
  return true;
}

bool Thread::IsStarted() const { return m_thread.joinable(); }

bool Thread::HasEnded() const { return m_ended != nullptr && m_ended->IsSet(); }

bool Thread::IsCurrent() const {
  return m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id();
}

bool Thread::WaitForEnd(int timeoutMs) {
  if (m_ended == nullptr) return true;
  if (IsCurrent()) return false;
  return m_ended->Wait(timeoutMs);
}

bool Thread::Join() {
  if (!m_thread.joinable()) return false;
  if (IsCurrent()) {
    m_thread.detach();
    m_ended.reset();
    return false;
  }
  m_ended->Wait(kWaitForever);
  // The body has returned; what is left of the thread ends without waiting on anything.
  m_thread.join();
  m_ended.reset();
  return true;
}

}  // namespace platform
