#pragma once
// The condition watch: the formula library's watch entries (a condition or condition sets, each
// over its own instruments) tested again and again on a background thread of their own, every
// instrument that hits told to the watch window ("Compile Data" 27); a window answering 0 switches
// its entry off. The watch keeps its own run state, groups and data source; it shares only the
// evaluators with the calculation engine. It paces itself: 50 to 500 ms after each instrument, and
// each pass lasts at least the first entry's interval; a stop wakes its sleeps at once.
//
// Run state (the engine's values): 0 idle, 1 started, -2 running, 2 stop requested.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "childframe/HostCommandState.h"
#include "foundation/OutsideRecords.h"
#include "platform/Messages.h"
#include "screening/ConditionGroups.h"

namespace formula {
class CalcRequest;
class CZQDataSource;
}

namespace screening {

class RunFormulaSet;

// One hit as the watch window receives it: the time stamp (MMDDhhmm, local time), the
// instrument, the description of the entry's condition and the second text (empty); then an array
// of values (empty), the entry's index (-1 fresh), a value of 1 and the entry the hit belongs to.
struct WatchHitRecord : childframe::WatchHit {
  WatchHitRecord();
  WatchHitRecord(const WatchHitRecord&) = default;
  WatchHitRecord& operator=(const WatchHitRecord&) = default;
  std::vector<double> values;
  std::int32_t entryIndex = -1;
  std::int16_t one = 1;
  WatchEntry* entry = nullptr;
};

using WatchEntries = std::vector<WatchEntry*>;

// What the watch thread needs of the world: the time in seconds, a sleep that returns early when
// the watch stops, and the window's answer to a hit (null record: the end message).
struct WatchServices {
  std::function<std::int64_t()> nowSeconds;
  std::function<void(std::int64_t ms)> sleep;
  std::function<platform::LResult(WatchHitRecord* hit)> tell;
  // Whether the watch window exists.
  std::function<bool()> windowAlive;
};

// The milliseconds the watch sleeps after each instrument of an entry of n instruments.
std::int64_t WatchPaceMs(std::size_t instruments);

class ConditionWatch {
 public:
  ConditionWatch();
  ~ConditionWatch();
  ConditionWatch(const ConditionWatch&) = delete;
  ConditionWatch& operator=(const ConditionWatch&) = delete;

  // 1 while a watch runs or ends (nothing started), 0 started, -1 no thread.
  int Start(const WatchEntries* entries, const std::shared_ptr<const RunFormulaSet>& formulas, WatchServices services);
  // Asks a running watch to stop and wakes its sleeps.
  void Stop();
  // Stop and wait until the thread has ended (on the user-interface thread its calls keep running).
  void StopAndWait();
  // The thread's body: state -2 first, 0 last.
  void Run();
  // The watch of the entries run on the calling thread until it stops (tests).
  void RunHere(const WatchEntries* entries, std::shared_ptr<const RunFormulaSet> formulas, WatchServices services);
  std::atomic<std::int32_t>& State() { return m_state; }

  // The groups of the entries: 1, or 0 when an entry is null or has neither condition nor list.
  int BuildWatchGroups();
  void FreeWatchGroups();
  // The watch's own data source, made when missing; 1.
  int EnsureWatchResources();
  const ConditionGroups& Groups() const { return m_groups; }
  // A sleep of the given length that a stop ends at once.
  void SleepUnlessStopped(std::int64_t ms);

 private:
  bool Running() const { return m_state.load() == kRunRunningState; }
  void TestInstrument(WatchEntry& entry, std::size_t entryIndex, const foundation::CStockRecord& stock);
  static constexpr std::int32_t kRunRunningState = -2;

  std::atomic<std::int32_t> m_state{0};
  const WatchEntries* m_entries = nullptr;
  std::shared_ptr<const RunFormulaSet> m_formulas;
  WatchServices m_services;
  ConditionGroups m_groups;
  std::vector<std::unique_ptr<formula::CalcRequest>> m_requests;
  std::unique_ptr<formula::CZQDataSource> m_source;
  std::mutex m_mutex;
  std::condition_variable m_wake;
};

// The process-wide watch (host commands 25 and 26): hits to the window as "Compile Data" 27.
int StartConditionWatch(const WatchEntries* entries, platform::WindowHandle window);
void StopConditionWatch();
ConditionWatch& GetConditionWatch();
// Installs the watch as the frame's start and stop of the condition watch.
void InstallConditionWatch();

}  // namespace screening
