#pragma once
// The calculation engine as the page frame reaches it: one batch calculation at a time on a worker
// thread, started, stopped and asked whether it runs. The engine's library installs it at start-up
// (screening/CalcEngine.h); until then no calculation starts ("not available": dispatch
// answers -1).
//
// The worker reports by queuing its results to the user-interface thread and goes on: it never
// waits for that thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/CStockRecord.h"
#include "platform/Window.h"

namespace formula {
class CalcRequest;
}

namespace childframe {

// A formula of a run: its name and its text, compiled by the engine for the run alone.
struct CalcFormula {
  std::string name;
  std::string text;
};

// One calculation: every formula over the day bars of every instrument up to the end date.
struct CalcRun {
  std::vector<foundation::CStockRecord> stocks;
  std::vector<CalcFormula> formulas;
  std::int32_t endDate = 0;  // yyyymmdd; bars after it are left out (0: all)
  // Run on the user-interface thread, in order: the values of the instrument at `index` (one per
  // formula, then the instrument's score), and once at the end, stopped or not.
  std::function<void(std::int32_t index, std::vector<double> values)> onValues;
  std::function<void(bool stopped)> onEnd;
};

// Answers of dispatch.
inline constexpr int kCalcStarted = 1;
inline constexpr int kCalcBusy = -1;
inline constexpr int kCalcNothingToDo = -2;

struct CalcEngineHooks {
  std::function<int(CalcRun run)> dispatch;
  // Asks the running calculation to stop; it reports its end soon after.
  std::function<void()> stop;
  std::function<bool()> running;
  // Stops the running calculation and waits for its worker (at the close).
  std::function<void()> finish;
  // A calculation request of the formula library or of a report: the engine keeps its own copy
  // and reports to the window. silentOnEmpty receives the request's wish to stay silent about an
  // empty stock range. The answers of DispatchCalcRequestOf.
  std::function<int(const formula::CalcRequest* request, platform::WindowHandle window, bool* silentOnEmpty)>
      dispatchRequest;
  // The single-instrument line calculation of a request record (host command 66).
  std::function<int(void* request)> lineCalc;
};

// Answers of DispatchCalcRequestOf besides kCalcStarted and kCalcBusy: the engine started no
// thread, and the kind has no worker.
inline constexpr int kCalcNotStarted = 0;
inline constexpr int kCalcNotAvailable = -3;

void InstallCalcEngine(CalcEngineHooks hooks);
// Hands the request to the engine: 1 started, 0 no thread, -1 busy (a running calculation is
// stopped) or no request or range, -2 an empty range, -3 not available (also without an
// engine).
int DispatchCalcRequestOf(const formula::CalcRequest* request, platform::WindowHandle window, bool* silentOnEmpty);
// 101 without an engine.
int RunLineCalc(void* request);
// Starts the run: kCalcStarted, kCalcBusy (also without an engine) or kCalcNothingToDo.
int DispatchCalcRun(CalcRun run);
void StopRunningCalc();
bool IsCalcRunning();
void FinishCalc();

// The analysis report that takes the report commands of the page frames: the window of the report
// shown last (0: none). A report enters itself when it is made and leaves when it goes.
void SetAnalysisReportWindow(platform::WindowHandle window);
void ForgetAnalysisReportWindow(platform::WindowHandle window);
platform::WindowHandle GetAnalysisReportWindow();
// The host commands of the report tables, which the page library installs at start-up: 8 the
// screening result's add-to-sector dialog, 37 the screening result made in the library's selection
// window (argument: that window), 70 the interval report with a parameter record. Without it each
// answers 0.
class CZQChildFrame;
using ReportHostHook = std::function<std::intptr_t(CZQChildFrame& frame, std::int32_t command, std::intptr_t argument)>;
void InstallReportHostHook(ReportHostHook hook);
inline constexpr std::int32_t kHostAddHitsToSector = 8;
inline constexpr std::int32_t kHostMakeScreeningTable = 37;
inline constexpr std::int32_t kHostIntervalParameters = 70;
// Whether a command is one of the analysis reports' run commands.
bool IsAnalysisRunCommand(std::int32_t command);

}  // namespace childframe
