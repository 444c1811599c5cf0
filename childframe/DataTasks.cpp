// The page frame's background task runner ("ORV_DOWNLOADDATA_MSG"): progress reports, starting a
// task on its worker, prompts, and the installer hand-over, which only tells the user.

#include "childframe/DataTasks.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "childframe/CZQChildFrame.h"
#include "childframe/ProgressPrompt.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/MarketDataInstaller.h"
#include "platform/MessageBox.h"
#include "platform/Threads.h"
#include "settings/StockRange.h"
#include "frame/OpenPromptThread.h"
#include "frame/RegisteredMessages.h"

namespace childframe {
namespace {

constexpr std::uint32_t kSettingsCommand = 30016;
constexpr char kHisFinanceFile[] = "hisfinance.dat";
constexpr std::uint8_t kHisFinanceOption = 3;
std::atomic<bool> g_taskWorkerRunning{false};
// Set on the user-interface thread while a report queued by the runner's own worker is handled:
// the worker set the run flag before it began, and its first report may arrive after its end.
bool g_handlingQueuedReport = false;

// Queues one report of the worker for the receiving window; the worker goes on at once.
void PostTaskReport(platform::WindowHandle window, platform::WParam wParam, std::shared_ptr<void> record,
                    platform::LParam lParam) {
  platform::PostToUiThread([window, wParam, record, lParam] {
    if (!platform::IsWindowAlive(window)) return;
    g_handlingQueuedReport = true;
    platform::SendMessage(window, frame::DownloadDataMessage(), wParam, lParam);
    g_handlingQueuedReport = false;
  });
}

void PostProgress(platform::WindowHandle window, const marketdata::DataTaskProgress& progress) {
  auto report = std::make_shared<ProgressReport>();
  report->state = progress.kind;
  report->total = progress.total;
  report->done = progress.done;
  PostTaskReport(window, kTaskProgress, report, reinterpret_cast<platform::LParam>(report.get()));
}

void PostPrompt(platform::WindowHandle window, std::string text) {
  if (text.empty()) return;
  auto record = std::make_shared<DataTaskText>();
  record->text = std::move(text);
  PostTaskReport(window, kTaskPrompt, record, reinterpret_cast<platform::LParam>(record.get()));
}

// Runs one installation of the data store for the task's window.
void RunInstall(const marketdata::InstallRequest& request, platform::WindowHandle window) {
  const marketdata::DataTaskProgressSink sink = [window](const marketdata::DataTaskProgress& progress) {
    PostProgress(window, progress);
  };
  PostPrompt(window, marketdata::InstallData(request, sink, &DataTaskRunFlag()));
}

}  // namespace

// The worker: the task is its own copy.
void RunDataTaskWorker(const DataTask& task) {
  if ((task.kind & kTaskOneItem) != 0) {
    marketdata::InstallRequest request;
    request.flags = task.kind;
    request.sourcePath = task.itemName;
    RunInstall(request, task.window);
  } else if ((task.kind & kTaskItemList) != 0) {
    for (const std::string& name : task.names) {
      marketdata::InstallRequest request;
      request.flags = kTaskOneItem;
      request.sourcePath = name;
      RunInstall(request, task.window);
    }
  } else if ((task.kind & kTaskBuild) != 0) {
    marketdata::InstallRequest request;
    request.flags = task.kind;
    request.exportParameters.startDate = task.buildValues[0];
    request.exportParameters.dayCountOrEnd = task.buildValues[1];
    request.exportParameters.outputPath = task.buildText;
    request.exportParameters.period = task.buildValues[2];
    request.exportParameters.stockRange = task.buildRange;
    RunInstall(request, task.window);
  }
}

const DataTaskLaunch* HisFinanceTaskLaunch(platform::WindowHandle window) {
  static DataTask task;
  static DataTaskLaunch launch;
  task = DataTask();
  task.kind = kTaskOneItem | kTaskHisFinance;
  task.window = window;
  task.itemName = foundation::GetPathByKind(foundation::path_kind::kSetting) + kHisFinanceFile;
  task.options[0] = kHisFinanceOption;
  launch.worker = &RunDataTaskWorker;
  launch.task = &task;
  return &launch;
}

std::atomic<int>& DataTaskRunFlag() {
  static std::atomic<int> flag{0};
  return flag;
}

bool IsDataTaskWorkerRunning() { return g_taskWorkerRunning.load(); }

bool FinishDataTask(int timeoutMs) {
  DataTaskRunFlag().store(0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (g_taskWorkerRunning.load() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return !g_taskWorkerRunning.load();
}

std::string CountText(std::int32_t done, std::int32_t total) {
  char text[64];
  std::snprintf(text, sizeof text, "进行中: %i / %i", static_cast<int>(done), static_cast<int>(total));
  return text;
}

int CZQChildFrame::StartDataTask(const DataTask* task) {
  if (task == nullptr) return 0;
  if (DataTaskRunFlag().load() != 0 || g_taskWorkerRunning.load()) {
    // One task at a time: the user may only stop the running one.
    platform::MessageBoxStyle style;
    style.buttons = platform::MessageBoxButtons::YesNo;
    style.icon = platform::MessageBoxIcon::Question;
    style.defaultButton = 2;
    const platform::MessageBoxAnswer answer = platform::MessageBox(this, kTaskStopQuestion, style, kTaskStopTitle);
    if (answer == platform::MessageBoxAnswer::Yes) DataTaskRunFlag().store(0);
    return static_cast<int>(answer);
  }
  if ((task->kind & (kTaskOneItem | kTaskItemList | kTaskBuild)) == 0) return 0;
  // The worker gets its own copy, made here: the sender's record may go as soon as this returns.
  DataTask copy = *task;
  copy.kind = static_cast<std::uint16_t>(copy.kind & ~kTaskStartPending);
  if (!platform::IsWindowAlive(copy.window)) copy.window = Handle();
  if ((copy.kind & kTaskBuild) != 0 && copy.buildRange.empty()) {
    // The build page filled the stock range before it sent the task; the worker gets the codes,
    // never the records, which stay the user-interface thread's.
    for (const foundation::CStockRecord* stock : settings::CalcStockRange()) {
      if (stock != nullptr) copy.buildRange.push_back(stock->Code());
    }
  }
  DataTaskRunFlag().store(1);
  g_taskWorkerRunning.store(true);
  const bool started = platform::StartDetachedThread([copy] {
    RunDataTaskWorker(copy);
    g_taskWorkerRunning.store(false);
  });
  if (!started) {
    g_taskWorkerRunning.store(false);
    DataTaskRunFlag().store(0);
  }
  return 0;
}

platform::LResult CZQChildFrame::OnTaskProgress(const ProgressReport* report) {
  if (report == nullptr) return 0;
  CProgressPrompt* prompt = GetProgressPrompt();
  switch (report->state) {
    case task_state::kPrepare:
      prompt = EnsureProgressPrompt(this);
      if (prompt != nullptr) {
        prompt->SetText(kTaskPrepareText);
        prompt->SetMode(kPromptModeTask);
        prompt->Show();
      }
      if (!g_handlingQueuedReport) DataTaskRunFlag().store(1);
      return reinterpret_cast<platform::LResult>(&DataTaskRunFlag());
    case task_state::kRunning:
      if (prompt != nullptr) prompt->SetText(kTaskRunningText);
      return 0;
    case task_state::kEnded:
      // A task that reports by sending (a table's indicator calculation) has ended with its
      // report; the runner's own worker clears the flag itself when it ends.
      if (!g_handlingQueuedReport && !g_taskWorkerRunning.load()) DataTaskRunFlag().store(0);
      if (prompt != nullptr) {
        prompt->SetText(kTaskEndText);
        DestroyProgressPrompt();
      }
      return 0;
    case task_state::kCount:
    case task_state::kStep:
      if (prompt != nullptr) {
        prompt->Show();
        prompt->SetText(CountText(report->done, report->total));
        prompt->SetProgress(report->total > 0 ? static_cast<float>(report->done) / static_cast<float>(report->total)
                                              : 0.0F);
      }
      return 0;
    case task_state::kInstaller:
      // A downloaded installer is never started by the program: the user is told where it is.
      platform::MessageBox(this, kInstallerNotRunText);
      return 0;
    default: return 0;
  }
}

platform::LResult CZQChildFrame::OnDownloadDataMsg(platform::WParam wParam, platform::LParam lParam) {
  switch (wParam) {
    case kTaskProgress: return OnTaskProgress(reinterpret_cast<const ProgressReport*>(lParam));
    case kTaskStart:
    case kTaskStartAgain:
      StartDataTask(reinterpret_cast<const DataTask*>(lParam));
      return 0;
    case kTaskPrompt: {
      const auto* record = reinterpret_cast<const DataTaskText*>(lParam);
      if (record != nullptr) ShowTaskPrompt(record->text);
      return 0;
    }
    case kTaskSettingsCommand:
      platform::SendMessage(Handle(), platform::kMsgCommand, kSettingsCommand, 0);
      return 1;
    case kTaskStartList: {
      auto* task = reinterpret_cast<DataTask*>(lParam);
      if (task == nullptr) return 0;
      task->kind = kTaskItemList;
      if (task->window == 0) task->window = Handle();
      StartDataTask(task);
      return 0;
    }
    default: return 0;
  }
}

void CZQChildFrame::ShowTaskPrompt(const std::string& text) { frame::COpenPromptThread::Start(0, text, 0); }

}  // namespace childframe
