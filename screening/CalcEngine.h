#pragma once
// The calculation engine of batch calculations: every formula of a run over the day bars of every
// instrument of the run, one run at a time, on a worker thread of its own. The formulas are
// compiled for the run alone, so the worker shares no formula object with the charts. Each
// instrument's values and the run's end are queued to the user-interface thread; the worker never
// waits for that thread. A stop ends the run after the instrument being computed.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "childframe/CalcEngineHooks.h"

namespace formula {
class CExpression;
}

namespace screening {

// The value of an instrument without bars, or of a formula that does not compile.
inline constexpr double kInvalidValue = 2147483647.0;

class CCalcEngine {
 public:
  CCalcEngine() = default;
  // Stops a running calculation and waits for its worker.
  ~CCalcEngine();
  CCalcEngine(const CCalcEngine&) = delete;
  CCalcEngine& operator=(const CCalcEngine&) = delete;

  // kCalcStarted, kCalcBusy while a run goes on, kCalcNothingToDo for a run without instruments.
  int Dispatch(childframe::CalcRun run);
  void Stop();
  // Stops the run and waits for its worker.
  void Finish();
  bool IsRunning() const { return m_running.load(); }

 private:
  struct Shared;
  std::shared_ptr<Shared> m_shared;
  std::atomic<bool> m_running{false};
};

// The formulas of a run, compiled for it alone; null where one did not compile.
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

// The engine of the program, installed as the page frames' calculation engine.
CCalcEngine& GetCalcEngine();
void InstallCalcEngineHooks();

}  // namespace screening
