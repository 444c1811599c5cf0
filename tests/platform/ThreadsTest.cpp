#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/Threads.h"
#include "tests/platform/EventPump.h"
#include "tests/platform/RecordingWindow.h"

using platform::Event;
using platform::EventReset;
using Clock = std::chrono::steady_clock;

namespace {

// ---- Events ----

TEST(Event, SetResetAndWaitRules) {
  enum class Step { Set, Reset, Wait0True, Wait0False };
  struct Row {
    const char* what;
    EventReset reset;
    bool initiallySet;
    std::vector<Step> steps;
  };
  using S = Step;
  const Row rows[] = {
      {"auto: one wait takes the signal",
       EventReset::Auto,
       false,
       {S::Set, S::Wait0True, S::Wait0False}},
      {"manual: stays set", EventReset::Manual, false, {S::Set, S::Wait0True, S::Wait0True}},
      {"auto: starts set", EventReset::Auto, true, {S::Wait0True, S::Wait0False}},
      {"manual: starts set, reset clears",
       EventReset::Manual,
       true,
       {S::Wait0True, S::Reset, S::Wait0False}},
      {"auto: two sets are one signal",
       EventReset::Auto,
       false,
       {S::Set, S::Set, S::Wait0True, S::Wait0False}},
      {"auto: reset before the wait", EventReset::Auto, false, {S::Set, S::Reset, S::Wait0False}},
      {"never set", EventReset::Manual, false, {S::Wait0False}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Event event(row.reset, row.initiallySet);
    int index = 0;
    for (Step step : row.steps) {
      SCOPED_TRACE(index++);
      switch (step) {
        case S::Set:
          event.Set();
          break;
        case S::Reset:
          event.Reset();
          break;
        case S::Wait0True:
          EXPECT_TRUE(event.Wait(0));
          break;
        case S::Wait0False:
          EXPECT_FALSE(event.Wait(0));
          break;
      }
    }
  }
}

TEST(Event, TimedWaitGivesUpAfterItsTime) {
  for (bool onUiThread : {true, false}) {
    SCOPED_TRACE(onUiThread ? "user-interface thread" : "worker");
    Event event;
    bool result = true;
    Clock::duration waited{};
    auto wait = [&] {
      const auto start = Clock::now();
      result = event.Wait(40);
      waited = Clock::now() - start;
    };
    if (onUiThread) {
      wait();
    } else {
      std::thread worker(wait);
      worker.join();
    }
    EXPECT_FALSE(result);
    EXPECT_GE(waited, std::chrono::milliseconds(40));
  }
}

TEST(Event, SetWakesAWaitingWorker) {
  for (EventReset reset : {EventReset::Auto, EventReset::Manual}) {
    Event event(reset);
    std::atomic<bool> woke{false};
    std::thread worker([&] { woke = event.Wait(platform::kWaitForever); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(woke.load());
    event.Set();
    worker.join();
    EXPECT_TRUE(woke.load());
    EXPECT_EQ(event.IsSet(), reset == EventReset::Manual);
  }
}

TEST(Event, AutoResetReleasesOneWaiterPerSet) {
  Event event(EventReset::Auto);
  std::atomic<int> woken{0};
  std::vector<std::thread> workers;
  for (int i = 0; i < 2; ++i) {
    workers.emplace_back([&] {
      if (event.Wait(platform::kWaitForever)) ++woken;
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  event.Set();
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (woken.load() < 1 && Clock::now() < deadline) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(woken.load(), 1);
  event.Set();
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(woken.load(), 2);
}

TEST(Event, ManualResetReleasesEveryWaiter) {
  Event event(EventReset::Manual);
  std::atomic<int> woken{0};
  std::vector<std::thread> workers;
  for (int i = 0; i < 4; ++i) {
    workers.emplace_back([&] {
      if (event.Wait(platform::kWaitForever)) ++woken;
    });
  }
  event.Set();
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(woken.load(), 4);
}

// The user-interface thread waiting for an event that a worker sets only after its message to a
// window was handled: the wait has to handle that message itself.
TEST(Event, UiWaitHandlesMessagesSentMeanwhile) {
  testwindows::RecordingWindow window;
  const platform::WindowHandle handle = window.Handle();
  Event done;
  platform::LResult result = -1;
  std::thread worker([&] {
    result = platform::SendMessage(handle, platform::kMsgUser, 4, 2);
    done.Set();
  });
  EXPECT_TRUE(done.Wait(platform::kWaitForever));
  worker.join();
  EXPECT_EQ(result, 402);
  EXPECT_TRUE(window.allOnUiThread);
}

TEST(Event, TimedUiWaitAlsoHandlesMessagesSentMeanwhile) {
  testwindows::RecordingWindow window;
  const platform::WindowHandle handle = window.Handle();
  Event never;
  std::atomic<int> answered{0};
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) {
      if (platform::SendMessage(handle, platform::kMsgUser, 1, 0) == 100) ++answered;
    }
  });
  const auto start = Clock::now();
  EXPECT_FALSE(never.Wait(300));
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
  worker.join();
  EXPECT_EQ(answered.load(), 3);
}

// ---- Threads ----

TEST(Thread, StartJoinAndEnd) {
  platform::Thread thread;
  EXPECT_FALSE(thread.IsStarted());
  EXPECT_FALSE(thread.HasEnded());
  EXPECT_TRUE(thread.WaitForEnd(0));
  EXPECT_FALSE(thread.Join());

  Event release;
  std::atomic<bool> ran{false};
  ASSERT_TRUE(thread.Start([&] {
    release.Wait();
    ran = true;
  }));
  EXPECT_TRUE(thread.IsStarted());
  EXPECT_FALSE(thread.IsCurrent());
  EXPECT_FALSE(thread.Start([] {}));  // one body at a time
  EXPECT_FALSE(thread.WaitForEnd(20));
  EXPECT_FALSE(thread.HasEnded());
  release.Set();
  EXPECT_TRUE(thread.WaitForEnd(platform::kWaitForever));
  EXPECT_TRUE(thread.HasEnded());
  EXPECT_TRUE(thread.Join());
  EXPECT_TRUE(ran.load());
  EXPECT_FALSE(thread.IsStarted());
  EXPECT_FALSE(thread.Join());

  // A joined Thread starts again.
  std::atomic<int> second{0};
  ASSERT_TRUE(thread.Start([&] { second = 2; }));
  EXPECT_TRUE(thread.Join());
  EXPECT_EQ(second.load(), 2);
}

TEST(Thread, DestroyedThreadWaitsForItsBody) {
  auto ended = std::make_shared<std::atomic<bool>>(false);
  {
    platform::Thread thread;
    ASSERT_TRUE(thread.Start([ended] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      *ended = true;
    }));
  }
  EXPECT_TRUE(ended->load());
}

TEST(Thread, JoinFromItsOwnBodyDoesNotWait) {
  auto thread = std::make_unique<platform::Thread>();
  Event started(EventReset::Manual);
  Event finished(EventReset::Manual);
  bool joined = true;
  bool current = false;
  ASSERT_TRUE(thread->Start([&] {
    started.Wait();
    current = thread->IsCurrent();
    joined = thread->Join();
    finished.Set();
  }));
  started.Set();
  ASSERT_TRUE(finished.Wait(5000));
  EXPECT_TRUE(current);
  EXPECT_FALSE(joined);
  EXPECT_FALSE(thread->IsStarted());
}

TEST(Thread, DetachedThreadRuns) {
  auto done = std::make_shared<Event>(EventReset::Manual);
  ASSERT_TRUE(platform::StartDetachedThread([done] { done->Set(); }));
  EXPECT_TRUE(done->Wait(5000));
}

// ---- The user-interface thread ----

TEST(UiThread, KnownOnEveryThread) {
  EXPECT_TRUE(platform::IsUiThread());
  bool workerSees = true;
  std::thread worker([&] { workerSees = platform::IsUiThread(); });
  worker.join();
  EXPECT_FALSE(workerSees);
}

TEST(UiThread, PostedWorkRunsThereInOrder) {
  std::vector<int> order;
  std::vector<bool> onUi;
  std::thread worker([&] {
    for (int i = 0; i < 10; ++i) {
      EXPECT_TRUE(platform::PostToUiThread([&order, &onUi, i] {
        order.push_back(i);
        onUi.push_back(platform::IsUiThread());
      }));
    }
  });
  worker.join();
  EXPECT_TRUE(order.empty());  // only the event loop runs posted work
  ASSERT_TRUE(testpump::PumpUntil([&] { return order.size() == 10; }));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(order[i], i);
  for (bool ui : onUi) EXPECT_TRUE(ui);
}

}  // namespace
