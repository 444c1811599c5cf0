#include "dialogs/settings/ColumnFormatDlg.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include <algorithm>
#include <charconv>

#include "controls/dialogs/DialogTemplate.h"
#include "dialogs/settings/LineColorComboBox.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "settings/CSysConfig.h"

namespace dialogs {

const platform::CRuntimeClass CColumnFormatDlg::kRuntimeClass{
    "CColumnFormatDlg", sizeof(CColumnFormatDlg), 0, &controls::COrvBaseDialog::kRuntimeClass, nullptr};

namespace {

namespace cf = column_format;
using controls::ItemKind;
namespace item_style = controls::item_style;

constexpr const char* kFieldTypes[] = {"１、字符型", "２、数字或整型", "３、浮点型", "４、日期型",
                                  "５、备注型", "６、横向绘图", "７、纵向绘图", "８、图文结合"};
constexpr const char* kFieldStyles[] = {"１、自动", "２、上下箭头", "３、下划线（小数表达法）", "４、＋－符号",
                                   "５、上下箭头和下划线（小数）组合", "６、＋－符号和下划线（小数）组合"};
constexpr std::uint32_t kFieldTypeBits[] = {0x10000, 0x20000, 0x40000, 0x80000, 0x100000, 0x2000000 | 0x8000000,
                                       0x4000000 | 0x8000000, 0x8000000};
constexpr std::uint32_t kFieldStyleBits[] = {0x100, 0x200, 0x400, 0x800, 0x600, 0xC00};
// The widest column a signed byte holds.
constexpr int kFieldWidestColumn = 127;

}  // namespace

int TypeIndexOfFlags(std::uint32_t flags) {
  static constexpr std::uint32_t kOrder[] = {0x10000, 0x20000, 0x40000, 0x80000, 0x100000, 0x2000000, 0x4000000};
  for (int i = 0; i < 7; ++i) {
    if ((flags & kOrder[i]) != 0) return i;
  }
  return 7;
}

std::uint32_t FlagsOfTypeIndex(int index) { return index >= 0 && index < 8 ? kFieldTypeBits[index] : 0; }

int StyleIndexOfFlags(std::uint32_t flags) {
  if ((flags & 0x100) != 0) return 0;
  const std::uint32_t style = flags & 0xE00;
  if (style == 0x200) return 1;
  if (style == 0x400) return 2;
  if (style == 0x800) return 3;
  if (style == 0x600) return 4;
  return 5;
}

std::uint32_t FlagsOfStyleIndex(int index) { return index >= 0 && index < 6 ? kFieldStyleBits[index] : 0; }

void CColumnFormatDlg::RegisterTemplate() {
  if (controls::FindDialogTemplate(kColumnFormatTemplate) != nullptr) return;
  controls::DialogTemplate t;
  t.id = kColumnFormatTemplate;
  t.caption = "设置列格式";
  t.size = {330, 214};
  t.style = controls::dialog_style::kSysMenu | controls::dialog_style::kCentre;
  t.items = {
      {-1, ItemKind::Static, "可用字段选自(&T):", {8, 6, 110, 10}},
      {cf::kGroup, ItemKind::ComboBox, "", {8, 18, 110, 120}},
      {-1, ItemKind::Static, "可用字段(&V):", {8, 36, 110, 10}},
      {cf::kFields, ItemKind::Custom, "", {8, 48, 110, 124}},
      {cf::kSelectAll, ItemKind::CheckBox, "选中以上全部字段(&E)", {8, 176, 110, 12}},
      {cf::kNewField, ItemKind::PushButton, "新建字段(&N)", {8, 192, 52, 14}, item_style::kDisabled},
      {cf::kDeleteField, ItemKind::PushButton, "删除字段(&L)", {64, 192, 54, 14}, item_style::kDisabled},
      {-1, ItemKind::Static, "文本:", {128, 8, 30, 10}},
      {cf::kCaption, ItemKind::Edit, "", {160, 6, 80, 14}, item_style::kAutoHScroll},
      {cf::kType, ItemKind::ComboBox, "", {246, 6, 76, 120}},
      {-1, ItemKind::Static, "宽度:", {128, 28, 30, 10}},
      {cf::kWidth, ItemKind::Edit, "", {160, 26, 30, 14}},
      {-1, ItemKind::Static, "个字符。", {194, 28, 40, 10}},
      {cf::kBestWidth, ItemKind::RadioButton, "最佳宽度:", {128, 28, 50, 10}, item_style::kHidden},
      {cf::kBestFit, ItemKind::RadioButton, "最佳匹配。", {194, 28, 50, 10}, item_style::kHidden | item_style::kDisabled},
      {-1, ItemKind::GroupBox, "字段", {128, 44, 194, 28}},
      {cf::kFieldLeft, ItemKind::RadioButton, "左对齐", {136, 56, 56, 10}},
      {cf::kFieldCentre, ItemKind::RadioButton, "居中", {196, 56, 56, 10}},
      {cf::kFieldRight, ItemKind::RadioButton, "右对齐", {256, 56, 56, 10}},
      {-1, ItemKind::GroupBox, "文本", {128, 76, 194, 28}},
      {cf::kTextLeft, ItemKind::RadioButton, "左对齐", {136, 88, 56, 10}},
      {cf::kTextCentre, ItemKind::RadioButton, "居中", {196, 88, 56, 10}},
      {cf::kTextRight, ItemKind::RadioButton, "右对齐", {256, 88, 56, 10}},
      {cf::kAbsoluteSort, ItemKind::CheckBox, "列排序时将数值取绝对值。", {128, 110, 194, 10}},
      {cf::kFixedColumn, ItemKind::CheckBox, "设定为固定字段（列）。", {128, 110, 194, 10}, item_style::kHidden | item_style::kDisabled},
      {-1, ItemKind::Static, "颜色:", {128, 128, 30, 10}},
      {cf::kColour, ItemKind::Custom, "", {160, 126, 100, 14}},
      {cf::kSameColour, ItemKind::CheckBox, "列文本和行文本使用同样的颜色。", {128, 146, 194, 10}},
      {-1, ItemKind::Static, "数值:", {128, 164, 30, 10}},
      {cf::kNumberStyle, ItemKind::ComboBox, "", {160, 162, 162, 120}},
      {controls::kIdOk, ItemKind::DefPushButton, "确认", {210, 192, 54, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {268, 192, 54, 14}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

CColumnFormatDlg::CColumnFormatDlg(QWidget* parent) : controls::COrvBaseDialog(kColumnFormatTemplate, parent) {
  RegisterTemplate();
  m_colour = new CLineColorComboBox;
}

CColumnFormatDlg::~CColumnFormatDlg() {
  // Bound controls belong to the dialog's window once it was made.
  if (m_colour != nullptr && m_colour->parent() == nullptr) delete m_colour;
}

void CColumnFormatDlg::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, cf::kFields, m_fields);
  controls::DDX_ControlEx(exchange, cf::kColour, *m_colour);
}

void CColumnFormatDlg::SetRadio(int first, int value) {
  QButtonGroup* group = nullptr;
  for (int i = 0; i < 3; ++i) {
    auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(first + i));
    if (button == nullptr) continue;
    group = button->group();
    if (group != nullptr) group->setExclusive(false);
    button->setChecked(i == value);
    if (group != nullptr) group->setExclusive(true);
  }
}

int CColumnFormatDlg::RadioValue(int first) const {
  for (int i = 0; i < 3; ++i) {
    auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(first + i));
    if (button != nullptr && button->isChecked()) return i;
  }
  return -1;
}

void CColumnFormatDlg::FillColourCombo() {
  m_colour->SetMode(CLineColorComboBox::kColours);
  m_colour->ResetContent();
  m_colour->AddItem({-1, "自动", 0});
  if (settings::CSysConfig* config = settings::GetSysConfig()) {
    for (const settings::CColorItem* item : config->GetColorList().items) {
      if (item == nullptr) continue;
      m_colour->AddItem({static_cast<std::int32_t>(item->colour), item->name, static_cast<std::uint32_t>(static_cast<std::uint16_t>(item->id)) + 1});
    }
  }
}

bool CColumnFormatDlg::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  m_fields.SetOwnerKind(drag_list::kColumnFormat);
  for (const int first : {cf::kFieldLeft, cf::kTextLeft}) {
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
      if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(first + i))) group->addButton(button);
    }
  }
  auto* best = new QButtonGroup(this);
  for (const int id : {cf::kBestWidth, cf::kBestFit}) {
    if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id))) best->addButton(button);
  }
  if (auto* types = qobject_cast<QComboBox*>(GetDlgItem(cf::kType))) {
    for (const char* text : kFieldTypes) types->addItem(QString::fromUtf8(text));
    connect(types, &QComboBox::currentIndexChanged, this, [this] { OnTypeChange(); });
  }
  if (auto* styles = qobject_cast<QComboBox*>(GetDlgItem(cf::kNumberStyle))) {
    for (const char* text : kFieldStyles) styles->addItem(QString::fromUtf8(text));
  }
  if (auto* width = qobject_cast<QLineEdit*>(GetDlgItem(cf::kWidth))) {
    width->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), width));
  }
  if (auto* caption = qobject_cast<QLineEdit*>(GetDlgItem(cf::kCaption))) {
    connect(caption, &QLineEdit::textEdited, this, [this] { OnCaptionEdited(); });
  }
  FillColourCombo();
  auto* group = qobject_cast<QComboBox*>(GetDlgItem(cf::kGroup));
  if (m_columns != nullptr) {
    if (group != nullptr) group->setEnabled(false);
  } else if (group != nullptr) {
    group->setEnabled(true);
    CDisplayFieldDlg::FillFieldGroupCombo(m_groupName, *group, {});
    connect(group, &QComboBox::activated, this, [this] { OnGroupChange(); });
  }
  FillList();
  connect(&m_fields, &QListWidget::currentRowChanged, this, [this](int row) {
    if (m_quiet) return;
    // The field shown so far keeps its edits, however the selection moved (a click saves them
    // through the list before it moves; the keys move it without).
    if (m_shownRow >= 0 && m_shownRow != row && m_shownRow < m_fields.count() && !m_selectAll) SaveColumnFormat(m_shownRow);
    EnableItemsForMode();
    ShowColumnFormat(-1);
  });
  if (m_fields.count() > 0) ShowColumnFormat(-1);
  return true;
}

void CColumnFormatDlg::EnableItemsForMode() {
  if (QWidget* caption = GetDlgItem(cf::kCaption)) caption->setEnabled(!m_selectAll);
  if (QWidget* group = GetDlgItem(cf::kGroup)) group->setEnabled(!m_selectAll && m_columns == nullptr);
}

void CColumnFormatDlg::FillList() {
  m_quiet = true;
  m_fields.clear();
  m_shownRow = -1;
  if (m_columns != nullptr) {
    for (const CDisplayFieldDlg::Column& column : *m_columns) {
      const int row = m_fields.AddString(column.caption, column.fieldId);
      if (!m_selectCaption.empty() && column.caption == m_selectCaption && m_fields.GetCurSel() < 0) m_fields.SetCurSel(row);
    }
  } else {
    const std::string group = m_groupName;
    if (grids::CColumnPropertyGroup* properties = grids::GetColumnGroupByName(group)) {
      for (const grids::FieldId id : properties->GetListedIds()) {
        const grids::CColumnProperty* property = properties->Lookup(id);
        if (property == nullptr) continue;
        const int row = m_fields.AddString(property->caption, id);
        if (!m_selectCaption.empty() && SameCaption(property->caption, m_selectCaption) && m_fields.GetCurSel() < 0) {
          m_fields.SetCurSel(row);
        }
      }
    }
  }
  if (m_fields.GetCurSel() < 0 && m_fields.count() > 0) m_fields.SetCurSel(0);
  m_quiet = false;
}

CColumnFormatDlg::Values CColumnFormatDlg::ReadControls() const {
  Values values;
  values.caption = GetDlgItemText(cf::kCaption);
  values.width = GetDlgItemText(cf::kWidth);
  auto checked = [this](int id) {
    auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id));
    return button != nullptr && button->isChecked();
  };
  values.bestWidth = checked(cf::kBestWidth) ? 0 : checked(cf::kBestFit) ? 1 : -1;
  values.fieldAlign = RadioValue(cf::kFieldLeft);
  values.textAlign = RadioValue(cf::kTextLeft);
  values.fixed = checked(cf::kFixedColumn);
  values.sameColour = checked(cf::kSameColour);
  values.absoluteSort = checked(cf::kAbsoluteSort);
  if (auto* types = qobject_cast<QComboBox*>(GetDlgItem(cf::kType))) values.type = types->currentIndex();
  if (auto* styles = qobject_cast<QComboBox*>(GetDlgItem(cf::kNumberStyle))) values.style = styles->currentIndex();
  values.colour = m_colour->currentIndex();
  return values;
}

void CColumnFormatDlg::ShowValues(const Values& values) {
  const bool quiet = m_quiet;
  m_quiet = true;
  SetDlgItemText(cf::kCaption, values.caption);
  SetDlgItemText(cf::kWidth, values.width);
  auto check = [this](int id, bool on) {
    if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id))) {
      QButtonGroup* group = button->group();
      if (group != nullptr) group->setExclusive(false);
      button->setChecked(on);
      if (group != nullptr) group->setExclusive(true);
    }
  };
  check(cf::kBestWidth, values.bestWidth == 0);
  check(cf::kBestFit, values.bestWidth == 1);
  SetRadio(cf::kFieldLeft, values.fieldAlign);
  SetRadio(cf::kTextLeft, values.textAlign);
  check(cf::kFixedColumn, values.fixed);
  check(cf::kSameColour, values.sameColour);
  check(cf::kAbsoluteSort, values.absoluteSort);
  if (auto* types = qobject_cast<QComboBox*>(GetDlgItem(cf::kType))) types->setCurrentIndex(values.type);
  if (auto* styles = qobject_cast<QComboBox*>(GetDlgItem(cf::kNumberStyle))) styles->setCurrentIndex(values.style);
  m_colour->setCurrentIndex(values.colour);
  m_quiet = quiet;
}

void CColumnFormatDlg::ShowColumnFormat(int index) {
  if (index == -1 && m_selectAll) {
    ShowValues(Values{});
    if (QWidget* absolute = GetDlgItem(cf::kAbsoluteSort)) absolute->setEnabled(true);
    return;
  }
  const int row = index == -1 ? m_fields.GetCurSel() : index;
  if (row < 0 || row >= m_fields.count()) return;
  const auto id = static_cast<grids::FieldId>(m_fields.GetItemData(row) & 0xFFFF);
  if (!grids::IsColumnDefined(id)) return;
  const grids::CColumnProperty* property = grids::FindColumnProperty(id);
  if (property == nullptr) return;
  Values values;
  values.caption = property->caption;
  bool absoluteEnabled = true;
  if (property->flags == -1) {
    values.style = 0;
  } else {
    const auto flags = static_cast<std::uint32_t>(property->flags);
    values.fixed = (flags & format_bits::kFixed) != 0;
    values.sameColour = (flags & format_bits::kSameColour) != 0;
    values.absoluteSort = (flags & format_bits::kAbsoluteSort) != 0;
    values.type = TypeIndexOfFlags(flags);
    values.style = StyleIndexOfFlags(flags);
    absoluteEnabled = values.absoluteSort || values.type == 1 || values.type == 2;
  }
  values.bestWidth = 0;
  values.width = std::to_string(static_cast<int>(property->storedWidth));
  auto alignment = [](std::int32_t word) { return (word & 0x2) != 0 ? 2 : (word & 0x1); };
  values.fieldAlign = alignment(property->headerFormat);
  values.textAlign = alignment(property->cellFormat);
  values.colour = 0;
  const int colourId = property->captionColour & 0xFFFF;
  settings::CSysConfig* config = settings::GetSysConfig();
  if (property->captionColour != -1 && config != nullptr && config->FindColorItem(colourId) != nullptr) {
    for (int i = 1; i < m_colour->count(); ++i) {
      const LineComboItem* item = m_colour->ItemRecord(i);
      if (item != nullptr && item->data == static_cast<std::uint32_t>(colourId) + 1) values.colour = i;
    }
  }
  ShowValues(values);
  m_shownRow = row;
  if (QWidget* absolute = GetDlgItem(cf::kAbsoluteSort)) absolute->setEnabled(absoluteEnabled);
}

void CColumnFormatDlg::SaveColumnFormat(int index) {
  const Values values = ReadControls();
  if (index == -1 && m_selectAll) {
    for (int row = 0; row < m_fields.count(); ++row) SaveIndex(row, values);
    return;
  }
  SaveIndex(index == -1 ? m_fields.GetCurSel() : index, values);
}

void CColumnFormatDlg::SaveIndex(int row, const Values& values) {
  if (row < 0 || row >= m_fields.count()) return;
  const auto id = static_cast<grids::FieldId>(m_fields.GetItemData(row) & 0xFFFF);
  if (!grids::IsColumnDefined(id)) return;
  grids::CColumnProperty* property = grids::FindColumnProperty(id);
  if (property == nullptr) return;
  if (!m_selectAll && !values.caption.empty()) property->caption = values.caption;
  std::uint32_t flags = property->flags == -1 ? 0 : static_cast<std::uint32_t>(property->flags);
  if (values.bestWidth != 0) {
    flags |= format_bits::kBestWidth;
  } else {
    flags &= ~format_bits::kBestWidth;
  }
  if (!values.width.empty()) {
    long long width = 0;
    const auto [end, error] = std::from_chars(values.width.data(), values.width.data() + values.width.size(), width);
    if (error != std::errc()) width = 0;
    (void)end;
    // A width beyond what one byte holds is the widest column, never a negative one.
    property->width = static_cast<std::int8_t>(std::clamp<long long>(width, 0, kFieldWidestColumn));
  }
  auto setBit = [&flags](std::uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); };
  setBit(format_bits::kFixed, values.fixed);
  setBit(format_bits::kSameColour, values.sameColour);
  setBit(format_bits::kAbsoluteSort, values.absoluteSort);
  if (values.type >= 0 && values.type < 8) flags = (flags & format_bits::kKeepOnType) | FlagsOfTypeIndex(values.type);
  if (values.style >= 0 && values.style < 6) flags = (flags & ~format_bits::kStyles) | FlagsOfStyleIndex(values.style);
  property->flags = static_cast<std::int32_t>(flags);
  if (values.colour > 0) {
    const LineComboItem* item = m_colour->ItemRecord(values.colour);
    if (item != nullptr && item->data != 0) property->captionColour = static_cast<std::int32_t>(item->data - 1);
  } else if (values.colour == 0 && !m_selectAll) {
    property->captionColour = -1;
  }
  auto align = [this](std::int32_t& word, int value) {
    if (value == 1 || value == 2) {
      word = (word & ~3) | value;
    } else if (!m_selectAll) {
      word &= ~3;
    }
  };
  align(property->headerFormat, values.fieldAlign);
  align(property->cellFormat, values.textAlign);
  grids::WriteColProperty(id, property);
}

void CColumnFormatDlg::OnGroupChange() {
  auto* group = qobject_cast<QComboBox*>(GetDlgItem(cf::kGroup));
  if (group == nullptr || group->currentIndex() < 0) return;
  SaveColumnFormat(-1);
  m_groupName = group->currentText().toStdString();
  m_selectCaption.clear();
  FillList();
  if (m_fields.count() > 0) ShowColumnFormat(-1);
}

void CColumnFormatDlg::OnSelectAll() {
  if (auto* box = qobject_cast<QAbstractButton*>(GetDlgItem(cf::kSelectAll))) m_selectAll = box->isChecked();
  m_fields.setEnabled(!m_selectAll);
  SetDlgItemText(controls::kIdOk, m_selectAll ? "保存" : "确定");
  SetDlgItemText(controls::kIdCancel, m_selectAll ? "关闭" : "取消");
  EnableItemsForMode();
  ShowColumnFormat(-1);
}

void CColumnFormatDlg::OnTypeChange() {
  auto* types = qobject_cast<QComboBox*>(GetDlgItem(cf::kType));
  const int type = types != nullptr ? types->currentIndex() : -1;
  if (QWidget* absolute = GetDlgItem(cf::kAbsoluteSort)) absolute->setEnabled(type != -1 && type != 0 && type != 3);
}

void CColumnFormatDlg::OnCaptionEdited() {
  const int row = m_fields.GetCurSel();
  if (row < 0 || m_selectAll) return;
  m_quiet = true;
  m_fields.SetItem(row, GetDlgItemText(cf::kCaption), m_fields.GetItemData(row));
  m_fields.SetCurSel(row);
  m_quiet = false;
}

bool CColumnFormatDlg::OnCommand(std::uint32_t id) {
  if (id == cf::kSelectAll) {
    OnSelectAll();
    return true;
  }
  if (id == cf::kNewField || id == cf::kDeleteField) return true;
  return controls::COrvBaseDialog::OnCommand(id);
}

void CColumnFormatDlg::OnOK() {
  SaveColumnFormat(-1);
  if (!m_selectAll) EndDialog(controls::kIdOk);
}

void CColumnFormatDlg::OnCancel() {
  if (m_selectAll) SaveColumnFormat(-1);
  EndDialog(controls::kIdCancel);
}

bool RunColumnFormatDialog(QWidget* parent, const std::string& group, const std::string& caption,
                           const std::vector<CDisplayFieldDlg::Column>* columns) {
  CColumnFormatDlg dialog(parent);
  dialog.m_groupName = group;
  dialog.m_selectCaption = caption;
  dialog.m_columns = columns;
  return dialog.DoModal() == controls::kIdOk;
}

}  // namespace dialogs
