#include "foundation/CWorkThreadObj.h"

#include <cassert>

CWorkThreadObj::CWorkThreadObj() = default;

CWorkThreadObj::~CWorkThreadObj() { CWorkThreadObj::StopThread(); }

int CWorkThreadObj::StopThread() {
  if (m_thread == nullptr) return 0;
  // A worker waiting for its own end would wait for ever.
  assert(!m_thread->IsCurrent());

  // Flag first, then the event: a worker woken by the event already reads the cleared flag.
  if (m_runFlag != nullptr) {
    m_runFlag->store(0);
    m_runFlag = nullptr;
  }
  if (m_event != nullptr) m_event->Set();
  m_state.store(kStateStopRequested);

  m_thread->Join();
  m_thread.reset();
  m_event.reset();
  return 1;
}
