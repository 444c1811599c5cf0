#include "dialogs/settings/DlgInputName.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>

#include <utility>

#include "controls/ListCtrl.h"
#include "controls/OrvListCtrlBase.h"
#include "controls/Resources.h"
#include "controls/dialogs/DialogTemplate.h"
#include "foundation/CStockRecord.h"
#include "foundation/ProgramPaths.h"
#include "pages/CViewCutPage.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "settings/MarketNames.h"

namespace dialogs {
namespace {

namespace in = input_name;
using controls::DialogTemplate;
using controls::ItemKind;

// The shared small images: 16 pixels wide, teal shows through.
constexpr int kInputNameImageWidth = 16;
constexpr std::uint32_t kInputNameImageMask = 0x808000;

constexpr int kScopeButtons[] = {in::kScopeGeneral, in::kScopeMarket, in::kScopeClass, in::kScopeStock};

void RegisterInputNameTemplate() {
  if (controls::FindDialogTemplate(kInputNameTemplate) != nullptr) return;
  DialogTemplate t;
  t.id = kInputNameTemplate;
  t.caption = "保存指标模板";
  t.size = {280, 152};
  t.items = {
      {-1, ItemKind::GroupBox, "模板名称", {7, 4, 266, 28}},
      {in::kName, ItemKind::Edit, "", {14, 14, 252, 12}, controls::item_style::kAutoHScroll},
      {in::kList, ItemKind::ListView, "", {7, 37, 120, 88}},
      {-1, ItemKind::GroupBox, "模板类型", {132, 34, 141, 74}},
      {in::kScopeGeneral, ItemKind::RadioButton, "通用模板", {138, 45, 132, 10}},
      {in::kScopeMarket, ItemKind::RadioButton, "类型专用模板", {138, 60, 132, 10}},
      {in::kScopeClass, ItemKind::RadioButton, "类型专用模板", {138, 75, 132, 10}},
      {in::kScopeStock, ItemKind::RadioButton, "个股专用模板", {138, 90, 132, 10}},
      {in::kAutoSwitch, ItemKind::CheckBox, "自动切换", {138, 113, 80, 10}},
      {in::kDelete, ItemKind::PushButton, "删除", {7, 131, 50, 14}, controls::item_style::kDisabled},
      {controls::kIdOk, ItemKind::DefPushButton, "确定", {167, 131, 50, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {223, 131, 50, 14}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

std::string QuotedCaption(const std::string& name, const std::string& caption) {
  return "\"" + name + "\" " + caption;
}

}  // namespace

std::string TemplateClassName(foundation::MarketType type) {
  switch (type & 0xF000) {
    case 0x1000: return "国内股票市场";
    case 0x2000: return "港股市场";
    case 0x4000: return "期货市场";
    case 0x5000: return "外盘市场";
    case 0x8000: return "外汇市场";
    default: return {};
  }
}

bool IsTemplateListed(const std::optional<pages::TemplateEntry>& entry, const foundation::CStockRecord* stock) {
  if (!entry.has_value() || entry->kind == pages::kTemplateGeneral) return true;
  if (stock == nullptr) return false;
  switch (entry->kind) {
    case pages::kTemplateType:
    case pages::kTemplateClass:
    case pages::kTemplateStock:
      return pages::TemplateApplies(*entry, stock->Code().marketType, stock->GetCodeText());
    default:
      // A scope the dialog does not know applies to no instrument.
      return false;
  }
}

CDlgInputName::CDlgInputName(QWidget* parent)
    : controls::COrvBaseDialog(kInputNameTemplate, parent), m_path(foundation::GetAdvanceFileCfgPath()) {
  RegisterInputNameTemplate();
}

void CDlgInputName::SetStock(const foundation::CStockRecord* stock) {
  m_hasStock = stock != nullptr;
  m_marketType = stock != nullptr ? stock->Code().marketType : 0;
  m_code = stock != nullptr ? stock->GetCodeText() : std::string();
  m_stockName = stock != nullptr ? stock->GetName() : std::string();
}

bool CDlgInputName::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  if (auto* list = qobject_cast<controls::CListCtrl*>(GetDlgItem(in::kList))) {
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->InsertColumn(0, "", 200);
    list->SetImageList(controls::LoadImageList(controls::kBitmapSmallIcons, kInputNameImageWidth, kInputNameImageMask));
    connect(list, &QTreeWidget::currentItemChanged, this, [this, list](QTreeWidgetItem* current) {
      if (current != nullptr) TakeOver(list->indexOfTopLevelItem(current));
    });
  }
  FillList();
  if (m_hasStock) {
    const auto caption = [this](int id, const std::string& name) {
      SetDlgItemText(id, QuotedCaption(name, GetDlgItemText(id)));
    };
    caption(in::kScopeMarket, settings::GetMarketName(m_marketType & 0xFFF0, m_marketType & 0xF));
    caption(in::kScopeClass, TemplateClassName(m_marketType));
    caption(in::kScopeStock, m_stockName);
  }
  CheckScope(m_scope);
  if (auto* check = qobject_cast<QAbstractButton*>(GetDlgItem(in::kAutoSwitch))) check->setChecked(m_autoSwitch);
  SetDlgItemText(in::kName, m_name);
  return true;
}

void CDlgInputName::FillList() {
  auto* list = qobject_cast<controls::CListCtrl*>(GetDlgItem(in::kList));
  if (list == nullptr) return;
  list->DeleteAllItems();
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(m_marketType, m_code));
  for (const std::string& key : platform::ReadProfileKeyNames(m_path, m_section)) {
    const std::optional<std::string> value = platform::ReadProfileValue(m_path, m_section, key);
    const std::optional<pages::TemplateEntry> entry =
        value.has_value() ? pages::ParseTemplateValue(*value) : std::nullopt;
    if (!IsTemplateListed(entry, m_hasStock ? &stock : nullptr)) continue;
    list->InsertItem(list->GetItemCount(), key, in::kTemplateImage);
  }
}

std::vector<std::string> CDlgInputName::ListedNames() const {
  std::vector<std::string> names;
  if (const auto* list = qobject_cast<const controls::CListCtrl*>(GetDlgItem(in::kList))) {
    for (int row = 0; row < list->GetItemCount(); ++row) names.push_back(list->GetItemText(row, 0));
  }
  return names;
}

void CDlgInputName::SelectRow(int row) {
  auto* list = qobject_cast<controls::CListCtrl*>(GetDlgItem(in::kList));
  if (list == nullptr || row < 0 || row >= list->GetItemCount()) return;
  list->setCurrentItem(list->topLevelItem(row));
}

void CDlgInputName::CheckScope(int scope) {
  if (scope < 0 || scope >= static_cast<int>(std::size(kScopeButtons))) return;
  if (auto* radio = qobject_cast<QAbstractButton*>(GetDlgItem(kScopeButtons[scope]))) radio->setChecked(true);
}

void CDlgInputName::TakeOver(int row) {
  auto* list = qobject_cast<controls::CListCtrl*>(GetDlgItem(in::kList));
  if (list == nullptr || row < 0 || row >= list->GetItemCount()) return;
  const std::string name = list->GetItemText(row, 0, 1024);
  SetDlgItemText(in::kName, name);
  const std::optional<std::string> value = platform::ReadProfileValue(m_path, m_section, name);
  if (const std::optional<pages::TemplateEntry> entry = value ? pages::ParseTemplateValue(*value) : std::nullopt) {
    CheckScope(entry->kind);
    if (auto* check = qobject_cast<QAbstractButton*>(GetDlgItem(in::kAutoSwitch))) check->setChecked(entry->autoSwitch);
  }
  if (QWidget* remove = GetDlgItem(in::kDelete)) remove->setEnabled(true);
}

void CDlgInputName::OnDelete() {
  auto* list = qobject_cast<controls::CListCtrl*>(GetDlgItem(in::kList));
  if (list == nullptr) return;
  const int row = list->GetSelectionMark();
  if (row < 0 || row >= list->GetItemCount()) return;
  const std::string name = list->GetItemText(row, 0, 1024);
  if (!platform::DeleteProfileKey(m_path, m_section, name)) return;
  {
    const QSignalBlocker quiet(list);
    list->DeleteItem(row);
    list->setCurrentItem(nullptr);
  }
  if (QWidget* remove = GetDlgItem(in::kDelete)) remove->setEnabled(false);
}

bool CDlgInputName::OnCommand(std::uint32_t id) {
  if (id == in::kDelete) {
    OnDelete();
    return true;
  }
  return controls::COrvBaseDialog::OnCommand(id);
}

void CDlgInputName::OnOK() {
  const std::string name = GetDlgItemText(in::kName);
  if (name.empty()) return;
  // The name becomes a key of the section: a name the file cannot hold as typed is refused here,
  // where the user can still change it.
  if (!pages::IsValidTemplateName(name)) {
    platform::MessageBox(this, pages::kBadTemplateNameText);
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(in::kName))) {
      edit->setFocus();
      edit->selectAll();
    }
    return;
  }
  m_name = name;
  m_scope = pages::kTemplateGeneral;
  for (int scope = 0; scope < static_cast<int>(std::size(kScopeButtons)); ++scope) {
    const auto* radio = qobject_cast<QAbstractButton*>(GetDlgItem(kScopeButtons[scope]));
    if (radio != nullptr && radio->isChecked()) m_scope = scope;
  }
  const auto* check = qobject_cast<QAbstractButton*>(GetDlgItem(in::kAutoSwitch));
  m_autoSwitch = check != nullptr && check->isChecked();
  controls::COrvBaseDialog::OnOK();
}

bool RunTemplateNameDialog(pages::CViewCutPage& page, const std::string& section,
                           const foundation::CStockRecord* stock, pages::TemplateNameChoice& choice) {
  CDlgInputName dialog(&page);
  dialog.SetSection(section);
  dialog.SetStock(stock);
  if (dialog.DoModal() != controls::kIdOk) return false;
  choice.name = dialog.Name();
  choice.kind = dialog.Scope();
  choice.autoSwitch = dialog.AutoSwitch();
  return true;
}

}  // namespace dialogs
