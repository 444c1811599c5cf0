#include "platform/QueuedCalls.h"

#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QThread>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

namespace platform {
namespace {

// Held by the poster while Qt builds and queues a call, taken by the call before it touches what
// it carries. Recursive: Qt destroys a call it refuses inside the posting, on the poster's thread.
// Never destroyed: detached workers may still post while the process exits.
std::recursive_mutex& HandOffMutex() {
  static auto* mutex = new std::recursive_mutex();
  return *mutex;
}

// What a waiting poster sleeps on until its call is gone.
struct CallWaiter {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  bool ran = false;
};

// The queued call. Running it and destroying it both begin with the hand-off lock; its members
// (the work and what the work holds) are destroyed only after that.
class HandedOverCall {
 public:
  HandedOverCall(std::function<void()> work, std::shared_ptr<CallWaiter> waiter)
      : m_work(std::move(work)), m_waiter(std::move(waiter)) {}
  HandedOverCall(HandedOverCall&& other) noexcept = default;
  HandedOverCall(const HandedOverCall&) = delete;
  HandedOverCall& operator=(const HandedOverCall&) = delete;
  HandedOverCall& operator=(HandedOverCall&&) = delete;

  ~HandedOverCall() {
    { std::lock_guard lock(HandOffMutex()); }
    if (!m_waiter) return;  // moved from
    {
      std::lock_guard lock(m_waiter->mutex);
      m_waiter->done = true;
    }
    m_waiter->finished.notify_all();
  }

  void operator()() {
    { std::lock_guard lock(HandOffMutex()); }
    if (m_work) m_work();
    if (m_waiter) {
      std::lock_guard lock(m_waiter->mutex);
      m_waiter->ran = true;
    }
  }

 private:
  std::function<void()> m_work;
  std::shared_ptr<CallWaiter> m_waiter;
};

bool Queue(QObject* receiver, std::function<void()> work, std::shared_ptr<CallWaiter> waiter) {
  std::lock_guard lock(HandOffMutex());
  return QMetaObject::invokeMethod(receiver, HandedOverCall(std::move(work), std::move(waiter)),
                                   Qt::QueuedConnection);
}

}  // namespace

bool InvokeQueued(QObject* receiver, std::function<void()> work) {
  if (receiver == nullptr) return false;
  return Queue(receiver, std::move(work), nullptr);
}

bool InvokeAndWait(QObject* receiver, std::function<void()> work) {
  if (receiver == nullptr) return false;
  if (receiver->thread() == QThread::currentThread()) {
    work();
    return true;
  }
  auto waiter = std::make_shared<CallWaiter>();
  // A refused call was destroyed already, which marked the wait done.
  Queue(receiver, std::move(work), waiter);
  std::unique_lock lock(waiter->mutex);
  waiter->finished.wait(lock, [&] { return waiter->done; });
  return waiter->ran;
}

}  // namespace platform
