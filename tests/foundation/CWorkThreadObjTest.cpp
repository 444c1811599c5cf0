#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "foundation/CWorkThreadObj.h"
#include "platform/Messages.h"
#include "platform/Window.h"

namespace {

// What the worker of a TestWorker listens to.
enum class Listens { RunFlag, Event, State, EventThenReadsFlag, SendsToWindow };

// A worker object as a derived class builds one: it starts the thread and stores what its worker
// uses in the base's fields.
class TestWorker : public CWorkThreadObj {
 public:
  // What the worker saw, kept outside the object so it can be read after the object is gone.
  struct Outcome {
    std::atomic<bool> started{false};
    std::atomic<bool> ended{false};
    std::atomic<int> flagSeenAfterWake{-1};
    std::atomic<int> sends{0};
    std::atomic<bool> sending{false};
  };

  explicit TestWorker(std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>())
      : m_outcome(std::move(outcome)) {}
  ~TestWorker() override { StopThread(); }  // the worker uses m_runFlagValue of this class

  const std::shared_ptr<Outcome>& outcome() const { return m_outcome; }

  void CreateEvent() { m_event = std::make_unique<platform::Event>(platform::EventReset::Auto); }
  void UseRunFlag() {
    m_runFlagValue = 1;
    m_runFlag = &m_runFlagValue;
  }
  int RunFlagValue() const { return m_runFlagValue.load(); }
  bool HasRunFlagAddress() const { return m_runFlag != nullptr; }

  bool Start(Listens listens, platform::WindowHandle window = 0) {
    m_thread = std::make_unique<platform::Thread>();
    std::shared_ptr<Outcome> outcome = m_outcome;
    std::atomic<std::int32_t>* runFlag = m_runFlag;
    platform::Event* event = m_event.get();
    std::atomic<std::int32_t>* state = &m_state;
    return m_thread->Start([=] {
      outcome->started = true;
      switch (listens) {
        case Listens::RunFlag:
          while (runFlag->load() != 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          break;
        case Listens::Event:
          event->Wait(platform::kWaitForever);
          break;
        case Listens::State:
          while (state->load() != kStateStopRequested) std::this_thread::yield();
          break;
        case Listens::EventThenReadsFlag:
          event->Wait(platform::kWaitForever);
          outcome->flagSeenAfterWake = runFlag->load();
          break;
        case Listens::SendsToWindow:
          while (runFlag->load() != 0) {
            outcome->sending = true;
            if (platform::SendMessage(window, platform::kMsgUser, 1, 0) == 1) ++outcome->sends;
          }
          break;
      }
      outcome->ended = true;
    });
  }

 private:
  std::shared_ptr<Outcome> m_outcome;
  std::atomic<std::int32_t> m_runFlagValue{0};
};

void WaitUntilStarted(const TestWorker& worker) {
  while (!worker.outcome()->started.load()) std::this_thread::yield();
}

TEST(CWorkThreadObj, FreshObjectIsIdle) {
  TestWorker worker;
  EXPECT_FALSE(worker.HasThread());
  EXPECT_FALSE(worker.HasEvent());
  EXPECT_FALSE(worker.HasRunFlagAddress());
  EXPECT_EQ(worker.State(), 0);
}

TEST(CWorkThreadObj, StopWithoutWorkerChangesNothing) {
  TestWorker worker;
  worker.CreateEvent();
  worker.UseRunFlag();
  EXPECT_EQ(worker.StopThread(), 0);
  EXPECT_TRUE(worker.HasEvent());           // the derived class's event stays
  EXPECT_TRUE(worker.HasRunFlagAddress());  // and so does the flag address
  EXPECT_EQ(worker.RunFlagValue(), 1);      // with the flag untouched
  EXPECT_EQ(worker.State(), 0);
}

// Each way of listening ends the worker; the second stop finds no worker.
TEST(CWorkThreadObj, StopEndsTheWorkerWhateverItListensTo) {
  struct Row {
    const char* what;
    Listens listens;
    bool event;
    bool runFlag;
  };
  const Row rows[] = {
      {"run flag", Listens::RunFlag, false, true},
      {"event", Listens::Event, true, false},
      {"state word only", Listens::State, false, false},
      {"all three given, run flag watched", Listens::RunFlag, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TestWorker worker;
    if (row.event) worker.CreateEvent();
    if (row.runFlag) worker.UseRunFlag();
    ASSERT_TRUE(worker.Start(row.listens));
    WaitUntilStarted(worker);
    EXPECT_FALSE(worker.outcome()->ended.load());

    EXPECT_EQ(worker.StopThread(), 1);
    EXPECT_TRUE(worker.outcome()->ended.load());  // waited for the end
    EXPECT_FALSE(worker.HasThread());
    EXPECT_FALSE(worker.HasEvent());  // destroyed after the worker ended
    EXPECT_FALSE(worker.HasRunFlagAddress());
    EXPECT_EQ(worker.RunFlagValue(), 0);
    EXPECT_EQ(worker.State(), CWorkThreadObj::kStateStopRequested);

    EXPECT_EQ(worker.StopThread(), 0);
    EXPECT_EQ(worker.State(), CWorkThreadObj::kStateStopRequested);
  }
}

TEST(CWorkThreadObj, RunFlagIsClearedBeforeTheEventWakesTheWorker) {
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    TestWorker worker;
    worker.CreateEvent();
    worker.UseRunFlag();
    ASSERT_TRUE(worker.Start(Listens::EventThenReadsFlag));
    WaitUntilStarted(worker);
    EXPECT_EQ(worker.StopThread(), 1);
    EXPECT_EQ(worker.outcome()->flagSeenAfterWake.load(), 0);
  }
}

TEST(CWorkThreadObj, DestroyingTheObjectStopsAndJoinsTheWorker) {
  auto outcome = std::make_shared<TestWorker::Outcome>();
  {
    // Through the base: the derived part and then the base's stop both run.
    std::unique_ptr<CWorkThreadObj> object;
    auto worker = std::make_unique<TestWorker>(outcome);
    worker->CreateEvent();
    worker->UseRunFlag();
    ASSERT_TRUE(worker->Start(Listens::RunFlag));
    WaitUntilStarted(*worker);
    object = std::move(worker);
  }
  EXPECT_TRUE(outcome->ended.load());
}

// A base with a worker and no derived destructor of its own: the base's destructor stops it.
TEST(CWorkThreadObj, BaseDestructorStopsAWorkerThatWatchesTheState) {
  struct Plain : CWorkThreadObj {
    void Start(std::shared_ptr<std::atomic<bool>> ended) {
      m_thread = std::make_unique<platform::Thread>();
      std::atomic<std::int32_t>* state = &m_state;
      ASSERT_TRUE(m_thread->Start([state, ended] {
        while (state->load() != kStateStopRequested) std::this_thread::yield();
        *ended = true;
      }));
    }
  };
  auto ended = std::make_shared<std::atomic<bool>>(false);
  {
    Plain plain;
    plain.Start(ended);
  }
  EXPECT_TRUE(ended->load());
}

TEST(CWorkThreadObj, StoppedObjectStartsAgainAndKeepsItsState) {
  TestWorker worker;
  worker.UseRunFlag();
  ASSERT_TRUE(worker.Start(Listens::RunFlag));
  EXPECT_EQ(worker.StopThread(), 1);

  worker.outcome()->started = false;
  worker.outcome()->ended = false;
  worker.CreateEvent();
  ASSERT_TRUE(worker.Start(Listens::Event));
  WaitUntilStarted(worker);
  EXPECT_TRUE(worker.HasThread());
  EXPECT_EQ(worker.State(), CWorkThreadObj::kStateStopRequested);  // not reset by the base
  EXPECT_EQ(worker.StopThread(), 1);
  EXPECT_TRUE(worker.outcome()->ended.load());
}

// The stop waits on the user-interface thread while the worker waits for that thread to handle its
// message: the wait handles it, so neither waits for ever.
TEST(CWorkThreadObj, StopWhileTheWorkerSendsToAWindow) {
  struct Answering : platform::Window {
    int handled = 0;
    platform::LResult OnMessage(platform::MessageId m, platform::WParam w,
                                platform::LParam l) override {
      if (m != platform::kMsgUser) return platform::Window::OnMessage(m, w, l);
      ++handled;
      return 1;
    }
  } window;
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    TestWorker worker;
    worker.UseRunFlag();
    ASSERT_TRUE(worker.Start(Listens::SendsToWindow, window.Handle()));
    // The worker is in, or about to enter, a send that only this thread can handle.
    while (!worker.outcome()->sending.load()) std::this_thread::yield();
    const int handledBefore = window.handled;
    EXPECT_EQ(worker.StopThread(), 1);
    EXPECT_TRUE(worker.outcome()->ended.load());
    EXPECT_GT(window.handled, handledBefore);
    EXPECT_EQ(window.handled - handledBefore, worker.outcome()->sends.load());
  }
}

}  // namespace
