#include "dialogs/tools/DateRangeDlg.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QRadioButton>
#include <memory>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameGlobals.h"
#include "formula/bridges/CFormulaCondition.h"
#include "formula/compiler/CExpression.h"
#include "foundation/CStockRecord.h"
#include "foundation/MarketType.h"
#include "foundation/OutsideLibraries.h"
#include "foundation/PackedDate.h"
#include "frame/RegisteredMessages.h"
#include "grids/reports/AnalysisReports.h"
#include "foundation/OutsideRecords.h"
#include "platform/MessageBox.h"
#include "settings/MarketNames.h"
#include "views/CZQView.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace dr = date_range;

constexpr const char* kPhaseKindTexts[] = {"涨跌幅度", "振荡幅度", "换手率", "量比幅度", "成交额", "用户自定义"};

void RegisterDateRangeTemplate() {
  if (controls::FindDialogTemplate(kDateRangeTemplate) != nullptr) return;
  DialogTemplate t;
  t.id = kDateRangeTemplate;
  t.caption = "阶段排序";
  t.size = {250, 176};
  t.items = {
      {-1, ItemKind::Static, "起始日期", {10, 12, 36, 10}},
      {dr::kStartDate, ItemKind::Custom, "", {50, 10, 76, 14}},
      {-1, ItemKind::Static, "终止日期", {132, 12, 36, 10}},
      {dr::kEndDate, ItemKind::Custom, "", {168, 10, 76, 14}},
      {-1, ItemKind::GroupBox, "排序方式", {6, 30, 238, 56}},
  };
  for (int kind = 0; kind < 6; ++kind) {
    const int x = 14 + (kind % 3) * 76;
    const int y = 42 + (kind / 3) * 16;
    std::uint32_t style = kind == 4 ? controls::item_style::kHidden : 0;
    // The user's own indicator stands where the hidden amount sort would be.
    const int at = kind == 5 ? 14 + 1 * 76 : x;
    t.items.push_back({dr::kKindButtons[kind], ItemKind::RadioButton, kPhaseKindTexts[kind], {kind == 5 ? at : x, y, 70, 10}, style});
  }
  t.items.push_back({dr::kUserIndicator, ItemKind::Static, "", {14 + 2 * 76, 58, 76, 10}, controls::item_style::kDisabled});
  t.items.push_back({-1, ItemKind::Static, "范围:", {10, 96, 24, 10}});
  t.items.push_back({dr::kRangeText, ItemKind::Static, kPhaseSortEmptyRange, {36, 96, 150, 20}});
  t.items.push_back({dr::kChooseRange, ItemKind::PushButton, "选择范围", {190, 94, 54, 14}});
  t.items.push_back({dr::kExactExRights, ItemKind::CheckBox, "精确除权", {10, 124, 80, 10}});
  t.items.push_back({controls::kIdOk, ItemKind::DefPushButton, "确定", {136, 154, 50, 14}});
  t.items.push_back({controls::kIdCancel, ItemKind::PushButton, "取消", {194, 154, 50, 14}});
  controls::RegisterDialogTemplate(std::move(t));
}

std::unique_ptr<std::vector<settings::ObjectPair>>& PhaseRangeSlot() {
  static std::unique_ptr<std::vector<settings::ObjectPair>> range;
  return range;
}

QDate PhasePickerDate(int yyyymmdd) {
  const QDate date(yyyymmdd / 10000, yyyymmdd % 10000 / 100, yyyymmdd % 100);
  return date.isValid() ? date : QDate::currentDate();
}

int PhaseNumberOfDate(const QDate& date) { return date.year() * 10000 + date.month() * 100 + date.day(); }

// The text of a range entry: its own, or the market name of its market type.
std::string PhaseEntryText(const settings::ObjectPair& entry) {
  if (entry.value == -1) return entry.text;
  const auto type = static_cast<foundation::MarketType>(entry.value);
  const std::string name = settings::GetMarketName(foundation::GetMarketGroup(type), foundation::GetMarketSubType(type));
  if (!name.empty()) return name;
  return entry.text.empty() ? std::string(foundation::GetMarketClassName(type)) : entry.text;
}

}  // namespace

std::vector<settings::ObjectPair>& PhaseSortRange() {
  if (!PhaseRangeSlot()) PhaseRangeSlot() = std::make_unique<std::vector<settings::ObjectPair>>();
  return *PhaseRangeSlot();
}

std::string PhaseSortRangeText(const std::vector<settings::ObjectPair>& range) {
  std::string text;
  for (const settings::ObjectPair& entry : range) {
    if (!text.empty()) text += ",";
    text += entry.text;
  }
  return text.empty() ? kPhaseSortEmptyRange : text;
}

std::int32_t PhaseSortCommand(int kind) {
  switch (kind) {
    case 1: return 29916;
    case 2: return 29914;
    case 3: return 29915;
    case 5: return 29917;
    default: return 29913;
  }
}

CDateRangeDlg::CDateRangeDlg(QWidget* parent) : COrvBaseDialog(kDateRangeTemplate, parent) {
  RegisterDateRangeTemplate();
}

CDateRangeDlg::~CDateRangeDlg() { PhaseRangeSlot().reset(); }

void CDateRangeDlg::SetDates(int start, int end) {
  m_start = start;
  m_end = end;
}

void CDateRangeDlg::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, dr::kStartDate, m_startPicker);
  controls::DDX_ControlEx(exchange, dr::kEndDate, m_endPicker);
  if (exchange.m_bSaveAndValidate) {
    for (int kind = 0; kind < 6; ++kind) {
      auto* button = qobject_cast<QRadioButton*>(GetDlgItem(dr::kKindButtons[kind]));
      if (button != nullptr && button->isChecked()) m_sortKind = kind;
    }
  } else if (auto* button = qobject_cast<QRadioButton*>(GetDlgItem(dr::kKindButtons[m_sortKind]))) {
    button->setChecked(true);
  }
}

bool CDateRangeDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  std::vector<settings::ObjectPair>& range = PhaseSortRange();
  for (QDateEdit* picker : {&m_startPicker, &m_endPicker}) {
    picker->setDateRange(QDate(1978, 1, 1), QDate(2038, 1, 1));
    picker->setDisplayFormat(QStringLiteral("yyyy年MM月dd日"));
    picker->setCalendarPopup(true);
  }
  m_startPicker.setDate(PhasePickerDate(m_start));
  m_endPicker.setDate(PhasePickerDate(m_end));
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return true;
  if (range.empty()) {
    auto* view = dynamic_cast<views::CZQView*>(platform::Window::FromHandle(frame->ActiveView()));
    const foundation::CStockRecord* stock = view != nullptr ? view->GetCurrentStock() : nullptr;
    if (stock != nullptr) {
      range.push_back({std::string(), static_cast<std::intptr_t>(stock->Code().marketType)});
    } else {
      range.push_back({std::string(), 0x1101});
      range.push_back({std::string(), 0x1201});
    }
  }
  if (auto* exact = qobject_cast<QCheckBox*>(GetDlgItem(dr::kExactExRights))) exact->setChecked(true);
  for (settings::ObjectPair& entry : range) entry.text = PhaseEntryText(entry);
  ShowRange();
  return true;
}

void CDateRangeDlg::ShowRange() { SetDlgItemText(dr::kRangeText, PhaseSortRangeText(PhaseSortRange())); }

void CDateRangeDlg::OnSortKind(int kind) {
  m_previousKind = m_sortKind;
  UpdateData(true);
  m_sortKind = kind;
  if (kind == dr::kUserKind && !ChooseUserIndicator()) {
    m_sortKind = m_previousKind;
    UpdateData(false);
  }
  if (QWidget* text = GetDlgItem(dr::kUserIndicator)) text->setEnabled(m_sortKind == dr::kUserKind);
  setFocus();
}

bool CDateRangeDlg::ChooseUserIndicator() {
  foundation::CFormulaEditorLibrary& library = childframe::GetFormulaLibrary();
  if (!library.IsLoaded()) return false;
  FormulaEditorRequest request;
  request.code = static_cast<std::int32_t>(dr::kFormulaChooserKind);
  request.window = static_cast<std::uint32_t>(Handle());
  // The chooser writes the chosen formula into the second pointer (null when none was chosen), as
  // it does for every settings dialog.
  if (library.OpenExpress(0, &request) == 0 || request.data2 == nullptr) return false;
  const auto* chosen = static_cast<const formula::CExpression*>(request.data2);
  m_userIndicator = std::make_unique<formula::CFormulaCondition>();
  m_userIndicator->SetFormulaName(chosen->GetName());
  m_userIndicator->SetKind(chosen->GetKindByte());
  m_userIndicatorText = chosen->GetName() + "-" + chosen->GetDescription();
  SetDlgItemText(dr::kUserIndicator, m_userIndicatorText);
  return true;
}

void CDateRangeDlg::OnChooseRange() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return;
  platform::SendMessage(frame->Handle(), frame::CompileDataMessage(), dr::kChooseRangeAsk,
                        static_cast<platform::LParam>(Handle()));
}

bool CDateRangeDlg::OnCommand(std::uint32_t id) {
  for (int kind = 0; kind < 6; ++kind) {
    if (id == static_cast<std::uint32_t>(dr::kKindButtons[kind])) {
      OnSortKind(kind);
      return true;
    }
  }
  if (id == static_cast<std::uint32_t>(dr::kChooseRange)) {
    OnChooseRange();
    return true;
  }
  return COrvBaseDialog::OnCommand(id);
}

platform::LResult CDateRangeDlg::OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  if (message == frame::CompileDataMessage()) {
    if (wParam == dr::kRangeChosen) {
      std::vector<settings::ObjectPair>& range = PhaseSortRange();
      range.clear();
      if (const auto* chosen = reinterpret_cast<const std::vector<settings::ObjectPair>*>(lParam)) {
        range = *chosen;
        ShowRange();
      }
      return 0;
    }
    if (wParam == dr::kRangeWanted) return reinterpret_cast<platform::LResult>(&PhaseSortRange());
    return 0;
  }
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

void CDateRangeDlg::OnOK() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return;
  if (!UpdateData(true)) return;
  const int start = PhaseNumberOfDate(m_startPicker.date());
  const int end = PhaseNumberOfDate(m_endPicker.date());
  if (end < start) {
    platform::MessageBox(this, kPhaseSortBadDates, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
    return;
  }
  const std::vector<settings::ObjectPair> range = PhaseSortRange();
  grids::IntervalParameters request;
  request.endDate = end;
  request.startDate = start;
  request.command = PhaseSortCommand(m_sortKind);
  auto* exact = qobject_cast<QCheckBox*>(GetDlgItem(dr::kExactExRights));
  request.exRights = exact != nullptr && exact->isChecked() ? 1 : 0;
  request.range = &range;
  request.indicator = m_sortKind == dr::kUserKind ? m_userIndicator.get() : nullptr;
  platform::SendMessage(frame->Handle(), frame::CompileDataMessage(), dr::kRunPhaseSort,
                        reinterpret_cast<platform::LParam>(&request));
  PhaseSortRange().clear();
  EndDialog(controls::kIdOk);
}

void CDateRangeDlg::OnCancel() {
  PhaseRangeSlot().reset();
  COrvBaseDialog::OnCancel();
}

}  // namespace dialogs
