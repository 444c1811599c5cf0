#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtCore/QThread>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/QueuedCalls.h"
#include "tests/platform/EventPump.h"

namespace {

// A receiver on a thread of its own that runs an event loop until the end of the scope.
class LoopThread {
 public:
  LoopThread() {
    m_receiver = new QObject;
    m_receiver->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_receiver, &QObject::deleteLater);
    m_thread.start();
  }
  ~LoopThread() {
    m_thread.quit();
    m_thread.wait();
  }
  LoopThread(const LoopThread&) = delete;
  LoopThread& operator=(const LoopThread&) = delete;
  QObject* Receiver() const { return m_receiver; }
  QThread* Thread() { return &m_thread; }

 private:
  QThread m_thread;
  QObject* m_receiver = nullptr;
};

// Plain (not atomic) data written on one side of a hand-off and read on the other: only the
// hand-off orders the two.
struct Payload {
  std::string text;
  std::vector<int> numbers;
  QThread* ranOn = nullptr;
};

TEST(InvokeAndWait, RunsOnTheReceiversThreadAndItsWritesAreSeenAfterTheWait) {
  LoopThread loop;
  QObject here;  // lives on this thread
  struct Row {
    const char* what;
    QObject* receiver;
    QThread* expectedThread;
  };
  const Row rows[] = {
      {"receiver on another thread", loop.Receiver(), loop.Thread()},
      {"receiver on the calling thread (runs at once)", &here, QThread::currentThread()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    for (int round = 0; round < 3; ++round) {
      Payload payload;
      payload.text = "asked " + std::to_string(round);
      payload.numbers.assign(static_cast<std::size_t>(round) + 1, round);
      const bool ran = platform::InvokeAndWait(row.receiver, [&payload] {
        payload.text += " and answered";
        payload.numbers.push_back(-1);
        payload.ranOn = QThread::currentThread();
      });
      ASSERT_TRUE(ran);
      EXPECT_EQ(payload.text, "asked " + std::to_string(round) + " and answered");
      ASSERT_EQ(payload.numbers.size(), static_cast<std::size_t>(round) + 2);
      EXPECT_EQ(payload.numbers.front(), round);
      EXPECT_EQ(payload.numbers.back(), -1);
      EXPECT_EQ(payload.ranOn, row.expectedThread);
    }
  }
}

TEST(InvokeAndWait, NoReceiverRunsNothing) {
  bool ran = false;
  EXPECT_FALSE(platform::InvokeAndWait(nullptr, [&] { ran = true; }));
  EXPECT_FALSE(platform::InvokeQueued(nullptr, [&] { ran = true; }));
  EXPECT_FALSE(ran);
}

// Workers hand what they built to this thread; the checks run in the handed-over work itself,
// before anything else (a join) could order the workers' writes.
TEST(InvokeQueued, WorkFromWorkersRunsOnTheReceiversThreadInPostingOrderWithWhatTheyBuilt) {
  constexpr int kWorkers = 3;
  constexpr int kPosts = 20;
  QObject receiver;
  std::vector<std::vector<int>> seen(kWorkers);  // written only on this thread
  int mismatches = 0;
  int offThread = 0;
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      for (int i = 0; i < kPosts; ++i) {
        auto built = std::make_shared<Payload>();
        built->text = "worker " + std::to_string(w) + " post " + std::to_string(i);
        built->numbers.assign(static_cast<std::size_t>(i) + 1, w);
        EXPECT_TRUE(platform::InvokeQueued(&receiver, [&, w, i, built] {
          if (QThread::currentThread() != receiver.thread()) ++offThread;
          if (built->text != "worker " + std::to_string(w) + " post " + std::to_string(i) ||
              built->numbers != std::vector<int>(static_cast<std::size_t>(i) + 1, w)) {
            ++mismatches;
          }
          seen[static_cast<std::size_t>(w)].push_back(i);
        }));
      }
    });
  }
  ASSERT_TRUE(testpump::PumpUntil([&] {
    for (const auto& posts : seen) {
      if (posts.size() < static_cast<std::size_t>(kPosts)) return false;
    }
    return true;
  }));
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(offThread, 0);
  for (int w = 0; w < kWorkers; ++w) {
    SCOPED_TRACE(w);
    ASSERT_EQ(seen[static_cast<std::size_t>(w)].size(), static_cast<std::size_t>(kPosts));
    for (int i = 0; i < kPosts; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(w)][static_cast<std::size_t>(i)], i);
  }
}

TEST(InvokeQueued, WorkDroppedWithItsReceiverNeverRunsAndLetsGoOfWhatItHeld) {
  struct Row {
    const char* what;
    bool receiverOnStoppedThread;
  };
  const Row rows[] = {
      {"receiver on this thread, deleted before the loop ran", false},
      {"receiver on a thread that stopped, deleted afterwards", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    QThread stopped;  // never started: nothing runs what is posted to its objects
    auto* receiver = new QObject;
    if (row.receiverOnStoppedThread) receiver->moveToThread(&stopped);
    bool ran = false;
    std::weak_ptr<Payload> held;
    std::thread poster([&] {
      auto built = std::make_shared<Payload>();
      built->text = "never read";
      held = built;
      EXPECT_TRUE(platform::InvokeQueued(receiver, [&ran, built] { ran = !built->text.empty(); }));
    });
    poster.join();
    EXPECT_FALSE(held.expired()) << "the queued work holds what it carries";
    delete receiver;  // takes its posted events with it
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(held.expired()) << "the dropped work let go of what it carried";
  }
}

}  // namespace
