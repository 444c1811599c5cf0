// The lock of calculations over published formulas: held again by its own thread, one thread at a
// time, and a user-interface thread waiting for it still answers the worker that holds it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "formula/compiler/CalculationLock.h"
#include "platform/Threads.h"
#include "platform/Window.h"

namespace formulatest {
namespace {

// Answers a worker's question on the user-interface thread, as the formula host does.
class LockHostWindow : public platform::Window {
 public:
  static constexpr platform::MessageId kAsk = 0x0401;
  std::atomic<int> answered{0};

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message != kAsk) return Window::OnMessage(message, wParam, lParam);
    answered.fetch_add(1);
    return 42;
  }
};

TEST(CalculationLockTest, AWaitingUserInterfaceThreadAnswersTheWorkerThatHoldsTheLock) {
  LockHostWindow host;
  std::atomic<bool> held{false};
  platform::Event asked(platform::EventReset::Manual);
  platform::LResult answer = 0;
  platform::Thread worker;
  ASSERT_TRUE(worker.Start([&] {
    const formula::CalculationLock calculating;
    // Taken again by the thread that holds it.
    { const formula::CalculationLock again; }
    EXPECT_TRUE(formula::HoldsCalculationLock());
    held.store(true);
    // The user-interface thread is (about to be) waiting for the lock: the question must still be
    // answered, or neither thread goes on.
    asked.Wait();
    answer = platform::SendMessage(host.Handle(), LockHostWindow::kAsk, 0, 0);
  }));
  while (!held.load()) std::this_thread::yield();
  asked.Set();
  {
    const formula::CalculationLock calculating;
    // Only once the worker let go.
    EXPECT_EQ(host.answered.load(), 1);
    EXPECT_TRUE(formula::HoldsCalculationLock());
  }
  EXPECT_FALSE(formula::HoldsCalculationLock());
  EXPECT_TRUE(worker.Join());
  EXPECT_EQ(answer, 42);
}

}  // namespace
}  // namespace formulatest
