#pragma once
// A scroll bar whose repeat timers run on the test's own clock: Advance moves the clock and
// delivers every timer tick that falls due on the way, in time order. Mouse helpers press, move
// and release the left button at a point.

#include <QtCore/QPoint>

#include <algorithm>
#include <map>
#include <utility>

#include "platform/Messages.h"
#include "platform/Window.h"

namespace testsupport {

template <class Bar>
class ClockedScrollBar : public Bar {
 public:
  using Bar::Bar;
  int now = 0;
  std::map<platform::TimerId, std::pair<int, int>> timers;  // id -> interval, next time due

  void Advance(int until) {
    while (true) {
      auto next = std::min_element(timers.begin(), timers.end(),
                                   [](const auto& a, const auto& b) { return a.second.second < b.second.second; });
      if (next == timers.end() || next->second.second > until) break;
      now = next->second.second;
      next->second.second += next->second.first;
      this->DispatchMessage(platform::kMsgTimer, next->first, 0);
    }
    now = until;
  }
  void Press(QPoint point) { this->OnMouseDown(Qt::LeftButton, point, {}); }
  void Move(QPoint point) { this->OnMouseMove(point, Qt::LeftButton, {}); }
  void Release(QPoint point) { this->OnMouseUp(Qt::LeftButton, point, {}); }

 protected:
  void StartRepeatTimer(platform::TimerId id, int ms) override { timers[id] = {ms, now + ms}; }
  void StopRepeatTimer(platform::TimerId id) override { timers.erase(id); }
};

}  // namespace testsupport
