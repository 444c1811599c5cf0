// Intelligent selection: every condition tested on the daily bars before the end date (the last N
// of them), the instruments that hit kept per condition in "IntelligentSelect.ini", or in value
// mode the last value of the condition's main line sent with every instrument.

#include <algorithm>
#include <map>

#include "formula/bridges/CFormulaCondition.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaText.h"
#include "foundation/ProgramPaths.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "platform/ProfileDocument.h"
#include "screening/BatchReports.h"
#include "screening/CalcEngine.h"
#include "screening/ConditionGroups.h"
#include "screening/ConditionSelect.h"

namespace screening {
namespace {

// A file larger than this is no list of codes the selection wrote: it starts again empty.
constexpr std::size_t kMaxFileBytes = std::size_t{8} << 20;
constexpr const char* kFileName = "IntelligentSelect.ini";


// The file's parsed lines; empty for a missing, unreadable or oversized file.
platform::ProfileDocument ReadDocument(const std::string& path) {
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes, kMaxFileBytes) != platform::FileReadResult::kOk) return {};
  return platform::ProfileDocument(bytes);
}

bool WriteDocument(const std::string& path, const platform::ProfileDocument& document) {
  const bool written = platform::WriteFileAtomically(path, document.Serialize());
  platform::ClearProfileCache();
  return written;
}

// The instruments each context of the run matched, by group and context.
using MatchedLists = std::vector<std::vector<std::vector<std::string>>>;

}  // namespace

void TestBeforeEndDate(ConditionContext& context, const foundation::CStockRecord& stock, std::int32_t endDate,
                       std::int32_t limit, std::optional<double>* value) {
  const bool valueMode = value != nullptr;
  if (context.condition == nullptr) return;
  if ((context.condition->GetKind() & 0xFF) == kDataFieldKind) {
    EvaluateDataField(context, stock);
    return;
  }
  if (valueMode) *value = kInvalidValue;
  context.result = 0;
  const foundation::StockCode code = stock.Code();
  context.bars.code = code;
  const std::vector<marketdata::DayRecord>* read = ReadContextBars(context, code, 0);
  if (read == nullptr || read->empty()) return;
  const std::int32_t p = FindBarFromDate(endDate, *read);
  if (p <= 0) return;
  const std::int32_t first = limit > 0 ? std::max(0, p - limit) : 0;
  const std::vector<marketdata::DayRecord> bars(read->begin() + first, read->begin() + p);
  PrepareContextSource(context, stock, bars);
  const auto count = static_cast<std::int32_t>(bars.size());
  if (valueMode) {
    if (ComputeConditionLines(context, 0, count) >= 1 && context.mainSlot != nullptr &&
        context.mainSlot->GetCount() >= count) {
      const double last = context.mainSlot->GetValues()[count - 1].GetValue();
      if (last != formula::InvalidValue) *value = last;
    }
    return;
  }
  context.result = EvalCondition(context.condition, &context, 0, count);
}

std::string IntelligentSelectPath() {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + kFileName;
}

int ResetIntelligentSelectEntry(const std::string& path, const std::string& section, const std::string& key) {
  if (!platform::IsRegularFile(path)) {
    platform::WriteFileAtomically(path, std::string_view());
    return 0;
  }
  if (!platform::IsValidProfileSection(section)) return 1;
  platform::ProfileDocument document = ReadDocument(path);
  if (key.empty()) {
    document.RemoveSection(section);
  } else if (platform::IsValidProfileKey(key)) {
    document.Set(section, key, "");
  }
  WriteDocument(path, document);
  return 1;
}

bool WriteIntelligentSelectSections(const std::string& path,
                                    const std::vector<std::pair<std::string, std::vector<std::string>>>& sections) {
  platform::ProfileDocument document = ReadDocument(path);
  for (const auto& [section, codes] : sections) {
    if (!platform::IsValidProfileSection(section)) continue;
    document.RemoveSection(section);
    for (const std::string& code : codes) {
      if (platform::IsValidProfileKey(code)) document.Set(section, code, "");
    }
  }
  return WriteDocument(path, document);
}

void IntelligentSelectCalc(const CalcJob& job, const std::atomic<std::int32_t>& state, const BatchSink& sink,
                           const std::string& iniPath) {
  const formula::CalcRequest& request = *job.request;
  const std::uint16_t kind = request.GetKind();
  const bool valueMode = (kind & formula::kRequestRanking) != 0;
  formula::CZQDataSource source(kEngineSourceFlags);
  // Value mode and a single condition test the condition at byte 10; otherwise every set.
  std::unique_ptr<formula::CalcRequest> shaped = request.CloneForCalculation();
  if (valueMode || (kind & formula::kRequestOneCondition) != 0) {
    shaped->SetKind(static_cast<std::uint16_t>((kind & ~formula::kRequestConditionList) | formula::kRequestOneCondition));
  } else {
    shaped->SetKind(static_cast<std::uint16_t>(kind | formula::kRequestConditionList));
  }
  ConditionGroups groups = BuildConditionGroups(*shaped, kDayPeriodCode, job.formulas.get(), &source);
  MatchedLists matched(groups.size());
  for (std::size_t g = 0; g < groups.size(); ++g) matched[g].resize(groups[g]->contexts.size());
  const auto total = static_cast<std::int32_t>(job.stocks.size());
  for (std::int32_t index = 0; index < total && StillRunning(state); ++index) {
    const foundation::CStockRecord& stock = job.stocks[static_cast<std::size_t>(index)];
    std::optional<double> value;
    for (std::size_t g = 0; g < groups.size() && StillRunning(state); ++g) {
      ConditionGroup& group = *groups[g];
      for (std::size_t c = 0; c < group.contexts.size() && StillRunning(state); ++c) {
        TestBeforeEndDate(*group.contexts[c], stock, request.GetEndDate(), request.GetBarLimit(), valueMode ? &value : nullptr);
        if (valueMode) continue;
        // Every context that holds hits matches the instrument; the hits are not kept.
        for (std::size_t k = 0; k < group.contexts.size(); ++k) {
          ConditionContext& context = *group.contexts[k];
          if (context.hits.empty()) continue;
          std::vector<std::string>& list = matched[g][k];
          const std::string code = stock.GetCodeText();
          if (list.empty() || list.back() != code) list.push_back(code);
          context.hits.clear();
        }
      }
    }
    BatchResult result;
    result.index = index;
    result.total = total;
    result.instrument = stock;
    if (valueMode) result.value = value.value_or(kInvalidValue);
    if ((!sink.windowAlive || sink.windowAlive()) && sink.result) sink.result(std::move(result));
  }
  // Every condition's section now holds exactly the instruments of this run, completed or stopped.
  if (!valueMode) {
    std::vector<std::pair<std::string, std::vector<std::string>>> sections;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      for (std::size_t c = 0; c < groups[g]->contexts.size(); ++c) {
        const formula::CFormulaCondition* condition = groups[g]->contexts[c]->condition;
        sections.emplace_back(condition != nullptr ? condition->GetFormulaName() : std::string(), matched[g][c]);
      }
    }
    const std::string path = iniPath.empty() ? IntelligentSelectPath() : iniPath;
    if (!platform::IsRegularFile(path)) ResetIntelligentSelectEntry(path, std::string(), std::string());
    WriteIntelligentSelectSections(path, sections);
  }
  ClearConditionGroups(groups);
  if ((!sink.windowAlive || sink.windowAlive()) && sink.ended) sink.ended(kind);
}

}  // namespace screening
