#include "grids/reports/CGridSelStockResult.h"

#include <cstdio>
#include <string>

#include "childframe/CZQChildFrame.h"
#include "childframe/CommDataWindows.h"
#include "childframe/HostCommandState.h"
#include "frame/CSuperTitle.h"
#include "frame/RegisteredMessages.h"
#include "grids/controls/CGridColumn.h"
#include "grids/controls/WaitCursor.h"
#include "sectors/AddToBlockDlg.h"

namespace grids {
namespace {

constexpr std::int32_t kFirstScreening = 29864;
constexpr std::int32_t kLastScreening = 29868;
constexpr const char* kDefaultSetName = "缺省";
// The add-to-sector dialog's option word for a table's hits.
constexpr int kAddHitsMode = 0xF300F3;
// The instruments of a range the title bar names.
constexpr std::size_t kNamedRangeItems = 3;

}  // namespace

CGridSelStockResult::CGridSelStockResult() {
  SetCurrentCommand(-1);
  childframe::AddCommDataWindow(this);
}

CGridSelStockResult::~CGridSelStockResult() { childframe::RemoveCommDataWindow(this); }

std::string CGridSelStockResult::ResultLineOf(std::int32_t command, int hits, int tested) {
  const char* format = nullptr;
  switch (command) {
    case 29864: format = "条件选股,共选中 %i 个，选中率 %i%s。 "; break;
    case 29865: format = "定制选股,共选中 %i 个，选中率 %i%s。 "; break;
    case 29866: format = "指标选股,共选中 %i 个，选中率 %i%s。 "; break;
    case 29867: format = "智能选股,共选中 %i 个，选中率 %i%s。 "; break;
    case 29868: format = "插件选股,共选中 %i 个，选中率 %i%s。 "; break;
    default: return {};
  }
  const int rate = tested > 0 ? static_cast<int>(static_cast<double>(hits) / tested * 100.0) : 0;
  char text[160];
  std::snprintf(text, sizeof text, format, hits, rate, "%");
  return text;
}

void CGridSelStockResult::SetColumnSet(std::string_view name) {
  DeleteColumnObjects(-1, -1);
  std::string chosen(name);
  if (chosen.empty()) chosen = GetColumnSetName();
  if (chosen.empty()) chosen = kDefaultSetName;
  StoreColumnSetName(chosen);
  const int added = chosen != kDefaultSetName ? AddColumnsOfSet(chosen) : 0;
  if (added == 0) {
    DeleteColumnObjects(-1, -1);
    for (const int field : kScreeningDefaultFields) AddFieldColumn(field);
  }
  CZQGridTable::SetColumnSet(name);
}

platform::LResult CGridSelStockResult::OnCompileData(platform::WParam wParam, platform::LParam lParam) {
  const auto command = static_cast<std::int32_t>(wParam);
  if (command < kFirstScreening || command > kLastScreening) return CGridReportAnalysisBase::OnCompileData(wParam, lParam);
  if (lParam < 0) return 0;
  ClearForRun();
  // The result line is the one of the command that brought the request.
  SetCurrentCommand(command);
  const auto* incoming = reinterpret_cast<const formula::CalcRequest*>(lParam);
  if (incoming == nullptr) {
    SetStockRange(&m_range, false);
  } else {
    m_request.SetKind(incoming->GetKind());
    const std::vector<foundation::CStockRecord>& instruments = incoming->GetRange().GetInstruments();
    if (!instruments.empty()) {
      m_range.clear();
      for (const foundation::CStockRecord& stock : instruments) {
        m_range.push_back({stock.GetCodeText(), static_cast<std::intptr_t>(-2)});
      }
    }
    SetStockRange(&m_range, false);
    // The instruments one by one would crowd the result line off the title bar: the first few
    // stand for them, with their number.
    if (m_range.size() > kNamedRangeItems) {
      std::string text = "股票:";
      for (std::size_t i = 0; i < kNamedRangeItems; ++i) text += (i == 0 ? "" : ",") + m_range[i].text;
      SetTitleText(frame::kTitleItemFirst, text + "等" + std::to_string(m_range.size()) + "只");
    }
    m_sectorName = incoming->GetName() != nullptr ? *incoming->GetName() : std::string();
    m_condition = incoming->GetCondition() != nullptr ? *incoming->GetCondition() : formula::CFormulaCondition();
    m_list.reset();
    if (incoming->GetList() != nullptr) {
      m_list = std::make_unique<formula::ConditionList>();
      m_list->CopyFrom(incoming->GetList());
    }
    m_request.SetEndDate(incoming->GetEndDate());
    m_request.SetStartDate(incoming->GetStartDate());
    // The table's own request: copies of what it took over, no analysis columns.
    m_request.Columns().clear();
    m_request.SetRankingSet(nullptr);
    m_request.SetCondition(incoming->GetCondition() != nullptr ? std::make_unique<formula::CFormulaCondition>(m_condition)
                                                               : nullptr);
    std::unique_ptr<formula::ConditionList> list;
    if (m_list != nullptr) {
      list = std::make_unique<formula::ConditionList>();
      list->CopyFrom(m_list.get());
    }
    m_request.SetList(std::move(list));
    m_request.SetName(std::make_unique<std::string>(m_sectorName));
    m_request.GetRange().ClearInstruments();
    for (const foundation::CStockRecord& stock : instruments) m_request.GetRange().AddInstrument(&stock, nullptr);
    // A run goes on from here until its end: the table is running as the reports are.
    MarkRunning();
  }
  ShowPeriodText();
  ShowResultLine();
  return reinterpret_cast<platform::LResult>(&m_request);
}

void CGridSelStockResult::OnCalcFinished() {
  RequestData(-1, -1, 1, 0);
  if (!m_sectorName.empty()) {
    const std::string name = m_sectorName;
    m_sectorName.clear();
    platform::SendMessage(Handle(), frame::CompileDataMessage(), analysis_code::kSaveAsSector,
                          reinterpret_cast<platform::LParam>(&name));
  }
  CGridReportAnalysisBase::OnCalcFinished();
}

void CGridSelStockResult::ReinitTable() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return;
  platform::SendMessage(frame->Handle(), frame::CompileDataMessage(), kFirstScreening, 0);
}

void CGridSelStockResult::ShowResultLine() {
  const int tested = static_cast<int>(childframe::GetHostCommandState().rangeStocks.size());
  SetTitleText(frame::kTitleItemThird, ResultLineOf(GetCurrentCommand(), ResultRowCount(), tested));
}

void CGridSelStockResult::OnRowsScrolled(int, int) {
  if (IsServerSorted()) {
    RequestSortedPage(GetSortColumn(), -1, 1);
  } else {
    RequestData(-1, -1, 1, 0);
  }
}

void CGridSelStockResult::OnTitleClick(const CGridCellId& cell, int direction) {
  if (cell.col < 0 || cell.col >= GetColumnCount()) return;
  if (direction == -1) {
    SetSortColumn(cell.col, cell.col == GetSortColumn() ? !GetSortAscending() : true);
  } else {
    SetSortColumn(cell.col, direction != 0);
  }
  const WaitCursor wait;
  Redraw();
  RequestSortedPage(cell.col, -1, 1);
}

childframe::CZQChildFrame* CGridSelStockResult::GetParentChildFrame() const {
  if (childframe::CZQChildFrame* own = CGridReportAnalysisBase::GetParentChildFrame()) return own;
  return childframe::GetActiveChildFrame();
}

void CGridSelStockResult::AddHitsToSector() {
  controls::CAddToBlockDlg dialog(kAddHitsMode, this);
  dialog.DoModal();
}

}  // namespace grids
