#include "dialogs/settings/SmallInputs.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <algorithm>

#include "platform/MessageBox.h"
#include "settings/CColorItem.h"
#include "frame/CChildFrameBase.h"
#include "frame/RegisteredMessages.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;

constexpr const char* kInputErrorTitle = "错误";
constexpr int kFirstDateYear = 1978;
constexpr int kLastDateYear = 2038;

void RegisterSmallInputTemplates() {
  if (controls::FindDialogTemplate(kPublicInputTemplate) == nullptr) {
    DialogTemplate t;
    t.id = kPublicInputTemplate;
    t.caption = "输入";
    t.size = {186, 66};
    t.items = {
        {kPublicInputPrompt, ItemKind::Static, "请输入", {8, 8, 170, 10}},
        {kPublicInputEdit, ItemKind::Edit, "", {8, 22, 170, 14}, controls::item_style::kAutoHScroll},
        {controls::kIdOk, ItemKind::DefPushButton, "确定", {72, 44, 50, 14}},
        {controls::kIdCancel, ItemKind::PushButton, "取消", {128, 44, 50, 14}},
    };
    controls::RegisterDialogTemplate(std::move(t));
  }
  if (controls::FindDialogTemplate(kSetLineStyleTemplate) == nullptr) {
    DialogTemplate t;
    t.id = kSetLineStyleTemplate;
    t.caption = "设置线条风格";
    t.size = {160, 70};
    t.items = {
        {-1, ItemKind::Static, "风格:", {8, 10, 28, 8}},
        {kLineStyleStyleCombo, ItemKind::ComboBox, "", {40, 8, 110, 60}},
        {-1, ItemKind::Static, "宽度:", {8, 30, 28, 8}},
        {kLineStyleWidthCombo, ItemKind::ComboBox, "", {40, 28, 110, 60}},
        {controls::kIdOk, ItemKind::DefPushButton, "确定", {44, 50, 50, 14}},
        {controls::kIdCancel, ItemKind::PushButton, "取消", {100, 50, 50, 14}},
    };
    controls::RegisterDialogTemplate(std::move(t));
  }
  if (controls::FindDialogTemplate(kSelDatetimeTemplate) == nullptr) {
    DialogTemplate t;
    t.id = kSelDatetimeTemplate;
    t.caption = "设置更改";
    t.size = {214, 132};
    t.items = {
        {-1, ItemKind::GroupBox, "时间设置", {6, 4, 202, 52}},
        {-1, ItemKind::Static, "计算", {12, 18, 20, 8}},
        {kFromLabel, ItemKind::Static, "从", {34, 18, 10, 8}},
        {kStartDatePicker, ItemKind::Custom, "", {46, 15, 70, 14}},
        {kToLabel, ItemKind::Static, "到", {120, 18, 10, 8}},
        {kEndDatePicker, ItemKind::Custom, "", {132, 15, 70, 14}},
        {kExactExRightsCheck, ItemKind::CheckBox, "精确除权", {12, 38, 80, 10}},
        {-1, ItemKind::GroupBox, "股票设置", {6, 60, 202, 44}},
        {kRangeNames, ItemKind::Static, "", {12, 74, 140, 24}},
        {kChooseRangeButton, ItemKind::PushButton, "选择", {156, 74, 46, 14}},
        {controls::kIdOk, ItemKind::DefPushButton, "确定", {102, 112, 50, 14}},
        {controls::kIdCancel, ItemKind::PushButton, "取消", {158, 112, 50, 14}},
    };
    controls::RegisterDialogTemplate(std::move(t));
  }
}

bool IsAsciiDigits(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::int32_t DateNumber(const QDate& date) {
  return date.isValid() ? date.year() * 10000 + date.month() * 100 + date.day() : 0;
}

QDate DateOfNumber(std::int32_t number) { return QDate(number / 10000, number / 100 % 100, number % 100); }

// ---- CDlgPublicInput ----

CDlgPublicInput::CDlgPublicInput(QWidget* parent) : controls::COrvBaseDialog(kPublicInputTemplate, parent) {
  RegisterSmallInputTemplates();
}

bool CDlgPublicInput::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  if (!m_caption.empty()) setWindowTitle(QString::fromStdString(m_caption));
  if (!m_prompt.empty()) SetDlgItemText(kPublicInputPrompt, m_prompt);
  auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kPublicInputEdit));
  if (edit == nullptr) return true;
  if ((m_options & kInputDigitsOnly) != 0) {
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  }
  edit->setText(QString::fromStdString(m_text));
  edit->selectAll();
  edit->setFocus();
  return false;
}

void CDlgPublicInput::Refuse(const char* message, bool selectText) {
  platform::MessageBox(this, message, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Information},
                       kInputErrorTitle);
  if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kPublicInputEdit)); edit != nullptr && selectText) {
    edit->setFocus();
    edit->selectAll();
  }
}

void CDlgPublicInput::OnOK() {
  const std::string text = GetDlgItemText(kPublicInputEdit);
  if ((m_options & kInputDigitsOnly) != 0 && !IsAsciiDigits(text)) {
    Refuse("请输入数字", false);
    return;
  }
  if (text.empty()) {
    Refuse("不允许空字符串", false);
    return;
  }
  if (m_names != nullptr && std::find(m_names->begin(), m_names->end(), text) != m_names->end()) {
    Refuse("该命名已经存在，请重新输入", true);
    return;
  }
  m_text = text;
  EndDialog(controls::kIdOk);
}

std::string RunPublicInputDialog(const std::string& caption, const std::string& prompt, const std::string& initial,
                                 const std::vector<std::string>* names, std::uint32_t options, QWidget* parent) {
  CDlgPublicInput dialog(parent);
  dialog.m_caption = caption;
  dialog.m_prompt = prompt;
  dialog.m_text = initial;
  dialog.m_names = names;
  dialog.m_options = options;
  return dialog.DoModal() == controls::kIdOk ? dialog.m_text : std::string();
}

// ---- CDlgSetLineStyle ----

CDlgSetLineStyle::CDlgSetLineStyle(settings::CColorItem* item, QWidget* parent)
    : controls::COrvBaseDialog(kSetLineStyleTemplate, parent), m_item(item) {
  RegisterSmallInputTemplates();
}

void CDlgSetLineStyle::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, kLineStyleStyleCombo, m_styleCombo);
  controls::DDX_ControlEx(exchange, kLineStyleWidthCombo, m_widthCombo);
}

bool CDlgSetLineStyle::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  m_styleCombo.FillPenStyles();
  m_widthCombo.FillWidths(kWidestOfferedPen);
  if (m_item != nullptr) {
    m_widthCombo.SelectByValue(m_item->penWidth);
    m_styleCombo.SelectByValue(m_item->penStyle);
  }
  return true;
}

void CDlgSetLineStyle::OnOK() {
  if (m_item != nullptr) {
    if (const LineComboItem* width = m_widthCombo.SelectedRecord()) m_item->penWidth = width->value;
    if (const LineComboItem* style = m_styleCombo.SelectedRecord()) m_item->penStyle = style->value;
  }
  EndDialog(controls::kIdOk);
}

// ---- CDlgSelDatetime ----

CDlgSelDatetime::CDlgSelDatetime(QWidget* parent, SelDatetimeRequest* request, StockRangeList* range)
    : controls::COrvBaseDialog(kSelDatetimeTemplate, parent), m_request(request), m_range(range) {
  RegisterSmallInputTemplates();
  if (m_range != nullptr) m_working = *m_range;
  for (QDateEdit* picker : {&m_start, &m_end}) {
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setCalendarPopup(true);
    picker->setDateRange(QDate(kFirstDateYear, 1, 1), QDate(kLastDateYear, 1, 1));
  }
}

CDlgSelDatetime::~CDlgSelDatetime() = default;

void CDlgSelDatetime::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, kStartDatePicker, m_start);
  controls::DDX_ControlEx(exchange, kEndDatePicker, m_end);
}

bool CDlgSelDatetime::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  if (m_request != nullptr && m_request->endDate != 0) m_end.setDate(DateOfNumber(m_request->endDate));
  if (m_request != nullptr && m_request->startDate != 0) {
    m_start.setDate(DateOfNumber(m_request->startDate));
  } else {
    // One date: "计算" and the end date alone, the end picker where "从" stood.
    for (const int id : {kFromLabel, kToLabel}) {
      if (QWidget* label = GetDlgItem(id)) label->hide();
    }
    m_start.hide();
    if (QWidget* from = GetDlgItem(kFromLabel)) m_end.move(from->x(), m_end.y() - 3);
  }
  // The check box shows the request's own choice, so that OK alone changes nothing.
  if (auto* exact = qobject_cast<QCheckBox*>(GetDlgItem(kExactExRightsCheck))) {
    exact->setChecked(m_request != nullptr && (m_request->flags & kExactExRightsFlag) != 0);
  }
  ShowRangeNames();
  return true;
}

void CDlgSelDatetime::ShowRangeNames() {
  std::string names;
  for (const settings::ObjectPair& entry : m_working) {
    if (!names.empty()) names += ",";
    names += entry.text;
  }
  SetDlgItemText(kRangeNames, names);
}

bool CDlgSelDatetime::OnCommand(std::uint32_t id) {
  if (id == kChooseRangeButton) {
    if (frame::CChildFrameBase* frame = frame::GetActiveChildFrame()) {
      platform::SendMessage(frame->Handle(), frame::CompileDataMessage(), 2, static_cast<platform::LParam>(Handle()));
    }
    return true;
  }
  return controls::COrvBaseDialog::OnCommand(id);
}

platform::LResult CDlgSelDatetime::OnMessage(platform::MessageId message, platform::WParam wParam,
                                             platform::LParam lParam) {
  if (message != frame::CompileDataMessage()) return controls::COrvBaseDialog::OnMessage(message, wParam, lParam);
  if (m_range == nullptr) return 0;
  if (wParam == 1) {
    const auto* chosen = reinterpret_cast<const StockRangeList*>(lParam);
    if (chosen == nullptr) return 0;
    m_working = *chosen;
    ShowRangeNames();
    return 1;
  }
  if (wParam == 3) return reinterpret_cast<platform::LResult>(&m_working);
  return 0;
}

void CDlgSelDatetime::OnOK() {
  if (m_request == nullptr) {
    EndDialog(controls::kIdCancel);
    return;
  }
  const std::int32_t end = DateNumber(m_end.date());
  const std::int32_t start = DateNumber(m_start.date());
  const bool hasStart = m_request->startDate != 0;
  if (hasStart && start >= end) {
    platform::MessageBox(this, "起始时间设置错误。", {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
    return;
  }
  bool changed = false;
  if (end != m_request->endDate) changed = true;
  m_request->endDate = end;
  if (hasStart) {
    if (start != m_request->startDate) changed = true;
    m_request->startDate = start;
  }
  const auto* exact = qobject_cast<QCheckBox*>(GetDlgItem(kExactExRightsCheck));
  const std::uint16_t flags = exact != nullptr && exact->isChecked()
                                  ? static_cast<std::uint16_t>(m_request->flags | kExactExRightsFlag)
                                  : static_cast<std::uint16_t>(m_request->flags & ~kExactExRightsFlag);
  if (flags != m_request->flags) changed = true;
  m_request->flags = flags;
  if (m_range != nullptr) {
    if (m_range->size() != m_working.size()) changed = true;
    for (const settings::ObjectPair& entry : *m_range) {
      const bool listed = std::any_of(m_working.begin(), m_working.end(),
                                      [&entry](const settings::ObjectPair& kept) { return kept.text == entry.text; });
      if (!listed) changed = true;
    }
    *m_range = std::move(m_working);
    m_working.clear();
  }
  EndDialog(changed ? controls::kIdOk : controls::kIdCancel);
}

}  // namespace dialogs
