#include "screening/MonitorEngine.h"

#include <cstdio>
#include <ctime>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"

#include "formula/bridges/CFormulaCondition.h"
#include "formula/bridges/ConditionList.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/BarCache.h"
#include "marketdata/QuoteHelpers.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteReader.h"

namespace screening {
namespace {

constexpr std::size_t kResultKeyOffset = 52;

void SetConditionPeriods(formula::CalcRequest& request, std::int32_t periodType, const formula::PeriodDetail& detail) {
  if (formula::CFormulaCondition* condition = request.GetCondition()) condition->SetPeriod(periodType, &detail);
  if (formula::ConditionList* list = request.GetList()) {
    for (const auto& group : list->GetGroups()) {
      for (const auto& condition : group->GetConditions()) condition->SetPeriod(periodType, &detail);
    }
  }
}

const formula::CFormulaCondition* FirstCondition(const formula::CalcRequest& request) {
  if (request.GetCondition() != nullptr) return request.GetCondition();
  if (const formula::ConditionList* list = request.GetList()) {
    for (const auto& group : list->GetGroups()) {
      if (!group->GetConditions().empty()) return group->GetConditions().front().get();
    }
  }
  return nullptr;
}

}  // namespace

std::int32_t MonitorEngineCode(std::int32_t kind) {
  switch (kind) {
    case kIndicateMonitorKind: return 1;
    case kSelectStockMonitorKind: return 2;
    case kIntelligentMonitorKind: return 4;
    case kIntelligentMonitor2Kind: return 6;
    default: return 0;
  }
}

std::uint16_t GetResultKey(const MonitorOptions& options) {
  const auto& bytes = options.Bytes();
  return static_cast<std::uint16_t>(std::to_integer<unsigned>(bytes[kResultKeyOffset]) |
                                    (std::to_integer<unsigned>(bytes[kResultKeyOffset + 1]) << 8));
}

void SetResultKey(MonitorOptions& options, std::uint16_t key) {
  options.Bytes()[kResultKeyOffset] = static_cast<std::byte>(key & 0xFF);
  options.Bytes()[kResultKeyOffset + 1] = static_cast<std::byte>(key >> 8);
}

CMonitorEngine::CMonitorEngine(std::string suffix, std::int32_t kind) : m_suffix(std::move(suffix)), m_kind(kind) {}

CMonitorEngine::~CMonitorEngine() { StopWorkers(); }

MonitorEntry* CMonitorEngine::AddEntry(std::unique_ptr<MonitorEntry> entry, std::int32_t list) {
  auto& entries = list == 0 ? m_list0 : m_list1;
  entries.push_back(std::move(entry));
  return entries.back().get();
}

std::string CMonitorEngine::Folder() const {
  return !m_folder.empty() ? m_folder : foundation::GetPathByKind(foundation::path_kind::kIndicateConditionDir);
}

std::int32_t CMonitorEngine::Start(std::int32_t mode) {
  m_trigger.store(1);
  if (mode > 1) m_passMode.store(mode);
  std::int64_t none = 0;
  m_firstStart.compare_exchange_strong(none, static_cast<std::int64_t>(std::time(nullptr)));
  const std::lock_guard<std::mutex> lock(m_wakeMutex);
  m_wake.notify_all();
  return 1;
}

bool CMonitorEngine::HasWorkers() const {
  const std::int32_t state = m_state.load();
  return state == kCreated || state == kRunning;
}

void CMonitorEngine::RequestStop() {
  std::int32_t expected = kRunning;
  if (!m_state.compare_exchange_strong(expected, kStopping)) {
    expected = kCreated;
    m_state.compare_exchange_strong(expected, kStopping);
  }
  const std::lock_guard<std::mutex> lock(m_wakeMutex);
  m_wake.notify_all();
}

std::int32_t CMonitorEngine::StopWorkers() {
  ClearCache();
  RequestStop();
  // Waiting here keeps two runs from overlapping; on the user-interface thread the worker's
  // reports keep being handled meanwhile.
  if (m_worker) {
    m_worker->WaitForEnd();
    m_worker->Join();
    m_worker.reset();
  }
  m_state.store(kIdle);
  return 0;
}

bool CMonitorEngine::StartWorker() {
  StopWorkers();
  m_passes.store(0);
  m_processed.store(0);
  m_state.store(kCreated);
  auto worker = std::make_unique<platform::Thread>();
  if (!worker->Start([this] { RunWorker(); })) {
    m_state.store(kIdle);
    return false;
  }
  m_worker = std::move(worker);
  return true;
}

void CMonitorEngine::SleepUnlessStopped(std::int64_t ms) {
  std::unique_lock<std::mutex> lock(m_wakeMutex);
  m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_state.load() != kRunning; });
}

MonitorEntry* CMonitorEngine::FindCondition(const MonitorAddRequest& request) {
  const std::int32_t list = request.list == 0 ? 0 : 1;
  auto& entries = list == 0 ? m_list0 : m_list1;
  for (const auto& entry : entries) {
    if (entry->name != request.name || entry->stocks.empty() || request.codes.empty()) continue;
    if (entry->stocks.front().Code() != request.codes.front()) continue;
    const formula::CFormulaCondition* condition = FirstCondition(*entry->request);
    if (condition == nullptr || condition->GetPeriod() != static_cast<std::int16_t>(request.periodType)) continue;
    if (request.periodType == formula::kMultiPeriod && !(condition->GetPeriodDetail() == request.period)) continue;
    return entry.get();
  }
  return nullptr;
}

std::int32_t CMonitorEngine::AddCondition(const MonitorAddRequest& request) {
  const std::int32_t list = request.list == 0 ? 0 : 1;
  auto& entries = list == 0 ? m_list0 : m_list1;
  if (request.codes.size() == 1 && list == 0) {
    if (MonitorEntry* found = FindCondition(request)) {
      RemoveCondition(found);
      return 1;
    }
  }
  auto entry = std::make_unique<MonitorEntry>();
  if (formula::LoadTask(request.name, &entry->options, entry->request.get(), m_suffix) != 1) return 0;
  const std::uint16_t kind = entry->request->GetKind();
  if ((kind & (formula::kRequestOneCondition | formula::kRequestConditionList)) == 0) return 0;
  entry->name = request.name;
  SetConditionPeriods(*entry->request, request.periodType, request.period);
  entry->request->GetRange().ClearInstruments();
  for (const foundation::StockCode& code : request.codes) {
    if (const foundation::CStockRecord* stock = marketdata::FindStock(&code, false)) {
      entry->stocks.push_back(*stock);
    } else {
      foundation::CStockRecord unknown;
      unknown.SetCode(code);
      entry->stocks.push_back(unknown);
    }
  }
  entry->options.SetFlags(entry->options.GetFlags() | kMonitorSelected | request.flags);
  SetResultKey(entry->options, request.resultKey);
  if (request.barCount != -1) entry->settings.barCount = request.barCount;
  if (request.created != nullptr) *request.created = entry.get();
  entries.push_back(std::move(entry));
  return static_cast<std::int32_t>(entries.size());
}

void CMonitorEngine::RemoveCondition(MonitorEntry* entry) {
  for (auto it = m_list0.begin(); it != m_list0.end(); ++it) {
    if (it->get() == entry) {
      m_list0.erase(it);
      return;
    }
  }
}

void CMonitorEngine::RemoveAllConditions(std::int32_t list) {
  auto& entries = list == 0 ? m_list0 : m_list1;
  while (!entries.empty()) entries.pop_back();
}

std::string CMonitorEngine::MakeResultKey(const foundation::StockCode& code, const formula::PeriodDetail* period,
                                          std::int32_t flags) const {
  std::string key = code.GetCodeText();
  if (period != nullptr) key += marketdata::GetPeriodSuffixText(period->unit, period->count);
  for (const std::int32_t bit : {0x10000, 0x20000, 0x40000, 0x80000}) {
    if ((flags & bit) != 0) {
      key += "," + std::to_string(bit);
      break;
    }
  }
  for (const std::int32_t bit : {32, 64}) {
    if ((flags & bit) != 0) {
      key += "," + std::to_string(bit);
      break;
    }
  }
  return key;
}

void CMonitorEngine::StoreResults(const MonitorOptions* options, const foundation::CStockRecord* stock,
                                  const formula::PeriodDetail* period, std::vector<ConditionHit>* marks) {
  if (options == nullptr || stock == nullptr || marks == nullptr || marks->empty()) return;
  const std::string key = MakeResultKey(stock->Code(), period, options->GetFlags());
  const std::lock_guard<std::mutex> lock(m_cacheMutex);
  std::vector<ConditionHit>& records = m_cache[key][GetResultKey(*options)];
  for (ConditionHit& record : records) record = ConditionHit{};
  for (std::size_t i = 0; i < marks->size(); ++i) {
    if (i < records.size()) {
      records[i] = (*marks)[i];
    } else {
      records.push_back((*marks)[i]);
    }
  }
  marks->clear();
}

void CMonitorEngine::ClearResults(const MonitorOptions* options, const foundation::CStockRecord* stock,
                                  const formula::PeriodDetail* period) {
  if (options == nullptr || stock == nullptr) return;
  const std::string key = MakeResultKey(stock->Code(), period, options->GetFlags());
  const std::lock_guard<std::mutex> lock(m_cacheMutex);
  const auto outer = m_cache.find(key);
  if (outer != m_cache.end()) outer->second.erase(GetResultKey(*options));
}

void CMonitorEngine::ClearCache() {
  const std::lock_guard<std::mutex> lock(m_cacheMutex);
  m_cache.clear();
}

std::vector<ConditionHit> CMonitorEngine::LookupResults(const foundation::StockCode& code,
                                                        const formula::PeriodDetail* period, std::int32_t word1,
                                                        std::int32_t word2, std::uint16_t resultKey) const {
  std::string key = code.GetCodeText();
  if (period != nullptr) key += marketdata::GetPeriodSuffixText(period->unit, period->count);
  if (word1 != 0) key += "," + std::to_string(word1);
  if (word2 != 0) key += "," + std::to_string(word2);
  const std::lock_guard<std::mutex> lock(m_cacheMutex);
  const auto outer = m_cache.find(key);
  if (outer == m_cache.end()) return {};
  const auto inner = outer->second.find(resultKey);
  if (inner == outer->second.end()) return {};
  return inner->second;
}

std::vector<ConditionHit> CMonitorEngine::AllResultsOf(const foundation::StockCode& code) const {
  const std::string text = code.GetCodeText();
  std::vector<ConditionHit> all;
  const std::lock_guard<std::mutex> lock(m_cacheMutex);
  for (const auto& [key, inner] : m_cache) {
    if (key != text && key.rfind(text + ",", 0) != 0) continue;
    for (const auto& [slot, records] : inner) {
      for (const ConditionHit& record : records) {
        if (record.date != ConditionHit{}.date || record.bar != ConditionHit{}.bar) all.push_back(record);
      }
    }
  }
  return all;
}

std::size_t CMonitorEngine::CachedKeyCount() const {
  const std::lock_guard<std::mutex> lock(m_cacheMutex);
  return m_cache.size();
}

namespace {

struct EngineSlot {
  const char* suffix;
  std::int32_t kind;
};
constexpr EngineSlot kEngines[] = {{".Indicate", kIndicateMonitorKind},
                                   {".SelectStock", kSelectStockMonitorKind},
                                   {".Intelligent", kIntelligentMonitorKind},
                                   {".Intelligent", kIntelligentMonitor2Kind}};

std::mutex& EnginesMutex() {
  static std::mutex mutex;
  return mutex;
}

CMonitorEngine* EngineAt(std::size_t index, bool onlyExisting) {
  // Never destroyed: a worker may still be ending while the process goes.
  static std::array<CMonitorEngine*, 4> engines{};
  const std::lock_guard<std::mutex> lock(EnginesMutex());
  if (engines[index] == nullptr && !onlyExisting) {
    engines[index] = new CMonitorEngine(kEngines[index].suffix, kEngines[index].kind);
  }
  return engines[index];
}

}  // namespace

CMonitorEngine* GetIndicateMonitor(bool onlyExisting) { return EngineAt(0, onlyExisting); }
CMonitorEngine* GetSelectStockMonitor(bool onlyExisting) { return EngineAt(1, onlyExisting); }
CMonitorEngine* GetIntelligentMonitor(bool onlyExisting) { return EngineAt(2, onlyExisting); }
CMonitorEngine* GetIntelligentMonitor2(bool onlyExisting) { return EngineAt(3, onlyExisting); }

CMonitorEngine* GetMonitorByKind(std::int32_t kind, bool onlyExisting) {
  for (std::size_t i = 0; i < std::size(kEngines); ++i) {
    if (kEngines[i].kind == kind) return EngineAt(i, onlyExisting);
  }
  return nullptr;
}

void StopMonitorEngines() {
  for (CMonitorEngine* engine : {GetIndicateMonitor(true), GetSelectStockMonitor(true), GetIntelligentMonitor(true),
                                 GetIntelligentMonitor2(true)}) {
    if (engine != nullptr) engine->StopWorkers();
  }
}

std::int32_t StartMonitorByKind(std::int32_t mode, std::span<const std::byte> answer) {
  platform::ByteReader reader(answer);
  std::int32_t code = 0;
  reader.Seek(4);
  if (!reader.ReadI32LE(code)) return -1;
  CMonitorEngine* engine = nullptr;
  switch (code) {
    case 1: engine = GetIndicateMonitor(true); break;
    case 2: engine = GetSelectStockMonitor(true); break;
    case 4: engine = GetIntelligentMonitor(true); break;
    case 6: engine = GetIntelligentMonitor2(true); break;
    default: break;
  }
  return engine != nullptr ? engine->Start(mode) : -1;
}

}  // namespace screening
