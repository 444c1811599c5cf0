#include "screening/ConditionSelect.h"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>

#include <sched.h>
#include <unistd.h>

#include "formula/bridges/CFormulaCondition.h"
#include "formula/bridges/CalcRequest.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaText.h"
#include "marketdata/TradingSessions.h"
#include "platform/Threads.h"
#include "screening/CalcEngine.h"
#include "screening/ConditionGroups.h"
#include "screening/ResultColumns.h"

namespace screening {
namespace {

constexpr std::int32_t kFirstQuoteField = 10000;
constexpr std::int32_t kLastQuoteField = 10151;
constexpr double kNoFieldValue = -2147483648.0;

struct HitCache {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<std::vector<ConditionHit>>> hits;
  // Arrays replaced during a run stay until the cache is cleared: a reader may hold one.
  std::vector<std::unique_ptr<std::vector<ConditionHit>>> replaced;
  MonitorHitLookup monitor;
};

HitCache& Cache() {
  static HitCache cache;
  return cache;
}

std::string KeyOf(const foundation::StockCode& code) {
  return std::to_string(code.marketType) + ":" + code.GetCodeText();
}

// What one thread of a run keeps for itself.
struct SelectThread {
  formula::CZQDataSource source;
  ConditionGroups groups;
  foundation::CalcResultHolder holder;
  bool hasHolder = false;
  // One condition on bars: its source borrows each instrument's bars from the thread's read buffer,
  // since nothing reads them once the next instrument is read.
  bool borrow = false;
};

bool BorrowsBars(const ConditionGroups& groups) {
  return groups.size() == 1 && groups.front()->contexts.size() == 1 &&
         (groups.front()->contexts.front()->condition->GetKind() & 0xFF) != kDataFieldKind;
}

// PrepareContextSource; with borrow the source borrows the bars (PrepareBorrowed).
void PrepareSource(ConditionContext& context, const foundation::CStockRecord& stock,
                   std::span<const marketdata::DayRecord> bars, bool borrow) {
  const foundation::StockCode code = stock.Code();
  formula::PeriodRecord period;
  period.periodCode = static_cast<std::uint16_t>(context.condition != nullptr ? context.condition->GetPeriod() : kDayPeriodCode);
  period.count = static_cast<std::uint16_t>(std::max<std::int16_t>(context.bars.units, 1));
  context.source->SetCurrentStock(formula::StockCode{code.marketType, stock.GetCodeText()}, period);
  const auto count = static_cast<std::int32_t>(bars.size());
  const std::int32_t priceUnit = marketdata::GetPriceUnitOfCode(&code);
  const auto decimals = static_cast<std::int16_t>(marketdata::GetCodeDecimals(&code));
  if (borrow) {
    context.source->PrepareBorrowed(bars.data(), count, 1, 1, 0, priceUnit, decimals);
  } else {
    context.source->Prepare(bars.data(), count, 1, 1, 0, priceUnit, decimals);
  }
  context.sourceFlag = 0;
  context.sourceFlag = 1;
}

// The bars of the context's period for the instrument: the count read (0 for none), the data
// source prepared with them. With borrow the source borrows them from the thread's read buffer,
// where they stay until the next read (the instrument's test releases them at its end).
std::int32_t ReadInstrumentBars(ConditionContext& context, const foundation::CStockRecord& stock, bool adjusted,
                                bool borrow) {
  const foundation::StockCode code = stock.Code();
  context.bars.code = code;
  const std::vector<marketdata::DayRecord>* bars = ReadContextBars(context, code, adjusted ? 1 : 0);
  if (bars == nullptr || bars->empty()) return 0;
  PrepareSource(context, stock, *bars, borrow);
  return static_cast<std::int32_t>(bars->size());
}

}  // namespace

std::size_t UsableCoreCount() {
  // The mask is sized for the machine's processors, so that a process on a machine of more than
  // CPU_SETSIZE processors reads all of it.
  const long configured = ::sysconf(_SC_NPROCESSORS_CONF);
  const auto processors = static_cast<std::size_t>(std::max<long>(configured, CPU_SETSIZE));
  cpu_set_t* mask = CPU_ALLOC(processors);
  if (mask == nullptr) return std::max(1u, std::thread::hardware_concurrency());
  const std::size_t bytes = CPU_ALLOC_SIZE(processors);
  CPU_ZERO_S(bytes, mask);
  std::size_t usable = 0;
  if (::sched_getaffinity(0, bytes, mask) == 0) usable = static_cast<std::size_t>(CPU_COUNT_S(bytes, mask));
  CPU_FREE(mask);
  return usable > 0 ? usable : std::max(1u, std::thread::hardware_concurrency());
}

std::size_t SelectionThreadCount(std::int32_t requested, std::size_t instruments) {
  const std::size_t cores = UsableCoreCount();
  const std::size_t wanted = requested > 0 ? std::min(static_cast<std::size_t>(requested), cores) : cores;
  return std::max<std::size_t>(1, std::min(wanted, std::max<std::size_t>(instruments, 1)));
}

void PrepareContextSource(ConditionContext& context, const foundation::CStockRecord& stock,
                          std::span<const marketdata::DayRecord> bars) {
  PrepareSource(context, stock, bars, false);
}

void EvaluateDataField(ConditionContext& context, const foundation::CStockRecord& stock) {
  const foundation::StockCode code = stock.Code();
  formula::PeriodRecord period;
  context.source->SetCurrentStock(formula::StockCode{code.marketType, stock.GetCodeText()}, period);
  const std::int32_t field = std::atoi(context.condition->GetLineName().c_str());
  const double value = field >= kFirstQuoteField && field <= kLastQuoteField
                           ? context.source->GetDynaValue(field)
                           : context.source->GetFinanceField(field);
  // A missing field holds no condition: its marker is no number to compare.
  if (value == kNoFieldValue || value == formula::LowestValue) {
    context.result = 0;
    return;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  const std::string valueText = text;
  context.result = EvalCondition(context.condition, &context, 0, 0, &valueText);
}

namespace {

// The hits of the instrument: tests every condition, combines each group and chains the groups.
InstrumentReport TestInstrument(SelectThread& thread, const formula::CalcRequest& request,
                                const foundation::CStockRecord& stock, std::int32_t index,
                                const std::atomic<std::int32_t>& state) {
  InstrumentReport report;
  report.index = index;
  report.stock = stock;
  if (thread.hasHolder) thread.holder.ResetValues();
  const bool adjusted = (request.GetKind() & formula::kRequestAdjusted) != 0;
  const std::int32_t start = request.GetStartDate();
  const std::int32_t end = request.GetEndDate();
  for (auto& group : thread.groups) {
    if (state.load() != kRunRunning) break;
    for (auto& context : group->contexts) {
      if (state.load() != kRunRunning) break;
      if ((context->condition->GetKind() & 0xFF) == kDataFieldKind) {
        EvaluateDataField(*context, stock);
        continue;
      }
      const std::int32_t count = ReadInstrumentBars(*context, stock, adjusted, thread.borrow);
      if (count == 0) {
        context->result = 0;
        continue;
      }
      report.barCount = count;
      context->result = EvalCondition(context->condition, context.get(), 0, count);
    }
    if (group->contexts.size() == 1) {
      ConditionContext& only = *group->contexts.front();
      const bool field = (only.condition->GetKind() & 0xFF) == kDataFieldKind;
      for (const ConditionHit& hit : only.hits) {
        if (field || start == 0 || (hit.date >= start && hit.date <= end)) group->hits.push_back(hit);
      }
      only.hits.clear();
    } else {
      CombineGroupHits(*group, start, end);
    }
  }
  if (thread.groups.size() == 1) {
    ConditionGroup& group = *thread.groups.front();
    report.hitCount = static_cast<std::int32_t>(group.hits.size());
    if (!group.hits.empty()) report.summary = BuildQuoteSummary(group.hits.front(), *group.contexts.back());
    if (!group.hits.empty() && (request.GetKind() & formula::kRequestKeepHits) != 0) {
      std::vector<ConditionHit> kept(group.hits.rbegin(), group.hits.rend());
      const foundation::StockCode code = stock.Code();
      StoreStockHits(&code, std::move(kept));
    }
  } else if (thread.groups.size() > 1) {
    std::vector<ConditionHit> matches;
    report.hitCount = ChainGroupHits(thread.groups, &matches);
    if (!matches.empty()) {
      const foundation::StockCode code = stock.Code();
      StoreStockHits(&code, std::move(matches));
    }
  }
  for (auto& group : thread.groups) group->hits.clear();
  if (thread.hasHolder) report.holders.push_back(thread.holder);
  // Nothing reads the instrument's bars any more: the source lets them go before the report is
  // handed on (whatever that does on this thread).
  if (thread.borrow) thread.source.ReleaseBorrowedBars();
  return report;
}

// The slots of a run's reports, filled by the threads, handed on in range order.
struct ReportQueue {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<InstrumentReport>> slots;
  std::int32_t running = 0;
};

}  // namespace

void ConditionSelectCalc(const CalcJob& job, const std::atomic<std::int32_t>& state, const SelectionSink& sink) {
  const formula::CalcRequest& request = *job.request;
  const std::uint16_t kind = request.GetKind();
  const auto finish = [&] {
    if (sink.ended) sink.ended(kind);
  };
  if ((kind & (formula::kRequestOneCondition | formula::kRequestConditionList)) == 0) {
    finish();
    return;
  }
  const std::size_t total = job.stocks.size();
  const std::size_t threads = SelectionThreadCount(job.threads, total);

  // Every thread's own data source, contexts and compiled formulas.
  std::vector<std::unique_ptr<SelectThread>> own(threads);
  ColumnKeys keys;
  for (std::size_t t = 0; t < threads; ++t) {
    own[t] = std::make_unique<SelectThread>();
    own[t]->groups = BuildConditionGroups(request, kOwnPeriod, job.formulas.get(), &own[t]->source);
    own[t]->borrow = BorrowsBars(own[t]->groups);
    if (!request.Columns().empty()) {
      own[t]->hasHolder = true;
      std::vector<formula::ColumnEvaluator> columns;
      for (const formula::ColumnEvaluator& column : request.Columns()) {
        columns.emplace_back();
        columns.back().CopyFrom(column);
      }
      // Every thread's holder has the same columns; the keys are given once.
      if (t == 0) {
        RegisterResultColumns(&own[t]->holder, columns, &keys);
      } else {
        for (const auto& column : own[0]->holder.Columns()) own[t]->holder.AddColumn(column.key, column.title);
      }
    }
  }
  if (own.front()->hasHolder && sink.columnsAdded) sink.columnsAdded(own.front()->holder);
  if (own.front()->groups.empty()) {
    finish();
    return;
  }
  ColumnKeyCounter().store(kRunColumnKey);

  ReportQueue queue;
  queue.slots.resize(total);
  std::atomic<std::size_t> next{0};
  const auto work = [&](SelectThread& thread) {
    std::optional<formula::BorrowedBarsScope> borrowing;
    if (thread.borrow) borrowing.emplace(thread.source);
    for (;;) {
      if (state.load() != kRunRunning) break;
      const std::size_t index = next.fetch_add(1);
      if (index >= total) break;
      InstrumentReport report = TestInstrument(thread, request, job.stocks[index], static_cast<std::int32_t>(index), state);
      const std::lock_guard<std::mutex> lock(queue.mutex);
      queue.slots[index] = std::move(report);
      queue.changed.notify_all();
    }
    const std::lock_guard<std::mutex> lock(queue.mutex);
    --queue.running;
    queue.changed.notify_all();
  };
  std::vector<std::unique_ptr<platform::Thread>> helpers;
  queue.running = static_cast<std::int32_t>(threads);
  for (std::size_t t = 1; t < threads; ++t) {
    auto helper = std::make_unique<platform::Thread>();
    SelectThread* mine = own[t].get();
    if (!helper->Start([&work, mine] { work(*mine); })) {
      const std::lock_guard<std::mutex> lock(queue.mutex);
      --queue.running;
      continue;
    }
    helpers.push_back(std::move(helper));
  }
  if (sink.started) sink.started(static_cast<std::int32_t>(helpers.size() + 1));
  // This thread computes too, and hands on every report whose turn has come.
  std::size_t reported = 0;
  const auto handOn = [&] {
    for (;;) {
      std::optional<InstrumentReport> ready;
      {
        const std::lock_guard<std::mutex> lock(queue.mutex);
        if (reported >= total || !queue.slots[reported]) return;
        ready = std::move(queue.slots[reported]);
        queue.slots[reported].reset();
      }
      ++reported;
      if (sink.result) sink.result(std::move(*ready));
    }
  };
  {
    SelectThread& mine = *own.front();
    std::optional<formula::BorrowedBarsScope> borrowing;
    if (mine.borrow) borrowing.emplace(mine.source);
    for (;;) {
      if (state.load() != kRunRunning) break;
      const std::size_t index = next.fetch_add(1);
      if (index >= total) break;
      InstrumentReport report = TestInstrument(mine, request, job.stocks[index], static_cast<std::int32_t>(index), state);
      {
        const std::lock_guard<std::mutex> lock(queue.mutex);
        queue.slots[index] = std::move(report);
      }
      handOn();
    }
    const std::lock_guard<std::mutex> lock(queue.mutex);
    --queue.running;
  }
  // The helpers finish the instruments in hand; their reports follow in order.
  for (;;) {
    handOn();
    std::unique_lock<std::mutex> lock(queue.mutex);
    if (queue.running == 0) break;
    queue.changed.wait(lock, [&] { return queue.running == 0 || (reported < total && queue.slots[reported]); });
  }
  for (auto& helper : helpers) helper->Join();
  handOn();
  for (auto& thread : own) ClearConditionGroups(thread->groups);
  finish();
}

std::optional<foundation::QuoteSummary> BuildQuoteSummary(const ConditionHit& hit, ConditionContext& context,
                                                          std::string* out) {
  foundation::QuoteSummary summary;
  if (hit.bar < 0 || hit.date == 0 || hit.date == -1) {
    summary.amount = hit.value1;
    summary.volume = hit.value2;
    return summary;
  }
  formula::CZQDataSource* source = context.source;
  if (source == nullptr || hit.bar >= source->GetBarCount()) return std::nullopt;
  // The bar's values alone: the fields that the condition did not read are not made for them.
  constexpr std::uint16_t kFields[] = {formula::kFieldDate, formula::kFieldOpen,   formula::kFieldHigh,
                                       formula::kFieldLow,  formula::kFieldClose,  formula::kFieldVolume,
                                       formula::kFieldAmount};
  double values[std::size(kFields)] = {};
  for (std::size_t f = 0; f < std::size(kFields); ++f) {
    if (!source->ReadBarValue(kFields[f], hit.bar, &values[f])) return std::nullopt;
  }
  summary.date = static_cast<std::int32_t>(values[0]);
  summary.open = static_cast<float>(values[1]);
  summary.high = static_cast<float>(values[2]);
  summary.low = static_cast<float>(values[3]);
  summary.close = static_cast<float>(values[4]);
  summary.volume = static_cast<float>(values[5]);
  summary.amount = static_cast<float>(values[6]);
  double previousClose = 0.0;
  double previousHigh = 0.0;
  if (hit.bar >= 1 && source->ReadBarValue(formula::kFieldClose, hit.bar - 1, &previousClose) &&
      source->ReadBarValue(formula::kFieldHigh, hit.bar - 1, &previousHigh)) {
    summary.previousClose = static_cast<float>(previousClose);
    summary.previousHigh = static_cast<float>(previousHigh);
  }
  if (out != nullptr) {
    char text[16];
    std::snprintf(text, sizeof text, "%08d", summary.date);
    *out = text;
  }
  return summary;
}

void StoreStockHits(const foundation::StockCode* code, std::vector<ConditionHit> hits) {
  if (code == nullptr) return;
  HitCache& cache = Cache();
  // The key and the array are made before the lock: the threads of a run store at once.
  std::string key = KeyOf(*code);
  auto kept = std::make_unique<std::vector<ConditionHit>>(std::move(hits));
  const std::lock_guard<std::mutex> lock(cache.mutex);
  auto& slot = cache.hits[std::move(key)];
  if (slot) cache.replaced.push_back(std::move(slot));
  slot = std::move(kept);
}

const std::vector<ConditionHit>* FindStockHits(const foundation::StockCode* code) {
  if (code == nullptr) return nullptr;
  HitCache& cache = Cache();
  const std::lock_guard<std::mutex> lock(cache.mutex);
  const auto found = cache.hits.find(KeyOf(*code));
  return found != cache.hits.end() ? found->second.get() : nullptr;
}

const std::vector<ConditionHit>* GetStockHits(const foundation::StockCode* code) {
  if (const std::vector<ConditionHit>* hits = FindStockHits(code)) return hits;
  if (code == nullptr) return nullptr;
  MonitorHitLookup monitor;
  {
    const std::lock_guard<std::mutex> lock(Cache().mutex);
    monitor = Cache().monitor;
  }
  return monitor ? monitor(*code) : nullptr;
}

void ClearStockHitCache(bool) {
  HitCache& cache = Cache();
  const std::lock_guard<std::mutex> lock(cache.mutex);
  cache.hits.clear();
  cache.replaced.clear();
}

void InstallMonitorHitLookup(MonitorHitLookup lookup) {
  const std::lock_guard<std::mutex> lock(Cache().mutex);
  Cache().monitor = std::move(lookup);
}

}  // namespace screening
