#include "dialogs/settings/UpdatePanHouData.h"

#include <QtWidgets/QLineEdit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "childframe/KeyboardWizard.h"
#include "dialogs/settings/SelectContractDlg.h"
#include "foundation/AsciiText.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "platform/MessageBox.h"

namespace dialogs {
namespace {

using namespace bar_editor;
using controls::DialogTemplate;
using controls::ItemKind;

constexpr const char* kPeriodTitles[] = {"1分钟数据",  "5分钟数据", "15分钟数据", "30分钟数据", "60分钟数据",
                                         "120分钟数据", "周线",      "月线",       "日线"};

void RegisterBarEditorTemplate() {
  DialogTemplate t;
  t.id = kBarEditorTemplate;
  t.caption = "修改";
  t.size = {220, 150};
  t.items = {
      {-1, ItemKind::Static, "代码:", {7, 9, 40, 9}},
      {kInstrument, ItemKind::Edit, "", {50, 7, 163, 12}},
      {-1, ItemKind::Static, "日期/时间:", {7, 25, 40, 9}},
      {kDate, ItemKind::Edit, "", {50, 23, 163, 12}},
      {-1, ItemKind::Static, "开盘:", {7, 41, 40, 9}},
      {kOpen, ItemKind::Edit, "", {50, 39, 55, 12}},
      {-1, ItemKind::Static, "最高:", {115, 41, 40, 9}},
      {kHigh, ItemKind::Edit, "", {158, 39, 55, 12}},
      {-1, ItemKind::Static, "最低:", {7, 57, 40, 9}},
      {kLow, ItemKind::Edit, "", {50, 55, 55, 12}},
      {-1, ItemKind::Static, "收盘:", {115, 57, 40, 9}},
      {kClose, ItemKind::Edit, "", {158, 55, 55, 12}},
      {-1, ItemKind::Static, "成交量:", {7, 73, 40, 9}},
      {kVolume, ItemKind::Edit, "", {50, 71, 55, 12}},
      {-1, ItemKind::Static, "成交额:", {115, 73, 40, 9}},
      {kAmount, ItemKind::Edit, "", {158, 71, 55, 12}},
      {-1, ItemKind::Static, "拖入或键入代码，填好数据后按“修改”。", {7, 92, 206, 9}},
      {kModify, ItemKind::DefPushButton, "修改", {53, 128, 50, 14}},
      {kClear, ItemKind::PushButton, "清除", {109, 128, 50, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "关闭", {163, 128, 50, 14}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

constexpr int kValueEdits[] = {kDate, kOpen, kHigh, kLow, kClose, kVolume, kAmount};
constexpr const char* kValueNames[] = {"日期/时间", "开盘", "最高", "最低", "收盘", "成交量", "成交额"};

}  // namespace

std::string BarPeriodTitle(int period) {
  if (period < kFirstBarPeriod || period > kLastBarPeriod) return {};
  return kPeriodTitles[period - kFirstBarPeriod];
}

CUpdatePanHouData::CUpdatePanHouData(CServerBarOwner* owner, CUpdatePanHouData** slot, int period)
    : controls::COrvBaseDialog(kBarEditorTemplate, owner != nullptr ? owner->OwnerWindow() : nullptr),
      m_owner(owner),
      m_period(period) {
  if (controls::FindDialogTemplate(kBarEditorTemplate) == nullptr) RegisterBarEditorTemplate();
  if (slot != nullptr) {
    *slot = this;
    SetOwnerSlot(OwnerSlot(slot));
  }
  Create(kBarEditorTemplate, owner != nullptr ? owner->OwnerWindow() : nullptr);
  show();
}

CUpdatePanHouData::~CUpdatePanHouData() = default;

bool CUpdatePanHouData::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  setWindowTitle(QString::fromStdString("修改" + BarPeriodTitle(m_period)));
  if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kInstrument))) edit->setReadOnly(false);
  return true;
}

void CUpdatePanHouData::TakeInstrument(const foundation::StockCode& code) {
  const foundation::CStockRecord* found = marketdata::FindStock(&code, false);
  if (found == nullptr) return;
  m_instrument = *found;
  char text[64];
  std::snprintf(text, sizeof text, "%s-%s", m_instrument.Code().CodeToStaticText(), m_instrument.GetName().c_str());
  SetDlgItemText(kInstrument, text);
  if (QWidget* edit = GetDlgItem(kInstrument)) edit->setFocus();
}

bool CUpdatePanHouData::BuildBar(marketdata::DayRecord& bar) {
  double values[std::size(kValueEdits)] = {};
  for (std::size_t i = 0; i < std::size(kValueEdits); ++i) {
    const std::string text(foundation::TrimWhiteSpace(GetDlgItemText(kValueEdits[i])));
    double value = 0;
    if (!text.empty()) {
      char* end = nullptr;
      value = std::strtod(text.c_str(), &end);
      if (end != text.c_str() + text.size()) value = std::numeric_limits<double>::quiet_NaN();
    }
    values[i] = value;
  }
  const foundation::StockCode code = m_instrument.Code();
  const double unit = marketdata::GetPriceUnitOfCode(&code);
  const double scaled[] = {values[0], values[1] * unit, values[2] * unit, values[3] * unit,
                           values[4] * unit, values[5], values[6] / 1000.0};
  // The date and the volume are unsigned fields, the prices and the amount signed ones.
  const bool unsignedField[] = {true, false, false, false, false, true, false};
  for (std::size_t i = 0; i < std::size(scaled); ++i) {
    const double low = unsignedField[i] ? 0.0 : static_cast<double>(std::numeric_limits<std::int32_t>::min());
    const double high = unsignedField[i] ? static_cast<double>(std::numeric_limits<std::uint32_t>::max())
                                         : static_cast<double>(std::numeric_limits<std::int32_t>::max());
    if (!std::isfinite(scaled[i]) || std::trunc(scaled[i]) < low || std::trunc(scaled[i]) > high) {
      platform::MessageBox(this, std::string(kValueNames[i]) + "不是有效的数值，请重新输入！",
                           {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning}, "提示");
      if (QWidget* edit = GetDlgItem(kValueEdits[i])) edit->setFocus();
      return false;
    }
  }
  bar = marketdata::DayRecord();
  bar.date = static_cast<std::uint32_t>(std::trunc(scaled[0]));
  bar.open = static_cast<std::int32_t>(std::trunc(scaled[1]));
  bar.high = static_cast<std::int32_t>(std::trunc(scaled[2]));
  bar.low = static_cast<std::int32_t>(std::trunc(scaled[3]));
  bar.close = static_cast<std::int32_t>(std::trunc(scaled[4]));
  bar.volume = static_cast<std::uint32_t>(std::trunc(scaled[5]));
  bar.amount = static_cast<std::int32_t>(std::trunc(scaled[6]));
  return true;
}

void CUpdatePanHouData::OnModify() {
  if (m_instrument.GetCodeText().empty()) {
    if (QWidget* edit = GetDlgItem(kInstrument)) edit->setFocus();
    return;
  }
  marketdata::DayRecord bar;
  if (!BuildBar(bar)) return;
  if (m_owner != nullptr) m_owner->UploadBars(m_period, m_instrument.Code(), std::span(&bar, 1));
}

void CUpdatePanHouData::OnClear() {
  for (int id : kValueEdits) SetDlgItemText(id, "");
}

bool CUpdatePanHouData::OnCommand(std::uint32_t id) {
  if (id == kModify) {
    OnModify();
    return true;
  }
  if (id == kClear) {
    OnClear();
    return true;
  }
  return controls::COrvBaseDialog::OnCommand(id);
}

bool CUpdatePanHouData::PreTranslateMessage(const controls::KeyMessage& message) {
  if (message.message == controls::key_msg::kKeyDown && message.key != Qt::Key_Space &&
      message.target == GetDlgItem(kInstrument)) {
    const bool plain = (message.modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (plain && childframe::HandleKeyboardWizardKey(this, {childframe::kKeyMessageDown, message.key, 0}) != 0) return true;
  }
  return controls::COrvBaseDialog::PreTranslateMessage(message);
}

platform::LResult CUpdatePanHouData::OnMessage(platform::MessageId message, platform::WParam wParam,
                                               platform::LParam lParam) {
  foundation::StockCode code;
  if (const int answer = ReceivedInstrument(message, wParam, lParam, code); answer >= 0) {
    if (!code.IsNull()) TakeInstrument(code);
    return answer;
  }
  return controls::COrvBaseDialog::OnMessage(message, wParam, lParam);
}

}  // namespace dialogs
