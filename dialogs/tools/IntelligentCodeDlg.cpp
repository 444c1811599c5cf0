#include "dialogs/tools/IntelligentCodeDlg.h"

#include <QtCore/QVariant>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>

#include "controls/ListCtrl.h"
#include "dialogs/tools/TradeCodeInfo.h"
#include "foundation/TextSplit.h"
#include "marketdata/StockLookup.h"
#include "platform/MessageBox.h"
#include "platform/RuntimeClass.h"
#include "platform/Threads.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace ic = intelligent_code;

void RegisterIntelligentCodeTemplate() {
  DialogTemplate t;
  t.id = kIntelligentCodeTemplate;
  t.caption = "商品设置";
  t.size = {228, 159};
  t.items = {
      {-1, ItemKind::Static, "代码:", {8, 10, 24, 8}},
      {ic::kCode, ItemKind::ComboBox, "", {34, 8, 80, 12}},
      {ic::kAdd, ItemKind::DefPushButton, "添加", {120, 7, 46, 14}},
      {ic::kDelete, ItemKind::PushButton, "删除", {172, 7, 46, 14}},
      {ic::kList, ItemKind::ListView, "", {8, 28, 212, 102}},
      {ic::kConfirm, ItemKind::PushButton, "确定", {116, 138, 50, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {170, 138, 50, 14}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

void TellPicker(QWidget* owner, const char* text) {
  platform::MessageBox(owner, text, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Information});
}

}  // namespace

const platform::CRuntimeClass CIntelligentCodeDlg::kRuntimeClass{
    "CIntelligentCodeDlg", sizeof(CIntelligentCodeDlg), 0, &controls::COrvBaseDialog::kRuntimeClass, nullptr};
[[maybe_unused]] static const bool kIntelligentCodeRegistered =
    platform::RegisterRuntimeClass(&CIntelligentCodeDlg::kRuntimeClass);

CIntelligentCodeDlg::CIntelligentCodeDlg(QWidget* parent, QWidget* target)
    : COrvBaseDialog(kIntelligentCodeTemplate, parent), m_target(target) {
  if (controls::FindDialogTemplate(kIntelligentCodeTemplate) == nullptr) RegisterIntelligentCodeTemplate();
}

QComboBox* CIntelligentCodeDlg::CodeCombo() const { return qobject_cast<QComboBox*>(GetDlgItem(ic::kCode)); }
controls::CListCtrl* CIntelligentCodeDlg::List() const {
  return qobject_cast<controls::CListCtrl*>(GetDlgItem(ic::kList));
}

bool CIntelligentCodeDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  if (controls::CListCtrl* list = List()) {
    list->InsertColumn(0, "代码", 80);
    list->InsertColumn(1, "名称", 130);
    list->InsertColumn(2, "类型", 0);
    // The type column carries the market type and is never shown.
    list->header()->setStretchLastSection(false);
    list->setColumnHidden(2, true);
    list->SetExtendedStyle(list->GetExtendedStyle() | controls::lvs_ex::kFullRowSelect);
    // Grid lines between the cells.
    list->setStyleSheet("QTreeView::item { border-right: 1px solid #c0c0c0; border-bottom: 1px solid #c0c0c0; }");
  }
  QComboBox* combo = CodeCombo();
  if (combo != nullptr) {
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    SetUpTradeCodeCombo(combo);
    // The loader hands its items over on the user-interface thread and drops them once the combo
    // box is gone, so a dialog closed before the list arrives is never touched.
    platform::StartDetachedThread([guard = QPointer<QComboBox>(combo), key = m_clientKey] {
      std::vector<TradeCodeItem> items = CollectTradeCodeItems(key, nullptr);
      platform::PostToUiThread([guard, items = std::move(items)] {
        if (guard.isNull()) return;
        for (const TradeCodeItem& item : items) AddTradeCodeItem(guard.data(), item);
      });
    });
  }
  RestoreRows();
  return true;
}

void CIntelligentCodeDlg::RestoreRows() {
  controls::CListCtrl* list = List();
  if (m_target.isNull() || list == nullptr) return;
  const std::string text = m_target->property("text").toString().toStdString();
  const QComboBox* combo = CodeCombo();
  std::vector<std::string> pieces;
  foundation::SplitString(text, ";", pieces);
  for (const std::string& piece : pieces) {
    if (piece.empty()) continue;
    std::vector<std::string> parts;
    foundation::SplitString(piece, ".", parts);
    if (parts.size() < 2) continue;
    const int row = list->InsertItem(list->GetItemCount(), parts[1]);
    const int item = FindExactComboItem(combo, parts[1]);
    if (item >= 0) {
      if (auto* model = combo->model(); model != nullptr && model->columnCount() > 1) {
        list->SetItemText(row, 1, model->index(item, 1).data().toString().toStdString());
      }
    }
    list->SetItemText(row, 2, parts[0]);
  }
}

int CIntelligentCodeDlg::FindRow(const std::string& code) const {
  const controls::CListCtrl* list = List();
  if (list == nullptr) return -1;
  for (int row = 0; row < list->GetItemCount(); ++row) {
    if (list->GetItemText(row, 0) == code) return row;
  }
  return -1;
}

std::string CIntelligentCodeDlg::SelectionText() const {
  std::string text;
  const controls::CListCtrl* list = List();
  if (list == nullptr) return text;
  for (int row = 0; row < list->GetItemCount(); ++row) {
    text += list->GetItemText(row, 2) + "." + list->GetItemText(row, 0) + ";";
  }
  return text;
}

void CIntelligentCodeDlg::OnAdd() {
  controls::CListCtrl* list = List();
  QComboBox* combo = CodeCombo();
  if (list == nullptr || combo == nullptr) return;
  if (list->GetItemCount() >= kIntelligentCodeMaxRows) {
    TellPicker(this, "最大5个商品");
    return;
  }
  int index = FindExactComboItem(combo, combo->currentText().toStdString());
  if (index < 0) index = combo->currentIndex();
  if (index < 0) return;
  const std::string code = combo->itemText(index).toStdString();
  std::string name;
  if (auto* model = combo->model(); model != nullptr && model->columnCount() > 1) {
    name = model->index(index, 1).data().toString().toStdString();
  }
  const auto type = static_cast<foundation::MarketType>(combo->itemData(index).toInt());
  const foundation::CStockRecord* stock = marketdata::FindStockByText(
      code, type, marketdata::kFindByCode | marketdata::kFindWholeClass, false);
  if (stock == nullptr) {
    TellPicker(this, "该商品不能添加。");
    return;
  }
  if (FindRow(code) >= 0) {
    combo->setEditText(QString());
    combo->setFocus();
    return;
  }
  const int row = list->InsertItem(list->GetItemCount(), code);
  list->SetItemText(row, 1, name);
  list->SetItemText(row, 2, std::to_string(stock->Code().marketType));
  combo->setFocus();
}

void CIntelligentCodeDlg::OnDelete() {
  controls::CListCtrl* list = List();
  if (list == nullptr) return;
  const int row = list->GetSelectionMark();
  if (row >= 0) list->DeleteItem(row);
}

void CIntelligentCodeDlg::OnConfirm() {
  if (!m_target.isNull()) {
    const std::string text = SelectionText();
    m_target->setProperty("text", QString::fromStdString(text));
    if (text.empty()) return;
  }
  EndDialog(controls::kIdOk);
}

bool CIntelligentCodeDlg::OnCommand(std::uint32_t id) {
  switch (id) {
    case ic::kAdd: OnAdd(); return true;
    case ic::kDelete: OnDelete(); return true;
    case ic::kConfirm: OnConfirm(); return true;
    default: return COrvBaseDialog::OnCommand(id);
  }
}

// The standard OK command (Enter without a default button) does nothing here: "确定" ends the dialog.
void CIntelligentCodeDlg::OnOK() {}

bool CIntelligentCodeDlg::PreTranslateMessage(const controls::KeyMessage& message) {
  const bool enter = message.message == controls::key_msg::kKeyDown &&
                     (message.key == Qt::Key_Return || message.key == Qt::Key_Enter);
  if (enter) {
    QComboBox* combo = CodeCombo();
    const bool inCombo = combo != nullptr && message.target != nullptr &&
                         (message.target == combo || combo->isAncestorOf(message.target));
    if (!inCombo) {
      OnAdd();
      return true;
    }
    const int exact = FindExactComboItem(combo, combo->currentText().toStdString());
    if (exact >= 0) combo->setCurrentIndex(exact);
  }
  return COrvBaseDialog::PreTranslateMessage(message);
}

}  // namespace dialogs
