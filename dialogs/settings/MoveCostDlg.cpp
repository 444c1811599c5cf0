#include "dialogs/settings/MoveCostDlg.h"

#include <QtWidgets/QRadioButton>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <string>

#include "controls/TabCtrl.h"
#include "dialogs/settings/SmallInputs.h"
#include "info/service/MemoBook.h"
#include "platform/MessageBox.h"
#include "settings/CSysConfig.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace mc = move_cost;

// The colour items of the two tabs' base colours.
constexpr int kCostFlameColourItem = 81;
constexpr int kCostActivityColourItem = 82;

void RegisterMoveCostTemplate() {
  if (controls::FindDialogTemplate(kMoveCostTemplate) != nullptr) return;
  namespace style = controls::item_style;
  DialogTemplate t;
  t.id = kMoveCostTemplate;
  t.caption = "成本分布设置";
  t.size = {230, 196};
  t.items = {
      {mc::kTabs, ItemKind::TabControl, "", {8, 6, 214, 16}},
      {mc::kList, ItemKind::Custom, "", {8, 24, 150, 120}},
      {mc::kAdd, ItemKind::PushButton, "添加", {166, 26, 56, 14}},
      {mc::kDelete, ItemKind::PushButton, "删除", {166, 46, 56, 14}},
      {-1, ItemKind::GroupBox, "当日成本算法", {8, 148, 150, 26}},
      {mc::kEven, ItemKind::RadioButton, "平均分布", {16, 160, 60, 10}},
      {mc::kTriangle, ItemKind::RadioButton, "三角形分布", {82, 160, 70, 10}},
      {1935, ItemKind::CheckBox, "精细计算成本分布(计算速度较慢)", {8, 178, 150, 10}, style::kHidden},
      {mc::kHiddenApply, ItemKind::PushButton, "应用", {166, 136, 56, 14}, style::kHidden},
      {controls::kIdOk, ItemKind::PushButton, "确定", {166, 156, 56, 14}, style::kHidden},
      {controls::kIdCancel, ItemKind::PushButton, "关闭", {166, 176, 56, 14}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

std::array<std::int32_t, 10>& CostGroupDays(charts::MoveCostData& data, int tab) {
  return tab == 0 ? data.daysAgo : data.daysWithin;
}

std::int32_t& CostGroupCount(charts::MoveCostData& data, int tab) { return tab == 0 ? data.daysAgoCount : data.daysWithinCount; }

int CostGroupClampedCount(const charts::MoveCostData& data, int tab) {
  return tab == 0 ? data.DaysAgoCount() : data.DaysWithinCount();
}

// The valid values first, ascending, -1 after them; the count is the number of valid values, so
// that a damaged record whose count disagrees with its slots comes out whole.
void CompactCostGroups(charts::MoveCostData& data, int tab) {
  std::array<std::int32_t, 10>& days = CostGroupDays(data, tab);
  std::sort(days.begin(), days.end());
  const auto firstValid = std::find_if(days.begin(), days.end(), [](std::int32_t v) { return v >= 0; });
  std::rotate(days.begin(), firstValid, days.end());
  std::transform(days.begin(), days.end(), days.begin(), [](std::int32_t v) { return v < 0 ? -1 : v; });
  CostGroupCount(data, tab) = static_cast<std::int32_t>(std::count_if(days.begin(), days.end(), [](std::int32_t v) { return v >= 0; }));
}

settings::CSysConfig& CostDialogConfig() { return *settings::GetSysConfig(); }

}  // namespace

std::string MoveCostGroupText(int days, int tab) {
  return std::to_string(days) + "天" + (tab == 0 ? "前" : "内") + "成本分布";
}

AddGroupResult AddMoveCostGroup(charts::MoveCostData& data, int tab, std::int64_t days) {
  if (days <= 0 || days > std::numeric_limits<std::int32_t>::max()) return AddGroupResult::kNotPositive;
  std::array<std::int32_t, 10>& slots = CostGroupDays(data, tab);
  const int count = CostGroupClampedCount(data, tab);
  const auto valid = [](std::int32_t v) { return v >= 0; };
  if (count >= charts::MoveCostData::kMaxSpans || std::all_of(slots.begin(), slots.end(), valid)) {
    return AddGroupResult::kFull;
  }
  const auto value = static_cast<std::int32_t>(days);
  if (std::find(slots.begin(), slots.begin() + count, value) != slots.begin() + count) return AddGroupResult::kDuplicate;
  *std::find_if_not(slots.begin(), slots.end(), valid) = value;
  CompactCostGroups(data, tab);
  return AddGroupResult::kAdded;
}

bool DeleteMoveCostGroup(charts::MoveCostData& data, int tab, int slot) {
  if (slot < 0 || slot >= charts::MoveCostData::kMaxSpans) return false;
  CostGroupDays(data, tab)[static_cast<std::size_t>(slot)] = -1;
  CompactCostGroups(data, tab);
  return true;
}

CMoveCostDlg::CMoveCostDlg(QWidget* parent) : COrvBaseDialog(kMoveCostTemplate, parent) { RegisterMoveCostTemplate(); }

void CMoveCostDlg::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, mc::kList, m_list);
}

int CMoveCostDlg::CurrentTab() const {
  auto* tabs = qobject_cast<controls::CTabCtrl*>(GetDlgItem(mc::kTabs));
  return tabs != nullptr && tabs->GetCurSel() == 1 ? 1 : 0;
}

bool CMoveCostDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  auto* tabs = qobject_cast<controls::CTabCtrl*>(GetDlgItem(mc::kTabs));
  if (tabs != nullptr) {
    tabs->InsertItem(0, "火焰山");
    tabs->InsertItem(1, "活跃度");
  }
  info::UpdateActiveTechCut();
  const bool flameFirst = CostDialogConfig().TestFlags(charts::kCostFlameOption, 0) || CostDialogConfig().TestFlags(charts::kCostFiveBandsOption, 0);
  if (tabs != nullptr) {
    tabs->SetCurSel(flameFirst ? 0 : 1);
    connect(tabs, &controls::CTabCtrl::selectionChanged, this, [this](int index) { FillList(index == 1 ? 1 : 0); });
  }
  FillList(CurrentTab());
  const int checked = charts::GetMoveCostData().spread == mc::kTriangleSpread ? mc::kTriangle : mc::kEven;
  if (auto* radio = qobject_cast<QRadioButton*>(GetDlgItem(checked))) radio->setChecked(true);
  return true;
}

void CMoveCostDlg::FillList(int tab) {
  m_list.ResetContent();
  m_list.FreeItems();
  charts::MoveCostData& data = charts::GetMoveCostData();
  const std::array<std::int32_t, 10>& days = CostGroupDays(data, tab);
  const settings::ColorRef base = CostDialogConfig().Color(tab == 0 ? kCostFlameColourItem : kCostActivityColourItem).GetColor();
  const std::uint32_t options = charts::CurrentCostOptions();
  const int count = CostGroupClampedCount(data, tab);
  for (int slot = 0; slot < count; ++slot) {
    const std::int32_t n = days[static_cast<std::size_t>(slot)];
    if (n < 0) continue;
    const int position = m_list.GetCount();
    charts::CostColourEntry group;
    group.index = static_cast<std::uint8_t>((options & charts::kCostFlameOption) != 0 ? position + 1 : position);
    charts::SetCostEntryColor(group, settings::ColorRed(base), settings::ColorGreen(base), settings::ColorBlue(base),
                              options);
    CSettingListItem entry;
    entry.kind = setting_kind::kCostGroup;
    entry.id = slot;
    entry.value = static_cast<std::int32_t>(group.colour);
    entry.text = MoveCostGroupText(n, tab);
    m_list.AddItem(-1, entry);
  }
}

bool CMoveCostDlg::OnCommand(std::uint32_t id) {
  switch (id) {
    case mc::kAdd: OnAdd(); return true;
    case mc::kDelete: OnDelete(); return true;
    case mc::kEven: SetSpread(mc::kEvenSpread); return true;
    case mc::kTriangle: SetSpread(mc::kTriangleSpread); return true;
    case mc::kHiddenApply: return true;
    default: return COrvBaseDialog::OnCommand(id);
  }
}

void CMoveCostDlg::OnAdd() {
  const std::string text = RunPublicInputDialog(kMoveCostAddCaption, kMoveCostAddPrompt, "", nullptr, kInputDigitsOnly, this);
  if (text.empty()) return;
  // Digits only, but perhaps more of them than a day count holds: such a number counts as none.
  const std::int64_t days = text.size() > 10 ? 0 : std::strtoll(text.c_str(), nullptr, 10);
  const int tab = CurrentTab();
  charts::MoveCostData& data = charts::GetMoveCostData();
  const AddGroupResult result = AddMoveCostGroup(data, tab, days);
  if (result == AddGroupResult::kFull) platform::MessageBox(this, kMoveCostFull);
  if (result != AddGroupResult::kAdded) return;
  FillList(tab);
  Reload(true);
}

void CMoveCostDlg::OnDelete() {
  const int row = m_list.GetCurSel();
  const CSettingListItem* entry = row >= 0 ? m_list.ItemRecord(row) : nullptr;
  if (entry == nullptr) return;
  const int slot = entry->id;
  m_list.DeleteItem(row);
  const int tab = CurrentTab();
  if (DeleteMoveCostGroup(charts::GetMoveCostData(), tab, slot)) FillList(tab);
  if (m_list.GetCount() > 0) m_list.SetCurSel(std::clamp(row - 1, 0, m_list.GetCount() - 1));
  Reload(true);
}

void CMoveCostDlg::SetSpread(int spread) {
  charts::GetMoveCostData().spread = spread;
  Reload(false);
}

void CMoveCostDlg::Reload(bool save) {
  info::UpdateActiveTechCut();
  if (save && !charts::SaveMoveCostData()) {
    platform::MessageBox(this, "成本分布设置未能写入配置文件!", {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
  }
}

bool RunMoveCostSettings(childframe::CZQChildFrame&, std::uint32_t) {
  if (CostDialogConfig().TestFlags(charts::kCostFiveBandsOption, 0)) return false;
  CMoveCostDlg dialog(nullptr);
  dialog.DoModal();
  return true;
}

}  // namespace dialogs
