// The worker of a monitor engine: the start of a run (its conditions gathered, the data they need
// asked for), the passes that the triggers ask for, the evaluation of one condition over its
// instruments and the signal log.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>

#include "formula/bridges/CFormulaCondition.h"
#include "formula/bridges/ConditionList.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "marketdata/BarCache.h"
#include "marketdata/QuoteHelpers.h"
#include "platform/Gbk.h"
#include "screening/ConditionGroups.h"
#include "screening/ConditionSelect.h"
#include "screening/MonitorEngine.h"

namespace screening {
namespace {

constexpr std::uint32_t kMonitorSourceFlags = 0x120000;
constexpr std::int64_t kIdlePollMs = 100;
constexpr std::int64_t kIntelligentPollMs = 20;
constexpr std::int64_t kScreeningPauseMs = 60000;
constexpr std::uintmax_t kMaxLogBytes = 10485760;

formula::PeriodDetail ContextPeriod(const ConditionContext& context) {
  return {context.bars.units, context.bars.periodClass};
}

// The context's bars: the engine's cached series of the period, else the local store's bars.
std::vector<marketdata::DayRecord> MonitorBars(ConditionContext& context, const foundation::CStockRecord& stock,
                                               std::int32_t engineCode, bool adjusted) {
  const foundation::StockCode code = stock.Code();
  context.bars.code = code;
  marketdata::PeriodKey key;
  key.units = context.bars.units;
  key.kind = context.bars.periodClass;
  key.code = code;
  marketdata::CachedBarSeries series;
  if (!adjusted && marketdata::GetLocalDataCache(engineCode).CopySeries(key, series) && !series.bars.empty()) {
    return std::move(series.bars);
  }
  const std::vector<marketdata::DayRecord>* read = ReadContextBars(context, code, adjusted ? 1 : 0);
  if (read == nullptr) return {};
  return *read;
}

std::string TimeStampText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d-%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

std::string TrimBlanks(std::string text) {
  const auto blank = [](char c) { return c == ' ' || c == '\0' || c == '\t'; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && blank(text[start])) ++start;
  return text.substr(start);
}

void CollectFormulasOf(const formula::CalcRequest& request, RunFormulaSet& formulas) {
  if (request.GetCondition() != nullptr) formulas.Collect(*request.GetCondition());
  if (const formula::ConditionList* list = request.GetList()) {
    for (const auto& group : list->GetGroups()) {
      for (const auto& condition : group->GetConditions()) formulas.Collect(*condition);
    }
  }
}

std::int32_t LocalSecondsNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

}  // namespace

std::string CMonitorEngine::LogPath() const { return Folder() + "日志" + m_suffix + ".log"; }

void CMonitorEngine::WriteSignalLog(const MonitorSignalReport& signal) {
  const std::lock_guard<std::mutex> lock(m_logMutex);
  const std::string path = LogPath();
  std::error_code error;
  const std::filesystem::path file(path);
  // The log is appended to across runs and program starts; only one grown past its limit starts again.
  const bool tooLong = std::filesystem::file_size(file, error) > kMaxLogBytes && !error;
  std::FILE* out = std::fopen(path.c_str(), tooLong ? "wb" : "ab");
  if (out == nullptr) return;
  char line[512];
  // The stored name holds at most 16 GBK bytes.
  const std::string name = TrimBlanks(signal.stock.GetName());
  if (signal.summary) {
    std::snprintf(line, sizeof line, "%s\t%s\t%s\t%i\t%.3f\t%s\r\n", signal.stock.GetCodeText().c_str(), name.c_str(),
                  signal.conditionName.c_str(), signal.summary->date, static_cast<double>(signal.summary->close),
                  TimeStampText().c_str());
  } else {
    std::snprintf(line, sizeof line, "[%s]\t%s\t%s\r\n", name.c_str(), signal.conditionName.c_str(),
                  TimeStampText().c_str());
  }
  const std::string bytes = platform::Utf8ToGbk(line);
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

bool CMonitorEngine::ConditionDue(const MonitorEntry& entry, std::int32_t now) const {
  const std::int32_t flags = entry.options.GetFlags();
  if ((flags & kMonitorSelected) == 0 || entry.stocks.empty()) return false;
  if ((flags & kMonitorProcessed) != 0 && entry.settings.keepMonitoring == 0) return false;
  if (entry.settings.windowOn && (now < entry.settings.windowStart || now > entry.settings.windowEnd)) return false;
  return true;
}

void CMonitorEngine::ReportRunStart(const std::vector<MonitorEntry*>& conditions) {
  if (m_reports.runStarted) m_reports.runStarted(m_kind);
  std::map<std::string, foundation::StockCode> all;
  for (const MonitorEntry* entry : conditions) {
    if (m_state.load() != kRunning) break;
    if ((entry->options.GetFlags() & kMonitorSelected) == 0 || entry->stocks.empty()) continue;
    MonitorDataRequest request;
    request.kind = m_kind;
    request.barCount = entry->settings.barCount;
    for (const foundation::CStockRecord& stock : entry->stocks) {
      request.codes.push_back(stock.Code());
      all.emplace(stock.GetCodeText(), stock.Code());
    }
    std::vector<formula::PeriodDetail> details;
    entry->request->CollectPeriodDetails(&details, nullptr);
    for (const formula::PeriodDetail& detail : details) {
      if (std::find(request.periods.begin(), request.periods.end(), detail) == request.periods.end()) {
        request.periods.push_back(detail);
      }
    }
    if (!request.codes.empty() && !request.periods.empty() && m_reports.barsWanted) m_reports.barsWanted(request);
  }
  if (!all.empty() && m_reports.quotesWanted) {
    MonitorDataRequest request;
    request.kind = m_kind;
    for (const auto& [text, code] : all) request.codes.push_back(code);
    m_reports.quotesWanted(request);
  }
}

void CMonitorEngine::RunPass(const std::vector<MonitorEntry*>& conditions) {
  const std::int32_t now = m_clock ? m_clock() : LocalSecondsNow();
  if (!IsIntelligent()) m_trigger.store(0);
  std::int32_t processedInPass = 0;
  for (MonitorEntry* entry : conditions) {
    if (m_state.load() != kRunning) break;
    if (!ConditionDue(*entry, now)) continue;
    ProcessSignals(*entry);
    m_processed.fetch_add(1);
    entry->options.SetFlags(entry->options.GetFlags() | kMonitorProcessed);
    ++processedInPass;
    if (m_kind == kSelectStockMonitorKind && m_passMode.load() != 2) {
      m_passMode.store(0);
      if (m_processed.load() >= 2) SleepUnlessStopped(kScreeningPauseMs);
    }
  }
  if (IsIntelligent()) m_trigger.store(0);
  m_passes.fetch_add(1);
}

std::vector<std::unique_ptr<MonitorEntry>> CMonitorEngine::ReadConditionFiles() const {
  std::vector<std::string> names;
  std::vector<std::unique_ptr<formula::TaskHeader>> headers;
  std::vector<std::unique_ptr<formula::CalcRequest>> requests;
  formula::LoadAllTasks(&names, &headers, &requests, m_suffix);
  std::vector<std::unique_ptr<MonitorEntry>> entries;
  for (std::size_t i = 0; i < requests.size() && i < headers.size() && i < names.size(); ++i) {
    if (!requests[i] || !headers[i]) continue;
    auto entry = std::make_unique<MonitorEntry>();
    entry->name = names[i];
    entry->options = *headers[i];
    entry->request = std::move(requests[i]);
    entry->stocks = entry->request->GetRange().GetInstruments();
    entries.push_back(std::move(entry));
  }
  return entries;
}

void CMonitorEngine::RunWorker() {
  std::int32_t expected = kCreated;
  if (!m_state.compare_exchange_strong(expected, kRunning)) {
    expected = kIdle;
    if (!m_state.compare_exchange_strong(expected, kRunning)) return;
  }
  std::vector<std::unique_ptr<MonitorEntry>> fileEntries;
  std::vector<MonitorEntry*> conditions;
  if (!IsIntelligent()) {
    fileEntries = ReadConditionFiles();
    for (const auto& entry : fileEntries) conditions.push_back(entry.get());
    for (const auto& entry : m_list0) conditions.push_back(entry.get());
  }
  for (const auto& entry : m_list1) conditions.push_back(entry.get());
  // A new run watches every condition afresh, the engine's own lists too.
  for (MonitorEntry* entry : conditions) entry->options.SetFlags(entry->options.GetFlags() & ~kMonitorProcessed);
  if (m_presetFormulas) {
    m_formulas = m_presetFormulas;
  } else {
    auto formulas = std::make_shared<RunFormulaSet>();
    for (const MonitorEntry* entry : conditions) CollectFormulasOf(*entry->request, *formulas);
    m_formulas = std::move(formulas);
  }

  ReportRunStart(conditions);
  m_trigger.store(1);
  m_processed.store(0);
  if (IsIntelligent()) m_passMode.store(0);
  while (m_state.load() == kRunning) {
    if (m_trigger.load() <= 0) {
      std::unique_lock<std::mutex> lock(m_wakeMutex);
      m_wake.wait_for(lock, std::chrono::milliseconds(IsIntelligent() ? kIntelligentPollMs : kIdlePollMs),
                      [this] { return m_state.load() != kRunning || m_trigger.load() > 0; });
      continue;
    }
    RunPass(conditions);
  }
  if (IsIntelligent()) ClearCache();
  m_formulas.reset();
}

void CMonitorEngine::ProcessSignals(const MonitorEntry& entry) {
  const formula::CalcRequest& request = *entry.request;
  const std::uint16_t kind = request.GetKind();
  if ((kind & (formula::kRequestOneCondition | formula::kRequestConditionList)) == 0) return;
  if (!m_source) m_source = std::make_unique<formula::CZQDataSource>(kMonitorSourceFlags);
  const std::int32_t engineCode = MonitorEngineCode(m_kind);
  const bool adjusted = (kind & formula::kRequestAdjusted) != 0;
  const std::int32_t flags = entry.options.GetFlags();
  const bool keepMarksFlag = (flags & kMonitorKeepMarks) != 0;
  bool markBars = false;
  if (m_kind == kIntelligentMonitorKind && keepMarksFlag) {
    markBars = false;
  } else if (m_kind == kIntelligentMonitor2Kind && keepMarksFlag) {
    markBars = true;
  } else {
    markBars = m_kind == kIndicateMonitorKind && entry.settings.keepResults;
  }
  const bool storeMarks = (m_kind == kIntelligentMonitor2Kind && keepMarksFlag) ||
                          (m_kind == kIndicateMonitorKind && entry.settings.keepResults);
  const bool dropMarks = m_kind == kIntelligentMonitorKind && keepMarksFlag;

  ConditionGroups groups = BuildConditionGroups(request, kOwnPeriod, m_formulas.get(), m_source.get());
  if (groups.empty()) return;
  try {
    const auto stockCount = static_cast<std::int32_t>(entry.stocks.size());
    for (std::int32_t index = 0; index < stockCount && m_state.load() == kRunning; ++index) {
      const foundation::CStockRecord& stock = entry.stocks[static_cast<std::size_t>(index)];
      std::int32_t barCount = 0;
      for (auto& group : groups) {
        for (auto& context : group->contexts) {
          context->markBars = markBars;
          context->hits.clear();
          context->marks.clear();
          if ((context->condition->GetKind() & 0xFF) == kDataFieldKind) {
            EvaluateDataField(*context, stock);
            continue;
          }
          const std::vector<marketdata::DayRecord> bars = MonitorBars(*context, stock, engineCode, adjusted);
          if (bars.empty()) {
            context->result = 0;
            continue;
          }
          barCount = static_cast<std::int32_t>(bars.size());
          PrepareContextSource(*context, stock, bars);
          context->result = EvalCondition(context->condition, context.get(), 0, barCount);
        }
        CombineGroupMarks(*group, group->from, group->to);
        if (group->contexts.size() == 1) {
          ConditionContext& only = *group->contexts.front();
          const bool field = (only.condition->GetKind() & 0xFF) == kDataFieldKind;
          for (const ConditionHit& hit : only.hits) {
            if (field || group->from == 0 || (hit.date >= group->from && hit.date <= group->to)) {
              group->hits.push_back(hit);
            }
          }
          only.hits.clear();
        } else {
          CombineGroupHits(*group, group->from, group->to);
        }
      }
      ConditionGroup& last = *groups.back();
      const formula::PeriodDetail period = ContextPeriod(*last.contexts.front());
      if (storeMarks) {
        StoreResults(&entry.options, &stock, &period, &last.marks);
      } else if (!dropMarks) {
        ClearResults(&entry.options, &stock, &period);
      }
      last.marks.clear();

      MonitorSignalReport signal;
      if (groups.size() == 1) {
        ConditionGroup& group = *groups.front();
        signal.hits = static_cast<std::int32_t>(group.hits.size());
        if (!group.hits.empty()) {
          signal.firstHit = group.hits.front();
          signal.summary = BuildQuoteSummary(group.hits.front(), *group.contexts.back());
        }
      } else {
        std::vector<ConditionHit> matches;
        signal.hits = ChainGroupHits(groups, &matches);
        if (!matches.empty()) signal.firstHit = matches.front();
      }
      for (auto& group : groups) group->hits.clear();
      if (signal.hits == 0) continue;
      signal.kind = m_kind;
      signal.stock = stock;
      signal.entry = &entry;
      signal.conditionName = entry.options.GetName().empty() ? entry.name : entry.options.GetName();
      signal.barCount = barCount;
      signal.stockCount = stockCount;
      signal.stockIndex = index;
      if (m_reports.signal) m_reports.signal(signal);
      if (m_kind != kSelectStockMonitorKind) WriteSignalLog(signal);
    }
  } catch (const std::exception&) {
    // A failed evaluation ends this condition's pass quietly.
  }
  ClearConditionGroups(groups);
}

}  // namespace screening
