#include "dialogs/tools/DlgFuturesCalc.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

#include "dialogs/tools/CalcExchange.h"
#include "dialogs/tools/DlgFuturesSetting.h"
#include "platform/MessageBox.h"

namespace dialogs {
namespace {

using controls::DialogItem;
using controls::DialogTemplate;
using controls::ItemKind;
namespace fc = futures_calc;
namespace style = controls::item_style;

constexpr int kHiddenAccumulate = 3;
constexpr int kHiddenAverage = 4;
constexpr int kHiddenT0 = 10341;

// A result: its label and its static at a place of the two columns.
void AddResult(DialogTemplate& t, const char* label, fc::Value value, int column, int row, const char* unit = nullptr) {
  const int x = column == 0 ? 12 : 128;
  const int y = 60 + row * 16;
  t.items.push_back({-1, ItemKind::Static, label, {x, y + 1, 46, 8}});
  t.items.push_back({fc::kValueIds[value], ItemKind::Static, "0", {x + 48, y, 52, 11}});
  if (unit != nullptr) t.items.push_back({-1, ItemKind::Static, unit, {x + 102, y + 1, 8, 8}});
}

void RegisterFuturesCalcTemplate() {
  DialogTemplate t;
  t.id = kFuturesCalcTemplate;
  t.caption = "期货计算器";
  t.size = {250, 184};
  // The trade's three edits come first in the focus order: the window opens ready for the prices.
  t.items = {
      {-1, ItemKind::Static, "开仓价:", {8, 30, 30, 8}},
      {fc::kValueIds[fc::kOpenPrice], ItemKind::Edit, "", {38, 28, 46, 12}, style::kAutoHScroll},
      {-1, ItemKind::Static, "平仓价:", {90, 30, 30, 8}},
      {fc::kValueIds[fc::kClosePrice], ItemKind::Edit, "", {120, 28, 46, 12}, style::kAutoHScroll},
      {-1, ItemKind::Static, "数量:", {172, 30, 22, 8}},
      {fc::kValueIds[fc::kLots], ItemKind::Edit, "", {194, 28, 48, 12}, style::kAutoHScroll},
      {-1, ItemKind::Static, "品种:", {8, 10, 22, 8}},
      {fc::kVariety, ItemKind::ComboBox, "", {32, 8, 76, 12}},
      {fc::kLong, ItemKind::RadioButton, "做多(&F)", {114, 9, 42, 10}},
      {fc::kShort, ItemKind::RadioButton, "做空(&E)", {158, 9, 42, 10}},
      {fc::kModify, ItemKind::PushButton, "修改", {206, 7, 36, 14}},
      {-1, ItemKind::GroupBox, "计算结果", {6, 46, 238, 108}},
  };
  AddResult(t, "开仓总金额:", fc::kOpenAmount, 0, 0);
  AddResult(t, "平仓总金额:", fc::kCloseAmount, 1, 0);
  AddResult(t, "开仓保证金:", fc::kOpenMargin, 0, 1);
  AddResult(t, "平仓保证金:", fc::kCloseMargin, 1, 1);
  AddResult(t, "交易手续费:", fc::kFee, 0, 2);
  AddResult(t, "纯  利  润:", fc::kNetProfit, 1, 2);
  AddResult(t, "纯利润率:", fc::kRate, 0, 3, "%");
  AddResult(t, "平仓保本价:", fc::kBreakEven, 1, 3);
  AddResult(t, "最小盈利价:", fc::kMinProfitPrice, 0, 4);
  AddResult(t, "最大止损价:", fc::kMaxStopPrice, 1, 4);
  for (int value = fc::kSumMargin; value <= fc::kAverageBreakEven; ++value) {
    t.items.push_back({fc::kValueIds[static_cast<std::size_t>(value)], ItemKind::Static, "0", {8, 160, 40, 8}, style::kHidden});
  }
  t.items.push_back({kHiddenAccumulate, ItemKind::PushButton, "累计(&T)", {8, 162, 40, 14}, style::kHidden});
  t.items.push_back({kHiddenAverage, ItemKind::PushButton, "平均(&A)", {8, 162, 40, 14}, style::kHidden});
  t.items.push_back({kHiddenT0, ItemKind::CheckBox, "T+0", {8, 162, 40, 10}, style::kHidden});
  t.items.push_back({controls::kIdOk, ItemKind::DefPushButton, "计算(&S)", {78, 162, 50, 14}});
  t.items.push_back({fc::kClear, ItemKind::PushButton, "清除(&L)", {134, 162, 50, 14}});
  t.items.push_back({controls::kIdCancel, ItemKind::PushButton, "关闭(&C)", {190, 162, 50, 14}});
  controls::RegisterDialogTemplate(std::move(t));
}

}  // namespace

FuturesResult CalculateFutures(const FuturesTrade& trade, const FuturesFeeItem& item, float minProfit, float maxLoss,
                               int direction) {
  const float p = trade.openPrice;
  const float c = trade.closePrice;
  const float n = trade.lots;
  FuturesResult r;
  r.openAmount = p * n * item.lotUnit;
  r.closeAmount = n * c * item.lotUnit;
  r.openMargin = r.openAmount * item.marginRatio / 100.0F;
  r.closeMargin = r.closeAmount * item.marginRatio / 100.0F;
  r.fee = item.feeKind != 0 ? n * item.fee * 2.0F : (r.openAmount + r.closeAmount) * item.fee / 1000.0F;
  const bool isLong = direction == 0;
  r.netProfit = isLong ? r.closeAmount - r.openAmount - r.fee : r.openAmount - r.closeAmount - r.fee;
  const float tons = n * item.lotUnit;
  if (tons != 0.0F) {
    const float feePerTon = r.fee / tons;
    if (isLong) {
      r.breakEven = p + feePerTon;
      r.minProfitPrice = minProfit * p / 100.0F + r.breakEven;
      r.maxStopPrice = r.breakEven - maxLoss * p / 100.0F;
    } else {
      r.breakEven = p - feePerTon;
      r.minProfitPrice = r.breakEven - minProfit * p / 100.0F;
      r.maxStopPrice = maxLoss * p / 100.0F + r.breakEven;
    }
  }
  const float base = r.openMargin + r.closeMargin + r.fee;
  if (base != 0.0F) r.rate = r.netProfit / base * 100.0F;
  return r;
}

CDlgFuturesCalc::CDlgFuturesCalc(QWidget* parent, std::string feeFile)
    : COrvBaseDialog(kFuturesCalcTemplate, parent), m_table(std::move(feeFile)) {
  if (controls::FindDialogTemplate(kFuturesCalcTemplate) == nullptr) RegisterFuturesCalcTemplate();
}

CDlgFuturesCalc::~CDlgFuturesCalc() { m_table.Save(); }

bool CDlgFuturesCalc::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  GroupRadioButtons(*this, {fc::kLong, fc::kShort});
  CheckButton(*this, m_table.direction != 0 ? fc::kShort : fc::kLong, true);
  AcceptDigitsOnly(*this, fc::kValueIds[fc::kLots]);
  for (int value = fc::kOpenMargin; value < fc::kValueCount; ++value) {
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(fc::kValueIds[static_cast<std::size_t>(value)]))) {
      label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
  }
  if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(fc::kVariety))) {
    connect(combo, &QComboBox::activated, this, [this] { OnVarietyChosen(); });
  }
  FillVarieties();
  return true;
}

void CDlgFuturesCalc::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  // Only the three edits are read; the results are the dialog's own.
  const int last = exchange.m_bSaveAndValidate ? fc::kLots : fc::kValueCount - 1;
  for (int value = 0; value <= last; ++value) {
    const auto index = static_cast<std::size_t>(value);
    if (!ExchangeFloat(exchange, fc::kValueIds[index], m_values[index])) return;
  }
}

void CDlgFuturesCalc::FillVarieties() {
  auto* combo = qobject_cast<QComboBox*>(GetDlgItem(fc::kVariety));
  if (combo == nullptr) return;
  combo->clear();
  for (int i = 0; i < m_table.Count(); ++i) combo->addItem(QString::fromStdString(m_table.GetItem(i)->name));
  combo->setCurrentIndex(m_table.GetItem(m_table.selected) != nullptr ? m_table.selected : -1);
}

int CDlgFuturesCalc::ChosenVariety() const {
  const auto* combo = qobject_cast<const QComboBox*>(GetDlgItem(fc::kVariety));
  return combo != nullptr ? combo->currentIndex() : -1;
}

bool CDlgFuturesCalc::Calculate() {
  const FuturesFeeItem* item = m_table.GetItem(ChosenVariety());
  if (item == nullptr) {
    platform::MessageBox(this, "计算失败", {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
    return false;
  }
  const FuturesTrade trade{m_values[fc::kOpenPrice], m_values[fc::kClosePrice], m_values[fc::kLots]};
  const FuturesResult r = CalculateFutures(trade, *item, m_table.minProfit, m_table.maxLoss, m_table.direction);
  m_values[fc::kOpenAmount] = r.openAmount;
  m_values[fc::kCloseAmount] = r.closeAmount;
  m_values[fc::kOpenMargin] = r.openMargin;
  m_values[fc::kCloseMargin] = r.closeMargin;
  m_values[fc::kFee] = r.fee;
  m_values[fc::kNetProfit] = r.netProfit;
  m_values[fc::kRate] = r.rate;
  m_values[fc::kBreakEven] = r.breakEven;
  m_values[fc::kMinProfitPrice] = r.minProfitPrice;
  m_values[fc::kMaxStopPrice] = r.maxStopPrice;
  return true;
}

void CDlgFuturesCalc::OnCalculate() {
  // A text that is no number was named by the prompt; the calculation runs on what was read.
  UpdateData(true);
  Calculate();
  UpdateData(false);
}

void CDlgFuturesCalc::OnOK() { OnCalculate(); }

void CDlgFuturesCalc::OnClear() {
  m_values.fill(0.0F);
  UpdateData(false);
}

void CDlgFuturesCalc::OnVarietyChosen() {
  Calculate();
  UpdateData(false);
}

void CDlgFuturesCalc::OnModify() {
  const FuturesFeeItem* chosen = m_table.GetItem(ChosenVariety());
  const bool hadChoice = chosen != nullptr;
  const std::string chosenName = hadChoice ? chosen->name : std::string();
  CDlgFuturesSetting setting(m_table, ChosenVariety(), this);
  if (setting.DoModal() == controls::kIdOk) {
    FillVarieties();
    Calculate();
    UpdateData(false);
    return;
  }
  // Varieties added or deleted before 取消 stay in the table: the list follows it and keeps the
  // variety it showed, so a choice never names another variety's fees.
  FillVarieties();
  if (const int index = m_table.IndexOfName(chosenName); hadChoice && index >= 0) {
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(fc::kVariety))) combo->setCurrentIndex(index);
  }
}

bool CDlgFuturesCalc::OnCommand(std::uint32_t id) {
  switch (id) {
    case fc::kClear: OnClear(); return true;
    case fc::kModify: OnModify(); return true;
    case fc::kLong: m_table.direction = 0; return true;
    case fc::kShort: m_table.direction = 1; return true;
    case kHiddenAccumulate:
    case kHiddenAverage:
    case kHiddenT0: return true;
    default: return COrvBaseDialog::OnCommand(id);
  }
}

}  // namespace dialogs
