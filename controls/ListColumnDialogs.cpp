#include "controls/ListColumnDialogs.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include <algorithm>
#include <charconv>

#include "controls/dialogs/DialogTemplate.h"
#include "platform/MessageBox.h"

namespace controls {
namespace {

namespace cc = column_chooser;
namespace cfd = column_format_dlg;

constexpr int kListedColumnRole = Qt::UserRole;

// The value kinds of the format dialog with their flags.
struct ColumnKindChoice {
  const char* text;
  std::uint32_t flag;
};
constexpr ColumnKindChoice kColumnKinds[] = {{"文本", 0}, {"数值", column_kind::kNumeric}, {"金额", column_kind::kCurrency}};
constexpr ColumnKindChoice kImageColumnKind = {"图像", 0};

QListWidgetItem* MakeListedRow(const std::string& text, int data) {
  auto* item = new QListWidgetItem(QString::fromStdString(text));
  item->setData(kListedColumnRole, data);
  return item;
}

void SetRadioChecked(QWidget* widget, bool on) {
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setChecked(on);
}

}  // namespace

std::string ListedCaption(const ListColumnDef& column) {
  if ((column.flags & column_kind::kImage) != 0 && column.descr && !column.descr->empty()) return *column.descr;
  return column.text.value_or(std::string());
}

// ---- The column chooser ----

void CListColumnChooserDlg::RegisterTemplate() {
  if (FindDialogTemplate(kListColumnChooserTemplate) != nullptr) return;
  DialogTemplate t;
  t.id = kListColumnChooserTemplate;
  t.caption = "列/字段定制";
  t.size = {312, 166};
  t.items = {
      {-1, ItemKind::Static, "可选列:", {7, 7, 110, 10}},
      {cc::kAvailable, ItemKind::ListBox, "", {7, 19, 120, 118}},
      {cc::kAdd, ItemKind::PushButton, "添加 ->", {134, 40, 44, 14}, item_style::kDisabled},
      {cc::kRemove, ItemKind::PushButton, "<- 删除", {134, 60, 44, 14}, item_style::kDisabled},
      {cc::kUp, ItemKind::PushButton, "向上", {134, 90, 44, 14}, item_style::kDisabled},
      {cc::kDown, ItemKind::PushButton, "向下", {134, 110, 44, 14}, item_style::kDisabled},
      {-1, ItemKind::Static, "显示的列:", {185, 7, 110, 10}},
      {cc::kShown, ItemKind::ListBox, "", {185, 19, 120, 118}},
      {cc::kRestoreDefaults, ItemKind::PushButton, "恢复缺省", {7, 145, 56, 14}},
      {kIdOk, ItemKind::DefPushButton, "确认", {193, 145, 54, 14}, item_style::kDisabled},
      {kIdCancel, ItemKind::PushButton, "取消", {251, 145, 54, 14}},
  };
  RegisterDialogTemplate(std::move(t));
}

CListColumnChooserDlg::CListColumnChooserDlg(QWidget* parent) : COrvBaseDialog(kListColumnChooserTemplate, parent) {
  RegisterTemplate();
}

QListWidget* CListColumnChooserDlg::Available() const { return qobject_cast<QListWidget*>(GetDlgItem(cc::kAvailable)); }
QListWidget* CListColumnChooserDlg::Shown() const { return qobject_cast<QListWidget*>(GetDlgItem(cc::kShown)); }

bool CListColumnChooserDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  QListWidget* available = Available();
  QListWidget* shown = Shown();
  if (available == nullptr || shown == nullptr) return true;
  available->setSortingEnabled(true);
  available->setSelectionMode(QAbstractItemView::ExtendedSelection);
  shown->setSelectionMode(QAbstractItemView::ExtendedSelection);
  if (m_columns != nullptr) {
    for (const ListColumnDef& column : m_columns->Columns()) {
      const std::string caption = ListedCaption(column);
      if (caption.empty() || m_columns->IsColumnVisible(column.id)) continue;
      available->addItem(MakeListedRow(caption, column.id));
    }
    for (int id : m_columns->VisibleOrder()) {
      const int position = m_columns->FindColumn(id);
      if (position < 0) continue;
      const std::string caption = ListedCaption(m_columns->Columns()[static_cast<std::size_t>(position)]);
      if (!caption.empty()) shown->addItem(MakeListedRow(caption, id));
    }
  }
  connect(available, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  connect(shown, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  connect(available, &QListWidget::itemDoubleClicked, this, [this] { OnAdd(); });
  connect(shown, &QListWidget::itemDoubleClicked, this, [this] { OnRemove(); });
  UpdateButtons();
  return true;
}

void CListColumnChooserDlg::UpdateButtons() {
  QListWidget* available = Available();
  QListWidget* shown = Shown();
  if (available == nullptr || shown == nullptr) return;
  const int shownSelected = static_cast<int>(shown->selectedItems().size());
  const int row = shownSelected == 1 ? shown->row(shown->selectedItems().front()) : -1;
  if (QWidget* add = GetDlgItem(cc::kAdd)) add->setEnabled(!available->selectedItems().isEmpty());
  if (QWidget* remove = GetDlgItem(cc::kRemove)) remove->setEnabled(shownSelected > 0);
  if (QWidget* up = GetDlgItem(cc::kUp)) up->setEnabled(row > 0);
  if (QWidget* down = GetDlgItem(cc::kDown)) down->setEnabled(row >= 0 && row < shown->count() - 1);
}

void CListColumnChooserDlg::MoveSelected(QListWidget* from, QListWidget* to) {
  if (from == nullptr || to == nullptr) return;
  for (int row = from->count() - 1; row >= 0; --row) {
    if (!from->item(row)->isSelected()) continue;
    QListWidgetItem* item = from->takeItem(row);
    item->setSelected(false);
    to->addItem(item);
  }
  if (QWidget* ok = GetDlgItem(kIdOk)) ok->setEnabled(true);
  UpdateButtons();
}

void CListColumnChooserDlg::OnAdd() { MoveSelected(Available(), Shown()); }
void CListColumnChooserDlg::OnRemove() { MoveSelected(Shown(), Available()); }

void CListColumnChooserDlg::MoveShown(int step) {
  QListWidget* shown = Shown();
  if (shown == nullptr || shown->selectedItems().size() != 1) return;
  if (QWidget* ok = GetDlgItem(kIdOk)) ok->setEnabled(true);
  const int row = shown->row(shown->selectedItems().front());
  const int to = row + step;
  if (to >= 0 && to < shown->count()) {
    QListWidgetItem* item = shown->takeItem(row);
    shown->insertItem(to, item);
    shown->clearSelection();
    item->setSelected(true);
    shown->setCurrentItem(item);
  }
  UpdateButtons();
}

void CListColumnChooserDlg::OnUp() { MoveShown(-1); }
void CListColumnChooserDlg::OnDown() { MoveShown(1); }

bool CListColumnChooserDlg::OnCommand(std::uint32_t id) {
  switch (static_cast<int>(id)) {
    case cc::kAdd:
      OnAdd();
      return true;
    case cc::kRemove:
      OnRemove();
      return true;
    case cc::kUp:
      OnUp();
      return true;
    case cc::kDown:
      OnDown();
      return true;
    case cc::kRestoreDefaults:
      m_restoreDefaults = true;
      EndDialog(kIdOk);
      return true;
    default:
      return COrvBaseDialog::OnCommand(id);
  }
}

void CListColumnChooserDlg::OnOK() {
  QListWidget* shown = Shown();
  if (shown == nullptr || shown->count() == 0) {
    platform::MessageBox(this, "至少要显示一列。");
    return;
  }
  if (m_columns != nullptr) {
    std::vector<int> ids{0};
    for (int row = 0; row < shown->count(); ++row) ids.push_back(shown->item(row)->data(kListedColumnRole).toInt());
    m_columns->SetVisibleColumns(ids);
  }
  COrvBaseDialog::OnOK();
}

// ---- The column format dialog ----

void CListColumnFormatDlg::RegisterTemplate() {
  if (FindDialogTemplate(kListColumnFormatTemplate) != nullptr) return;
  DialogTemplate t;
  t.id = kListColumnFormatTemplate;
  t.caption = "列格式设置";
  t.size = {280, 150};
  t.items = {
      {-1, ItemKind::Static, "列:", {7, 7, 90, 10}},
      {cfd::kColumns, ItemKind::ListBox, "", {7, 19, 96, 124}},
      {-1, ItemKind::Static, "标题:", {112, 9, 40, 10}},
      {cfd::kCaption, ItemKind::Edit, "", {156, 7, 117, 13}, item_style::kAutoHScroll},
      {-1, ItemKind::Static, "说明:", {112, 27, 40, 10}},
      {cfd::kText2, ItemKind::Edit, "", {156, 25, 117, 13}, item_style::kAutoHScroll},
      {-1, ItemKind::Static, "宽度:", {112, 45, 40, 10}},
      {cfd::kWidth, ItemKind::Edit, "", {156, 43, 40, 13}},
      {-1, ItemKind::Static, "个字符", {200, 45, 40, 10}},
      {-1, ItemKind::Static, "类型:", {112, 63, 40, 10}},
      {cfd::kKind, ItemKind::ComboBox, "", {156, 61, 80, 60}},
      {-1, ItemKind::GroupBox, "对齐", {112, 79, 161, 26}},
      {cfd::kRight, ItemKind::RadioButton, "右对齐", {118, 90, 48, 10}},
      {cfd::kCentre, ItemKind::RadioButton, "居中", {170, 90, 44, 10}},
      {cfd::kLeft, ItemKind::RadioButton, "左对齐", {218, 90, 48, 10}},
      {-1, ItemKind::Static, "编辑方式:", {112, 111, 40, 10}},
      {cfd::kEditKind, ItemKind::Static, "", {156, 111, 117, 10}},
      {kIdOk, ItemKind::DefPushButton, "确认", {163, 129, 52, 14}},
      {kIdCancel, ItemKind::PushButton, "取消", {221, 129, 52, 14}},
  };
  RegisterDialogTemplate(std::move(t));
}

CListColumnFormatDlg::CListColumnFormatDlg(QWidget* parent) : COrvBaseDialog(kListColumnFormatTemplate, parent) {
  RegisterTemplate();
}

QListWidget* CListColumnFormatDlg::Columns() const { return qobject_cast<QListWidget*>(GetDlgItem(cfd::kColumns)); }
QComboBox* CListColumnFormatDlg::Kind() const { return qobject_cast<QComboBox*>(GetDlgItem(cfd::kKind)); }

int CListColumnFormatDlg::AverageCharWidth() const {
  const QFontMetrics metrics(font());
  return std::max(1, metrics.horizontalAdvance(QStringLiteral("AbCdEfGhIj MnOpQrStUvWxYz")) / 26);
}

bool CListColumnFormatDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  if (m_columns != nullptr) m_copy = *m_columns;
  auto* group = new QButtonGroup(this);
  for (int id : {cfd::kRight, cfd::kCentre, cfd::kLeft}) {
    auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id));
    if (button == nullptr) continue;
    group->addButton(button);
    connect(button, &QAbstractButton::clicked, this, [this, id] { OnAlignClicked(id); });
  }
  group->setExclusive(false);
  if (auto* width = qobject_cast<QLineEdit*>(GetDlgItem(cfd::kWidth))) {
    connect(width, &QLineEdit::editingFinished, this, [this] { OnWidthLeft(); });
  }
  if (auto* text2 = qobject_cast<QLineEdit*>(GetDlgItem(cfd::kText2))) {
    connect(text2, &QLineEdit::editingFinished, this, [this] { OnText2Left(); });
  }
  if (auto* caption = qobject_cast<QLineEdit*>(GetDlgItem(cfd::kCaption))) {
    connect(caption, &QLineEdit::editingFinished, this, [this] { OnCaptionLeft(); });
  }
  if (QComboBox* kind = Kind()) connect(kind, &QComboBox::activated, this, [this] { OnKindLeft(); });
  QListWidget* list = Columns();
  if (list == nullptr) return true;
  for (int id : m_copy.VisibleOrder()) {
    const int position = m_copy.FindColumn(id);
    if (position < 0) continue;
    const std::string caption = ListedCaption(m_copy.Columns()[static_cast<std::size_t>(position)]);
    if (!caption.empty()) list->addItem(MakeListedRow(caption, position));
  }
  connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!m_filling) ShowColumn(row);
  });
  if (list->count() > 0) {
    list->setCurrentRow(0);
    ShowColumn(0);
  }
  return true;
}

ListColumnDef* CListColumnFormatDlg::Selected() {
  QListWidget* list = Columns();
  if (list == nullptr || list->currentItem() == nullptr) return nullptr;
  const int position = list->currentItem()->data(kListedColumnRole).toInt();
  if (position < 0 || static_cast<std::size_t>(position) >= m_copy.Columns().size()) return nullptr;
  return &m_copy.Columns()[static_cast<std::size_t>(position)];
}

void CListColumnFormatDlg::ShowColumn(int row) {
  QListWidget* list = Columns();
  if (list == nullptr || row < 0 || row >= list->count()) return;
  const int position = list->item(row)->data(kListedColumnRole).toInt();
  if (position < 0 || static_cast<std::size_t>(position) >= m_copy.Columns().size()) return;
  const ListColumnDef& column = m_copy.Columns()[static_cast<std::size_t>(position)];
  m_filling = true;
  SetDlgItemText(cfd::kEditKind, "");
  for (int id : {cfd::kRight, cfd::kCentre, cfd::kLeft}) SetRadioChecked(GetDlgItem(id), false);
  const int chars = column.width / AverageCharWidth();
  QComboBox* kind = Kind();
  const bool image = (column.flags & column_kind::kImage) != 0;
  if (kind != nullptr) kind->clear();
  if (image) {
    SetDlgItemText(cfd::kCaption, column.descr && !column.descr->empty() ? *column.descr : column.text.value_or(""));
    SetDlgItemText(cfd::kText2, "");
    if (QWidget* text2 = GetDlgItem(cfd::kText2)) text2->setEnabled(false);
    if (kind != nullptr) {
      kind->addItem(QString::fromUtf8(kImageColumnKind.text), kImageColumnKind.flag);
      kind->setCurrentIndex(0);
    }
    SetRadioChecked(GetDlgItem(cfd::kCentre), true);
    for (int id : {cfd::kRight, cfd::kCentre, cfd::kLeft, cfd::kWidth}) {
      if (QWidget* widget = GetDlgItem(id)) widget->setEnabled(false);
    }
  } else {
    SetDlgItemText(cfd::kCaption, column.text.value_or(""));
    SetDlgItemText(cfd::kText2, column.text2.value_or(""));
    if (QWidget* text2 = GetDlgItem(cfd::kText2)) text2->setEnabled(true);
    if (kind != nullptr) {
      for (const ColumnKindChoice& choice : kColumnKinds) kind->addItem(QString::fromUtf8(choice.text), choice.flag);
      kind->setCurrentIndex((column.flags & column_kind::kNumeric) != 0    ? 1
                            : (column.flags & column_kind::kCurrency) != 0 ? 2
                                                                            : 0);
    }
    const char* editKind = (column.flags & column_kind::kDropList) != 0   ? "下拉选择"
                           : (column.flags & column_kind::kDropDown) != 0 ? "下拉输入"
                           : (column.flags & column_kind::kEdit) != 0     ? "编辑"
                                                                          : "";
    SetDlgItemText(cfd::kEditKind, editKind);
    for (int id : {cfd::kRight, cfd::kCentre, cfd::kLeft, cfd::kWidth}) {
      if (QWidget* widget = GetDlgItem(id)) widget->setEnabled(true);
    }
    const int checked = column.align == column_align::kRight    ? cfd::kRight
                        : column.align == column_align::kCentre ? cfd::kCentre
                                                                : cfd::kLeft;
    SetRadioChecked(GetDlgItem(checked), true);
  }
  if (QWidget* kindWidget = GetDlgItem(cfd::kKind)) kindWidget->setEnabled(!image);
  SetDlgItemText(cfd::kWidth, std::to_string(chars));
  m_filling = false;
}

void CListColumnFormatDlg::OnAlignClicked(int id) {
  for (int other : {cfd::kRight, cfd::kCentre, cfd::kLeft}) SetRadioChecked(GetDlgItem(other), other == id);
  ListColumnDef* column = Selected();
  if (column == nullptr) return;
  column->align = id == cfd::kRight ? column_align::kRight : id == cfd::kCentre ? column_align::kCentre : column_align::kLeft;
}

bool CListColumnFormatDlg::OnWidthLeft() {
  QWidget* field = GetDlgItem(cfd::kWidth);
  ListColumnDef* column = Selected();
  if (field == nullptr || !field->isEnabled() || column == nullptr) return true;
  const std::string text = GetDlgItemText(cfd::kWidth);
  int chars = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), chars);
  if (error != std::errc() || end != text.data() + text.size() || chars < 0 || chars > kMaxColumnWidthChars) {
    platform::MessageBox(this, "请输入 0 到 1024 之间的整数。");
    field->setFocus(Qt::OtherFocusReason);
    return false;
  }
  column->width = AverageCharWidth() * chars;
  return true;
}

void CListColumnFormatDlg::OnText2Left() {
  QWidget* field = GetDlgItem(cfd::kText2);
  ListColumnDef* column = Selected();
  if (field == nullptr || !field->isEnabled() || column == nullptr) return;
  const std::string text = GetDlgItemText(cfd::kText2);
  if (!text.empty()) column->text2 = text;
}

void CListColumnFormatDlg::OnCaptionLeft() {
  QWidget* field = GetDlgItem(cfd::kCaption);
  ListColumnDef* column = Selected();
  QListWidget* list = Columns();
  if (field == nullptr || !field->isEnabled() || column == nullptr || list == nullptr) return;
  const std::string text = GetDlgItemText(cfd::kCaption);
  if (text.empty()) return;
  if ((column->flags & column_kind::kImage) != 0) {
    column->descr = text;
  } else {
    column->text = text;
  }
  if (QListWidgetItem* item = list->currentItem()) item->setText(QString::fromStdString(text));
}

void CListColumnFormatDlg::OnKindLeft() {
  QComboBox* kind = Kind();
  ListColumnDef* column = Selected();
  if (kind == nullptr || !kind->isEnabled() || column == nullptr) return;
  if ((column->flags & column_kind::kImage) != 0) return;
  column->flags &= ~(column_kind::kNumeric | column_kind::kCurrency);
  column->flags |= kind->currentData().toUInt();
}

bool CListColumnFormatDlg::OnCommand(std::uint32_t id) { return COrvBaseDialog::OnCommand(id); }

void CListColumnFormatDlg::OnOK() {
  // The fields' last edits count as when the focus leaves them for the OK button.
  if (!OnWidthLeft()) return;
  OnText2Left();
  OnCaptionLeft();
  OnKindLeft();
  if (m_columns != nullptr) std::swap(m_columns->Columns(), m_copy.Columns());
  COrvBaseDialog::OnOK();
}

}  // namespace controls
