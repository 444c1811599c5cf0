#include "screening/CalcEngine.h"

#include <algorithm>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/SeriesSupport.h"
#include "foundation/CStockRecord.h"
#include "foundation/StockCode.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/DayRecord.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteWriter.h"
#include "platform/Threads.h"

namespace screening {

CompiledRun::CompiledRun() = default;
CompiledRun::~CompiledRun() = default;

struct CCalcEngine::Shared {
  std::atomic<bool> stop{false};
  std::unique_ptr<platform::Thread> thread;
};

namespace {

constexpr std::size_t kCodeRecordAt = 20;
constexpr std::int32_t kDayPeriod = 6;

// The day bars of the instrument up to the end date, from the local store.
std::vector<marketdata::DayRecord> ReadDayBars(const foundation::CStockRecord& stock, std::int32_t endDate) {
  platform::ByteWriter record;
  record.WriteZeros(kCodeRecordAt);
  foundation::WriteStockCode(record, stock.Code());
  const std::vector<marketdata::DayRecord>* stored = marketdata::CLocalDataProvider::ReadAllDayBars(record.Bytes());
  if (stored == nullptr) return {};
  std::vector<marketdata::DayRecord> bars(*stored);
  if (endDate > 0) {
    bars.erase(std::remove_if(bars.begin(), bars.end(),
                              [endDate](const marketdata::DayRecord& bar) {
                                return bar.date > static_cast<std::uint32_t>(endDate);
                              }),
               bars.end());
  }
  return bars;
}

double LastValue(formula::CExpression& formula, formula::CZQDataSource& source) {
  formula::FormulaLine line;
  line.SetDataSource(&source);
  if (formula.CalculateLine(&line, 0, 0, nullptr, nullptr, nullptr) != 1 || line.GetCount() <= 0) {
    return kInvalidValue;
  }
  return line.GetValues()[line.GetCount() - 1].GetValue();
}

}  // namespace

std::unique_ptr<CompiledRun> CompileRunFormulas(const std::vector<childframe::CalcFormula>& formulas) {
  auto run = std::make_unique<CompiledRun>();
  formula::CZQDataSource source;
  formula::CZQDataSource* previous = formula::ExchangeDefaultDataSource(&source);
  for (const childframe::CalcFormula& text : formulas) {
    auto compiled = std::make_unique<formula::CExpression>();
    compiled->SetName(text.name);
    const bool ok = !text.text.empty() && compiled->CompileFormula(text.text) == 0;
    run->formulas.push_back(ok ? std::move(compiled) : nullptr);
  }
  formula::ExchangeDefaultDataSource(previous);
  return run;
}

std::vector<double> ComputeInstrumentValues(const CompiledRun& run, const foundation::CStockRecord& stock,
                                            std::int32_t endDate) {
  std::vector<double> values(run.formulas.size(), kInvalidValue);
  std::vector<marketdata::DayRecord> bars = ReadDayBars(stock, endDate);
  if (bars.empty()) {
    values.push_back(kInvalidValue);
    return values;
  }
  formula::CZQDataSource source;
  formula::PeriodRecord period;
  period.periodCode = kDayPeriod;
  period.count = 1;
  source.SetCurrentStock(formula::StockCode{stock.Code().marketType, stock.GetCodeText()}, period);
  const foundation::StockCode code = stock.Code();
  source.Prepare(bars.data(), static_cast<std::int32_t>(bars.size()), 1, 1, 0, marketdata::GetPriceUnitOfCode(&code),
                 static_cast<std::int16_t>(marketdata::GetCodeDecimals(&code)));
  formula::CZQDataSource* previous = formula::ExchangeDefaultDataSource(&source);
  for (std::size_t i = 0; i < run.formulas.size(); ++i) {
    if (run.formulas[i]) values[i] = LastValue(*run.formulas[i], source);
  }
  formula::ExchangeDefaultDataSource(previous);
  const std::size_t n = bars.size();
  const double before = n >= 2 ? bars[n - 2].close : 0.0;
  values.push_back(before > 0 ? (bars[n - 1].close - before) * 100.0 / before : 0.0);
  return values;
}

CCalcEngine::~CCalcEngine() { Finish(); }

void CCalcEngine::Finish() {
  if (m_shared && m_shared->thread) {
    m_shared->stop.store(true);
    m_shared->thread->Join();
  }
}

int CCalcEngine::Dispatch(childframe::CalcRun run) {
  if (m_running.load()) return childframe::kCalcBusy;
  if (run.stocks.empty()) return childframe::kCalcNothingToDo;
  // The worker of the run before has ended (it cleared the running flag last).
  if (m_shared && m_shared->thread) m_shared->thread->Join();
  m_shared = std::make_shared<Shared>();
  m_running.store(true);
  std::shared_ptr<Shared> shared = m_shared;
  std::atomic<bool>* running = &m_running;
  shared->thread = std::make_unique<platform::Thread>();
  const bool started = shared->thread->Start([shared = shared.get(), running, run = std::move(run)] {
    const std::unique_ptr<CompiledRun> compiled = CompileRunFormulas(run.formulas);
    bool stopped = false;
    for (std::size_t i = 0; i < run.stocks.size(); ++i) {
      if (shared->stop.load()) {
        stopped = true;
        break;
      }
      std::vector<double> values = ComputeInstrumentValues(*compiled, run.stocks[i], run.endDate);
      if (run.onValues) {
        auto onValues = run.onValues;
        platform::PostToUiThread([onValues, index = static_cast<std::int32_t>(i), values = std::move(values)] {
          onValues(index, values);
        });
      }
    }
    if (run.onEnd) {
      auto onEnd = run.onEnd;
      platform::PostToUiThread([onEnd, stopped] { onEnd(stopped); });
    }
    running->store(false);
  });
  if (!started) {
    m_running.store(false);
    return childframe::kCalcBusy;
  }
  return childframe::kCalcStarted;
}

void CCalcEngine::Stop() {
  if (m_shared) m_shared->stop.store(true);
}

CCalcEngine& GetCalcEngine() {
  static CCalcEngine engine;
  return engine;
}

void InstallCalcEngineHooks() {
  childframe::CalcEngineHooks hooks;
  hooks.dispatch = [](childframe::CalcRun run) { return GetCalcEngine().Dispatch(std::move(run)); };
  hooks.stop = [] { GetCalcEngine().Stop(); };
  hooks.running = [] { return GetCalcEngine().IsRunning(); };
  hooks.finish = [] { GetCalcEngine().Finish(); };
  childframe::InstallCalcEngine(std::move(hooks));
}

}  // namespace screening
