// The host commands of calculations: the calculation engine's reports, the progress prompts, and
// the sector tree with its statistics run, which the engine computes over the local store while
// the frame shows its progress and the user may stop it.

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "childframe/CZQChildFrame.h"
#include "childframe/CalcEngineHooks.h"
#include "childframe/DataTasks.h"
#include "childframe/HostCommandState.h"
#include "childframe/ProgressPrompt.h"
#include "formula/bridges/CFormulaCondition.h"
#include "formula/bridges/CalcRequest.h"
#include "formula/bridges/ConditionList.h"
#include "foundation/PackedDate.h"
#include "platform/MessageBox.h"
#include "settings/BlockStore.h"
#include "settings/CSysConfig.h"
#include "settings/ObjectPair.h"
#include "frame/RegisteredMessages.h"

namespace childframe {
namespace {

constexpr int kTreeSectorMask = 243;
// What the sector tree window is told.
constexpr platform::WParam kTreeBuilt = 0;
constexpr platform::WParam kTreeRunEnded = 1;
constexpr platform::WParam kTreeGroupFilled = 2;
constexpr platform::WParam kTreeRunStopped = 3;
constexpr std::uint8_t kTechnicalKind = 1;
// What an analysis report is asked for and told.
constexpr platform::WParam kAnalysisGetRange = 3;
constexpr platform::WParam kAnalysisRunEnded = 5;
constexpr const char* kAnalysisBusyText = "对不起，只有在停止当前运行的计算才可更改设置！";
constexpr const char* kAnalysisBusyTitle = "报表分析提示";

CalcEngineHooks& Engine() {
  static CalcEngineHooks hooks;
  return hooks;
}

std::unique_ptr<SectorItem> MakeSectorItem(const std::string& name) {
  auto item = std::make_unique<SectorItem>();
  item->name = name;
  std::vector<foundation::CStockRecord*> members;
  settings::GetSysConfig()->ReadBlockMembers(&members, name, 0);
  for (const foundation::CStockRecord* member : members) item->members.push_back(*member);
  return item;
}

// The instruments of a selection, each once, become the range stock list.
void KeepSelectionRangeStocks(const std::vector<foundation::CStockRecord>& instruments) {
  std::vector<foundation::CStockRecord>& stocks = GetHostCommandState().rangeStocks;
  stocks.clear();
  std::set<std::string> seen;
  for (const foundation::CStockRecord& stock : instruments) {
    if (seen.insert(stock.GetCodeText()).second) stocks.push_back(stock);
  }
}

}  // namespace

void InstallCalcEngine(CalcEngineHooks hooks) { Engine() = std::move(hooks); }

namespace {
platform::WindowHandle& AnalysisReport() {
  static platform::WindowHandle window = 0;
  return window;
}
}  // namespace

void SetAnalysisReportWindow(platform::WindowHandle window) { AnalysisReport() = window; }

void ForgetAnalysisReportWindow(platform::WindowHandle window) {
  if (AnalysisReport() == window) AnalysisReport() = 0;
}

platform::WindowHandle GetAnalysisReportWindow() {
  const platform::WindowHandle window = AnalysisReport();
  return window != 0 && platform::IsWindowAlive(window) ? window : 0;
}

namespace {
ReportHostHook& ReportHost() {
  static ReportHostHook hook;
  return hook;
}
}  // namespace

void InstallReportHostHook(ReportHostHook hook) { ReportHost() = std::move(hook); }

bool IsAnalysisRunCommand(std::int32_t command) {
  return command == 29870 || command == 29871 || command == 29896 || command == 29897 ||
         (command >= 29913 && command <= 29917);
}

int DispatchCalcRun(CalcRun run) { return Engine().dispatch ? Engine().dispatch(std::move(run)) : kCalcBusy; }

int DispatchCalcRequestOf(const formula::CalcRequest* request, platform::WindowHandle window, bool* silentOnEmpty) {
  if (!Engine().dispatchRequest) return kCalcNotAvailable;
  return Engine().dispatchRequest(request, window, silentOnEmpty);
}

int RunLineCalc(void* request) { return Engine().lineCalc ? Engine().lineCalc(request) : 101; }

void StopRunningCalc() {
  if (Engine().stop) Engine().stop();
}

bool IsCalcRunning() { return Engine().running && Engine().running(); }

void FinishCalc() {
  if (Engine().finish) Engine().finish();
}

bool OnPromptCancel(int mode, bool ask) {
  platform::MessageBoxStyle style;
  style.buttons = platform::MessageBoxButtons::YesNo;
  style.icon = platform::MessageBoxIcon::Question;
  style.defaultButton = 2;
  switch (mode) {
    case kPromptModeStopCalc: StopRunningCalc(); return true;
    case kPromptModeTask:
      if (DataTaskRunFlag().load() != 0) {
        if (ask && platform::MessageBox(nullptr, kTaskCancelQuestion, style, kTaskStopTitle) != platform::MessageBoxAnswer::Yes) {
          return false;
        }
        DataTaskRunFlag().store(0);
      }
      return true;
    case kPromptModeAskStopCalc:
      if (ask && platform::MessageBox(nullptr, kCalcCancelQuestion, style) != platform::MessageBoxAnswer::Yes) {
        return false;
      }
      StopRunningCalc();
      return true;
    default: return true;
  }
}

void CZQChildFrame::BuildSectorTree(std::int32_t group) {
  HostCommandState& state = GetHostCommandState();
  settings::CSysConfig& config = *settings::GetSysConfig();
  const std::string defFile = settings::GetBlockDefPath();
  const std::string userDefFile = settings::GetUserBlockDefPath();
  if (group == 0) {
    std::vector<std::string> names;
    config.GetBlockNames(kTreeSectorMask, &names);
    state.sectorTree.clear();
    auto all = std::make_unique<SectorGroup>();
    all->name = kAllSectorsGroup;
    for (const std::string& name : names) all->items.push_back(MakeSectorItem(name));
    state.sectorTree.push_back(std::move(all));
    std::vector<std::string> sections;
    config.GetIniKeys(nullptr, sections, defFile, userDefFile);
    for (const std::string& section : sections) {
      auto empty = std::make_unique<SectorGroup>();
      empty->name = section;
      state.sectorTree.push_back(std::move(empty));
    }
    TellLibraryWindow(state.sectorTreeWindow, kTreeBuilt, reinterpret_cast<platform::LParam>(&state.sectorTree));
    return;
  }
  if (group < 0 || static_cast<std::size_t>(group) >= state.sectorTree.size()) return;
  SectorGroup& filled = *state.sectorTree[static_cast<std::size_t>(group)];
  std::vector<std::string> keys;
  config.GetIniKeys(&filled.name, keys, defFile, userDefFile);
  for (const std::string& key : keys) filled.items.push_back(MakeSectorItem(key));
  TellLibraryWindow(state.sectorTreeWindow, kTreeGroupFilled, group);
}

std::intptr_t CZQChildFrame::RunSectorStatistics(std::int32_t group) {
  HostCommandState& state = GetHostCommandState();
  OnHostCommand(host_command::kSectorPromptText, reinterpret_cast<std::intptr_t>(kSectorPrepareText));
  state.currentGroup = group;
  if (group < 0 || static_cast<std::size_t>(group) >= state.sectorTree.size()) return 0;
  SectorGroup& run = *state.sectorTree[static_cast<std::size_t>(group)];
  state.rangeList.clear();
  for (const auto& item : run.items) state.rangeList.push_back({item->name, kRangeSector});
  CollectRangeStocks(state.rangeList);
  if (state.rangeList.empty()) return 0;
  run.stocks = state.rangeStocks;
  run.valueRows.clear();
  run.scores.clear();
  state.conditionFormulas = run.formulaNames;
  // A condition list over the group's instruments: one condition per formula (its last output
  // line), today's date as the end; the rows come back as "Compile Data" 15.
  formula::CalcRequest request;
  request.SetKind(formula::kRequestListTask);
  auto list = std::make_unique<formula::ConditionList>();
  auto set = std::make_unique<formula::ConditionGroup>();
  for (const std::string& name : run.formulaNames) {
    auto condition = std::make_unique<formula::CFormulaCondition>();
    condition->SetFormulaName(name);
    condition->SetKind(kTechnicalKind);
    set->AddCondition(std::move(condition));
  }
  list->AddGroup(std::move(set));
  request.SetList(std::move(list));
  request.SetEndDate(foundation::GetTodayNumber());
  for (const foundation::CStockRecord& stock : state.rangeStocks) request.GetRange().AddInstrument(&stock, nullptr);
  if (state.rangeStocks.empty() || DispatchCalcRequestOf(&request, Handle(), nullptr) != kCalcStarted) {
    // Nothing runs (no instrument, or the engine is busy or not there): the prompt goes and the
    // window hears that the run is over.
    OnSectorPromptText(nullptr);
    TellLibraryWindow(state.sectorTreeWindow, kTreeRunEnded, group);
  }
  return 0;
}

std::intptr_t CZQChildFrame::OnSectorValues(const SectorValuesReport* report) {
  HostCommandState& state = GetHostCommandState();
  if (report == nullptr || state.currentGroup < 0 ||
      static_cast<std::size_t>(state.currentGroup) >= state.sectorTree.size()) {
    return 0;
  }
  SectorGroup& group = *state.sectorTree[static_cast<std::size_t>(state.currentGroup)];
  const auto count = static_cast<std::int32_t>(group.stocks.size());
  // An index at or past the instrument count ends the run: nothing is stored for it.
  if (report->index < 0 || report->index >= count) {
    TellLibraryWindow(state.sectorTreeWindow, kTreeRunEnded, state.currentGroup);
    return 0;
  }
  std::vector<double> values = report->values;
  const double score = values.empty() ? 0.0 : values.back();
  if (!values.empty()) values.pop_back();
  group.valueRows.push_back(std::move(values));
  group.scores.push_back(score);
  OnHostCommand(host_command::kSectorProgress, report->index * 100 / count);
  return 0;
}

void CZQChildFrame::OnSectorProgress(std::int32_t n) {
  const bool single = n < 100;
  const float fraction = static_cast<float>(single ? n : n - 100) / 100.0F;
  CProgressPrompt* prompt = GetSectorProgressPrompt();
  if (prompt == nullptr) {
    // The user closed the prompt: the run stops.
    StopRunningCalc();
    TellLibraryWindow(GetHostCommandState().sectorTreeWindow, kTreeRunStopped, 0);
    return;
  }
  prompt->SetText(single ? kSectorSingleText : kSectorTotalText);
  prompt->SetProgress(fraction);
}

void CZQChildFrame::OnSectorPromptText(const char* text) {
  if (text == nullptr) {
    if (CProgressPrompt* prompt = GetSectorProgressPrompt()) {
      prompt->SetText(kSectorStopText);
      DestroySectorProgressPrompt();
    }
    return;
  }
  CProgressPrompt* prompt =
      EnsureSectorProgressPrompt(platform::Window::FromHandle(GetHostCommandState().sectorTreeWindow));
  if (prompt == nullptr) return;
  prompt->SetText(text);
  prompt->SetMode(kPromptModeTask);
  prompt->Show();
}

std::intptr_t CZQChildFrame::DispatchLibraryRequest(const CalcRequestCommand* command) {
  if (command == nullptr || command->request == nullptr) return kCalcBusy;
  bool silent = false;
  const int result = DispatchCalcRequestOf(command->request, command->window, &silent);
  if (result == kCalcNothingToDo && !silent) {
    platform::MessageBoxStyle style;
    style.icon = platform::MessageBoxIcon::Warning;
    platform::MessageBox(this, kEmptyRangeText, style);
  } else if (result == kCalcNotAvailable) {
    platform::MessageBox(this, "这种计算暂不可用。", {});
  }
  return result;
}

std::intptr_t CZQChildFrame::StartAnalysisRun(std::int32_t command, std::intptr_t argument) {
  const platform::WindowHandle report = GetAnalysisReportWindow();
  if (report == 0) return 0;
  const platform::MessageId compileData = frame::CompileDataMessage();
  if (argument >= 0 && IsCalcRunning()) {
    // One calculation at a time: the running one is neither stopped nor changed.
    platform::MessageBoxStyle style;
    style.icon = platform::MessageBoxIcon::Warning;
    platform::MessageBox(this, kAnalysisBusyText, style, kAnalysisBusyTitle);
    return 0;
  }
  const platform::LResult answer = platform::SendMessage(report, compileData, static_cast<platform::WParam>(command),
                                                         static_cast<platform::LParam>(argument));
  // A report answers 0, 1 or -1 when it hands out no request; a request is its address.
  if (argument < 0 || answer == 0 || answer == 1 || answer == -1 || !platform::IsWindowAlive(report)) return answer;
  auto* request = reinterpret_cast<formula::CalcRequest*>(answer);
  // The sector statistics run over the sectors the request carries, not over a stock range.
  const bool sectors = (request->GetKind() & formula::kRequestSectorStatistics) != 0;
  const auto* range = sectors ? nullptr : reinterpret_cast<const std::vector<settings::ObjectPair>*>(
      platform::SendMessage(report, compileData, kAnalysisGetRange, 0));
  std::vector<RangeEntry> entries;
  if (range != nullptr) {
    for (const settings::ObjectPair& item : *range) entries.push_back({item.text, static_cast<std::int32_t>(item.value)});
  }
  const std::vector<foundation::CStockRecord>& stocks = CollectRangeStocks(entries);
  request->GetRange().ClearInstruments();
  for (const foundation::CStockRecord& stock : stocks) request->GetRange().AddInstrument(&stock, nullptr);
  const std::size_t count = sectors ? request->Sectors().size() : stocks.size();
  if (count == 0) {
    // Nothing to compute: the run ends at once and leaves an empty table.
    platform::SendMessage(report, compileData, kAnalysisRunEnded, request->GetKind());
    return answer;
  }
  const int started = DispatchCalcRequestOf(request, report, nullptr);
  if (started == kCalcStarted) {
    if (CProgressPrompt* prompt = EnsureProgressPrompt(this)) {
      prompt->SetMode(kPromptModeAskStopCalc);
      char text[64];
      std::snprintf(text, sizeof text, "进行中: 0 / %i", static_cast<int>(count));
      prompt->SetText(text);
      prompt->SetProgress(0.0F);
      prompt->Show();
    }
    return answer;
  }
  // The engine did not start: the report leaves its running state with an empty table.
  platform::SendMessage(report, compileData, kAnalysisRunEnded, request->GetKind());
  if (started == kCalcNotAvailable) platform::MessageBox(this, "这种计算暂不可用。", {});
  return answer;
}

std::intptr_t CZQChildFrame::OnCalcCommand(std::int32_t command, std::intptr_t argument) {
  namespace hc = host_command;
  HostCommandState& state = GetHostCommandState();
  if (IsAnalysisRunCommand(command)) return StartAnalysisRun(command, argument);
  if (command == kHostAddHitsToSector || command == kHostMakeScreeningTable || command == kHostIntervalParameters) {
    return ReportHost() ? ReportHost()(*this, command, argument) : 0;
  }
  switch (command) {
    case hc::kScreeningResult: TellLibraryWindow(state.screeningWindow, 4, argument); return 0;
    case hc::kScreeningEnded:
      TellLibraryWindow(state.screeningWindow, 5, 0);
      DestroyProgressPrompt();
      return 0;
    case hc::kStopCalc: StopRunningCalc(); return 0;
    case hc::kSelectionRequest:
    case hc::kSelectionRequest2:
    case hc::kSelectionRequest3:
    case hc::kSelectionRequest4: {
      // A selection's instruments are the range stock list the result table counts its hit rate by.
      const auto* selection = reinterpret_cast<const CalcRequestCommand*>(argument);
      if (selection != nullptr && selection->request != nullptr) KeepSelectionRangeStocks(selection->request->GetRange().GetInstruments());
      return DispatchLibraryRequest(selection);
    }
    case hc::kLibraryCalcRequest: return DispatchLibraryRequest(reinterpret_cast<const CalcRequestCommand*>(argument));
    case hc::kLineCalc: return RunLineCalc(reinterpret_cast<void*>(argument));
    case hc::kSectorTree: BuildSectorTree(static_cast<std::int32_t>(argument)); return 0;
    case hc::kSectorStatistics: return RunSectorStatistics(static_cast<std::int32_t>(argument));
    case hc::kFreeSectorTree:
      state.sectorTree.clear();
      state.sectorTreeWindow = 0;
      state.conditionFormulas.clear();
      state.rangeList.clear();
      return 0;
    case hc::kSectorProgress: OnSectorProgress(static_cast<std::int32_t>(argument)); return 0;
    case hc::kSectorPromptText: OnSectorPromptText(reinterpret_cast<const char*>(argument)); return 0;
    case hc::kSectorValues: return OnSectorValues(reinterpret_cast<const SectorValuesReport*>(argument));
    case hc::kCalcProgress: {
      const auto* report = reinterpret_cast<const CalcProgressReport*>(argument);
      CProgressPrompt* prompt = GetProgressPrompt();
      if (report == nullptr || prompt == nullptr) return 0;
      prompt->SetText(CountText(report->done, report->total));
      prompt->SetProgress(report->total > 0 ? static_cast<float>(report->done) / static_cast<float>(report->total)
                                            : 0.0F);
      return 0;
    }
    case hc::kCalcEnded: DestroyProgressPrompt(); return 0;
    case hc::kSectorTreeWindow: state.sectorTreeWindow = static_cast<platform::WindowHandle>(argument); return 0;
    case hc::kReloadSectorItem: {
      auto* item = reinterpret_cast<SectorItem*>(argument);
      if (item == nullptr) return 0;
      std::unique_ptr<SectorItem> fresh = MakeSectorItem(item->name);
      if (fresh->members.size() > item->members.size()) return 0;
      item->members = std::move(fresh->members);
      return 1;
    }
    case hc::kImportProgress: {
      CProgressPrompt* prompt = GetSectorProgressPrompt();
      if (prompt == nullptr) return 0;
      const int percent = std::clamp(static_cast<int>(argument), 0, 100);
      char text[48];
      std::snprintf(text, sizeof text, "导入中: %d%%...", percent);
      prompt->SetText(text);
      prompt->SetProgress(static_cast<float>(percent) / 100.0F);
      return 0;
    }
    case hc::kCollectRange: {
      const auto* range = reinterpret_cast<const std::vector<RangeEntry>*>(argument);
      return range != nullptr ? reinterpret_cast<std::intptr_t>(&CollectRangeStocks(*range)) : 0;
    }
    case hc::kCancelCalc: {
      CProgressPrompt* prompt = GetProgressPrompt();
      if (prompt == nullptr) return 0;
      // Stopped without a question, as the user's Cancel would.
      OnPromptCancel(prompt->Mode(), false);
      DestroyProgressPrompt();
      return 1;
    }
    default: return 0;
  }
}

}  // namespace childframe
