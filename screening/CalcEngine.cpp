#include "screening/CalcEngine.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "formula/bridges/CalcRequest.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/SeriesSupport.h"
#include "foundation/CStockRecord.h"
#include "foundation/CalcResults.h"
#include "foundation/StockCode.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/DayRecord.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteWriter.h"
#include "platform/Messages.h"
#include "platform/Threads.h"
#include "screening/ConditionEval.h"
#include "screening/ConditionSelect.h"

namespace screening {

CompiledRun::CompiledRun() = default;
CompiledRun::~CompiledRun() = default;

namespace {

constexpr std::size_t kCodeRecordAt = 20;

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

std::mutex& WorkerMutex() {
  static std::mutex mutex;
  return mutex;
}

std::array<CalcWorkerBody, 4>& LaterWorkers() {
  static std::array<CalcWorkerBody, 4> workers;
  return workers;
}

// What the user-interface thread keeps of the run whose reports it hands on: the instruments that
// matched so far and the number reported with a result.
struct DeliveredRun {
  platform::WindowHandle window = 0;
  std::vector<foundation::CStockRecord> matched;
  std::int32_t answerState = 0;
  std::int32_t total = 0;
};

platform::MessageId CompileData() {
  static const platform::MessageId message = platform::RegisterMessage("Compile Data");
  return message;
}

void Tell(platform::WindowHandle window, platform::WParam code, platform::LParam value) {
  if (window != 0 && platform::IsWindowAlive(window)) platform::SendMessage(window, CompileData(), code, value);
}

// The sink of a selection: every report queued to the user-interface thread as an owned copy,
// handed to the result window there while the run is still the engine's current one.
SelectionSink QueuedSink(const CalcJob& job, const std::shared_ptr<std::atomic<std::uint64_t>>& generation) {
  const std::uint64_t mine = generation->load();
  auto run = std::make_shared<DeliveredRun>();
  run->window = job.resultWindow;
  run->total = static_cast<std::int32_t>(job.stocks.size());
  const auto current = [generation, mine] { return generation->load() == mine; };
  SelectionSink sink;
  sink.columnsAdded = [run, current](foundation::CalcResultHolder columns) {
    platform::PostToUiThread([run, current, columns = std::move(columns)] {
      if (current()) TellColumnsAdded(run->window, columns);
    });
  };
  sink.result = [run, current](InstrumentReport report) {
    platform::PostToUiThread([run, current, report = std::move(report)] {
      if (!current()) return;
      foundation::CalcResultItem item;
      item.holders = report.holders.empty() ? nullptr : &report.holders;
      item.instrument = &report.stock;
      item.matched = &run->matched;
      item.summary = report.summary ? &*report.summary : nullptr;
      foundation::CalcProgressEvent event;
      event.totalLength = run->total;
      event.receivedLength = report.index;
      event.item = &item;
      event.hitCount = report.hitCount;
      if (report.hitCount > 0) {
        ++run->answerState;
        if (report.summary) run->matched.push_back(report.stock);
        event.answerState = run->answerState;
        event.stock = &report.stock;
        Tell(run->window, foundation::calc_message::kResult, reinterpret_cast<platform::LParam>(&event));
      } else {
        event.answerState = run->answerState;
        event.barCount = report.barCount;
        Tell(run->window, foundation::calc_message::kNoHit, reinterpret_cast<platform::LParam>(&event));
      }
    });
  };
  sink.ended = [run, current](std::uint16_t kind) {
    platform::PostToUiThread([run, current, kind] {
      if (current()) Tell(run->window, foundation::calc_message::kRunEnded, kind);
    });
  };
  return sink;
}

}  // namespace

void TellColumnsAdded(platform::WindowHandle window, const foundation::CalcResultHolder& columns) {
  foundation::CalcProgressEvent event;
  if (!columns.Columns().empty()) {
    event.receivedLength = columns.Columns().front().key;
    event.totalLength = columns.Columns().back().key + 1;
  }
  event.holder = &columns;
  Tell(window, foundation::calc_message::kColumnsAdded, reinterpret_cast<platform::LParam>(&event));
}

CalcWorkerKind ChooseCalcWorker(std::uint16_t kind) {
  if ((kind & formula::kRequestIntelligent) != 0) return CalcWorkerKind::kIntelligentSelect;
  if ((kind & formula::kRequestSectorStatistics) != 0) return CalcWorkerKind::kSectorStatistics;
  if ((kind & formula::kRequestListTask) != 0) return CalcWorkerKind::kConditionList;
  if ((kind & formula::kRequestRanking) != 0) return CalcWorkerKind::kRanking;
  return CalcWorkerKind::kConditionSelect;
}

void InstallCalcWorker(CalcWorkerKind kind, CalcWorkerBody body) {
  if (kind == CalcWorkerKind::kConditionSelect) return;
  const std::lock_guard<std::mutex> lock(WorkerMutex());
  LaterWorkers()[static_cast<std::size_t>(kind)] = std::move(body);
}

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
  period.periodCode = kDayPeriodCode;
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

CCalcEngine::CCalcEngine() : m_generation(std::make_shared<std::atomic<std::uint64_t>>(0)) {}

CCalcEngine::~CCalcEngine() { Finish(); }

void CCalcEngine::Finish() {
  Stop();
  if (m_thread) {
    m_thread->Join();
    m_thread.reset();
  }
}

void CCalcEngine::Stop() {
  std::int32_t expected = kRunRunning;
  if (m_state.compare_exchange_strong(expected, kRunStopping)) return;
  expected = kRunStarted;
  m_state.compare_exchange_strong(expected, kRunStopping);
}

bool CCalcEngine::StartCalcThread(std::function<void()> body) {
  // The worker of the run before has ended (it set the state to 0 as its last step).
  if (m_thread) {
    m_thread->Join();
    m_thread.reset();
  }
  m_state.store(kRunStarted);
  auto thread = std::make_unique<platform::Thread>();
  std::atomic<std::int32_t>* state = &m_state;
  const bool started = thread->Start([state, body = std::move(body)] {
    // A stop asked before the worker got going leaves the state at 2: the body's loops do not run
    // and it only reports its end.
    std::int32_t expected = kRunStarted;
    state->compare_exchange_strong(expected, kRunRunning);
    body();
    state->store(kRunIdle);
  });
  if (!started) {
    m_state.store(kRunIdle);
    return false;
  }
  m_thread = std::move(thread);
  return true;
}

int CCalcEngine::Dispatch(childframe::CalcRun run) {
  if (IsRunning()) return childframe::kCalcBusy;
  if (run.stocks.empty()) return childframe::kCalcNothingToDo;
  std::atomic<std::int32_t>* state = &m_state;
  const bool started = StartCalcThread([state, run = std::move(run)] {
    const std::unique_ptr<CompiledRun> compiled = CompileRunFormulas(run.formulas);
    bool stopped = false;
    for (std::size_t i = 0; i < run.stocks.size(); ++i) {
      if (state->load() != kRunRunning) {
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
  });
  return started ? childframe::kCalcStarted : childframe::kCalcBusy;
}

int CCalcEngine::DispatchRequest(CalcJob job) {
  if (IsRunning()) {
    Stop();
    return kDispatchRefused;
  }
  if (!job.request) return kDispatchRefused;
  const CalcWorkerKind kind = ChooseCalcWorker(job.request->GetKind());
  m_generation->fetch_add(1);
  std::atomic<std::int32_t>* state = &m_state;
  if (kind != CalcWorkerKind::kConditionSelect) {
    CalcWorkerBody body;
    {
      const std::lock_guard<std::mutex> lock(WorkerMutex());
      body = LaterWorkers()[static_cast<std::size_t>(kind)];
    }
    if (!body) return kDispatchNotAvailable;
    return StartCalcThread([state, body = std::move(body), job = std::move(job)] { body(job, *state); })
               ? kDispatchStarted
               : kDispatchNotStarted;
  }
  if (!job.hasRange) return kDispatchRefused;
  if (job.stocks.empty()) return kDispatchEmptyRange;
  ClearStockHitCache(false);
  SelectionSink sink = QueuedSink(job, m_generation);
  return StartCalcThread([state, sink = std::move(sink), job = std::move(job)] {
           ConditionSelectCalc(job, *state, sink);
         })
             ? kDispatchStarted
             : kDispatchNotStarted;
}

CCalcEngine& GetCalcEngine() {
  static CCalcEngine engine;
  return engine;
}

std::atomic<std::int32_t>& CalcRunState() { return GetCalcEngine().State(); }
int DispatchCalcRequest(CalcJob job) { return GetCalcEngine().DispatchRequest(std::move(job)); }
void StopRunningCalc() { GetCalcEngine().Stop(); }

namespace {

struct EngineResources {
  std::unique_ptr<marketdata::CLocalDataProvider> reader;
  std::unique_ptr<formula::CZQDataSource> source;
};

EngineResources& Resources() {
  static EngineResources resources;
  return resources;
}

}  // namespace

void EnsureCalcResources() {
  EngineResources& resources = Resources();
  if (!resources.reader) resources.reader = std::make_unique<marketdata::CLocalDataProvider>();
  if (!resources.source) resources.source = std::make_unique<formula::CZQDataSource>(kEngineSourceFlags);
}

void ReleaseCalcResources() {
  Resources().reader.reset();
  Resources().source.reset();
}

formula::CZQDataSource* GetCalcDataSource() { return Resources().source.get(); }

}  // namespace screening
