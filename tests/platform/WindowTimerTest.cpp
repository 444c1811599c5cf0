#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <algorithm>
#include <map>

#include "platform/Window.h"
#include "tests/platform/EventPump.h"
#include "tests/platform/RecordingWindow.h"

using testwindows::RecordingWindow;

namespace {

long Count(const std::vector<std::string>& log, const std::string& line) {
  return std::count(log.begin(), log.end(), line);
}

TEST(WindowTimer, Rules) {
  struct Row {
    const char* what;
    std::function<void(RecordingWindow&)> act;  // after timer 1 (20 ms) was set
    int expectTicksOf1;                         // -1: some, 0: none after the act
    bool expectTimer2;
  };
  const Row rows[] = {
      {"ticks call OnTimer with the id", [](RecordingWindow&) {}, -1, false},
      {"killed timer stops", [](RecordingWindow& w) { EXPECT_TRUE(w.KillTimer(1)); }, 0, false},
      {"killing an unknown id changes nothing",
       [](RecordingWindow& w) { EXPECT_FALSE(w.KillTimer(99)); }, -1, false},
      {"second id ticks on its own", [](RecordingWindow& w) { EXPECT_TRUE(w.SetTimer(2, 15)); }, -1,
       true},
      {"destroyed window stops its timers",
       [](RecordingWindow& w) {
         EXPECT_TRUE(w.DestroyWindow());
         EXPECT_FALSE(w.SetTimer(3, 10));
       },
       0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RecordingWindow window;
    ASSERT_TRUE(window.SetTimer(1, 20));
    row.act(window);
    window.Clear();
    if (row.expectTicksOf1 < 0) {
      ASSERT_TRUE(testpump::PumpUntil([&] {
        return Count(window.log, "timer 1") >= 3 &&
               (!row.expectTimer2 || Count(window.log, "timer 2") >= 3);
      }));
    } else {
      testpump::PumpFor(150);
      EXPECT_EQ(Count(window.log, "timer 1"), 0);
    }
    EXPECT_EQ(Count(window.log, "timer 2") > 0, row.expectTimer2);
    for (const std::string& line : window.log) {
      EXPECT_TRUE(line == "timer 1" || line == "timer 2" || line.rfind("destroy", 0) == 0) << line;
    }
  }
}

TEST(WindowTimer, SettingAnIdAgainRestartsItWithTheNewInterval) {
  RecordingWindow window;
  ASSERT_TRUE(window.SetTimer(5, 60 * 60 * 1000));
  ASSERT_TRUE(window.SetTimer(5, 20));
  ASSERT_TRUE(testpump::PumpUntil([&] { return Count(window.log, "timer 5") >= 2; }));

  // And the other way round: a long interval replaces a short one.
  ASSERT_TRUE(window.SetTimer(5, 60 * 60 * 1000));
  window.Clear();
  testpump::PumpFor(100);
  EXPECT_TRUE(window.log.empty());
  EXPECT_TRUE(window.HasTimer(5));
}

TEST(WindowTimer, KilledFromItsOwnTickRunsNoMore) {
  struct OneShot : platform::Window {
    int ticks = 0;
    void OnTimer(platform::TimerId id) override {
      ++ticks;
      KillTimer(id);
    }
  } window;
  ASSERT_TRUE(window.SetTimer(42, 10));
  ASSERT_TRUE(testpump::PumpUntil([&] { return window.ticks == 1; }));
  testpump::PumpFor(80);
  EXPECT_EQ(window.ticks, 1);
  EXPECT_FALSE(window.HasTimer(42));
}

TEST(WindowTimer, TicksPassThroughOnMessage) {
  struct Watcher : platform::Window {
    std::vector<platform::WParam> timerMessages;
    int onTimer = 0;
    platform::LResult OnMessage(platform::MessageId m, platform::WParam w,
                                platform::LParam l) override {
      if (m == platform::kMsgTimer) timerMessages.push_back(w);
      return platform::Window::OnMessage(m, w, l);
    }
    void OnTimer(platform::TimerId) override { ++onTimer; }
  } window;
  // Ids hold 32-bit tokens and more.
  const platform::TimerId id = 0xFFFFFFFFu;
  ASSERT_TRUE(window.SetTimer(id, 10));
  ASSERT_TRUE(testpump::PumpUntil([&] { return window.onTimer >= 2; }));
  window.KillTimer(id);
  EXPECT_EQ(static_cast<int>(window.timerMessages.size()), window.onTimer);
  for (platform::WParam w : window.timerMessages) EXPECT_EQ(w, id);
}

TEST(WindowTimer, NoTickComesBeforeItsInterval) {
  // Fixed fault: timers were coarse and could tick up to 5 % early.
  struct Stopwatch : platform::Window {
    std::map<platform::TimerId, std::vector<qint64>> ticks;  // ms since the timer was set
    std::map<platform::TimerId, QElapsedTimer> since;
    void OnTimer(platform::TimerId id) override { ticks[id].push_back(since[id].elapsed()); }
  } window;
  const int intervals[] = {20, 75, 150};
  for (const int ms : intervals) {
    window.since[ms].start();
    ASSERT_TRUE(window.SetTimer(ms, ms));
  }
  ASSERT_TRUE(testpump::PumpUntil([&] { return window.ticks[150].size() >= 2; }));
  for (const int ms : intervals) {
    const std::vector<qint64>& at = window.ticks[ms];
    ASSERT_GE(at.size(), 2u) << ms;
    // The n-th tick comes no sooner than n intervals after the start.
    for (std::size_t n = 1; n <= at.size(); ++n) {
      EXPECT_GE(at[n - 1], static_cast<qint64>(n) * ms) << ms << " ms timer, tick " << n;
    }
  }
}

TEST(WindowTimer, DeletedWindowWithRunningTimers) {
  auto window = std::make_unique<RecordingWindow>();
  window->SetTimer(1, 10);
  window->SetTimer(2, 10);
  testpump::PumpFor(30);
  window.reset();
  testpump::PumpFor(30);  // no tick may reach the deleted window
}

}  // namespace
