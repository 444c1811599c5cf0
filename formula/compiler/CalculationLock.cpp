#include "formula/compiler/CalculationLock.h"

#include "platform/Threads.h"

namespace formula {
namespace {

// How long the user-interface thread waits for a release signal before it tries again; the signal
// of a release between its try and its wait is then never lost for longer than this.
constexpr int kUiRetryMs = 5;

std::recursive_mutex& Mutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

// Set at every release; the user-interface thread waits on it, handling sent messages meanwhile.
platform::Event& Released() {
  static platform::Event event(platform::EventReset::Auto);
  return event;
}

thread_local int t_held = 0;

}  // namespace

CalculationLock::CalculationLock() : m_lock(Mutex(), std::defer_lock) {
  if (platform::IsUiThread()) {
    while (!m_lock.try_lock()) Released().Wait(kUiRetryMs);
  } else {
    m_lock.lock();
  }
  ++t_held;
}

CalculationLock::~CalculationLock() {
  --t_held;
  m_lock.unlock();
  if (t_held == 0) Released().Set();
}

bool HoldsCalculationLock() { return t_held > 0; }

}  // namespace formula
