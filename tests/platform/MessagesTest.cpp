#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "platform/Messages.h"
#include "platform/Threads.h"
#include "tests/platform/EventPump.h"
#include "tests/platform/RecordingWindow.h"

using platform::kMsgClose;
using platform::kMsgCommand;
using platform::kMsgTimer;
using platform::kMsgUser;
using testwindows::RecordingWindow;

namespace {

// ---- Registered names ----

TEST(RegisterMessage, NamesAndNumbers) {
  struct Row {
    const char* first;
    const char* second;
    bool same;
  };
  const Row rows[] = {
      {"ORV Comm Data", "ORV Comm Data", true},
      {"ORV Comm Data", "orv comm data", true},  // letter case does not count
      {"ORV Comm Data", "ORV Comm Data ", false},
      {"ORV_DOWNLOADDATA_MSG", "ORV_DOWNLOADDATA_Other_MSG", false},
      {"Compile Data", "Compile Drag Data", false},
      {"提示消息", "提示消息", true},
      {"提示消息", "提示消", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.first) + " / " + row.second);
    const platform::MessageId a = platform::RegisterMessage(row.first);
    const platform::MessageId b = platform::RegisterMessage(row.second);
    EXPECT_GE(a, platform::kFirstRegisteredMessage);
    EXPECT_LE(a, platform::kLastRegisteredMessage);
    EXPECT_GE(b, platform::kFirstRegisteredMessage);
    EXPECT_LE(b, platform::kLastRegisteredMessage);
    EXPECT_EQ(a == b, row.same);
  }
  EXPECT_EQ(platform::RegisterMessage(""), 0u);
}

TEST(RegisterMessage, SameNumberFromEveryThread) {
  const std::vector<std::string> names = {"AllProgramShareMsg", "ORV_GET_ORVMAIN",
                                          "DOWNLOAD_ZQ_MESSAGE", "ZQ_MENU_SELECT_MSG"};
  constexpr int kThreads = 8;
  std::vector<std::vector<platform::MessageId>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 50; ++round) {
        for (std::size_t i = 0; i < names.size(); ++i) {
          // Each thread starts at another name, so first registrations race.
          const std::string& name = names[(i + t) % names.size()];
          if (round == 0) seen[t].resize(names.size());
          seen[t][(i + t) % names.size()] = platform::RegisterMessage(name);
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  std::set<platform::MessageId> distinct(seen[0].begin(), seen[0].end());
  EXPECT_EQ(distinct.size(), names.size());
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(seen[t], seen[0]) << "thread " << t;
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(platform::RegisterMessage(names[i]), seen[0][i]);
  }
}

TEST(MessageNameTable, RangeEnds) {
  platform::MessageNameTable table(0xFFFE, 0xFFFF);
  EXPECT_EQ(table.Register("a"), 0xFFFEu);
  EXPECT_EQ(table.Register("b"), 0xFFFFu);
  EXPECT_EQ(table.Register("c"), 0u);       // range used up
  EXPECT_EQ(table.Register("A"), 0xFFFEu);  // known names still answer
  EXPECT_EQ(table.Register("c"), 0u);

  // At the very top of the number type the range ends instead of wrapping round to 0 and up.
  platform::MessageNameTable top(0xFFFFFFFF, 0xFFFFFFFF);
  EXPECT_EQ(top.Register("x"), 0xFFFFFFFFu);
  EXPECT_EQ(top.Register("y"), 0u);
  EXPECT_EQ(top.Register("z"), 0u);
}

// ---- Sending on the user-interface thread ----

TEST(SendMessage, RunsTheHandlerAtOnce) {
  struct Row {
    const char* what;
    platform::MessageId message;
    platform::WParam wParam;
    platform::LParam lParam;
    platform::LResult result;
    std::vector<std::string> log;
  };
  const platform::MessageId registered = platform::RegisterMessage("Compile Data");
  const Row rows[] = {
      {"user message", kMsgUser + 1, 3, 4, 304, {"msg 1025 3 4"}},
      {"registered message",
       registered,
       2,
       -1,
       199,
       {"msg " + std::to_string(registered) + " 2 -1"}},
      {"handled command", kMsgCommand, 30004, 0, 1, {"command 30004"}},
      {"unhandled command", kMsgCommand, 30005, 0, 0, {"command 30005"}},
      {"timer message", kMsgTimer, 77, 0, 0, {"timer 77"}},
      {"unknown system message", 0x0200, 1, 1, 0, {}},
  };
  RecordingWindow window;
  window.handledCommand = 30004;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    window.Clear();
    EXPECT_EQ(platform::SendMessage(window.Handle(), row.message, row.wParam, row.lParam),
              row.result);
    EXPECT_EQ(window.log, row.log);
  }
}

TEST(SendMessage, DeadOrUnknownHandleGivesZero) {
  auto window = std::make_unique<RecordingWindow>();
  const platform::WindowHandle handle = window->Handle();
  ASSERT_NE(platform::SendMessage(handle, kMsgUser, 1, 0), 0);
  window.reset();
  EXPECT_EQ(platform::SendMessage(handle, kMsgUser, 1, 0), 0);
  EXPECT_EQ(platform::SendMessage(0, kMsgUser, 1, 0), 0);
  EXPECT_EQ(platform::SendMessage(handle + 1000000, kMsgUser, 1, 0), 0);
}

TEST(SendMessage, CloseMessageDestroysByDefault) {
  RecordingWindow window;
  window.show();
  platform::SendMessage(window.Handle(), kMsgClose, 0, 0);
  EXPECT_TRUE(window.IsDestroyed());
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(std::count(window.log.begin(), window.log.end(), "destroy alive=1"), 1);
  EXPECT_FALSE(platform::IsWindowAlive(window.Handle()));
}

// ---- Posting ----

TEST(PostMessage, DeliveredInOrderBehindEarlierPosts) {
  RecordingWindow first;
  RecordingWindow second;
  std::vector<std::string> order;
  ASSERT_TRUE(platform::PostMessage(first.Handle(), kMsgUser, 1, 0));
  ASSERT_TRUE(platform::PostToUiThread([&] { order.push_back("task"); }));
  ASSERT_TRUE(platform::PostMessage(second.Handle(), kMsgUser, 2, 0));
  ASSERT_TRUE(platform::PostMessage(first.Handle(), kMsgCommand, 30001, 0));
  ASSERT_TRUE(platform::PostMessage(first.Handle(), kMsgUser, 3, 0));
  // Nothing runs before the event loop does.
  EXPECT_TRUE(first.log.empty());
  EXPECT_TRUE(second.log.empty());

  ASSERT_TRUE(testpump::PumpUntil([&] { return first.log.size() == 3 && second.log.size() == 1; }));
  EXPECT_EQ(first.log, (std::vector<std::string>{"msg 1024 1 0", "command 30001", "msg 1024 3 0"}));
  EXPECT_EQ(second.log, std::vector<std::string>{"msg 1024 2 0"});
  EXPECT_EQ(order, std::vector<std::string>{"task"});
}

TEST(PostMessage, InterleavedWithTasksKeepsOneOrder) {
  // Windows and tasks write into one list, which shows the order across both kinds.
  std::vector<std::string> order;
  struct Noting : platform::Window {
    std::vector<std::string>* order = nullptr;
    platform::LResult OnMessage(platform::MessageId, platform::WParam w,
                                platform::LParam) override {
      order->push_back("msg " + std::to_string(w));
      return 0;
    }
  } window;
  window.order = &order;
  for (int i = 0; i < 20; ++i) {
    if (i % 3 == 0) {
      platform::PostToUiThread([&order, i] { order.push_back("task " + std::to_string(i)); });
    } else {
      platform::PostMessage(window.Handle(), kMsgUser, static_cast<platform::WParam>(i), 0);
    }
  }
  ASSERT_TRUE(testpump::PumpUntil([&] { return order.size() == 20; }));
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(order[i], (i % 3 == 0 ? "task " : "msg ") + std::to_string(i));
  }
}

TEST(PostMessage, ToDeadWindowIsRefusedOrDropped) {
  auto window = std::make_unique<RecordingWindow>();
  const platform::WindowHandle handle = window->Handle();
  ASSERT_TRUE(platform::PostMessage(handle, kMsgUser, 1, 0));
  ASSERT_TRUE(platform::PostMessage(handle, kMsgUser, 2, 0));
  window.reset();  // destroyed with two messages on their way
  bool after = false;
  platform::PostToUiThread([&] { after = true; });
  ASSERT_TRUE(testpump::PumpUntil([&] { return after; }));  // both were dropped without a crash

  EXPECT_FALSE(platform::PostMessage(handle, kMsgUser, 3, 0));
  EXPECT_FALSE(platform::PostMessage(0, kMsgUser, 3, 0));

  RecordingWindow destroyed;
  ASSERT_TRUE(platform::PostMessage(destroyed.Handle(), kMsgUser, 4, 0));
  destroyed.DestroyWindow();
  destroyed.Clear();
  after = false;
  platform::PostToUiThread([&] { after = true; });
  ASSERT_TRUE(testpump::PumpUntil([&] { return after; }));
  EXPECT_TRUE(destroyed.log.empty());
  EXPECT_FALSE(platform::PostMessage(destroyed.Handle(), kMsgUser, 5, 0));
}

// ---- Sending from a worker thread ----

TEST(SendMessageFromWorker, BlocksUntilTheUiThreadRanTheHandler) {
  RecordingWindow window;
  const platform::WindowHandle handle = window.Handle();
  std::atomic<bool> returned{false};
  platform::LResult result = -1;
  platform::Thread worker;
  ASSERT_TRUE(worker.Start([&] {
    result = platform::SendMessage(handle, kMsgUser + 5, 7, 8);
    returned = true;
  }));

  // The user-interface thread has not looked at its events: the worker must still be waiting.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(returned.load());
  EXPECT_TRUE(window.log.empty());

  ASSERT_TRUE(testpump::PumpUntil([&] { return returned.load(); }));
  worker.Join();
  EXPECT_EQ(result, 708);
  EXPECT_EQ(window.log, std::vector<std::string>{"msg 1029 7 8"});
  EXPECT_TRUE(window.allOnUiThread);
}

TEST(SendMessageFromWorker, ServedWhileTheUiThreadJoinsTheWorker) {
  RecordingWindow window;
  const platform::WindowHandle handle = window.Handle();
  std::vector<platform::LResult> results;
  platform::Thread worker;
  ASSERT_TRUE(worker.Start([&] {
    for (int i = 1; i <= 5; ++i) results.push_back(platform::SendMessage(handle, kMsgUser, i, 1));
  }));
  // No event loop runs: the join itself has to serve the worker's messages.
  ASSERT_TRUE(worker.Join());
  EXPECT_EQ(results, (std::vector<platform::LResult>{101, 201, 301, 401, 501}));
  EXPECT_EQ(window.log.size(), 5u);
  EXPECT_TRUE(window.allOnUiThread);
}

TEST(SendMessageFromWorker, WindowGoneBeforeTheHandlerRanGivesZero) {
  auto window = std::make_unique<RecordingWindow>();
  const platform::WindowHandle handle = window->Handle();
  platform::Event sending(platform::EventReset::Manual);
  platform::LResult result = -1;
  platform::Thread worker;
  ASSERT_TRUE(worker.Start([&] {
    sending.Set();
    result = platform::SendMessage(handle, kMsgUser, 9, 9);
  }));
  // Once the worker is about to send, the window goes; the send either finds it dead at once or
  // is queued and finds it dead when run.
  while (!sending.IsSet()) std::this_thread::yield();
  window.reset();
  ASSERT_TRUE(worker.Join());
  EXPECT_EQ(result, 0);

  platform::Thread late;
  result = -1;
  ASSERT_TRUE(late.Start([&] { result = platform::SendMessage(handle, kMsgUser, 1, 1); }));
  ASSERT_TRUE(late.Join());
  EXPECT_EQ(result, 0);
}

TEST(SendMessageFromWorker, PostsFromAWorkerArriveInOrder) {
  RecordingWindow window;
  const platform::WindowHandle handle = window.Handle();
  platform::Thread worker;
  ASSERT_TRUE(worker.Start([&] {
    for (int i = 0; i < 30; ++i) platform::PostMessage(handle, kMsgUser, i, 0);
  }));
  ASSERT_TRUE(worker.Join());
  ASSERT_TRUE(testpump::PumpUntil([&] { return window.log.size() == 30; }));
  for (int i = 0; i < 30; ++i) EXPECT_EQ(window.log[i], "msg 1024 " + std::to_string(i) + " 0");
  EXPECT_TRUE(window.allOnUiThread);
}

}  // namespace
