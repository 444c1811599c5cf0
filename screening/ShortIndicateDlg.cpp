#include "screening/ShortIndicateDlg.h"

#include <cstdio>

#include "controls/ListCtrl.h"
#include "formula/bridges/CFormulaCondition.h"
#include "formula/bridges/ConditionList.h"
#include "marketdata/QuoteHelpers.h"
#include "screening/MonitorEngine.h"

namespace screening {
namespace {

using controls::DialogItem;
using controls::ItemKind;

const formula::CFormulaCondition* EntryCondition(const MonitorEntry& entry) {
  if (entry.request == nullptr) return nullptr;
  if (entry.request->GetCondition() != nullptr) return entry.request->GetCondition();
  if (const formula::ConditionList* list = entry.request->GetList()) {
    for (const auto& group : list->GetGroups()) {
      if (!group->GetConditions().empty()) return group->GetConditions().front().get();
    }
  }
  return nullptr;
}

}  // namespace

std::string GetFormulaKindText(std::int32_t kind) {
  switch (kind) {
    case 1: return "技术指标";
    case 2: return "条件选股";
    case 4: return "交易系统";
    case 8: return "五彩Ｋ线";
    case 17: return "组合条件";
    case 18: return "当日行情";
    default: return {};
  }
}

std::string QuickAlarmPeriodText(const MonitorEntry& entry) {
  const formula::CFormulaCondition* condition = EntryCondition(entry);
  if (condition == nullptr) return {};
  char text[32] = "";
  if (condition->GetPeriod() == formula::kMultiPeriod) {
    const formula::PeriodDetail& detail = condition->GetPeriodDetail();
    const char* format = detail.unit == formula::kPeriodUnitDays      ? "%i日"
                         : detail.unit == formula::kPeriodUnitMinutes ? "%i分钟"
                         : detail.unit == formula::kPeriodUnitSeconds ? "%i秒"
                                                                      : nullptr;
    if (format != nullptr) std::snprintf(text, sizeof text, format, static_cast<int>(detail.count));
    return text;
  }
  int units = 0;
  int dataKind = 0;
  std::string name;
  marketdata::GetPeriodInfo(condition->GetPeriod(), units, dataKind, &name);
  return name;
}

void RegisterShortIndicateTemplate() {
  if (controls::FindDialogTemplate(kShortIndicateTemplate) != nullptr) return;
  controls::DialogTemplate dialog;
  dialog.id = kShortIndicateTemplate;
  dialog.caption = "快速预警列表";
  dialog.size = {290, 180};
  dialog.items = {
      {kShortIndicateList, ItemKind::ListView, "", {5, 5, 280, 148}},
      {kShortIndicateDelete, ItemKind::PushButton, "删除", {110, 160, 50, 14}},
      {kShortIndicateDeleteAll, ItemKind::PushButton, "删除所有", {170, 160, 50, 14}},
      {controls::kIdCancel, ItemKind::DefPushButton, "关闭", {230, 160, 50, 14}},
  };
  controls::RegisterDialogTemplate(std::move(dialog));
}

CShortIndicateDlg::CShortIndicateDlg(QWidget* parent, CMonitorEngine* engine)
    : COrvBaseDialog(kShortIndicateTemplate, parent), m_engine(engine != nullptr ? engine : GetIndicateMonitor()) {
  RegisterShortIndicateTemplate();
}

controls::CListCtrl* CShortIndicateDlg::List() const {
  return qobject_cast<controls::CListCtrl*>(GetDlgItem(kShortIndicateList));
}

bool CShortIndicateDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  controls::CListCtrl* list = List();
  if (list == nullptr) return true;
  list->SetExtendedStyle(list->GetExtendedStyle() | controls::lvs_ex::kFullRowSelect);
  list->InsertColumn(0, "预警条件", 180);
  list->InsertColumn(1, "预警类型", 80);
  list->InsertColumn(2, "监控品种", 80);
  list->InsertColumn(3, "周期", 60);
  int row = 0;
  for (const auto& entry : m_engine->Conditions(0)) {
    const std::string name = entry->options.GetName().empty() ? entry->name : entry->options.GetName();
    list->InsertItem(row, name);
    const formula::CFormulaCondition* condition = EntryCondition(*entry);
    list->SetItemText(row, 1, GetFormulaKindText(condition != nullptr ? condition->GetKind() : 0));
    if (!entry->stocks.empty()) {
      list->SetItemText(row, 2, entry->stocks.front().GetName());
      list->SetItemText(row, 3, QuickAlarmPeriodText(*entry));
    }
    list->SetItemData(row, reinterpret_cast<std::intptr_t>(entry.get()));
    ++row;
  }
  return true;
}

int CShortIndicateDlg::OnDelete() {
  controls::CListCtrl* list = List();
  const int row = list != nullptr ? list->GetSelectionMark() : -1;
  if (row < 0) return -1;
  auto* entry = reinterpret_cast<MonitorEntry*>(list->GetItemData(row));
  const bool running = m_engine->HasWorkers();
  // The worker has ended once StopWorkers returns: the entry is no longer read.
  m_engine->StopWorkers();
  m_engine->RemoveCondition(entry);
  if (running) m_engine->StartWorker();
  list->DeleteItem(row);
  return 0;
}

void CShortIndicateDlg::OnDeleteAll() {
  if (controls::CListCtrl* list = List()) list->DeleteAllItems();
  const bool running = m_engine->HasWorkers();
  m_engine->StopWorkers();
  m_engine->RemoveAllConditions(0);
  if (running) m_engine->StartWorker();
}

bool CShortIndicateDlg::OnCommand(std::uint32_t id) {
  switch (id) {
    case kShortIndicateDelete: OnDelete(); return true;
    case kShortIndicateDeleteAll: OnDeleteAll(); return true;
    default: return COrvBaseDialog::OnCommand(id);
  }
}

}  // namespace screening
