#include "childframe/CommDataWindows.h"

#include <gtest/gtest.h>

#include "tests/childframe/RoadTestSupport.h"

namespace {

TEST(CommDataWindows, TwiceListedReceivesTwiceAndLeavesWhole) {
  std::vector<roadtest::Received> log;
  roadtest::RecordingWindow window("w", log);
  EXPECT_EQ(childframe::AddCommDataWindow(nullptr), 0u);
  const std::size_t before = childframe::CommDataWindowCount();
  childframe::AddCommDataWindow(&window);
  childframe::AddCommDataWindow(&window);
  childframe::BroadcastCommData(0, 0);
  EXPECT_EQ(log.size(), 2u);
  childframe::RemoveCommDataWindow(&window);
  childframe::RemoveCommDataWindow(nullptr);
  EXPECT_EQ(childframe::CommDataWindowCount(), before);
  childframe::BroadcastCommData(0, 0);
  EXPECT_EQ(log.size(), 2u);
}

// A listed window that leaves the list while it handles the broadcast.
class LeavingWindow : public platform::Window {
 public:
  explicit LeavingWindow(std::vector<std::string>& log, std::string name)
      : m_log(log), m_name(std::move(name)) {}

 protected:
  platform::LResult OnMessage(platform::MessageId m, platform::WParam w, platform::LParam l) override {
    if (m != frame::CommDataMessage()) return platform::Window::OnMessage(m, w, l);
    m_log.push_back(m_name);
    childframe::RemoveCommDataWindow(this);
    return 1;
  }

 private:
  std::vector<std::string>& m_log;
  std::string m_name;
};

TEST(CommDataWindows, WindowsMayLeaveDuringTheBroadcast) {
  std::vector<std::string> log;
  LeavingWindow a(log, "a"), b(log, "b"), c(log, "c");
  childframe::AddCommDataWindow(&a);
  childframe::AddCommDataWindow(&b);
  childframe::AddCommDataWindow(&c);
  childframe::BroadcastCommData(0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "a"}));
  childframe::BroadcastCommData(0, 0);
  EXPECT_EQ(log.size(), 3u);
}

}  // namespace
