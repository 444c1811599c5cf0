#include "grids/reports/CGridBlockReport.h"

#include <QtGui/QKeyEvent>

#include <algorithm>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameCommands.h"
#include "childframe/ProgressPrompt.h"
#include "childframe/RequestTag.h"
#include "controls/dialogs/TemplateWnd.h"
#include "frame/CSuperTitle.h"
#include "frame/RegisteredMessages.h"
#include "grids/controls/CGridColumn.h"
#include "grids/controls/WaitCursor.h"
#include "grids/reports/HotSectorEvaluators.h"
#include "grids/reports/HotSectorQuotes.h"
#include "marketdata/StockLookup.h"
#include "foundation/OutsideRecords.h"
#include "platform/LiveTokens.h"
#include "platform/Messages.h"
#include "platform/VirtualKeys.h"
#include "sectors/BlockIncludeDlg.h"

namespace grids {

const platform::CRuntimeClass CGridBlockReport::kRuntimeClass =
    platform::MakeRuntimeClass<CGridBlockReport>("CGridBlockReport", &CGridReportAnalysisBase::kRuntimeClass);

namespace {

[[maybe_unused]] const bool kBlockReportRegistered = platform::RegisterRuntimeClass(&CGridBlockReport::kRuntimeClass);

// "Compile Data" codes of the loading stage: the sectors loaded (12, the base's reinit) and the
// load ended or stopped (33).
constexpr platform::WParam kLoadEnded = 33;
// The category dialog's first item, every sector.
constexpr const char* kDialogAllSectors = "全部板块股";
// Progress marks after the load: the table, the member list, the quotes.
constexpr float kTableProgress = 0.8667F;
constexpr float kRowsProgress = 0.8833F;
constexpr float kColumnsProgress = 0.9F;
constexpr float kQuotesProgressFrom = 0.95F;
constexpr float kQuotesProgressShare = 0.05F;

bool IsLeaderColumn(int fieldId) { return fieldId == kLeadingGainerColumn || fieldId == kLeadingLoserColumn; }

void SetPrompt(const char* text, float progress) {
  childframe::CProgressPrompt* prompt = childframe::GetProgressPrompt();
  if (prompt == nullptr) return;
  if (text != nullptr) prompt->SetText(text);
  if (progress >= 0.0F) prompt->SetProgress(progress);
}

// The record of the sector-index table that a result or a row names; null when the table has none.
const marketdata::CBlockReportEntry* SectorRecordOf(const foundation::CStockRecord& stock) {
  const foundation::StockCode code = stock.Code();
  if (auto* found = dynamic_cast<const marketdata::CBlockReportEntry*>(marketdata::FindStock(&code, false))) return found;
  return dynamic_cast<const marketdata::CBlockReportEntry*>(
      marketdata::FindStockInMarket(stock.GetCodeText(), marketdata::kFindByCode));
}

}  // namespace

CGridBlockReport::CGridBlockReport() {
  // The statistics run over the sectors' members, not over a stock range.
  m_range.clear();
  m_request.SetStartDate(0);
  m_request.SetEndDate(0);
  SetCurrentCommand(static_cast<std::int32_t>(kCommandHotSectorReport));
  m_store.SetOwner(this);
  m_timeoutToken = platform::LiveTokenRegistry::Process().Register(this);
  GetAnalysisColumns();
}

CGridBlockReport::~CGridBlockReport() {
  // The worker is stopped and waited for before anything it reports to goes.
  m_loader.reset();
  if (m_timeoutRunning) KillTimer(m_timeoutToken);
  platform::LiveTokenRegistry::Process().Unregister(m_timeoutToken);
  m_store.Clear();
  m_store.SetOwner(nullptr);
}

// ---- "Compile Data" ----

platform::LResult CGridBlockReport::OnCompileData(platform::WParam wParam, platform::LParam lParam) {
  if (wParam == kCommandHotSectorReport || wParam == kCommandRecompute) {
    if (lParam < 0) {
      SetCurrentCommand(static_cast<std::int32_t>(wParam));
      StartSectorLoad();
      return 1;
    }
    // The page frame asks for the calculation request.
    SetTitleText(frame::kTitleItemFirst, GetRangeText());
    FillSectorStatisticsRequest(m_request, GetSectorQuoteSet());
    m_request.GetRange().ClearInstruments();
    return reinterpret_cast<platform::LResult>(&m_request);
  }
  if (wParam == kLoadEnded) {
    childframe::DestroyProgressPrompt();
    if (!IsLoading()) SectorRunFlag().store(0);
    return CGridReportAnalysisBase::OnCompileData(wParam, lParam);
  }
  if (wParam == analysis_code::kRunEnded) {
    CGridReportAnalysisBase::OnCompileData(wParam, lParam);
    SaveAs(std::string());
    return 1;
  }
  return CGridReportAnalysisBase::OnCompileData(wParam, lParam);
}

void CGridBlockReport::NotifyEnd() {
  platform::SendMessage(Handle(), frame::CompileDataMessage(), kLoadEnded, 0);
}

// ---- Loading the sectors ----

void CGridBlockReport::StartSectorLoad() {
  if (SectorRunFlag().load() != 0 || IsLoading()) return;
  childframe::DestroyProgressPrompt();
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (childframe::CProgressPrompt* prompt = childframe::EnsureProgressPrompt(frame)) {
    prompt->SetText("正在刷新板块数据...");
    prompt->SetMode(childframe::kPromptModeTask);
    prompt->SetProgress(0.0F);
    prompt->Show();
  }
  // One loader for the report's life: a load may end inside a call of the loader's own.
  if (!m_loader) m_loader = std::make_unique<CHotSectorLoader>();
  m_loader->onProgress = [](double value) { SetPrompt(nullptr, static_cast<float>(value)); };
  m_loader->onEnd = [this](SectorLoadOutcome outcome) { OnLoadEnded(std::move(outcome)); };
  m_loader->onStartFailed = [this] {
    SetPrompt(nullptr, 1.0F);
    childframe::DestroyProgressPrompt();
    SectorRunFlag().store(0);
    Warn(kSectorLoadFailedText, kSectorLoadTitle);
  };
  m_loader->Start(loadSources ? loadSources() : SectorFileSources());
}

void CGridBlockReport::OnLoadEnded(SectorLoadOutcome outcome) {
  if (outcome.end == SectorLoadOutcome::End::kNoSectorFiles) {
    Warn(kNoSectorFilesText, kReportTitle);
    NotifyEnd();
    return;
  }
  if (outcome.end != SectorLoadOutcome::End::kLoaded) {
    NotifyEnd();
    return;
  }
  // Nothing reads the sector list while the engine runs a calculation over it: a load starts only
  // while no calculation runs (the commands refuse otherwise).
  GetSectorQuoteSet().Sectors() = std::move(outcome.sectors);
  m_groups = std::move(outcome.groups);
  m_groupList.clear();
  for (const std::string& name : m_groups) m_groupList.push_back({name, nullptr});
  m_rowsGroup.clear();
  SetPrompt(nullptr, 0.85F);
  if (HasWindow()) Redraw();
  platform::SendMessage(Handle(), frame::CompileDataMessage(), analysis_code::kReinit, 0);
}

void CGridBlockReport::ReinitTable() {
  SetTitleText(frame::kTitleItemFirst, GetRangeText());
  SetPrompt("正在初始化表格...", kTableProgress);
  if (GetRowCount() > GetFixedRowCount()) DeleteNonFixedRows();
  SetPrompt(nullptr, kRowsProgress);
  CTableInitParam param;
  CZQGridTable::InitTable(&param);
  SetPrompt(nullptr, kColumnsProgress);
  ApplyAnalysisColumns(nullptr);
  StartReport();
}

bool CGridBlockReport::IsOnline() const {
  if (onlineTest) return onlineTest();
  return childframe::GetActiveChildFrame() != nullptr && childframe::CZQChildFrame::IsServerConnected() > 0;
}

int CGridBlockReport::StartReport() {
  const bool offline = !IsOnline();
  const auto command = static_cast<std::uint32_t>(GetCurrentCommand());
  bool usable = false;
  if (command != kCommandRecompute) {
    if (!m_present) {
      usable = OpenFrom(std::string()) == 1 && m_store.IsUsable();
    } else {
      usable = m_store.IsUsable();
    }
  }
  const ReportStart start = DecideReportStart(command, usable, offline);
  if (start == ReportStart::kOfflineShow) Warn(kOnlineOnlyText, kReportTitle);
  if (start != ReportStart::kCompute) {
    NotifyEnd();
    return ShowGroupRows();
  }
  SetCurrentCommand(static_cast<std::int32_t>(kCommandHotSectorReport));
  const std::vector<foundation::StockCode> codes = CollectAllMemberStocks(GetSectorQuoteSet());
  SetPrompt(nullptr, kQuotesProgressFrom - kQuotesProgressShare);
  if (!requestSender && childframe::GetActiveChildFrame() == nullptr) {
    NotifyEnd();
    return 0;
  }
  m_awaitingQuotes = true;
  RequestNowData(codes);
  return 1;
}

int CGridBlockReport::FindCurrentGroup() {
  for (std::size_t i = 0; i < m_groupList.size(); ++i) {
    Group& group = m_groupList[i];
    if (group.name != m_groupName) continue;
    if (!group.members) {
      group.members = std::make_unique<std::vector<unsigned>>(
          GroupSectorIndices(GroupSectorNames(group.name), GetSectorQuoteSet()));
    }
    return static_cast<int>(i);
  }
  return -1;
}

int CGridBlockReport::ShowGroupRows() {
  int group = FindCurrentGroup();
  if (group < 0 && !m_groupList.empty()) {
    // A category that the last load did not find: the sectors are read once more; when it is
    // still missing, every sector is shown instead of asking again and again.
    if (!m_reloadAsked && IsOnline()) {
      m_reloadAsked = true;
      if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
        platform::PostMessage(frame->Handle(), platform::kMsgCommand, kCommandRecompute, 0);
        return 1;
      }
    }
    m_groupName = kAllSystemSectors;
    SetTitleText(frame::kTitleItemFirst, GetRangeText());
    group = FindCurrentGroup();
  }
  std::vector<const foundation::CStockRecord*> rows;
  if (group >= 0) {
    m_reloadAsked = false;
    for (const marketdata::CBlockReportEntry* record :
         GroupRows(*m_groupList[static_cast<std::size_t>(group)].members, GetSectorQuoteSet())) {
      rows.push_back(record);
    }
  }
  RemoveAllStockRows();
  if (!rows.empty()) {
    for (int i = 0; i < GetFixedRowCount(); ++i) AddStockRow(nullptr);
    for (const foundation::CStockRecord* record : rows) AddStockRow(record);
  }
  m_rowsGroup = group >= 0 ? m_groupName : std::string();
  CTableInitParam param;
  param.mask = init_mask::kRows;
  param.rows = static_cast<int>(rows.size());
  const int shown = CZQGridTable::InitTable(&param);
  if (rows.empty() && GetRowCount() > GetFixedRowCount()) DeleteNonFixedRows();
  if (HasWindow()) Redraw();
  return shown;
}

int CGridBlockReport::InitTable(CTableInitParam* param) {
  if (param == nullptr) return 0;
  if ((param->mask & init_mask::kColumns) != 0) return CGridReportAnalysisBase::InitTable(param);
  // The rows shown stay in their order when nothing changed them.
  if (!m_rowsGroup.empty() && m_rowsGroup == m_groupName) return CGridReportAnalysisBase::InitTable(param);
  return ShowGroupRows();
}

void CGridBlockReport::SetColumnSet(std::string_view name) {
  DeleteColumnObjects(-1, -1);
  AddFieldColumn(kSequenceColumn);
  AddFieldColumn(kNameColumn);
  CZQGridTable::SetColumnSet(name);
}

// ---- The quotes ----

void CGridBlockReport::RequestNowData(const std::vector<foundation::StockCode>& codes) {
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  std::vector<std::byte> packet = BuildNowDataRequest(codes, static_cast<std::uint8_t>(tag), GetIdentity());
  if (packet.empty()) {
    // No member to ask for: nothing will answer, so the report shows what it has at once.
    m_awaitingQuotes = false;
    NotifyEnd();
    ShowGroupRows();
    return;
  }
  // The quotes connection answers it.
  packet[3] = static_cast<std::byte>((std::to_integer<unsigned>(packet[3]) & 3U) | 4U);
  SetPrompt("正在刷新行情数据...", -1.0F);
  if (requestSender) {
    requestSender(packet);
  } else if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
    frame->SendRequest(packet, 0, 1);
  }
  m_timeoutRunning = SetTimer(m_timeoutToken, kNowDataTimeoutMs);
}

void CGridBlockReport::OnCommData(const CommEvent& event) {
  if (TakeNowDataEvent(event)) return;
  CGridReportAnalysisBase::OnCommData(event);
}

bool CGridBlockReport::TakeNowDataEvent(const CommEvent& event) {
  if (event.answer == nullptr || event.totalLength <= 0) return false;
  const bool part = event.receivedLength > 0 && event.receivedLength < event.totalLength;
  const auto available = static_cast<std::size_t>(part ? event.receivedLength : event.totalLength);
  const std::span<const std::byte> answer(event.answer, available);
  if (!IsNowDataAnswerFor(answer, GetIdentity())) return false;
  if (event.totalLength > 0) {
    SetPrompt(nullptr, static_cast<float>(available) * kQuotesProgressShare / static_cast<float>(event.totalLength) +
                           kQuotesProgressFrom);
  }
  KillTimer(m_timeoutToken);
  m_timeoutRunning = false;
  if (event.state != comm_event::kAnswerComplete || part) {
    m_timeoutRunning = SetTimer(m_timeoutToken, kNowDataTimeoutMs);
    return true;
  }
  childframe::DestroyProgressPrompt();
  if (m_awaitingQuotes) OnNowDataComplete(answer);
  return true;
}

int CGridBlockReport::OnNowDataComplete(std::span<const std::byte> answer) {
  m_awaitingQuotes = false;
  CopyNowData(answer, GetSectorQuoteSet(), GetTextQuotesPath());
  ClearResults(true, -1);
  if (GetRowCount() > GetFixedRowCount()) DeleteNonFixedRows();
  // The page frame fetches the request (the lParam >= 0 case) and starts the statistics.
  PostRunRequest(static_cast<std::int32_t>(kCommandHotSectorReport));
  MarkRunning();
  return 1;
}

void CGridBlockReport::OnTimer(platform::TimerId id) {
  if (m_timeoutToken != 0 && id == m_timeoutToken) {
    KillTimer(m_timeoutToken);
    m_timeoutRunning = false;
    m_awaitingQuotes = false;
    if (childframe::GetProgressPrompt() != nullptr) {
      childframe::DestroyProgressPrompt();
      const bool connected =
          childframe::GetActiveChildFrame() != nullptr && childframe::CZQChildFrame::IsServerConnected() > 0;
      Warn(connected ? kQuotesTimeoutText : kQuotesDisconnectedText, kReportTitle);
    }
    return;
  }
  CGridReportAnalysisBase::OnTimer(id);
}

// ---- Results and the saved file ----

void CGridBlockReport::AddResult(const foundation::CalcResultItem* result) {
  m_lastRow = nullptr;
  if (result == nullptr || result->instrument == nullptr) return;
  // A sector without its index record gets no row and no entry.
  const marketdata::CBlockReportEntry* record = SectorRecordOf(*result->instrument);
  if (record == nullptr) return;
  CGridReportAnalysisBase::AddResult(result);
  // The row list grew: the rows of the group are made anew when the table is next filled.
  m_rowsGroup.clear();
  if (m_lastRow == nullptr) return;
  hotsector::SectorValueMap* cells = ValueMapFor(*record);
  cells->RemoveAll();
  for (const auto& [fieldId, cell] : *m_lastRow) {
    cells->SetCell(fieldId, cell.number, cell.unit, static_cast<std::uint8_t>(GetColumnKind(fieldId)));
  }
  m_store.AddEntry(record, cells);
}

hotsector::SectorValueMap* CGridBlockReport::ValueMapFor(const marketdata::CBlockReportEntry& record) {
  auto& cells = m_savedCells[&record];
  if (!cells) {
    cells = std::make_unique<hotsector::SectorValueMap>();
    // The row of the sector: made with its (empty) values.
    if (FindRow(&record) == nullptr) {
      AddRowStock(&record);
      m_rowsGroup.clear();
    }
  }
  return cells.get();
}

void CGridBlockReport::ClearRowResults() { ClearResults(true, -1); }

void CGridBlockReport::ClearResults(bool clearRows, int mode) {
  CGridReportAnalysisBase::ClearResults(clearRows, mode);
  if (clearRows) m_rowsGroup.clear();
  // The store points at the cells: it lets go of them first.
  m_store.Clear();
  if (mode == -1) m_savedCells.clear();
}

const hotsector::SectorValueMap* CGridBlockReport::SavedCells(const foundation::CStockRecord* record) const {
  const auto found = m_savedCells.find(record);
  return found != m_savedCells.end() ? found->second.get() : nullptr;
}

void CGridBlockReport::TakeSavedCells() {
  for (const auto& [record, cells] : m_savedCells) {
    if (record == nullptr || !cells) continue;
    AnalysisValueMap& row = m_rows[record];
    for (const auto& [fieldId, saved] : cells->Cells()) {
      AnalysisCell cell;
      cell.isText = IsLeaderColumn(fieldId);
      cell.number = saved.text;
      cell.unit = saved.unit;
      row[fieldId] = std::move(cell);
    }
  }
}

std::string CGridBlockReport::SavedPath() const { return reportPath.empty() ? GetBlockReportPath() : reportPath; }

int CGridBlockReport::SaveAs(const std::string& path) {
  m_present = true;
  m_store.StampHeader();
  return m_store.Save(path.empty() ? SavedPath() : path);
}

int CGridBlockReport::OpenFrom(const std::string& path) {
  const int loaded = m_store.Load(path.empty() ? SavedPath() : path);
  if (loaded != 1) return loaded;
  m_present = true;
  TakeSavedCells();
  return 1;
}

// ---- Columns ----

void CGridBlockReport::GetAnalysisColumns() {
  m_analysisColumns.clear();
  for (const HotSectorColumn& column : HotSectorColumns()) {
    m_analysisColumns.push_back({column.id, column.caption, column.formulaKey, std::nullopt});
  }
  SetupColumnKinds();
}

void CGridBlockReport::SetupColumnKinds() {
  CGridReportAnalysisBase::SetupColumnKinds();
  for (const HotSectorColumn& column : HotSectorColumns()) {
    if (column.kind >= 0) m_columnKinds[column.id] = static_cast<AnalysisKind>(column.kind);
  }
}

std::int32_t CGridBlockReport::GetColumnFlags(const std::string& caption) const {
  const std::int32_t flags = HotSectorColumnFlags(caption);
  return flags != -1 ? flags : CGridReportAnalysisBase::GetColumnFlags(caption);
}

std::int32_t CGridBlockReport::GetColumnColorItem(const std::string& caption) const {
  const std::int32_t colour = HotSectorColumnColourItem(caption);
  return colour != -1 ? colour : CGridReportAnalysisBase::GetColumnColorItem(caption);
}

std::string CGridBlockReport::GetRangeText() const {
  return std::string("股票:") + (m_groupName.empty() ? std::string(kAllSystemSectors) : m_groupName);
}

// ---- Sorting ----

void CGridBlockReport::SortRows(int fieldId) {
  std::vector<const foundation::CStockRecord*> stocks = RowStocks();
  if (stocks.empty()) return;
  std::vector<std::size_t> order(stocks.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto text = [&](std::size_t row, std::int32_t id) -> std::string {
    const foundation::CStockRecord* stock = stocks[row];
    if (id == kNameColumn) return stock->GetName();
    if (id == kCodeColumn) return stock->GetCodeText();
    return GetCellText(FindRow(stock), id);
  };
  const auto number = [&](std::size_t row, std::int32_t id) { return GetCellValue(FindRow(stocks[row]), id); };
  if (!SortSectorRows(order, fieldId, GetSortAscending(), text, number)) return;
  RemoveAllStockRows();
  for (int i = 0; i < GetFixedRowCount(); ++i) AddStockRow(nullptr);
  for (const std::size_t index : order) AddStockRow(stocks[index]);
  if (IsVirtualMode() && GetPageCount() > 0) {
    ShowRows(GetCurrentPage());
  } else {
    ShowRows(nullptr);
  }
}

// ---- Commands and keys ----

std::vector<std::pair<std::uint32_t, std::string>> CGridBlockReport::PageMenuItems() {
  return {{kCommandOpenLeadingGainer, "打开领涨股票"},
          {kCommandOpenLeadingLoser, "打开领跌股票"},
          {kCommandRecompute, "重新计算"},
          {kCommandChooseCategory, "选择股票分类"}};
}

std::vector<std::pair<int, std::string>> CGridBlockReport::ReportMenuItems() const {
  return {{static_cast<int>(kCommandChooseCategory), "选择股票分类"}};
}

int CGridBlockReport::OnReportCommand(int command) {
  if (command == static_cast<int>(kCommandOpenLeadingGainer) || command == static_cast<int>(kCommandOpenLeadingLoser)) {
    OpenLeader(command == static_cast<int>(kCommandOpenLeadingGainer) ? kLeadingGainerColumn : kLeadingLoserColumn);
    return 1;
  }
  if (CGridReportAnalysisBase::OnReportCommand(command) < 0) return -1;
  if (command == static_cast<int>(kCommandChooseCategory)) ChooseSectorCategory();
  return 1;
}

void CGridBlockReport::OpenLeader(int fieldId) {
  const int col = FindColumnByField(FieldIdFromCaption(fieldId == kLeadingGainerColumn ? "领涨股票" : "领跌股票"));
  const int row = GetFocusCell().row;
  if (col < 0 || row < GetFixedRowCount() || row >= GetRowCount()) return;
  const std::string name = GetItemText(row, col);
  if (name.empty()) return;
  const foundation::CStockRecord* stock = marketdata::FindStockOutsideSectors(name, 0, marketdata::kFindByName);
  // The look-up matches a name's beginning: only the stock of exactly that name is the leader.
  if (stock == nullptr || stock->GetName() != name) return;
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return;
  settings::CodeRecord record;
  record.code = stock->Code();
  platform::SendMessage(frame->Handle(), frame::CompileDragDataMessage(), childframe::kShowStockCode,
                        reinterpret_cast<platform::LParam>(&record));
}

void CGridBlockReport::ChooseSectorCategory() {
  std::string chosen;
  if (categoryDialog) {
    if (!categoryDialog(chosen)) return;
  } else {
    controls::CBlockSubTypeSelect dialog(this, nullptr);
    if (dialog.DoModal() != controls::kIdOk) return;
    chosen = dialog.m_strChosen;
  }
  // The dialog's first item is every sector: the report's first group.
  m_groupName = chosen.empty() || chosen == kDialogAllSectors ? std::string(kAllSystemSectors) : chosen;
  m_reloadAsked = false;
  ReinitTable();
}

void CGridBlockReport::OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  int virtualKey = key;
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) virtualKey = platform::vk::kF1 + (key - Qt::Key_F1);
  if ((key >= Qt::Key_F1 && key <= Qt::Key_F12) || key == Qt::Key_P) {
    if (IsReportIgnoredKey(virtualKey, (modifiers & Qt::ControlModifier) != 0)) return;
  }
  CGridReportAnalysisBase::OnKeyDown(key, modifiers, autoRepeat);
}

bool CGridBlockReport::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_P && (key->modifiers() & Qt::ControlModifier) != 0) {
      event->accept();
      return true;
    }
  }
  return CGridReportAnalysisBase::event(event);
}

}  // namespace grids
