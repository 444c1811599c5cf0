#pragma once
// The background task runner of the page frames: long data-store operations (installing data
// files and history finance, building exchange files) run one at a time on a worker thread while
// the user keeps working, with one progress window and one process-wide run flag through which the
// user stops the running task. Everything reaches the frame as "ORV_DOWNLOADDATA_MSG"; the worker
// reports by queuing its reports to the user-interface thread and never waits for it.

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/StockCode.h"
#include "foundation/TaskProgress.h"
#include "platform/Messages.h"

namespace childframe {

// wParams of "ORV_DOWNLOADDATA_MSG".
inline constexpr platform::WParam kTaskProgress = 2;
inline constexpr platform::WParam kTaskStart = 4;
inline constexpr platform::WParam kTaskStartAgain = 5;
inline constexpr platform::WParam kTaskPrompt = 8;
inline constexpr platform::WParam kTaskSettingsCommand = 9;
inline constexpr platform::WParam kTaskStartList = 10;

// States of a progress report.
namespace task_state {
inline constexpr std::int32_t kPrepare = 0;
inline constexpr std::int32_t kRunning = 1;
inline constexpr std::int32_t kEnded = 2;
inline constexpr std::int32_t kCount = 4;
inline constexpr std::int32_t kStep = 5;
inline constexpr std::int32_t kInstaller = 9;
}  // namespace task_state

using ProgressReport = foundation::TaskProgressRecord;

// Kind bits of a task.
inline constexpr std::uint16_t kTaskOneItem = 0x0008;
inline constexpr std::uint16_t kTaskStartPending = 0x0010;
inline constexpr std::uint16_t kTaskBuild = 0x0800;
inline constexpr std::uint16_t kTaskItemList = 0x2000;
inline constexpr std::uint16_t kTaskHisFinance = 0x8000;

// A task as its sender describes it; the runner copies it before the call returns, so the sender
// may release it at once.
struct DataTask {
  std::uint16_t kind = 0;
  platform::WindowHandle window = 0;  // receives the task's reports (the frame when 0)
  // kTaskOneItem: the item, four option bytes and two values.
  std::string itemName;
  std::array<std::uint8_t, 4> options{};
  std::array<std::int32_t, 2> values{};
  // kTaskItemList: the items, each run as one item.
  std::vector<std::string> names;
  // kTaskBuild: start date, day count or end date, the output path, the period and a spare value.
  std::array<std::int32_t, 4> buildValues{};
  std::string buildText;
  // The instruments of the build: the program-wide stock range as it stood when the task started
  // (the runner takes it then; the sender leaves it empty).
  std::vector<foundation::StockCode> buildRange;
};

// Argument of kTaskPrompt: one block of text for the progress window of data jobs (a job's log,
// an error text), shown the way the server's text messages are.
struct DataTaskText {
  std::uint8_t kind = 0;  // always 0 as written
  std::string text;
};

// The texts of the runner.
inline constexpr const char* kTaskPrepareText = "准备...";
inline constexpr const char* kTaskRunningText = "进行中...";
inline constexpr const char* kTaskEndText = "终止...";
inline constexpr const char* kTaskStopQuestion = "当前正在处理...，是否终止？";
inline constexpr const char* kTaskStopTitle = "提示：";
// Shown instead of running a downloaded installer: nothing downloaded is run.
inline constexpr const char* kInstallerNotRunText =
    "新版本的安装程序已下载到程序目录（Setup.EXE）。为安全起见，程序不会自动运行它，请确认来源后自行安装。";

// What "DOWNLOAD_ZQ_MESSAGE" 6 hands out: the worker routine and the history-finance task to run
// with it (on the caller's thread of choice).
struct DataTaskLaunch {
  void (*worker)(const DataTask& task) = nullptr;
  const DataTask* task = nullptr;
};
// Fills the process's one history-finance task for the window ("hisfinance.dat" of the settings
// folder, option byte 3) and returns the one launch pair.
const DataTaskLaunch* HisFinanceTaskLaunch(platform::WindowHandle window);
// The worker routine: runs the task through the data store's installation, reporting to the task's
// window by queued messages.
void RunDataTaskWorker(const DataTask& task);

// 1 while a task runs and may go on; the user's stop clears it. Read by the workers.
std::atomic<int>& DataTaskRunFlag();
// Whether a task's worker is still running.
bool IsDataTaskWorkerRunning();
// Asks the running task to stop and waits for its worker, at most `timeoutMs` (at the close, before
// the stores it works on go); true when no worker runs any more.
bool FinishDataTask(int timeoutMs);

// The text of a "进行中: %i / %i" line.
std::string CountText(std::int32_t done, std::int32_t total);

}  // namespace childframe
