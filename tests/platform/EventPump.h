#pragma once
// Runs the user-interface thread's event loop inside a test.

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <chrono>
#include <functional>
#include <thread>

namespace testpump {

// Handles events until `done` holds or timeoutMs has passed; returns done().
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 30000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Handles events for `ms` milliseconds.
inline void PumpFor(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace testpump
