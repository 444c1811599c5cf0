#pragma once
// The one lock of calculations over the published formulas. A published formula keeps state of
// its own while it calculates (its current data source, its stored series), so the charts on the
// user-interface thread and the report tables' calculator on its worker take turns, one output
// line pass at a time. The lock may be taken again by the thread that holds it.
//
// While the user-interface thread waits for the lock it keeps handling the messages that workers
// send to windows, so a worker that holds the lock and asks the host (a send to that thread)
// always gets its answer, and the two never wait for each other.

#include <mutex>

namespace formula {

class CalculationLock {
 public:
  CalculationLock();
  ~CalculationLock();
  CalculationLock(const CalculationLock&) = delete;
  CalculationLock& operator=(const CalculationLock&) = delete;

 private:
  std::unique_lock<std::recursive_mutex> m_lock;
};

// Whether the calling thread holds the lock now.
bool HoldsCalculationLock();

}  // namespace formula
