// The page frame's background task runner: the progress window driven by the task's reports, one
// task at a time with the user's stop, tasks run on a worker from a copy of their record, and an
// installer that is never started.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>

#include <memory>
#include <string>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "childframe/DataTasks.h"
#include "childframe/DownloadMessage.h"
#include "childframe/ProgressPrompt.h"
#include "platform/MessageBox.h"
#include "frame/OpenPromptThread.h"
#include "frame/RegisteredMessages.h"
#include "tests/childframe/PromptRecorder.h"
#include "tests/platform/EventPump.h"

namespace {

class DataTasksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_before = frame::InstallPromptShower([this](int, const std::string& text, int) { shown.push_back(text); });
  }
  void TearDown() override {
    ASSERT_TRUE(testpump::PumpUntil([] { return !childframe::IsDataTaskWorkerRunning(); }));
    // Whatever the worker queued last arrives before the frame goes.
    QCoreApplication::processEvents();
    childframe::DataTaskRunFlag().store(0);
    frame::InstallPromptShower(std::move(m_before));
  }
  platform::LResult Message(platform::WParam wParam, const void* lParam) {
    return platform::SendMessage(frame.Handle(), frame::DownloadDataMessage(), wParam,
                                 reinterpret_cast<platform::LParam>(lParam));
  }

  prompttest::PromptRecorder prompts;
  childframe::CZQChildFrame frame;
  std::vector<std::string> shown;
  frame::PromptShower m_before;
};

TEST_F(DataTasksTest, ProgressReportsDriveOneWindow) {
  using childframe::ProgressReport;
  namespace state = childframe::task_state;
  // Reports for a window that does not exist are dropped.
  ProgressReport running{state::kRunning, 0, 0};
  EXPECT_EQ(Message(childframe::kTaskProgress, &running), 0);
  EXPECT_EQ(prompts.main->made, 0);
  EXPECT_EQ(Message(childframe::kTaskProgress, nullptr), 0);

  ProgressReport prepare{state::kPrepare, 0, 0};
  EXPECT_EQ(Message(childframe::kTaskProgress, &prepare), reinterpret_cast<platform::LResult>(&childframe::DataTaskRunFlag()));
  EXPECT_EQ(childframe::DataTaskRunFlag().load(), 1);
  EXPECT_EQ(prompts.main->texts.back(), "准备...");
  EXPECT_EQ(prompts.main->mode, childframe::kPromptModeTask);
  Message(childframe::kTaskProgress, &running);
  EXPECT_EQ(prompts.main->texts.back(), "进行中...");
  for (std::int32_t counted : {state::kCount, state::kStep}) {
    ProgressReport step{counted, 20, 5};
    Message(childframe::kTaskProgress, &step);
    EXPECT_EQ(prompts.main->texts.back(), "进行中: 5 / 20");
    EXPECT_FLOAT_EQ(prompts.main->progress, 0.25F);
    EXPECT_TRUE(prompts.main->shown);
  }
  ProgressReport ended{state::kEnded, 0, 0};
  Message(childframe::kTaskProgress, &ended);
  EXPECT_EQ(prompts.main->texts.back(), "终止...");
  EXPECT_FALSE(prompts.main->alive);
  // A task that reports by sending has ended with its report: the next task may start.
  EXPECT_EQ(childframe::DataTaskRunFlag().load(), 0);
  // The next task's first report makes a fresh window.
  Message(childframe::kTaskProgress, &prepare);
  EXPECT_EQ(prompts.main->made, 2);
  EXPECT_EQ(Message(77, nullptr), 0);
}

TEST_F(DataTasksTest, InstallerIsNeverStarted) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  childframe::ProgressReport installer{childframe::task_state::kInstaller, 0, 0};
  EXPECT_EQ(Message(childframe::kTaskProgress, &installer), 0);
  ASSERT_EQ(boxes.Texts().size(), 1U);
  EXPECT_EQ(boxes.Texts()[0], childframe::kInstallerNotRunText);
  EXPECT_TRUE(platform::IsWindowAlive(frame.Handle()));
}

TEST_F(DataTasksTest, TasksRunFromTheirOwnCopyOneAtATime) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::No);
  // The record goes as soon as the start returned: the worker has its own copy.
  auto task = std::make_unique<childframe::DataTask>();
  task->kind = childframe::kTaskItemList;
  task->names = {"缺少的文件一.dad", "缺少的文件二.dad", "缺少的文件三.dad"};
  Message(childframe::kTaskStart, task.get());
  task.reset();
  ASSERT_TRUE(testpump::PumpUntil([&] { return shown.size() == 3 && !childframe::IsDataTaskWorkerRunning(); }));
  EXPECT_TRUE(boxes.Texts().empty());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const char* names[] = {"缺少的文件一.dad", "缺少的文件二.dad", "缺少的文件三.dad"};
    EXPECT_NE(shown[i].find(names[i]), std::string::npos) << shown[i];
  }
  // Each item opened and closed the progress window through its reports.
  EXPECT_EQ(prompts.main->made, 3);
  EXPECT_FALSE(prompts.main->alive);
  EXPECT_EQ(childframe::DataTaskRunFlag().load(), 0);

  // While a task is marked running a second one only asks whether to stop the first.
  childframe::DataTaskRunFlag().store(1);
  childframe::DataTask second;
  second.kind = childframe::kTaskOneItem;
  second.itemName = "另一个文件.dad";
  EXPECT_EQ(frame.StartDataTask(&second), static_cast<int>(platform::MessageBoxAnswer::No));
  ASSERT_EQ(boxes.Texts().size(), 1U);
  EXPECT_EQ(boxes.Texts()[0], "当前正在处理...，是否终止？");
  EXPECT_EQ(boxes.Requests()[0].title, "提示：");
  EXPECT_EQ(childframe::DataTaskRunFlag().load(), 1);
  EXPECT_FALSE(childframe::IsDataTaskWorkerRunning());
  boxes.SetAnswer(platform::MessageBoxAnswer::Yes);
  EXPECT_EQ(frame.StartDataTask(&second), static_cast<int>(platform::MessageBoxAnswer::Yes));
  EXPECT_EQ(childframe::DataTaskRunFlag().load(), 0);
  EXPECT_FALSE(childframe::IsDataTaskWorkerRunning());
  // A record of no known form, and none at all, start nothing.
  childframe::DataTask unknown;
  EXPECT_EQ(frame.StartDataTask(&unknown), 0);
  EXPECT_EQ(frame.StartDataTask(nullptr), 0);
  EXPECT_FALSE(childframe::IsDataTaskWorkerRunning());
}

TEST_F(DataTasksTest, HistoryFinanceTaskHandedOutOnce) {
  platform::Window other;
  const platform::MessageId message = frame::DownloadZqMessage();
  const auto* first = reinterpret_cast<const childframe::DataTaskLaunch*>(
      frame.DispatchMessage(message, childframe::kDownloadHisFinanceTask, 0));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->task, nullptr);
  EXPECT_EQ(first->task->kind, childframe::kTaskOneItem | childframe::kTaskHisFinance);
  EXPECT_EQ(first->task->window, frame.Handle());
  EXPECT_EQ(first->task->options[0], 3);
  EXPECT_NE(first->task->itemName.find("hisfinance.dat"), std::string::npos);
  EXPECT_EQ(first->worker, &childframe::RunDataTaskWorker);
  const auto* second = reinterpret_cast<const childframe::DataTaskLaunch*>(
      frame.DispatchMessage(message, childframe::kDownloadHisFinanceTask, other.Handle()));
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->task->window, other.Handle());
}

TEST_F(DataTasksTest, PromptTextAndSettingsCommand) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  childframe::DataTaskText record{0, "数据安装完毕"};
  EXPECT_EQ(Message(childframe::kTaskPrompt, &record), 0);
  EXPECT_EQ(Message(childframe::kTaskPrompt, nullptr), 0);
  ASSERT_TRUE(testpump::PumpUntil([&] { return !shown.empty(); }));
  EXPECT_EQ(shown, std::vector<std::string>{"数据安装完毕"});
  EXPECT_EQ(Message(childframe::kTaskSettingsCommand, nullptr), 1);
}

}  // namespace
