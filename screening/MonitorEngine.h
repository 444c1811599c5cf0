#pragma once
// The monitor engines: the indicator alarms (".Indicate", 29903), the screening monitor
// (".SelectStock", 29904) and the two intelligent monitors (".Intelligent", 27198 and 27199). An
// engine keeps two condition lists (list 0: the quick alarms of the chart pages; list 1: the
// intelligent-selection conditions), runs one worker at a time over them and over its condition
// files, reports every instrument that meets a condition, and caches the marks of its conditions
// by instrument and period.
//
// The condition lists change only on the user-interface thread while no worker runs: a stop
// waits until the worker has ended, so two runs never overlap.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formula/bridges/CalcRequest.h"
#include "formula/bridges/TaskFiles.h"
#include "foundation/CalcResults.h"
#include "foundation/StockCode.h"
#include "platform/Threads.h"
#include "screening/ConditionEval.h"

namespace formula {
class CZQDataSource;
}

namespace screening {

// Engine kinds and their engine codes (the key of their requests and answers).
inline constexpr std::int32_t kIndicateMonitorKind = 29903;
inline constexpr std::int32_t kSelectStockMonitorKind = 29904;
inline constexpr std::int32_t kIntelligentMonitorKind = 27198;
inline constexpr std::int32_t kIntelligentMonitor2Kind = 27199;
// 1, 2, 4, 6; 0 for any other kind.
std::int32_t MonitorEngineCode(std::int32_t kind);

// The options of a condition: the 307-byte task header (display name at byte 0, flag word at
// byte 32, the result key as the 16-bit word at byte 52).
using MonitorOptions = formula::TaskHeader;
inline constexpr std::int32_t kMonitorSelected = 1;
inline constexpr std::int32_t kMonitorProcessed = 2;
inline constexpr std::int32_t kMonitorKeepMarks = 8;
std::uint16_t GetResultKey(const MonitorOptions& options);
void SetResultKey(MonitorOptions& options, std::uint16_t key);

// How a condition is watched.
struct MonitorSettings {
  // 0: processed once per worker run.
  std::int32_t keepMonitoring = 1;
  // The time window, in seconds after midnight, both ends included.
  bool windowOn = false;
  std::int32_t windowStart = 0;
  std::int32_t windowEnd = 0;
  // Bars asked for by the data requests (at least 65 leave the frame).
  std::int32_t barCount = 65;
  // Indicator alarms: the marks go to the result cache.
  bool keepResults = false;
};

// One condition of an engine: its name, the condition (one condition, kind 0x100, or condition
// sets, kind 0x200), how it is watched, its instruments and its options.
struct MonitorEntry {
  std::string name;
  std::unique_ptr<formula::CalcRequest> request = std::make_unique<formula::CalcRequest>();
  MonitorSettings settings;
  std::vector<foundation::CStockRecord> stocks;
  MonitorOptions options;
};

// What AddCondition is asked: the condition file of the name (of the engine's suffix), for the
// instruments and the period given.
struct MonitorAddRequest {
  std::vector<foundation::StockCode> codes;
  std::int32_t periodType = 0;
  formula::PeriodDetail period;
  std::string name;
  std::int32_t list = 0;
  MonitorEntry** created = nullptr;
  std::int32_t flags = 0;
  std::uint16_t resultKey = 0;
  std::int32_t barCount = -1;  // -1 keeps the default
};

// One signal: an instrument that met a condition in a pass.
struct MonitorSignalReport {
  std::int32_t kind = 0;
  foundation::CStockRecord stock;
  std::string conditionName;
  const MonitorEntry* entry = nullptr;
  std::int32_t hits = 0;
  std::int32_t barCount = 0;
  std::int32_t stockCount = 0;
  std::int32_t stockIndex = 0;
  std::optional<foundation::QuoteSummary> summary;
  std::optional<ConditionHit> firstHit;
};

// The data a run asks for: the instruments of one condition with the periods its conditions need
// (bar requests), or every instrument of the run (quote request).
struct MonitorDataRequest {
  std::int32_t kind = 0;
  std::vector<foundation::StockCode> codes;
  std::vector<formula::PeriodDetail> periods;
  std::int32_t barCount = 0;
};

// Where an engine's reports go (the main window in the program); each may be empty.
struct MonitorReports {
  std::function<void(std::int32_t kind)> runStarted;
  std::function<void(const MonitorDataRequest& request)> barsWanted;
  std::function<void(const MonitorDataRequest& request)> quotesWanted;
  std::function<void(const MonitorSignalReport& signal)> signal;
};

// The local time in seconds after midnight (a fake in tests).
using MonitorClock = std::function<std::int32_t()>;

class CMonitorEngine {
 public:
  CMonitorEngine(std::string suffix, std::int32_t kind);
  ~CMonitorEngine();
  CMonitorEngine(const CMonitorEngine&) = delete;
  CMonitorEngine& operator=(const CMonitorEngine&) = delete;

  const std::string& Suffix() const { return m_suffix; }
  std::int32_t Kind() const { return m_kind; }

  // Asks the worker for a pass; a mode above 1 is kept (2: the screening monitor makes no pause).
  std::int32_t Start(std::int32_t mode);
  // Stops the old worker (waiting for it) and starts a new one; false when none could start.
  bool StartWorker();
  // Empties the result cache, asks the worker to stop and waits until it has ended. 0.
  std::int32_t StopWorkers();
  // Asks the worker to stop without waiting (it ends before the next instrument).
  void RequestStop();
  bool HasWorkers() const;

  // The new count of the list, 1 when an equal one-stock quick alarm was removed instead, 0 when
  // the condition cannot be built.
  std::int32_t AddCondition(const MonitorAddRequest& request);
  MonitorEntry* FindCondition(const MonitorAddRequest& request);
  void RemoveCondition(MonitorEntry* entry);
  void RemoveAllConditions(std::int32_t list);
  const std::vector<std::unique_ptr<MonitorEntry>>& Conditions(std::int32_t list) const {
    return list == 0 ? m_list0 : m_list1;
  }

  // The result cache (thread-safe).
  void StoreResults(const MonitorOptions* options, const foundation::CStockRecord* stock,
                    const formula::PeriodDetail* period, std::vector<ConditionHit>* marks);
  void ClearResults(const MonitorOptions* options, const foundation::CStockRecord* stock,
                    const formula::PeriodDetail* period);
  void ClearCache();
  // A copy of the cached marks, empty when there are none.
  std::vector<ConditionHit> LookupResults(const foundation::StockCode& code, const formula::PeriodDetail* period,
                                          std::int32_t word1, std::int32_t word2, std::uint16_t resultKey) const;
  // Every mark of the instrument in any period and slot, newest last (for the charts).
  std::vector<ConditionHit> AllResultsOf(const foundation::StockCode& code) const;
  std::size_t CachedKeyCount() const;

  // The worker's pieces, public for the tests.
  void SetReports(MonitorReports reports) { m_reports = std::move(reports); }
  void SetClock(MonitorClock clock) { m_clock = std::move(clock); }
  // The folder of the condition files and of the log (ends in '/'); the task folder by default.
  void SetFolder(std::string folder) { m_folder = std::move(folder); }
  std::string Folder() const;
  std::int32_t ProcessedCount() const { return m_processed.load(); }
  std::int32_t Trigger() const { return m_trigger.load(); }
  std::int32_t PassMode() const { return m_passMode.load(); }
  bool Running() const { return m_state.load() == kRunning; }
  // One evaluation of the entry over its instruments; stops before the next instrument when the
  // worker is asked to stop.
  void ProcessSignals(const MonitorEntry& entry);
  // One line of the signal log; the log of more than 10 MiB is emptied first.
  void WriteSignalLog(const MonitorSignalReport& signal);
  std::string LogPath() const;
  // A sleep that a stop ends at once.
  void SleepUnlessStopped(std::int64_t ms);
  // The worker's body: the start of a run, then passes until the worker is asked to stop.
  void RunWorker();
  // Appends an entry made elsewhere to list 0 or 1 (while no worker runs); the entry.
  MonitorEntry* AddEntry(std::unique_ptr<MonitorEntry> entry, std::int32_t list);
  // The conditions of the engine's condition files (of its name suffix); a file that cannot be
  // read whole is left out.
  std::vector<std::unique_ptr<MonitorEntry>> ReadConditionFiles() const;
  // The formulas of the runs; by default each run copies the published ones it names.
  void SetFormulaSet(std::shared_ptr<RunFormulaSet> formulas) { m_presetFormulas = std::move(formulas); }
  // The number of passes the worker finished in this run.
  std::int32_t Passes() const { return m_passes.load(); }

  static constexpr std::int32_t kCreated = 1;
  static constexpr std::int32_t kRunning = -2;
  static constexpr std::int32_t kStopping = 3;
  static constexpr std::int32_t kIdle = 0;

 private:
  std::string MakeResultKey(const foundation::StockCode& code, const formula::PeriodDetail* period,
                            std::int32_t flags) const;
  void ReportRunStart(const std::vector<MonitorEntry*>& conditions);
  void RunPass(const std::vector<MonitorEntry*>& conditions);
  bool ConditionDue(const MonitorEntry& entry, std::int32_t now) const;
  bool IsIntelligent() const { return m_kind == kIntelligentMonitorKind || m_kind == kIntelligentMonitor2Kind; }

  std::string m_suffix;
  std::int32_t m_kind = 0;
  std::string m_folder;
  MonitorReports m_reports;
  MonitorClock m_clock;
  std::vector<std::unique_ptr<MonitorEntry>> m_list0;
  std::vector<std::unique_ptr<MonitorEntry>> m_list1;
  std::atomic<std::int32_t> m_state{kIdle};
  std::atomic<std::int32_t> m_trigger{0};
  std::atomic<std::int32_t> m_passMode{0};
  std::atomic<std::int32_t> m_processed{0};
  std::atomic<std::int32_t> m_passes{0};
  std::atomic<std::int64_t> m_firstStart{0};
  std::shared_ptr<RunFormulaSet> m_formulas;
  std::shared_ptr<RunFormulaSet> m_presetFormulas;
  std::unique_ptr<formula::CZQDataSource> m_source;
  std::unique_ptr<platform::Thread> m_worker;
  std::mutex m_wakeMutex;
  std::condition_variable m_wake;
  mutable std::mutex m_cacheMutex;
  std::map<std::string, std::map<std::uint16_t, std::vector<ConditionHit>>> m_cache;
  std::mutex m_logMutex;
};

// The engines, created on first use; with onlyExisting the existing one or null.
CMonitorEngine* GetIndicateMonitor(bool onlyExisting = false);
CMonitorEngine* GetSelectStockMonitor(bool onlyExisting = false);
CMonitorEngine* GetIntelligentMonitor(bool onlyExisting = false);
CMonitorEngine* GetIntelligentMonitor2(bool onlyExisting = false);
CMonitorEngine* GetMonitorByKind(std::int32_t kind, bool onlyExisting);

// The pass trigger of an answer: the engine named by the 32-bit key at byte 4 (1, 2, 4 or 6) starts
// with the mode when it exists. What Start answers; -1 for a short answer or no engine.
std::int32_t StartMonitorByKind(std::int32_t mode, std::span<const std::byte> answer);

// Installs the engines: the pass trigger of the local data layer, the page frame's engine hooks,
// the quick alarms of the chart pages and the screening monitor's marks for the charts.
void InstallMonitorEngines();
// Stops the workers of every engine that exists and waits for them (the program's shutdown).
void StopMonitorEngines();

}  // namespace screening
