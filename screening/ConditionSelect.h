#pragma once
// Conditional selection: one condition, or several condition sets, tested on every instrument of
// the stock range; each instrument with hits is reported with the summary of its first hit's bar,
// and the hits are kept in the stock hit cache, from which the charts read the signals of an
// instrument (through the data source's screening record).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/CalcResults.h"
#include "foundation/StockCode.h"
#include "screening/ConditionEval.h"

namespace screening {

struct CalcJob;

// One instrument's outcome, in range order.
struct InstrumentReport {
  std::int32_t index = 0;
  foundation::CStockRecord stock;
  std::int32_t hitCount = 0;
  std::int32_t barCount = 0;
  std::optional<foundation::QuoteSummary> summary;
  // The run's result row of the instrument (empty without result columns).
  std::vector<foundation::CalcResultHolder> holders;
};

// Where a run's reports go, called on the run's own thread in range order.
struct SelectionSink {
  std::function<void(foundation::CalcResultHolder columns)> columnsAdded;
  std::function<void(InstrumentReport report)> result;
  std::function<void(std::uint16_t kind)> ended;
  // The number of threads computing the run (the calling one included), once they have started.
  std::function<void(std::int32_t threads)> started;
};

// The number of cores the process may run on (its affinity mask), at least 1.
std::size_t UsableCoreCount();
// The threads of a run over `instruments` instruments: the requested number (0: one per usable
// core), never more than the usable cores nor than the instruments, at least 1.
std::size_t SelectionThreadCount(std::int32_t requested, std::size_t instruments);

// Runs the selection of the job with the given number of threads (0: one per usable core) while
// the state stays -2; the state is not changed here.
void ConditionSelectCalc(const CalcJob& job, const std::atomic<std::int32_t>& state, const SelectionSink& sink);

// Hands the context's data source the instrument and its bars (price unit and decimals of the
// instrument) and marks the source as set.
void PrepareContextSource(ConditionContext& context, const foundation::CStockRecord& stock,
                          std::span<const marketdata::DayRecord> bars);
// A data-field condition tested on the instrument's finance or quote field as "%.3f" text; a
// missing field does not hold.
void EvaluateDataField(ConditionContext& context, const foundation::CStockRecord& stock);

// The bar of a hit from the context's data source: null without the series or outside the bars;
// a hit without bar or date carries its two values in the amount and volume slots. out, when given,
// receives the bar's date as text.
std::optional<foundation::QuoteSummary> BuildQuoteSummary(const ConditionHit& hit, ConditionContext& context,
                                                          std::string* out = nullptr);

// The stock hit cache: the hits of the last selection by instrument, newest first. Thread-safe;
// an array handed out stays valid until the cache is cleared.
void StoreStockHits(const foundation::StockCode* code, std::vector<ConditionHit> hits);
const std::vector<ConditionHit>* FindStockHits(const foundation::StockCode* code);
// The cache's hits, else those of the running stock-selection monitor (not available).
const std::vector<ConditionHit>* GetStockHits(const foundation::StockCode* code);
// Empties the cache (the user-interface thread, while no selection runs).
void ClearStockHitCache(bool deleteMap);
// The monitor's hits of an instrument, installed by the monitor engines (screening/MonitorInstall.cpp).
using MonitorHitLookup = std::function<const std::vector<ConditionHit>*(const foundation::StockCode& code)>;
void InstallMonitorHitLookup(MonitorHitLookup lookup);

}  // namespace screening
