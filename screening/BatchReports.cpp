#include "screening/BatchReports.h"

#include <algorithm>
#include <mutex>

#include "formula/bridges/CFormulaCondition.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaText.h"
#include "marketdata/MarketTableLock.h"
#include "marketdata/StockLookup.h"
#include "frame/RegisteredMessages.h"
#include "platform/Messages.h"
#include "platform/Threads.h"
#include "screening/CalcEngine.h"
#include "screening/ConditionGroups.h"
#include "screening/ConditionSelect.h"
#include "screening/ResultColumns.h"

namespace screening {
namespace {

// Look-up flags in the sector-index table (market 0x1400), where a sector's own instrument lives
// under the sector's name.
constexpr int kSectorIndexFlags = marketdata::kFindByName;

struct SectorPublication {
  std::mutex mutex;
  std::shared_ptr<const std::vector<formula::CalcSector>> sectors;
};

SectorPublication& Published() {
  static SectorPublication published;
  return published;
}

void Publish(std::shared_ptr<const std::vector<formula::CalcSector>> sectors) {
  const std::lock_guard<std::mutex> lock(Published().mutex);
  Published().sectors = std::move(sectors);
}

bool WindowAlive(const BatchSink& sink) { return !sink.windowAlive || sink.windowAlive(); }

std::vector<formula::ColumnEvaluator> CopyEvaluators(const std::vector<formula::ColumnEvaluator>& columns) {
  std::vector<formula::ColumnEvaluator> copies;
  for (const formula::ColumnEvaluator& column : columns) {
    if (!column.callback) continue;
    copies.emplace_back();
    copies.back().CopyFrom(column);
  }
  return copies;
}

}  // namespace

std::shared_ptr<const std::vector<formula::CalcSector>> GetRunningBlockReportSectors() {
  const std::lock_guard<std::mutex> lock(Published().mutex);
  return Published().sectors;
}

void BlockReport(const CalcJob& job, const std::atomic<std::int32_t>& state, const BatchSink& sink) {
  const formula::CalcRequest& request = *job.request;
  ColumnKeyCounter().store(kRunColumnKey);
  formula::CZQDataSource source(kEngineSourceFlags);
  std::vector<formula::ColumnEvaluator> copies;
  if (!request.Columns().empty()) {
    foundation::CalcResultHolder holder;
    RegisterResultColumnsKeyed(&holder, request.Columns(), nullptr);
    if (sink.columnsAdded) sink.columnsAdded(holder);
    copies = CopyEvaluators(request.Columns());
    const auto& sectors = request.Sectors();
    const auto& codes = request.CodeMap();
    auto published = std::make_shared<const std::vector<formula::CalcSector>>(sectors);
    Publish(published);
    for (std::size_t index = 0; index < sectors.size() && StillRunning(state); ++index) {
      const formula::CalcSector& sector = sectors[index];
      if (sector.members.empty()) continue;
      holder.ResetValues();
      std::vector<foundation::CStockRecord> members;
      for (const std::string& code : sector.members) {
        if (!StillRunning(state)) break;
        const auto found = codes.find(code);
        if (found != codes.end()) members.push_back(found->second);
      }
      const bool alive = WindowAlive(sink);
      if (alive) {
        for (const formula::ColumnEvaluator& column : copies) EvaluateList(column, &holder, &members, &source);
      }
      BatchResult result;
      result.index = static_cast<std::int32_t>(index);
      result.total = static_cast<std::int32_t>(sectors.size());
      {
        // Off the user-interface thread: the record is copied while the tables cannot change.
        const marketdata::MarketTablesReadLock lock;
        const foundation::CStockRecord* own = marketdata::FindStockInMarket(sector.name, kSectorIndexFlags);
        // The look-up matches a name's beginning: only the sector of exactly that name is its own.
        if (own != nullptr && own->GetName() == sector.name) result.instrument = *own;
      }
      result.holders.push_back(holder);
      if (alive && sink.result) sink.result(std::move(result));
    }
    Publish(nullptr);
  }
  if (WindowAlive(sink) && sink.ended) sink.ended(request.GetKind());
}

void TechSort(const CalcJob& job, const std::atomic<std::int32_t>& state, const BatchSink& sink) {
  const formula::CalcRequest& request = *job.request;
  const std::uint16_t kind = request.GetKind();
  ColumnKeyCounter().store(kRunColumnKey);
  const auto finish = [&] {
    if (WindowAlive(sink) && sink.ended) sink.ended(kind);
  };
  formula::CZQDataSource source(kEngineSourceFlags);
  const formula::RankingSet* ranking = request.GetRankingSet();
  // The holders: the columns' first, then one per indicator.
  std::vector<foundation::CalcResultHolder> holders;
  std::vector<formula::ColumnEvaluator> copies;
  std::vector<std::unique_ptr<formula::CFormulaCondition>> conditions;
  ConditionGroup group;
  bool hasGroup = false;
  if (ranking != nullptr) {
    hasGroup = true;
    group.from = request.GetStartDate();
    group.to = request.GetEndDate();
    if (request.Columns().empty()) {
      finish();
      return;
    }
    copies = CopyEvaluators(request.Columns());
    holders.reserve(1 + ranking->indicators.size());
    holders.emplace_back();
    RegisterResultColumns(&holders.front(), copies, nullptr);
    if (sink.columnsAdded) sink.columnsAdded(holders.front());
    for (const formula::CFormulaCondition& indicator : ranking->indicators) {
      conditions.push_back(std::make_unique<formula::CFormulaCondition>(indicator));
      holders.emplace_back();
    }
    if (ranking->indicators.empty()) group.contexts.push_back(std::make_unique<ConditionContext>());
    for (std::size_t i = 0; i < conditions.size(); ++i) {
      auto context = std::make_unique<ConditionContext>();
      context->condition = conditions[i].get();
      context->formulas = job.formulas.get();
      group.contexts.push_back(std::move(context));
    }
    for (auto& context : group.contexts) {
      context->source = &source;
      SetConditionPeriod(context.get(), kDayPeriodCode, context->condition);
    }
  }
  // Every indicator's lines are resolved once, before the loop: each drawn line gets a column.
  std::int32_t counter = ColumnKeyCounter().load();
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    if (!StillRunning(state)) break;
    ConditionContext& context = *group.contexts[i];
    context.holder = &holders[i + 1];
    context.columnCounter = &counter;
    ComputeConditionLines(context, 0, 0);
    if (sink.columnsAdded && !context.holder->Columns().empty()) sink.columnsAdded(*context.holder);
  }
  ColumnKeyCounter().store(counter);
  const bool adjusted = (kind & formula::kRequestAdjusted) != 0;
  const bool fromEnd = (kind & formula::kRequestRankFromEnd) != 0;
  const std::int32_t start = request.GetStartDate();
  const std::int32_t end = request.GetEndDate();
  const auto total = static_cast<std::int32_t>(job.stocks.size());
  for (std::int32_t index = 0; index < total && StillRunning(state); ++index) {
    const foundation::CStockRecord& stock = job.stocks[static_cast<std::size_t>(index)];
    for (auto& holder : holders) holder.ResetValues();
    if (hasGroup && !group.contexts.empty()) {
      ConditionContext& first = *group.contexts.front();
      const foundation::StockCode code = stock.Code();
      first.bars.code = code;
      const std::vector<marketdata::DayRecord>* read = ReadContextBars(first, code, adjusted ? 1 : 0);
      std::int32_t s = -1;
      std::int32_t e = -1;
      if (read != nullptr && !read->empty()) {
        const auto count = static_cast<std::int32_t>(read->size());
        s = start > 0 ? FindBarAtDate(start, *read, kBarAfter) : 0;
        if (fromEnd) {
          e = FindBarFromDate(end, *read);
          if (e == count) e = count - 1;
        } else {
          e = FindBarAtDate(end, *read, kBarBefore);
        }
      }
      if (e >= 0 && s >= 0) {
        if (s < 2) s = 0;
        const std::vector<marketdata::DayRecord> bars(read->begin(), read->begin() + e + 1);
        PrepareContextSource(first, stock, bars);
        for (auto& context : group.contexts) {
          if (context.get() != &first) context->sourceFlag = 1;
        }
        for (formula::ColumnEvaluator& column : copies) {
          if (start > 0 && column.arguments && !column.arguments->empty()) {
            column.arguments->front() = static_cast<double>(e - s + 1);
          }
          if (WindowAlive(sink)) EvaluateAt(column, &holders.front(), e, &source);
        }
        for (std::size_t i = 0; i < conditions.size() && StillRunning(state); ++i) {
          ComputeConditionLines(*group.contexts[i], 0, e + 1);
        }
      }
    }
    BatchResult result;
    result.index = index;
    result.total = total;
    result.instrument = stock;
    result.holders = holders;
    if (!WindowAlive(sink)) break;
    if (sink.result) sink.result(std::move(result));
  }
  for (auto& context : group.contexts) ResolveConditionLine(*context, std::string(), kResolveRelease);
  finish();
}

void ConditionListCalc(const CalcJob& job, const std::atomic<std::int32_t>& state, const BatchSink& sink) {
  const formula::CalcRequest& request = *job.request;
  if (request.GetList() == nullptr) return;
  formula::CZQDataSource source(kEngineSourceFlags);
  // One group per condition set: the groups read the conditions of this copy.
  std::unique_ptr<formula::CalcRequest> shaped = request.CloneForCalculation();
  shaped->SetKind(static_cast<std::uint16_t>((request.GetKind() & ~formula::kRequestOneCondition) |
                                             formula::kRequestConditionList));
  ConditionGroups groups = BuildConditionGroups(*shaped, kDayPeriodCode, job.formulas.get(), &source);
  ConditionListRow row;
  const auto total = static_cast<std::int32_t>(job.stocks.size());
  for (std::int32_t index = 0; index < total && StillRunning(state); ++index) {
    const foundation::CStockRecord& stock = job.stocks[static_cast<std::size_t>(index)];
    const foundation::StockCode code = stock.Code();
    row.index = index;
    row.values.clear();
    for (auto& group : groups) {
      if (!StillRunning(state)) break;
      for (auto& context : group->contexts) {
        if (!StillRunning(state)) break;
        double value = 0.0;
        context->bars.code = code;
        const std::vector<marketdata::DayRecord>* bars = ReadContextBars(*context, code, 0);
        if (bars != nullptr && !bars->empty()) {
          PrepareContextSource(*context, stock, *bars);
          const auto count = static_cast<std::int32_t>(bars->size());
          if (ComputeConditionLines(*context, 0, count) >= 1 && context->mainSlot != nullptr &&
              context->mainSlot->GetCount() >= count) {
            const double last = context->mainSlot->GetValues()[count - 1].GetValue();
            if (last != formula::InvalidValue) value = last;
          }
        }
        row.values.push_back(value);
      }
    }
    // The circulating capital of the instrument (its finance record through the data source).
    source.SetCurrentStock(formula::StockCode{code.marketType, stock.GetCodeText()}, formula::PeriodRecord{});
    const double capital = source.GetCapital();
    row.values.push_back(capital == formula::LowestValue ? 0.0 : capital);
    if (sink.row) sink.row(row);
  }
  // The receiver learns the run's end from the row past the last instrument; a stopped run sends none.
  if (StillRunning(state)) {
    row.index = total + 2;
    if (sink.row) sink.row(row);
  }
  ClearConditionGroups(groups);
}

}  // namespace screening

namespace screening {
namespace {

// Every report queued to the user-interface thread as an owned copy and handed to the window
// there while the run is still the engine's current one.
BatchSink QueuedBatchSink(platform::WindowHandle window, const std::shared_ptr<std::atomic<std::uint64_t>>& generation) {
  const std::uint64_t mine = generation->load();
  const auto current = [generation, mine] { return generation->load() == mine; };
  const auto tell = [window](platform::WParam code, platform::LParam value) {
    if (window != 0 && platform::IsWindowAlive(window)) platform::SendMessage(window, frame::CompileDataMessage(), code, value);
  };
  BatchSink sink;
  sink.windowAlive = [window] { return window != 0 && platform::IsWindowAlive(window); };
  sink.columnsAdded = [current, window](const foundation::CalcResultHolder& columns) {
    platform::PostToUiThread([current, window, columns] {
      if (current()) TellColumnsAdded(window, columns);
    });
  };
  sink.result = [current, tell](BatchResult result) {
    platform::PostToUiThread([current, tell, result = std::move(result)] {
      if (!current()) return;
      foundation::CalcResultItem item;
      item.holders = &result.holders;
      item.instrument = result.instrument ? &*result.instrument : nullptr;
      item.value = result.value.value_or(0.0);
      foundation::CalcProgressEvent event;
      event.totalLength = result.total;
      event.receivedLength = result.index;
      event.item = &item;
      event.stock = item.instrument;
      tell(foundation::calc_message::kResult, reinterpret_cast<platform::LParam>(&event));
    });
  };
  sink.row = [current, tell](ConditionListRow row) {
    platform::PostToUiThread([current, tell, row = std::move(row)] {
      if (current()) tell(foundation::calc_message::kListRow, reinterpret_cast<platform::LParam>(&row));
    });
  };
  sink.ended = [current, tell](std::uint16_t kind) {
    platform::PostToUiThread([current, tell, kind] {
      if (current()) tell(foundation::calc_message::kRunEnded, kind);
    });
  };
  return sink;
}

using BatchWorker = void (*)(const CalcJob&, const std::atomic<std::int32_t>&, const BatchSink&);

CalcWorkerBody Queued(BatchWorker worker) {
  return [worker](const CalcJob& job, std::atomic<std::int32_t>& state) {
    worker(job, state, QueuedBatchSink(job.resultWindow, GetCalcEngine().GenerationToken()));
  };
}

void RunIntelligentSelect(const CalcJob& job, const std::atomic<std::int32_t>& state, const BatchSink& sink) {
  IntelligentSelectCalc(job, state, sink);
}

}  // namespace

void InstallBatchWorkers() {
  InstallCalcWorker(CalcWorkerKind::kSectorStatistics, Queued(&BlockReport));
  InstallCalcWorker(CalcWorkerKind::kRanking, Queued(&TechSort));
  InstallCalcWorker(CalcWorkerKind::kConditionList, Queued(&ConditionListCalc));
  InstallCalcWorker(CalcWorkerKind::kIntelligentSelect, Queued(&RunIntelligentSelect));
}

}  // namespace screening
