#include "dialogs/tools/DlgFuturesSetting.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <optional>

#include "dialogs/tools/CalcExchange.h"
#include "dialogs/tools/CalcNumbers.h"
#include "dialogs/tools/FuturesFeeTable.h"
#include "platform/MessageBox.h"
#include "platform/ProfileDocument.h"

namespace dialogs {
namespace {

using controls::DialogItem;
using controls::DialogTemplate;
using controls::ItemKind;
namespace fs = futures_setting;
namespace style = controls::item_style;

void RegisterFuturesSettingTemplate() {
  DialogTemplate t;
  t.id = kFuturesSettingTemplate;
  t.caption = "费率设置";
  t.size = {206, 146};
  t.items = {
      {-1, ItemKind::Static, "合约品种：", {8, 10, 52, 8}},
      {fs::kVariety, ItemKind::ComboBox, "", {62, 8, 68, 12}},
      {fs::kAdd, ItemKind::PushButton, "增加", {136, 7, 30, 14}},
      {fs::kDelete, ItemKind::PushButton, "删除", {170, 7, 30, 14}},
      {-1, ItemKind::Static, "交易保证金：", {8, 30, 52, 8}},
      {fs::kMargin, ItemKind::Edit, "", {62, 28, 68, 12}, style::kAutoHScroll},
      {-1, ItemKind::Static, "%", {134, 30, 12, 8}},
      {-1, ItemKind::Static, "交易手续费：", {8, 48, 52, 8}},
      {fs::kFee, ItemKind::Edit, "", {62, 46, 68, 12}, style::kAutoHScroll},
      {fs::kFeePerMille, ItemKind::RadioButton, "‰", {134, 47, 24, 10}},
      {fs::kFeePerLot, ItemKind::RadioButton, "元/手", {160, 47, 40, 10}},
      {-1, ItemKind::Static, "每手单位：", {8, 66, 52, 8}},
      {fs::kLotUnit, ItemKind::Edit, "", {62, 64, 68, 12}, style::kAutoHScroll},
      {-1, ItemKind::Static, "吨", {134, 66, 12, 8}},
      {-1, ItemKind::Static, "T0手续费：", {8, 84, 52, 8}, style::kHidden},
      {fs::kT0Fee, ItemKind::Edit, "", {62, 82, 68, 12}, style::kAutoHScroll | style::kHidden},
      {fs::kT0FeePerMille, ItemKind::RadioButton, "‰", {134, 83, 24, 10}, style::kHidden},
      {fs::kT0FeePerLot, ItemKind::RadioButton, "元/手", {160, 83, 40, 10}, style::kHidden},
      {-1, ItemKind::Static, "最小盈利：", {8, 84, 52, 8}},
      {fs::kMinProfit, ItemKind::Edit, "", {62, 82, 68, 12}, style::kAutoHScroll},
      {-1, ItemKind::Static, "%", {134, 84, 12, 8}},
      {-1, ItemKind::Static, "最大止损：", {8, 102, 52, 8}},
      {fs::kMaxLoss, ItemKind::Edit, "", {62, 100, 68, 12}, style::kAutoHScroll},
      {-1, ItemKind::Static, "%", {134, 102, 12, 8}},
      {controls::kIdOk, ItemKind::DefPushButton, "确定", {94, 124, 50, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {150, 124, 50, 14}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

void Say(QWidget* owner, const char* text) {
  platform::MessageBox(owner, text, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
}

// The edits read by 确定, in order, with the message for a text that is no plain number.
struct FieldCheck {
  int id;
  const char* message;
};
constexpr FieldCheck kFieldChecks[] = {
    {fs::kMargin, "不合法的保证金比例!"},  {fs::kFee, "不合法的交易手续费!"},
    {fs::kLotUnit, "不合法的手数单位!"},   {fs::kT0Fee, "不合法的T+0手续费!"},
    {fs::kMinProfit, "不合法的最小盈利!"}, {fs::kMaxLoss, "不合法的最大止损!"},
};

}  // namespace

CDlgFuturesSetting::CDlgFuturesSetting(FuturesFeeTable& table, int current, QWidget* parent)
    : COrvBaseDialog(kFuturesSettingTemplate, parent), m_table(table), m_current(current) {
  if (controls::FindDialogTemplate(kFuturesSettingTemplate) == nullptr) RegisterFuturesSettingTemplate();
}

bool CDlgFuturesSetting::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(fs::kVariety))) {
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    connect(combo, &QComboBox::activated, this, [this](int index) { OnVarietyChosen(index); });
  }
  GroupRadioButtons(*this, {fs::kFeePerMille, fs::kFeePerLot});
  GroupRadioButtons(*this, {fs::kT0FeePerMille, fs::kT0FeePerLot});
  if (m_current < 0) m_current = 0;
  FillVarieties();
  SetDlgItemText(fs::kMinProfit, FormatTrimmedNumber(m_table.minProfit, 3));
  SetDlgItemText(fs::kMaxLoss, FormatTrimmedNumber(m_table.maxLoss, 3));
  return true;
}

void CDlgFuturesSetting::FillVarieties() {
  auto* combo = qobject_cast<QComboBox*>(GetDlgItem(fs::kVariety));
  if (combo == nullptr) return;
  combo->clear();
  for (int i = 0; i < m_table.Count(); ++i) combo->addItem(QString::fromStdString(m_table.GetItem(i)->name));
  if (m_table.GetItem(m_current) != nullptr) {
    ShowItem(m_current);
  } else {
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
  }
}

void CDlgFuturesSetting::ShowItem(int index) {
  const FuturesFeeItem* item = m_table.GetItem(index);
  if (item == nullptr) return;
  if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(fs::kVariety))) combo->setCurrentIndex(index);
  SetDlgItemText(fs::kMargin, FormatTrimmedNumber(item->marginRatio, 3));
  SetDlgItemText(fs::kFee, FormatTrimmedNumber(item->fee, 3));
  SetDlgItemText(fs::kLotUnit, FormatTrimmedNumber(item->lotUnit, 2));
  SetDlgItemText(fs::kT0Fee, FormatTrimmedNumber(item->t0Fee, 3));
  CheckButton(*this, item->feeKind != 0 ? fs::kFeePerLot : fs::kFeePerMille, true);
  CheckButton(*this, item->t0FeeKind != 0 ? fs::kT0FeePerLot : fs::kT0FeePerMille, true);
}

void CDlgFuturesSetting::OnVarietyChosen(int index) {
  m_current = index;
  ShowItem(index);
}

bool CDlgFuturesSetting::AcceptableName(const std::string& name) {
  if (platform::IsValidProfileKey(name)) return true;
  Say(this, "不合法的合约品种名称!");
  if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(fs::kVariety))) {
    combo->setFocus();
    if (combo->lineEdit() != nullptr) combo->lineEdit()->selectAll();
  }
  return false;
}

std::string CDlgFuturesSetting::TypedName() const {
  const QString text = QString::fromStdString(GetDlgItemText(fs::kVariety)).trimmed();
  return text.toStdString();
}

void CDlgFuturesSetting::OnAdd() {
  const std::string name = TypedName();
  if (m_table.HasName(name)) {
    Say(this, "对不起，此名称已使用!");
    return;
  }
  if (!AcceptableName(name)) return;
  FuturesFeeItem item;
  item.name = name;
  m_current = m_table.Add(std::move(item));
  // The list shows the new variety at once; the edits keep what was typed for it.
  if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(fs::kVariety))) {
    combo->addItem(QString::fromStdString(name));
    combo->setCurrentIndex(m_current);
  }
}

void CDlgFuturesSetting::OnDelete() {
  if (m_table.GetItem(m_current) == nullptr) return;
  m_table.Remove(m_current);
  if (m_current >= m_table.Count()) m_current = m_table.Count() - 1;
  // The list and the edits follow, so a later choice names the variety it shows.
  FillVarieties();
}

void CDlgFuturesSetting::OnOK() {
  // Every edit is checked before anything is stored: a refused text changes nothing.
  float values[std::size(kFieldChecks)] = {};
  for (std::size_t i = 0; i < std::size(kFieldChecks); ++i) {
    const std::string text = GetDlgItemText(kFieldChecks[i].id);
    if (!IsPlainNumber(text)) {
      Say(this, kFieldChecks[i].message);
      if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kFieldChecks[i].id)); edit != nullptr && !edit->isHidden()) {
        edit->setFocus();
        edit->selectAll();
      }
      return;
    }
    values[i] = LeadingNumber(text);
  }
  FuturesFeeItem* item = m_table.GetItem(m_current);
  if (item == nullptr) {
    const std::string name = TypedName();
    const int index = m_table.IndexOfName(name);
    if (index < 0 && !AcceptableName(name)) return;
    if (index >= 0) {
      m_current = index;
    } else {
      FuturesFeeItem added;
      added.name = name;
      m_current = m_table.Add(std::move(added));
    }
    item = m_table.GetItem(m_current);
  }
  item->marginRatio = values[0];
  item->fee = values[1];
  item->feeKind = IsButtonChecked(*this, fs::kFeePerLot) ? 1 : 0;
  item->lotUnit = values[2];
  item->t0Fee = values[3];
  item->t0FeeKind = IsButtonChecked(*this, fs::kT0FeePerLot) ? 1 : 0;
  m_table.minProfit = values[4];
  m_table.maxLoss = values[5];
  COrvBaseDialog::OnOK();
}

bool CDlgFuturesSetting::OnCommand(std::uint32_t id) {
  switch (id) {
    case fs::kAdd: OnAdd(); return true;
    case fs::kDelete: OnDelete(); return true;
    default: return COrvBaseDialog::OnCommand(id);
  }
}

}  // namespace dialogs
