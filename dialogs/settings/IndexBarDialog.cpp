#include "dialogs/settings/IndexBarDialog.h"

#include <QtCore/QEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <algorithm>
#include <charconv>

#include "childframe/CZQChildFrame.h"
#include "childframe/KeyboardWizard.h"
#include "dialogs/settings/SelectContractDlg.h"
#include "foundation/AsciiText.h"
#include "frame/IndexBarSettings.h"
#include "frame/RegisteredMessages.h"
#include "platform/MessageBox.h"
#include "settings/CurrentStock.h"

namespace dialogs {
namespace {

using namespace index_bar;
using controls::DialogTemplate;
using controls::ItemKind;

constexpr int kRecordRole = Qt::UserRole + 1;
constexpr int kLargestInterval = 24 * 3600;

void RegisterIndexBarTemplate() {
  DialogTemplate t;
  t.id = kIndexBarTemplate;
  t.caption = "指数条设置";
  t.size = {300, 196};
  const char* const labels[] = {"指数一:", "指数二:", "指数三:", "指数四:"};
  for (int group = 0; group < 4; ++group) {
    const int x = 7 + group * 60;
    t.items.push_back({-1, ItemKind::Static, labels[group], {x, 6, 40, 9}});
    t.items.push_back({kGroupLists[static_cast<std::size_t>(group)], ItemKind::ListBox, "", {x, 17, 56, 86}});
  }
  t.items.push_back({kShowGroup3, ItemKind::CheckBox, "显示", {127, 106, 40, 10}});
  t.items.push_back({kShowGroup4, ItemKind::CheckBox, "显示", {187, 106, 40, 10}});
  t.items.push_back({kAdd, ItemKind::PushButton, "添加", {250, 17, 44, 14}});
  t.items.push_back({kDelete, ItemKind::PushButton, "删除", {250, 35, 44, 14}});
  t.items.push_back({-1, ItemKind::Static, "鼠标点中列表框项，直接添加/删除/修改代码，或上下移动。", {7, 124, 287, 9}});
  t.items.push_back({-1, ItemKind::Static, "每隔", {7, 142, 20, 9}});
  t.items.push_back({kInterval, ItemKind::Edit, "", {29, 140, 30, 12}});
  t.items.push_back({-1, ItemKind::Static, "秒，滚动到下一个（0 秒不滚动）。", {63, 142, 200, 9}});
  t.items.push_back({controls::kIdOk, ItemKind::DefPushButton, "确定", {184, 174, 50, 14}});
  t.items.push_back({controls::kIdCancel, ItemKind::PushButton, "取消", {244, 174, 50, 14}});
  controls::RegisterDialogTemplate(std::move(t));
}

const foundation::CStockRecord* RecordOf(const QListWidgetItem* item) {
  return item != nullptr ? reinterpret_cast<const foundation::CStockRecord*>(item->data(kRecordRole).toLongLong())
                         : nullptr;
}

void AppendRow(QListWidget& list, const foundation::CStockRecord& record, const std::string& text) {
  auto* item = new QListWidgetItem(QString::fromStdString(text), &list);
  item->setData(kRecordRole, static_cast<qlonglong>(reinterpret_cast<std::intptr_t>(&record)));
}

}  // namespace

CDlgIndexUserDef::CDlgIndexUserDef(QWidget* parent) : controls::COrvBaseDialog(kIndexBarTemplate, parent) {
  if (controls::FindDialogTemplate(kIndexBarTemplate) == nullptr) RegisterIndexBarTemplate();
}

CDlgIndexUserDef::~CDlgIndexUserDef() = default;

QListWidget* CDlgIndexUserDef::GroupList(int group) const {
  return group >= 0 && group < 4 ? m_lists[static_cast<std::size_t>(group)].data() : nullptr;
}

void CDlgIndexUserDef::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvBaseDialog::DoDataExchange(exchange);
  auto* interval = qobject_cast<QLineEdit*>(GetDlgItem(kInterval));
  auto* show3 = qobject_cast<QCheckBox*>(GetDlgItem(kShowGroup3));
  auto* show4 = qobject_cast<QCheckBox*>(GetDlgItem(kShowGroup4));
  if (!exchange.m_bSaveAndValidate) {
    if (interval != nullptr && m_pSeconds != nullptr) interval->setText(QString::number(*m_pSeconds));
    if (show3 != nullptr) show3->setChecked(m_showGroup3);
    if (show4 != nullptr) show4->setChecked(m_showGroup4);
    return;
  }
  if (interval != nullptr && m_pSeconds != nullptr) {
    const std::string text(foundation::TrimWhiteSpace(interval->text().toStdString()));
    int seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || seconds < 0 ||
        seconds > kLargestInterval) {
      platform::MessageBox(this, "请输入 0 到 86400 之间的整数秒数。",
                           {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning}, "提示");
      interval->setFocus();
      exchange.Fail();
      return;
    }
    *m_pSeconds = seconds;
  }
  if (show3 != nullptr) m_showGroup3 = show3->isChecked();
  if (show4 != nullptr) m_showGroup4 = show4->isChecked();
}

bool CDlgIndexUserDef::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  for (std::size_t group = 0; group < m_lists.size(); ++group) {
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(kGroupLists[group]));
    m_lists[group] = list;
    if (list == nullptr) continue;
    list->setDragDropMode(QAbstractItemView::InternalMove);
    list->setDefaultDropAction(Qt::MoveAction);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->installEventFilter(this);
  }
  if (QWidget* interval = GetDlgItem(kInterval)) interval->installEventFilter(this);
  // Slots whose instrument the code tables no longer know are not listed; they leave the record
  // only when OK writes the lists back.
  const frame::IndexBarSettings& settings = frame::GetIndexBarSettings();
  for (int position = 0; position < frame::IndexBarSettings::kGroupSize; ++position) {
    for (int group = 0; group < frame::IndexBarSettings::kGroupCount; ++group) {
      const frame::IndexBarSlot& slot = settings.Slot(group, position);
      QListWidget* list = GroupList(group);
      if (slot.IsEmpty() || list == nullptr) continue;
      const foundation::StockCode code = slot.record.Code();
      const foundation::CStockRecord* known = frame::FindIndexBarStock(code);
      if (known == nullptr) continue;
      std::string text = known->Code() == code ? slot.record.GetName() : std::string();
      if (text.empty()) text = known->GetName();
      if (text.empty()) text = known->GetCodeText();
      AppendRow(*list, *known, text);
    }
  }
  m_focused = nullptr;
  return true;
}

platform::LResult CDlgIndexUserDef::AddInstrument(const settings::ViewRequestBlock* block) {
  if (m_focused == nullptr || block == nullptr) return 0;
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return 1;
  const foundation::StockCode code = block->code;
  const foundation::CStockRecord* record = settings::GetStockInfo(&code, false);
  if (record == nullptr) return 0;
  const foundation::MarketType type = record->Code().marketType;
  const foundation::MarketType group = type & 0xFFF0;
  if (group == 0x1400 || group == 0x1800 || foundation::GetMarketClass(type) == 0xF000) {
    platform::MessageBox(this, kInvalidIndexCodeText, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning},
                         "提示");
    return 0;
  }
  QListWidget& list = *m_focused;
  for (int row = 0; row < list.count(); ++row) {
    if (RecordOf(list.item(row)) == record) {
      list.setCurrentRow(row);
      return 0;
    }
  }
  if (list.count() > 5) {
    int row = list.currentRow();
    if (row < 0 || list.item(row) == nullptr || !list.item(row)->isSelected()) row = list.count() - 1;
    delete list.takeItem(row);
  }
  const std::string name = record->GetName();
  AppendRow(list, *record, name.empty() ? record->GetCodeText() : name);
  return static_cast<platform::LResult>(frame->Handle());
}

void CDlgIndexUserDef::OnAdd() {
  if (m_focused == nullptr) return;
  QPointer<QListWidget> focused = m_focused;
  settings::CodeRecord chosen;
  CSelectContractDlg chooser(this);
  chooser.m_mode = kSelectWriteCode;
  chooser.m_pCodeRecord = &chosen;
  if (chooser.DoModal() != controls::kIdOk || chosen.code.IsNull()) return;
  m_focused = focused;
  settings::ViewRequestBlock block;
  block.SetStockCode(chosen.code);
  AddInstrument(&block);
}

void CDlgIndexUserDef::OnDelete() {
  if (m_focused == nullptr) return;
  const int row = m_focused->currentRow();
  if (row >= 0 && m_focused->item(row) != nullptr && m_focused->item(row)->isSelected()) delete m_focused->takeItem(row);
}

bool CDlgIndexUserDef::OnCommand(std::uint32_t id) {
  if (id == kAdd) {
    OnAdd();
    return true;
  }
  if (id == kDelete) {
    OnDelete();
    return true;
  }
  return controls::COrvBaseDialog::OnCommand(id);
}

void CDlgIndexUserDef::OnOK() {
  if (!UpdateData(true)) return;
  frame::IndexBarSettings& settings = frame::GetIndexBarSettings();
  settings.showGroup3 = m_showGroup3 ? 1 : 0;
  settings.showGroup4 = m_showGroup4 ? 1 : 0;
  for (int group = 0; group < frame::IndexBarSettings::kGroupCount; ++group) {
    for (int position = 0; position < frame::IndexBarSettings::kGroupSize; ++position) settings.Slot(group, position).Clear();
    const QListWidget* list = GroupList(group);
    if (list == nullptr) continue;
    int position = 0;
    for (int row = 0; row < list->count() && position < frame::IndexBarSettings::kGroupSize; ++row) {
      const foundation::CStockRecord* record = RecordOf(list->item(row));
      if (record == nullptr) continue;
      settings.Slot(group, position++).record = *record;
    }
  }
  EndDialog(controls::kIdOk);
}

bool CDlgIndexUserDef::PreTranslateMessage(const controls::KeyMessage& message) {
  // In a list a letter or digit opens the keyboard entry and Delete deletes the selected row.
  const bool inList = std::any_of(m_lists.begin(), m_lists.end(), [&message](const QPointer<QListWidget>& list) {
    return list != nullptr && static_cast<QWidget*>(list.data()) == message.target;
  });
  const bool plain = (message.modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
  if (message.message == controls::key_msg::kKeyDown && inList && plain) {
    if (message.key == Qt::Key_Delete) {
      OnDelete();
      return true;
    }
    if (childframe::HandleKeyboardWizardKey(this, {childframe::kKeyMessageDown, message.key, 0}) != 0) return true;
  }
  return controls::COrvBaseDialog::PreTranslateMessage(message);
}

platform::LResult CDlgIndexUserDef::OnMessage(platform::MessageId message, platform::WParam wParam,
                                              platform::LParam lParam) {
  if (message == frame::CompileDragDataMessage()) {
    return AddInstrument(reinterpret_cast<const settings::ViewRequestBlock*>(lParam));
  }
  // The keyboard entry's choice goes to the list that had the focus.
  foundation::StockCode code;
  if (ReceivedInstrument(message, wParam, lParam, code) == 1) {
    if (code.IsNull()) return 0;
    settings::ViewRequestBlock block;
    block.SetStockCode(code);
    AddInstrument(&block);
    return 1;
  }
  return controls::COrvBaseDialog::OnMessage(message, wParam, lParam);
}

bool CDlgIndexUserDef::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == GetDlgItem(kInterval)) {
      m_focused = nullptr;
    } else {
      for (const QPointer<QListWidget>& list : m_lists) {
        if (watched == list.data()) m_focused = list;
      }
    }
  }
  return controls::COrvBaseDialog::eventFilter(watched, event);
}

bool RunIndexBarDialog(QWidget* parent, frame::IndexBarDialogValues& values) {
  CDlgIndexUserDef dialog(parent);
  int seconds = values.seconds;
  dialog.m_pSeconds = &seconds;
  dialog.m_showGroup3 = values.showGroup3;
  dialog.m_showGroup4 = values.showGroup4;
  if (dialog.DoModal() != controls::kIdOk) return false;
  values.seconds = seconds;
  values.showGroup3 = dialog.m_showGroup3;
  values.showGroup4 = dialog.m_showGroup4;
  return true;
}

}  // namespace dialogs
