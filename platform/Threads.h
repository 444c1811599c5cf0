#pragma once
// Threads: the user-interface thread, worker threads, events, and work handed back to the
// user-interface thread.
//
// Waits on the user-interface thread (Event::Wait, Thread::Join) keep running the messages that
// workers send to windows meanwhile, so a worker blocked in SendMessage can always finish and a
// wait for it never deadlocks. They run nothing else (no posted messages, timers or painting).

#include <functional>
#include <memory>
#include <thread>

namespace platform {

// Wait without a time limit.
inline constexpr int kWaitForever = -1;

// Whether the calling thread is the thread of the application object; false without one.
bool IsUiThread();

// Queues `work` to run on the user-interface thread's event loop, behind every message and task
// posted before it. false when there is no application object.
bool PostToUiThread(std::function<void()> work);

// Starts `body` on a new thread that nobody waits for. false when no thread could be started.
bool StartDetachedThread(std::function<void()> body);

enum class EventReset {
  Auto,    // a wait that sees the event set clears it, so one waiter goes on per Set
  Manual,  // stays set until Reset; every waiter goes on
};

// An event that threads wait for. Thread-safe; not copyable.
class Event {
 public:
  explicit Event(EventReset reset = EventReset::Auto, bool initiallySet = false);
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void Set();
  void Reset();
  // Waits until the event is set or timeoutMs milliseconds have passed (kWaitForever: no limit; 0:
  // only looks). true when the event was set. On the user-interface thread messages sent by
  // workers are handled while waiting.
  bool Wait(int timeoutMs = kWaitForever);
  bool IsSet() const;

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

// A worker thread that its owner waits for. Starting fails cleanly (Start returns false); a Thread
// that still runs when destroyed is joined first, so the body never outlives its owner.
class Thread {
 public:
  Thread();
  ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Starts `body` on a new thread. false when this Thread already has one or none could be started.
  bool Start(std::function<void()> body);

  bool IsStarted() const;
  // Whether the body has returned.
  bool HasEnded() const;
  bool IsCurrent() const;

  // Waits until the body has returned, at most timeoutMs milliseconds (kWaitForever: no limit);
  // true when it has or none was started; false from the body itself. On the user-interface
  // thread messages sent by workers are handled while waiting.
  bool WaitForEnd(int timeoutMs = kWaitForever);

  // Waits without a time limit for the body to return and releases the thread; true when a thread
  // was joined. A thread cannot join itself: called from the body it lets the thread go on
  // unwaited and returns false.
  bool Join();

 private:
  std::thread m_thread;
  std::shared_ptr<Event> m_ended;
};

}  // namespace platform
