#pragma once
// Base of objects that own one worker thread and stop it cooperatively.
//
// A derived class starts its worker and stores it in m_thread; it may store a wake-up event in
// m_event (owned here from then on) and the address of the run flag that its worker polls in
// m_runFlag. StopThread clears the run flag, signals the event, sets the state to 3 and waits for
// the worker without a time limit, so the worker must end when any of the three tells it to. While
// the user-interface thread waits here it still handles the messages that the worker sends to
// windows, so a worker that reports through SendMessage can always reach its end.
//
// A derived class whose worker touches the derived class's own members calls StopThread in its own
// destructor: the base's destructor runs only after those members are gone.

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/Threads.h"

class CWorkThreadObj {
 public:
  // The state that StopThread sets.
  static constexpr std::int32_t kStateStopRequested = 3;

  CWorkThreadObj();
  // Runs the base's StopThread.
  virtual ~CWorkThreadObj();
  CWorkThreadObj(const CWorkThreadObj&) = delete;
  CWorkThreadObj& operator=(const CWorkThreadObj&) = delete;

  // Stops the worker and waits for it: 1 when a worker was stopped, 0 when there was none (then
  // nothing changes). Runs on the thread that owns the object, never on the worker itself.
  virtual int StopThread();

  std::int32_t State() const { return m_state.load(); }
  bool HasThread() const { return m_thread != nullptr; }
  bool HasEvent() const { return m_event != nullptr; }

 protected:
  std::int32_t m_reserved = 0;
  // Signalled to wake the worker; destroyed by StopThread once the worker has ended.
  std::unique_ptr<platform::Event> m_event;
  // The running worker; null when none.
  std::unique_ptr<platform::Thread> m_thread;
  // 0 at construction; kStateStopRequested once a stop was asked for. Read by the worker.
  std::atomic<std::int32_t> m_state{0};
  // The flag that the worker keeps testing; null when none. Not owned.
  std::atomic<std::int32_t>* m_runFlag = nullptr;
};
