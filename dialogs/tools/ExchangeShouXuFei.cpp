#include "dialogs/tools/ExchangeShouXuFei.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <algorithm>
#include <cmath>

#include "dialogs/tools/CalcNumbers.h"
#include "dialogs/tools/TradeCodeInfo.h"
#include "platform/RuntimeClass.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace ef = exchange_fee;
namespace style = controls::item_style;

// Each edit with its field and the decimals it shows.
struct FeeField {
  int id;
  std::size_t offset;
  int decimals;
  bool integer;
};
constexpr FeeField kFeeFields[] = {
    {ef::kOpenFixed, TradeCodeInfo::kOpenFixedOffset, 2, false},
    {ef::kCloseFixed, TradeCodeInfo::kCloseFixedOffset, 2, false},
    {ef::kOpenRate, TradeCodeInfo::kOpenRateOffset, 6, false},
    {ef::kCloseRate, TradeCodeInfo::kCloseRateOffset, 6, false},
    {ef::kMultiplier, TradeCodeInfo::kMultiplierOffset, 0, true},
    {ef::kBuyMargin, TradeCodeInfo::kBuyMarginOffset, 4, false},
    {ef::kSellMargin, TradeCodeInfo::kSellMarginOffset, 4, false},
};

void RegisterExchangeFeeTemplate() {
  DialogTemplate t;
  t.id = kExchangeFeeTemplate;
  t.caption = "手续费设置";
  t.size = {210, 170};
  t.items = {
      {-1, ItemKind::Static, "商品代码：", {8, 10, 60, 8}},
      {ef::kCode, ItemKind::ComboBox, "", {72, 8, 90, 12}},
      {-1, ItemKind::Static, "开仓手续费(元/手)：", {8, 28, 80, 8}},
      {ef::kOpenFixed, ItemKind::Edit, "", {100, 26, 62, 12}, style::kAutoHScroll},
      {-1, ItemKind::Static, "平仓手续费(元/手)：", {8, 44, 80, 8}},
      {ef::kCloseFixed, ItemKind::Edit, "", {100, 42, 62, 12}, style::kAutoHScroll},
      {-1, ItemKind::Static, "开仓手续费率：", {8, 60, 80, 8}},
      {ef::kOpenRate, ItemKind::Edit, "", {100, 58, 62, 12}, style::kAutoHScroll},
      {-1, ItemKind::Static, "平仓手续费率：", {8, 76, 80, 8}},
      {ef::kCloseRate, ItemKind::Edit, "", {100, 74, 62, 12}, style::kAutoHScroll},
      {-1, ItemKind::Static, "合约乘数：", {8, 92, 80, 8}},
      {ef::kMultiplier, ItemKind::Edit, "", {100, 90, 62, 12}, style::kAutoHScroll},
      {-1, ItemKind::Static, "买保证金比例：", {8, 108, 80, 8}},
      {ef::kBuyMargin, ItemKind::Edit, "", {100, 106, 62, 12}, style::kAutoHScroll},
      {-1, ItemKind::Static, "卖保证金比例：", {8, 124, 80, 8}},
      {ef::kSellMargin, ItemKind::Edit, "", {100, 122, 62, 12}, style::kAutoHScroll},
      {controls::kIdOk, ItemKind::DefPushButton, "保存", {98, 148, 50, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "关闭", {152, 148, 50, 14}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

}  // namespace

const platform::CRuntimeClass CExchangeShouXuFei::kRuntimeClass{
    "CExchangeShouXuFei", sizeof(CExchangeShouXuFei), 0, &controls::COrvBaseDialog::kRuntimeClass, nullptr};
[[maybe_unused]] static const bool kExchangeFeeRegistered =
    platform::RegisterRuntimeClass(&CExchangeShouXuFei::kRuntimeClass);

std::string FormatDecimalText(double value, int decimals) {
  if (!std::isfinite(value)) return "0";
  return FormatTrimmedNumber(value, decimals);
}

CExchangeShouXuFei::CExchangeShouXuFei(std::optional<foundation::CStockRecord> stock, QWidget* parent)
    : COrvBaseDialog(kExchangeFeeTemplate, parent), m_stock(std::move(stock)) {
  if (controls::FindDialogTemplate(kExchangeFeeTemplate) == nullptr) RegisterExchangeFeeTemplate();
}

QComboBox* CExchangeShouXuFei::CodeCombo() const { return qobject_cast<QComboBox*>(GetDlgItem(ef::kCode)); }

bool CExchangeShouXuFei::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  QComboBox* combo = CodeCombo();
  if (combo == nullptr) return true;
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  SetUpTradeCodeCombo(combo);
  LoadTradeCodeList(combo, "", nullptr);
  connect(combo, &QComboBox::activated, this, [this](int index) {
    if (QComboBox* box = CodeCombo(); box != nullptr && index >= 0) ShowCode(box->itemText(index).toStdString());
  });
  if (m_stock) {
    const std::string code = TradeCodeText(m_stock->Code());
    const int found = FindExactComboItem(combo, code);
    if (found >= 0) {
      combo->setCurrentIndex(found);
      ShowCode(code);
    } else {
      AddTradeCodeItem(combo, {code, m_stock->GetName(), m_stock->Code().marketType});
      combo->setCurrentIndex(FindExactComboItem(combo, code));
    }
  } else {
    combo->setCurrentIndex(-1);
  }
  return true;
}

void CExchangeShouXuFei::ShowCode(const std::string& code) {
  std::string shown = code;
  if (shown.empty()) {
    const QComboBox* combo = CodeCombo();
    if (combo == nullptr || combo->currentIndex() < 0) return;
    shown = combo->itemText(combo->currentIndex()).toStdString();
  }
  const TradeCodeInfo* record = FindFeeRecord(shown);
  for (const FeeField& field : kFeeFields) {
    if (record == nullptr) {
      SetDlgItemText(field.id, "");
    } else {
      const double value = field.integer ? record->Int(field.offset) : record->Real(field.offset);
      SetDlgItemText(field.id, FormatDecimalText(value, field.decimals));
    }
  }
}

void CExchangeShouXuFei::OnOK() {
  const QComboBox* combo = CodeCombo();
  if (combo == nullptr) return;
  int index = FindExactComboItem(combo, combo->currentText().toStdString());
  if (index < 0) index = combo->currentIndex();
  if (index < 0) return;
  const std::string code = combo->itemText(index).toStdString();
  // The edits change their seven fields only: the rest of a stored record (or of the instrument's
  // code information) stays as it was.
  TradeCodeInfo record;
  if (const TradeCodeInfo* stored = FindFeeRecord(code)) {
    record = *stored;
  } else if (const TradeCodeInfo* info = GetTradeCodeInfo(code, false)) {
    record = *info;
  }
  record.SetCode(code);
  for (const FeeField& field : kFeeFields) {
    const float value = LeadingNumber(GetDlgItemText(field.id));
    if (field.integer) {
      record.SetInt(field.offset, static_cast<std::int32_t>(std::lround(std::clamp(value, -2.0e9f, 2.0e9f))));
    } else {
      record.SetReal(field.offset, value);
    }
  }
  StoreFeeRecord(record);
}

bool CExchangeShouXuFei::PreTranslateMessage(const controls::KeyMessage& message) {
  const bool enter = message.message == controls::key_msg::kKeyDown &&
                     (message.key == Qt::Key_Return || message.key == Qt::Key_Enter);
  if (enter) {
    QComboBox* combo = CodeCombo();
    const bool inCombo = combo != nullptr && message.target != nullptr &&
                         (message.target == combo || combo->isAncestorOf(message.target));
    if (!inCombo) return true;
    const int exact = FindExactComboItem(combo, combo->currentText().toStdString());
    if (exact >= 0) {
      combo->setCurrentIndex(exact);
      ShowCode(combo->itemText(exact).toStdString());
    }
  }
  return COrvBaseDialog::PreTranslateMessage(message);
}

}  // namespace dialogs
