#include "screening/ConditionWatch.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#include "formula/bridges/CFormulaCondition.h"
#include "formula/bridges/CalcRequest.h"
#include "formula/bridges/ConditionList.h"
#include "formula/compiler/CZQDataSource.h"
#include "frame/RegisteredMessages.h"
#include "platform/Threads.h"
#include "platform/UiCalls.h"
#include "screening/BatchReports.h"
#include "screening/CalcEngine.h"

namespace screening {
namespace {

constexpr std::uint32_t kWatchSourceFlags = 0x120000;
constexpr std::int64_t kMinPaceMs = 50;
constexpr std::int64_t kMaxPaceMs = 500;

std::int32_t TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return (local.tm_mon + 1) * 1000000 + local.tm_mday * 10000 + local.tm_hour * 100 + local.tm_min;
}

// The hits a group of several contexts keeps, each once: mode any the first hit of the first
// context that has hits, mode all the first hit of the last context when every context has hits.
void TakeGroupHits(ConditionGroup& group) {
  if (group.contexts.size() == 1) {
    ConditionContext& only = *group.contexts.front();
    group.hits.insert(group.hits.end(), only.hits.begin(), only.hits.end());
  } else if (group.mode == 0) {
    for (auto& context : group.contexts) {
      if (context->hits.empty()) continue;
      group.hits.push_back(context->hits.front());
      break;
    }
  } else {
    const bool every = std::all_of(group.contexts.begin(), group.contexts.end(),
                                   [](const auto& context) { return !context->hits.empty(); });
    if (every && !group.contexts.empty()) group.hits.push_back(group.contexts.back()->hits.front());
  }
  for (auto& context : group.contexts) context->hits.clear();
}

}  // namespace

WatchHitRecord::WatchHitRecord() { time = TimeStamp(); }

std::int64_t WatchPaceMs(std::size_t instruments) {
  return std::max<std::int64_t>(kMinPaceMs, std::min<std::int64_t>(static_cast<std::int64_t>(instruments), kMaxPaceMs));
}

ConditionWatch::ConditionWatch() = default;

ConditionWatch::~ConditionWatch() {
  Stop();
  // A detached thread still ending holds this object: wait for it without the event loop.
  while (m_state.load() != kRunIdle) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

int ConditionWatch::Start(const WatchEntries* entries, const std::shared_ptr<const RunFormulaSet>& formulas,
                          WatchServices services) {
  std::int32_t expected = kRunIdle;
  // A watch still ending counts as running: its thread still reads the entries.
  if (!m_state.compare_exchange_strong(expected, kRunStarted)) return 1;
  m_entries = entries;
  m_formulas = formulas;
  m_services = std::move(services);
  if (!platform::StartDetachedThread([this] { Run(); })) {
    m_state.store(kRunIdle);
    return -1;
  }
  return 0;
}

void ConditionWatch::RunHere(const WatchEntries* entries, std::shared_ptr<const RunFormulaSet> formulas,
                             WatchServices services) {
  std::int32_t expected = kRunIdle;
  if (!m_state.compare_exchange_strong(expected, kRunStarted)) return;
  m_entries = entries;
  m_formulas = std::move(formulas);
  m_services = std::move(services);
  Run();
}

void ConditionWatch::Stop() {
  std::int32_t expected = kRunRunningState;
  if (!m_state.compare_exchange_strong(expected, kRunStopping)) {
    expected = kRunStarted;
    m_state.compare_exchange_strong(expected, kRunStopping);
  }
  const std::lock_guard<std::mutex> lock(m_mutex);
  m_wake.notify_all();
}

void ConditionWatch::StopAndWait() {
  Stop();
  if (!platform::IsUiThread()) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait(lock, [this] { return m_state.load() == kRunIdle; });
    return;
  }
  // The thread may be waiting for this thread to take a hit: its calls keep running meanwhile.
  platform::uicalls::UiWaitScope scope;
  for (;;) {
    platform::uicalls::RunQueuedCalls();
    if (m_state.load() == kRunIdle) return;
    scope.Sleep([this] { return m_state.load() == kRunIdle; },
                std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
  }
}

void ConditionWatch::SleepUnlessStopped(std::int64_t ms) {
  if (m_services.sleep) {
    m_services.sleep(ms);
    return;
  }
  std::unique_lock<std::mutex> lock(m_mutex);
  m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !Running(); });
}

int ConditionWatch::BuildWatchGroups() {
  FreeWatchGroups();
  if (m_entries == nullptr) return 0;
  for (WatchEntry* entry : *m_entries) {
    if (entry == nullptr || entry->request == nullptr) return 0;
    const formula::CalcRequest& request = *entry->request;
    std::unique_ptr<formula::CalcRequest> shaped = request.CloneForCalculation();
    if (request.GetCondition() != nullptr) {
      shaped->SetKind(static_cast<std::uint16_t>(formula::kRequestOneCondition));
    } else if (request.GetList() != nullptr) {
      shaped->SetKind(static_cast<std::uint16_t>(formula::kRequestConditionList));
    } else {
      return 0;
    }
    entry->firstGroup = static_cast<std::int32_t>(m_groups.size());
    // The groups point at the conditions of the watch's own copy of the request.
    ConditionGroups groups = BuildConditionGroups(*shaped, kDayPeriodCode, m_formulas.get(), m_source.get());
    m_requests.push_back(std::move(shaped));
    if (request.GetCondition() != nullptr && groups.size() > 1) groups.resize(1);
    for (auto& group : groups) {
      if (request.GetCondition() != nullptr) {
        group->mode = 0;
        group->from = static_cast<std::int16_t>(request.GetBarLimit());
        group->to = request.GetEndDate();
      }
      m_groups.push_back(std::move(group));
    }
    entry->endGroup = static_cast<std::int32_t>(m_groups.size());
  }
  return 1;
}

void ConditionWatch::FreeWatchGroups() {
  ClearConditionGroups(m_groups);
  m_groups.clear();
  m_requests.clear();
}

int ConditionWatch::EnsureWatchResources() {
  if (!m_source) m_source = std::make_unique<formula::CZQDataSource>(kWatchSourceFlags);
  return 1;
}

void ConditionWatch::TestInstrument(WatchEntry& entry, std::size_t entryIndex, const foundation::CStockRecord& stock) {
  const formula::CalcRequest& request = *entry.request;
  for (std::int32_t g = entry.firstGroup; g < entry.endGroup && Running(); ++g) {
    ConditionGroup& group = *m_groups[static_cast<std::size_t>(g)];
    for (auto& context : group.contexts) {
      if (!Running()) break;
      TestBeforeEndDate(*context, stock, request.GetEndDate(), request.GetBarLimit(), nullptr);
    }
    TakeGroupHits(group);
  }
  std::int32_t matches = 0;
  if (entry.endGroup - entry.firstGroup == 1) {
    matches = static_cast<std::int32_t>(m_groups[static_cast<std::size_t>(entry.firstGroup)]->hits.size());
  } else if (entry.endGroup - entry.firstGroup > 1) {
    ConditionGroups range;
    for (std::int32_t g = entry.firstGroup; g < entry.endGroup; ++g) {
      range.push_back(std::move(m_groups[static_cast<std::size_t>(g)]));
    }
    matches = ChainGroupHits(range, nullptr);
    for (std::int32_t g = entry.firstGroup; g < entry.endGroup; ++g) {
      m_groups[static_cast<std::size_t>(g)] = std::move(range[static_cast<std::size_t>(g - entry.firstGroup)]);
    }
  }
  for (std::int32_t g = entry.firstGroup; g < entry.endGroup; ++g) m_groups[static_cast<std::size_t>(g)]->hits.clear();
  if (matches <= 0 || !Running()) return;
  if (m_services.windowAlive && !m_services.windowAlive()) return;
  WatchHitRecord hit;
  hit.code = stock.Code();
  hit.entryIndex = static_cast<std::int32_t>(entryIndex);
  hit.entry = &entry;
  // The description without the kind's name.
  const std::string noKindName;
  if (request.GetCondition() != nullptr) hit.description = request.GetCondition()->Describe(&noKindName);
  if (m_services.tell && m_services.tell(&hit) == 0) entry.active = 0;
  hit.entry = nullptr;
}

void ConditionWatch::Run() {
  std::int32_t expected = kRunStarted;
  m_state.compare_exchange_strong(expected, kRunRunningState);
  EnsureWatchResources();
  FreeWatchGroups();
  if (Running() && BuildWatchGroups() != 0) {
    const std::function<std::int64_t()> now =
        m_services.nowSeconds ? m_services.nowSeconds : [] { return static_cast<std::int64_t>(std::time(nullptr)); };
    while (Running()) {
      const std::int64_t passStart = now();
      bool broken = false;
      bool anyActive = false;
      for (std::size_t e = 0; e < m_entries->size() && Running() && !broken; ++e) {
        WatchEntry* entry = (*m_entries)[e];
        if (entry == nullptr || entry->active == 0 || entry->stocks == nullptr) continue;
        anyActive = true;
        if (entry->endGroup < entry->firstGroup || entry->endGroup > static_cast<std::int32_t>(m_groups.size())) {
          broken = true;
          break;
        }
        const std::int64_t pace = WatchPaceMs(entry->stocks->size());
        for (const foundation::CStockRecord* stock : *entry->stocks) {
          if (!Running() || entry->active == 0) break;
          if (stock != nullptr) TestInstrument(*entry, e, *stock);
          if (!Running()) break;
          SleepUnlessStopped(pace);
        }
      }
      // Every entry switched off leaves nothing to watch: the watch ends instead of spinning.
      if (broken || !anyActive || !Running()) break;
      WatchEntry* first = m_entries->empty() ? nullptr : m_entries->front();
      if (first != nullptr) {
        first->passCounter = static_cast<std::int32_t>(static_cast<std::uint32_t>(first->passCounter) + 1U);
        const std::int64_t elapsed = now() - passStart;
        if (elapsed < first->interval) SleepUnlessStopped((first->interval - elapsed) * 1000);
      } else {
        break;
      }
    }
  }
  if (m_services.tell && (!m_services.windowAlive || m_services.windowAlive())) m_services.tell(nullptr);
  FreeWatchGroups();
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_state.store(kRunIdle);
    m_wake.notify_all();
  }
  platform::uicalls::WakeUiWaiters();
}

namespace {

std::shared_ptr<const RunFormulaSet> CollectWatchFormulas(const WatchEntries& entries) {
  auto formulas = std::make_shared<RunFormulaSet>();
  for (const WatchEntry* entry : entries) {
    if (entry == nullptr || entry->request == nullptr) continue;
    if (const formula::CFormulaCondition* condition = entry->request->GetCondition()) formulas->Collect(*condition);
    if (const formula::ConditionList* list = entry->request->GetList()) {
      for (const auto& group : list->GetGroups()) {
        for (const auto& condition : group->GetConditions()) formulas->Collect(*condition);
      }
    }
  }
  return formulas;
}

}  // namespace

ConditionWatch& GetConditionWatch() {
  // Never destroyed: a watch thread may still be ending while the process goes.
  static auto* watch = new ConditionWatch();
  return *watch;
}

int StartConditionWatch(const WatchEntries* entries, platform::WindowHandle window) {
  if (entries == nullptr) return -1;
  WatchServices services;
  services.windowAlive = [window] { return window != 0 && platform::IsWindowAlive(window); };
  services.tell = [window](WatchHitRecord* hit) {
    return platform::SendMessage(window, frame::CompileDataMessage(), childframe::host_command::kWatchHit,
                                 reinterpret_cast<platform::LParam>(static_cast<childframe::WatchHit*>(hit)));
  };
  return GetConditionWatch().Start(entries, CollectWatchFormulas(*entries), std::move(services));
}

void StopConditionWatch() { GetConditionWatch().StopAndWait(); }

void InstallConditionWatch() {
  childframe::InstallWatchHooks(
      [](void* entries, platform::WindowHandle window) {
        return StartConditionWatch(static_cast<const WatchEntries*>(entries), window);
      },
      [] { StopConditionWatch(); });
}

}  // namespace screening
