#include "dialogs/tools/DlgExRightsRecord.h"

#include <QtCore/QDate>
#include <cstdio>

#include "controls/dialogs/DialogTemplate.h"
#include "dialogs/tools/CalcNumbers.h"
#include "formula/compiler/FormulaText.h"
#include "foundation/PackedDate.h"
#include "platform/MessageBox.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace err = ex_rights_record;

constexpr int kFirstPickerYear = 1978;
constexpr int kLastPickerYear = 2038;

void RegisterExRightsRecordTemplate() {
  DialogTemplate t;
  t.id = kExRightsRecordTemplate;
  t.caption = "除权数据";
  t.size = {180, 124};
  t.items.push_back({-1, ItemKind::Static, "除权日期：", {10, 10, 44, 8}});
  t.items.push_back({err::kDatePicker, ItemKind::Custom, "", {56, 8, 80, 13}});
  t.items.push_back({-1, ItemKind::GroupBox, "权息信息(每十股)", {6, 28, 168, 66}});
  t.items.push_back({-1, ItemKind::Static, "送股：", {14, 44, 30, 8}});
  t.items.push_back({err::kBonus, ItemKind::Edit, "", {46, 42, 40, 12}, controls::item_style::kAutoHScroll});
  t.items.push_back({-1, ItemKind::Static, "配股：", {92, 44, 30, 8}});
  t.items.push_back({err::kRights, ItemKind::Edit, "", {126, 42, 40, 12}, controls::item_style::kAutoHScroll});
  t.items.push_back({-1, ItemKind::Static, "红  利：", {14, 66, 30, 8}});
  t.items.push_back({err::kDividend, ItemKind::Edit, "", {46, 64, 40, 12}, controls::item_style::kAutoHScroll});
  t.items.push_back({-1, ItemKind::Static, "配股价：", {92, 66, 32, 8}});
  t.items.push_back({err::kRightsPrice, ItemKind::Edit, "", {126, 64, 40, 12}, controls::item_style::kAutoHScroll});
  t.items.push_back({err::kGuess, ItemKind::PushButton, "猜测除权", {6, 102, 50, 14}, controls::item_style::kHidden});
  t.items.push_back({controls::kIdOk, ItemKind::DefPushButton, "确定", {66, 102, 50, 14}});
  t.items.push_back({controls::kIdCancel, ItemKind::PushButton, "取消", {124, 102, 50, 14}});
  controls::RegisterDialogTemplate(std::move(t));
}

QDate DateOf(std::int32_t number) { return QDate(number / 10000, number / 100 % 100, number % 100); }

// The amount an edit holds, as typed (an empty edit is 0).
float AmountOf(const controls::COrvEdit& edit) { return dialogs::LeadingNumber(edit.text().toStdString()); }

void ShowAmount(controls::COrvEdit& edit, float value) {
  edit.setText(value != 0.0F ? QString::fromStdString(dialogs::FormatFixed(value, 3)) : QString());
}

}  // namespace

void UpdateExRightsFactors(marketdata::ExRightsItem& item) {
  const std::uint8_t applied = item.inUse;
  item = marketdata::ExRightsItem::Make(item.date, item.bonus, item.rights, item.rightsPrice, item.dividend);
  item.inUse = applied;
}

std::string ExRightsDayText(std::int32_t date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", date / 10000, date / 100 % 100, date % 100);
  return text;
}

std::string ExRightsAmountText(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
  return formula::TrimNumberText(text);
}

CDlgExRightsRecord::CDlgExRightsRecord(QWidget* parent, int mode)
    : controls::COrvBaseDialog(kExRightsRecordTemplate, parent), m_mode(mode) {
  if (controls::FindDialogTemplate(kExRightsRecordTemplate) == nullptr) RegisterExRightsRecordTemplate();
  m_record.inUse = 0;
  m_record.divisor = 0;
  m_picker.setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  m_picker.setCalendarPopup(true);
  m_picker.setDateRange(QDate(kFirstPickerYear, 1, 1), QDate(kLastPickerYear, 1, 1));
}

CDlgExRightsRecord::~CDlgExRightsRecord() = default;

void CDlgExRightsRecord::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, err::kDatePicker, m_picker);
  controls::DDX_ControlEx(exchange, err::kDividend, m_dividend);
  controls::DDX_ControlEx(exchange, err::kBonus, m_bonus);
  controls::DDX_ControlEx(exchange, err::kRightsPrice, m_rightsPrice);
  controls::DDX_ControlEx(exchange, err::kRights, m_rights);
}

bool CDlgExRightsRecord::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  // A new event starts on today, within the picker's range.
  const QDate today = DateOf(foundation::GetTodayNumber());
  m_picker.setDate(m_record.date != 0 ? DateOf(m_record.date) : today);
  ShowAmount(m_bonus, m_record.bonus * 10.0F);
  ShowAmount(m_rights, m_record.rights * 10.0F);
  ShowAmount(m_rightsPrice, m_record.rightsPrice);
  ShowAmount(m_dividend, m_record.dividend * 10.0F);
  m_picker.setEnabled(m_mode != kRecordChange);
  // A new event starts on its day, a change on its amounts (false: the focus stays there).
  (m_mode != kRecordChange ? static_cast<QWidget&>(m_picker) : static_cast<QWidget&>(m_bonus)).setFocus();
  return false;
}

bool CDlgExRightsRecord::OnCommand(std::uint32_t id) {
  switch (id) {
    case controls::kIdOk: OnConfirm(); return true;
    case err::kGuess: return true;
    default: return controls::COrvBaseDialog::OnCommand(id);
  }
}

void CDlgExRightsRecord::OnConfirm() {
  const QDate day = m_picker.date();
  const int picked = day.year() * 10000 + day.month() * 100 + day.day();
  if (picked > foundation::GetTodayNumber()) {
    const platform::MessageBoxAnswer answer = platform::MessageBox(
        this, kFutureDayRefused, {platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Information},
        kFutureDayTitle);
    if (answer == platform::MessageBoxAnswer::Yes) m_picker.setFocus();
    return;
  }
  OnOK();
}

void CDlgExRightsRecord::OnOK() {
  const QDate day = m_picker.date();
  m_record.date = day.year() * 10000 + day.month() * 100 + day.day();
  m_record.bonus = AmountOf(m_bonus) / 10.0F;
  m_record.rights = AmountOf(m_rights) / 10.0F;
  m_record.rightsPrice = AmountOf(m_rightsPrice);
  m_record.dividend = AmountOf(m_dividend) / 10.0F;
  if (m_record.bonus == 0.0F && m_record.rights == 0.0F && m_record.rightsPrice == 0.0F && m_record.dividend == 0.0F) {
    m_record.date = 0;
  }
  EndDialog(controls::kIdOk);
}

}  // namespace dialogs
