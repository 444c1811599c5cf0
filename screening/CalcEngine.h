#pragma once
// The calculation engine: one screening calculation at a time, started by the dispatch of a
// calculation request (or a batch calculation of formulas), on a worker thread of its own whose
// instrument loop spreads over every core the process may use. Each thread of a run reads bars,
// compiles the run's formulas and keeps its data source and condition contexts for itself; it
// never touches the published formulas. Results reach the user-interface thread as owned copies, queued in the
// order of the stock range; the workers never wait for that thread. A stop ends the run after the
// instruments in hand.
//
// Run state: 0 idle, 1 thread started, -2 running, 2 stop requested.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "childframe/CalcEngineHooks.h"
#include "foundation/CStockRecord.h"
#include "platform/Window.h"

namespace formula {
class CExpression;
class CalcRequest;
class CZQDataSource;
}  // namespace formula

namespace marketdata {
class CLocalDataProvider;
}

namespace foundation {
class CalcResultHolder;
}

namespace platform {
class Thread;
}

namespace screening {

class RunFormulaSet;

// The value of an instrument without bars, or of a formula that does not compile.
inline constexpr double kInvalidValue = 2147483647.0;

inline constexpr std::int32_t kRunIdle = 0;
inline constexpr std::int32_t kRunStarted = 1;
inline constexpr std::int32_t kRunRunning = -2;
inline constexpr std::int32_t kRunStopping = 2;
inline bool StillRunning(const std::atomic<std::int32_t>& state) { return state.load() == kRunRunning; }

// The daily period code, and the flags of the data sources a calculation keeps for itself.
inline constexpr std::int32_t kDayPeriodCode = 6;
inline constexpr std::uint32_t kEngineSourceFlags = 0x120000;

// The worker a request's kind word chooses, tested in this order.
enum class CalcWorkerKind { kIntelligentSelect, kSectorStatistics, kConditionList, kRanking, kConditionSelect };
CalcWorkerKind ChooseCalcWorker(std::uint16_t kind);

// What a dispatch hands the engine: its own copy of the request (kept alive for the whole run),
// whether the request named a stock range, the range's instruments, the window the results go
// to, the formulas the conditions name, and the number of threads (0: one per core the process may
// use; never more than those cores).
struct CalcJob {
  std::shared_ptr<const formula::CalcRequest> request;
  bool hasRange = true;
  std::vector<foundation::CStockRecord> stocks;
  platform::WindowHandle resultWindow = 0;
  std::shared_ptr<const RunFormulaSet> formulas;
  std::int32_t threads = 0;
};

// Answers of DispatchCalcRequest.
inline constexpr int kDispatchStarted = 1;
inline constexpr int kDispatchNotStarted = 0;
inline constexpr int kDispatchRefused = -1;
inline constexpr int kDispatchEmptyRange = -2;
// The kind has no worker body.
inline constexpr int kDispatchNotAvailable = -3;

// The run of one worker with the engine's state; the body runs on the worker thread.
using CalcWorkerBody = std::function<void(const CalcJob& job, std::atomic<std::int32_t>& state)>;
// Installs the worker of a later kind (null: not available).
void InstallCalcWorker(CalcWorkerKind kind, CalcWorkerBody body);

class CCalcEngine {
 public:
  CCalcEngine();
  // Stops a running calculation and waits for its worker.
  ~CCalcEngine();
  CCalcEngine(const CCalcEngine&) = delete;
  CCalcEngine& operator=(const CCalcEngine&) = delete;

  // A batch calculation of formulas: kCalcStarted, kCalcBusy while a run goes on,
  // kCalcNothingToDo for a run without instruments.
  int Dispatch(childframe::CalcRun run);
  // A calculation request: a running calculation is stopped and -1 answered (dispatch again
  // once it has ended); -1 also without a request or, for a selection, without a range; -2 for
  // an empty range; -3 for a kind without a worker body; else 1 started, 0 no thread.
  int DispatchRequest(CalcJob job);
  // Starts the body on the engine's thread: state 1, then the body; false (state 0) when no
  // thread could be started. The body sets -2 at its start and 0 at its end.
  bool StartCalcThread(std::function<void()> body);
  // Asks a started or running calculation to stop; nothing on an idle engine.
  void Stop();
  // Stops the run and waits for its worker.
  void Finish();
  bool IsRunning() const { return m_state.load() != kRunIdle; }
  std::atomic<std::int32_t>& State() { return m_state; }
  // Counts every dispatch: reports of an earlier run that are still queued are dropped.
  std::uint64_t Generation() const { return m_generation->load(); }
  const std::shared_ptr<std::atomic<std::uint64_t>>& GenerationToken() const { return m_generation; }

 private:
  std::atomic<std::int32_t> m_state{kRunIdle};
  std::unique_ptr<platform::Thread> m_thread;
  std::shared_ptr<std::atomic<std::uint64_t>> m_generation;
};

// The process-wide engine and its run state.
CCalcEngine& GetCalcEngine();
std::atomic<std::int32_t>& CalcRunState();
int DispatchCalcRequest(CalcJob job);
void StopRunningCalc();

// The engine's own bar reader and data source for calculations on the calling thread (the
// single-instrument line calculation), made on first use.
void EnsureCalcResources();
void ReleaseCalcResources();
formula::CZQDataSource* GetCalcDataSource();

// The formulas of a batch calculation, compiled for it alone; null where one did not compile.
class CompiledRun {
 public:
  CompiledRun();
  ~CompiledRun();
  CompiledRun(const CompiledRun&) = delete;
  CompiledRun& operator=(const CompiledRun&) = delete;
  std::vector<std::unique_ptr<formula::CExpression>> formulas;
};

// The values of one instrument: the last value (at or before the end date) of each formula's
// result, then the score: the change of the last close against the close before it, in percent.
// A formula that did not compile gives kInvalidValue.
std::vector<double> ComputeInstrumentValues(const CompiledRun& run, const foundation::CStockRecord& stock,
                                            std::int32_t endDate);
// The run's formulas compiled on the calling thread.
std::unique_ptr<CompiledRun> CompileRunFormulas(const std::vector<childframe::CalcFormula>& formulas);

void InstallCalcEngineHooks();

// "Compile Data" 30 to the window: the keys of the holder's columns and the holder.
void TellColumnsAdded(platform::WindowHandle window, const foundation::CalcResultHolder& columns);

}  // namespace screening
