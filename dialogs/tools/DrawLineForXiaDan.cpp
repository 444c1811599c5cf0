#include "dialogs/tools/DrawLineForXiaDan.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

#include "charts/studies/CDrawLTrade.h"
#include "dialogs/tools/CalcNumbers.h"
#include "dialogs/tools/ExchangeShouXuFei.h"
#include "dialogs/tools/TradeCodeInfo.h"
#include "foundation/PackedDate.h"
#include "frame/TradingClients.h"
#include "marketdata/TradingSessions.h"
#include "platform/MessageBox.h"
#include "platform/RuntimeClass.h"
#include "settings/CurrentStock.h"
#include "views/CZQView.h"

namespace dialogs {
namespace {

using controls::DialogItem;
using controls::DialogTemplate;
using controls::ItemKind;
namespace od = order_dialog;

constexpr platform::TimerId kQueryTimer = 1;
constexpr double kSpinMaximum = 999999999;

// The price, the quantity and the side, at the top of both order windows.
std::vector<controls::DialogItem> PriceQuantitySideItems() {
  return {
      {-1, ItemKind::Static, "价格：", {8, 10, 44, 8}},
      {od::kPrice, ItemKind::Edit, "", {56, 8, 70, 12}},
      {od::kPriceSpin, ItemKind::UpDown, "", {126, 8, 10, 12}},
      {-1, ItemKind::Static, "数量(手)：", {8, 26, 44, 8}},
      {od::kQuantity, ItemKind::Edit, "", {56, 24, 70, 12}},
      {od::kQuantitySpin, ItemKind::UpDown, "", {126, 24, 10, 12}},
      {od::kLong, ItemKind::RadioButton, "多", {146, 8, 30, 10}},
      {od::kShort, ItemKind::RadioButton, "空", {146, 24, 30, 10}},
  };
}

// The window's items: the shared top ones, then its own.
std::vector<controls::DialogItem> WithTopItems(std::vector<controls::DialogItem> own) {
  std::vector<controls::DialogItem> items = PriceQuantitySideItems();
  items.insert(items.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
  return items;
}

void RegisterOrderTemplates() {
  DialogTemplate open;
  open.id = kOrderOpenTemplate;
  open.caption = "画线交易开仓";
  open.size = {220, 222};
  open.items = WithTopItems({
      {od::kUseCondition1, ItemKind::CheckBox, "条件价1：", {8, 44, 48, 10}},
      {od::kCondition1, ItemKind::Edit, "", {56, 43, 70, 12}, controls::item_style::kDisabled},
      {od::kCondition1Spin, ItemKind::UpDown, "", {126, 43, 10, 12}},
      {od::kUseCondition2, ItemKind::CheckBox, "条件价2：", {8, 60, 48, 10}},
      {od::kCondition2, ItemKind::Edit, "", {56, 59, 70, 12}, controls::item_style::kDisabled},
      {od::kCondition2Spin, ItemKind::UpDown, "", {126, 59, 10, 12}},
      {od::kUseCondition3, ItemKind::CheckBox, "条件价3：", {8, 76, 48, 10}},
      {od::kCondition3, ItemKind::Edit, "", {56, 75, 70, 12}, controls::item_style::kDisabled},
      {od::kCondition3Spin, ItemKind::UpDown, "", {126, 75, 10, 12}},
      {-1, ItemKind::Static, "数量：", {140, 77, 26, 8}},
      {od::kSecondQuantity, ItemKind::Edit, "", {166, 75, 36, 12}, controls::item_style::kDisabled},
      {od::kSecondQuantitySpin, ItemKind::UpDown, "", {202, 75, 10, 12}},
      {od::kUseDeadline, ItemKind::CheckBox, "截止时间：", {8, 94, 48, 10}},
      {od::kDeadline, ItemKind::ComboBox, "", {56, 92, 70, 60}, controls::item_style::kDisabled},
      {-1, ItemKind::Static, "交易信息：", {8, 114, 60, 8}},
      {od::kInfo1, ItemKind::Edit, "", {8, 126, 204, 12}, controls::item_style::kReadOnly},
      {od::kInfo2, ItemKind::Edit, "", {8, 142, 204, 12}, controls::item_style::kReadOnly},
      {od::kInfo3, ItemKind::Edit, "", {8, 158, 204, 12}, controls::item_style::kReadOnly},
      {controls::kIdOk, ItemKind::DefPushButton, "下单", {104, 200, 50, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {162, 200, 50, 14}},
  });
  controls::RegisterDialogTemplate(std::move(open));

  DialogTemplate close;
  close.id = kOrderCloseTemplate;
  close.caption = "画线交易平仓";
  close.size = {220, 150};
  close.items = WithTopItems({
      {-1, ItemKind::Static, "可平仓数：", {8, 44, 44, 8}},
      {od::kCloseQuantity, ItemKind::Edit, "", {56, 42, 70, 12}, controls::item_style::kReadOnly},
      {-1, ItemKind::Static, "交易信息：", {8, 62, 60, 8}},
      {od::kInfo1, ItemKind::Edit, "", {8, 74, 204, 12}, controls::item_style::kReadOnly},
      {od::kInfo2, ItemKind::Edit, "", {8, 90, 204, 12}, controls::item_style::kReadOnly},
      {od::kInfo3, ItemKind::Edit, "", {8, 106, 204, 12}, controls::item_style::kReadOnly},
      {controls::kIdOk, ItemKind::DefPushButton, "下单", {104, 130, 50, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {162, 130, 50, 14}},
  });
  controls::RegisterDialogTemplate(std::move(close));
}

void SetUpSpin(controls::CNumericSpinCtrl& spin, controls::CNumericEdit& edit, int decimals, double step) {
  edit.SetDecimals(decimals);
  spin.SetBuddy(&edit);
  spin.SetDecimals(decimals);
  spin.SetRangeAndStep(0, kSpinMaximum, step);
}

// The trading-code list of the symbols, loaded once on first use.
const std::map<std::string, std::string>& TradeCodeMap() {
  static const std::map<std::string, std::string> map = [] {
    std::map<std::string, std::string> loaded;
    LoadTradeCodeList(nullptr, "", &loaded);
    return loaded;
  }();
  return map;
}

std::string UpperTrimmed(std::string_view text) {
  std::string out(text);
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!out.empty() && blank(static_cast<unsigned char>(out.back()))) out.pop_back();
  std::size_t start = 0;
  while (start < out.size() && blank(static_cast<unsigned char>(out[start]))) ++start;
  out.erase(0, start);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

const platform::CRuntimeClass CDrawLineForXiaDan::kRuntimeClass{
    "CDrawLineForXiaDan", sizeof(CDrawLineForXiaDan), 0, &controls::COrvBaseDialog::kRuntimeClass, nullptr};
[[maybe_unused]] static const bool kOrderDialogRegistered =
    platform::RegisterRuntimeClass(&CDrawLineForXiaDan::kRuntimeClass);

std::string SubmitOpenOrder(OrderLineEntry&, float, std::int32_t, std::size_t, QWidget*) { return kOpenOrderFailed; }
std::string SubmitCloseOrder(OrderLineEntry&, float, std::int32_t, std::size_t, QWidget*) { return kCloseOrderFailed; }

std::string TradeSymbolOf(std::string_view code) {
  const std::map<std::string, std::string>& map = TradeCodeMap();
  if (const auto found = map.find(UpperTrimmed(code)); found != map.end()) return found->second;
  return std::string(code);
}

CDrawLineForXiaDan::CDrawLineForXiaDan(QWidget* parent, int templateId) : COrvBaseDialog(templateId, parent) {
  if (controls::FindDialogTemplate(kOrderOpenTemplate) == nullptr) RegisterOrderTemplates();
}

CDrawLineForXiaDan::~CDrawLineForXiaDan() = default;

void CDrawLineForXiaDan::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, od::kPrice, m_price);
  controls::DDX_ControlEx(exchange, od::kPriceSpin, m_priceSpin);
  controls::DDX_ControlEx(exchange, od::kQuantity, m_quantity);
  controls::DDX_ControlEx(exchange, od::kQuantitySpin, m_quantitySpin);
  if (!IsOpenForm()) return;
  controls::DDX_ControlEx(exchange, od::kCondition1, m_condition1);
  controls::DDX_ControlEx(exchange, od::kCondition1Spin, m_condition1Spin);
  controls::DDX_ControlEx(exchange, od::kCondition2, m_condition2);
  controls::DDX_ControlEx(exchange, od::kCondition2Spin, m_condition2Spin);
  controls::DDX_ControlEx(exchange, od::kCondition3, m_condition3);
  controls::DDX_ControlEx(exchange, od::kCondition3Spin, m_condition3Spin);
  controls::DDX_ControlEx(exchange, od::kSecondQuantity, m_secondQuantity);
  controls::DDX_ControlEx(exchange, od::kSecondQuantitySpin, m_secondQuantitySpin);
}

bool CDrawLineForXiaDan::IsChecked(int id) const {
  const auto* button = qobject_cast<const QAbstractButton*>(GetDlgItem(id));
  return button != nullptr && button->isChecked();
}

float CDrawLineForXiaDan::ReadNumber(int id) const {
  // A numeric edit is read as its plain number, whatever groups and signs it shows.
  if (const auto* numeric = qobject_cast<const controls::CNumericEdit*>(GetDlgItem(id))) {
    return LeadingNumber(numeric->GetWindowText().toStdString());
  }
  return LeadingNumber(GetDlgItemText(id));
}

bool CDrawLineForXiaDan::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(m_direction == 0 ? od::kLong : od::kShort))) {
    button->setChecked(true);
  }
  if (IsOpenForm()) {
    SetUpSpin(m_condition1Spin, m_condition1, 0, 1);
    SetUpSpin(m_condition2Spin, m_condition2, 0, 1);
    SetUpSpin(m_condition3Spin, m_condition3, 0, 1);
    SetUpSpin(m_secondQuantitySpin, m_secondQuantity, 0, 1);
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(od::kDeadline))) {
      combo->setEditable(true);
      for (const char* time : {"9:30", "10:30", "11:30", "13:30", "14:30", "14:55"}) combo->addItem(QString::fromUtf8(time));
      combo->setCurrentIndex(-1);
    }
    EnableConditions();
  }
  // Decimals and price unit: the instrument's, else its trading parameters'.
  int decimals = 0;
  int unit = 1000;
  double step = 1;
  const TradeCodeInfo* info = nullptr;
  const foundation::CStockRecord* stock = m_view != nullptr ? m_view->GetCurrentStock() : nullptr;
  if (stock != nullptr && m_entry != nullptr) {
    m_entry->SetStockRecord(*stock);
    info = GetTradeCodeInfo(TradeCodeText(stock->Code()), false);
  }
  if (stock != nullptr) {
    decimals = settings::GetPriceDecimals(stock->Code());
    unit = std::max(1, marketdata::GetPriceUnit(stock->Code().marketType));
  } else if (info != nullptr) {
    decimals = frame::IsTradingClientKind(6, "") ? info->Int(TradeCodeInfo::kKind6DecimalsOffset)
                                                 : info->Int(TradeCodeInfo::kDecimalsOffset);
  }
  decimals = std::clamp(decimals, 0, 8);
  if (info != nullptr && info->PriceStep() > 0) step = info->PriceStep();
  SetUpSpin(m_priceSpin, m_price, decimals, step);
  SetUpSpin(m_quantitySpin, m_quantity, 0, 1);
  m_quantity.SetWindowText("1");
  connect(&m_priceSpin, &controls::CNumericSpinCtrl::Stepped, this, [this] { MoveLineToPrice(); });
  if (m_study != nullptr) {
    const double price = m_study->GetLineAnchor().firstValue / unit;
    m_price.SetWindowText(QString::fromStdString(FormatDecimalText(price, decimals)));
  }
  if (m_preferredX >= 0 && m_preferredY >= 0) move(m_preferredX - width() / 2, m_preferredY);
  // The client answers the query by sending its record to this window.
  m_publisher = std::make_unique<foundation::CWindowRecordPublisher>(this, "CDrawLineForXiaDan");
  SetTimer(kQueryTimer, 100);
  return true;
}

void CDrawLineForXiaDan::OnTimer(platform::TimerId id) {
  if (id != kQueryTimer) {
    COrvBaseDialog::OnTimer(id);
    return;
  }
  KillTimer(kQueryTimer);
  SendCodeQuery();
}

void CDrawLineForXiaDan::SendCodeQuery() {
  if (m_entry == nullptr) return;
  frame::TradeClientRecord client;
  const foundation::ProcessWindowId window = frame::FindTradingClientWindow(m_entry->AccountKey(), &client);
  if (window == 0) return;
  const std::string code = m_entry->CodeText();
  if (code.empty()) return;
  foundation::SendWindowRecord(window, record_kind::kCodeQuery, BuildTradeCodeQuery(Handle(), m_direction, code),
                               Handle());
}

void CDrawLineForXiaDan::TakeCodeAnswer(std::span<const std::byte> record) {
  const std::optional<TradeCodeAnswer> answer = ParseTradeCodeAnswer(record);
  if (!answer) return;
  m_answer = *answer;
  SetDlgItemText(od::kInfo1, m_answer.first);
  SetDlgItemText(od::kInfo2, m_answer.third);
  SetDlgItemText(od::kInfo3, m_answer.second);
  RefreshCloseQuantity();
}

platform::LResult CDrawLineForXiaDan::OnMessage(platform::MessageId message, platform::WParam wParam,
                                                platform::LParam lParam) {
  if (message == foundation::kMsgCopyData) {
    const auto* record = reinterpret_cast<const foundation::CopyDataRecord*>(lParam);
    if (record == nullptr) return 0;
    if (record->dataKind == record_kind::kCodeQuery) {
      if (record->data != nullptr) TakeCodeAnswer(std::span(record->data, record->size));
      return 1;
    }
  }
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

void CDrawLineForXiaDan::RefreshCloseQuantity() {
  if (IsOpenForm() || GetDlgItem(od::kCloseQuantity) == nullptr) return;
  if (IsChecked(od::kLong)) {
    SetDlgItemText(od::kCloseQuantity, std::to_string(m_answer.longQuantity));
  } else if (IsChecked(od::kShort)) {
    SetDlgItemText(od::kCloseQuantity, std::to_string(m_answer.shortQuantity));
  }
}

void CDrawLineForXiaDan::EnableConditions() {
  const auto enable = [this](int id, bool on) {
    if (QWidget* control = GetDlgItem(id)) control->setEnabled(on);
  };
  const bool first = IsChecked(od::kUseCondition1), second = IsChecked(od::kUseCondition2);
  const bool third = IsChecked(od::kUseCondition3), deadline = IsChecked(od::kUseDeadline);
  enable(od::kCondition1, first);
  enable(od::kCondition1Spin, first);
  enable(od::kCondition2, second);
  enable(od::kCondition2Spin, second);
  enable(od::kCondition3, third);
  enable(od::kCondition3Spin, third);
  enable(od::kSecondQuantity, third);
  enable(od::kSecondQuantitySpin, third);
  enable(od::kDeadline, deadline);
}

bool CDrawLineForXiaDan::OnCommand(std::uint32_t id) {
  switch (static_cast<int>(id)) {
    case od::kLong:
    case od::kShort: RefreshCloseQuantity(); return true;
    case od::kUseCondition1:
    case od::kUseCondition2:
    case od::kUseCondition3:
    case od::kUseDeadline:
      if (IsOpenForm()) EnableConditions();
      return true;
    default: return COrvBaseDialog::OnCommand(id);
  }
}

void CDrawLineForXiaDan::MoveLineToPrice() {
  if (m_study == nullptr) return;
  int unit = 1;
  if (m_entry != nullptr) unit = std::max(1, marketdata::GetPriceUnit(m_entry->StockRecord().Code().marketType));
  const double value = static_cast<double>(ReadNumber(od::kPrice)) * unit;
  charts::StudyAnchors& anchors = m_study->GetLineAnchor();
  anchors.firstValue = value;
  anchors.secondValue = value;
  if (m_view != nullptr) m_view->Refresh();
}

void CDrawLineForXiaDan::OnOK() {
  if (m_entry == nullptr) return;
  if (IsChecked(od::kLong)) {
    m_direction = 0;
  } else if (IsChecked(od::kShort)) {
    m_direction = 1;
  }
  OrderLineEntry& entry = *m_entry;
  const std::int32_t serial = NextOrderSerial();
  entry.SetPlanI32(plan_at::kSerial, serial);
  const foundation::CStockRecord stock = entry.StockRecord();
  char symbol[plan_at::kSymbolWidth] = {};
  std::snprintf(symbol, sizeof symbol, "%hx.%s", static_cast<unsigned short>(stock.Code().marketType),
                TradeSymbolOf(stock.GetCodeText()).c_str());
  entry.SetText(entry_at::kPlan + plan_at::kSymbol, plan_at::kSymbolWidth, symbol);
  entry.SetPlanI32(plan_at::kDirection, m_direction);
  const PlanList list = IsOpenForm() ? PlanList::A : PlanList::B;
  const std::size_t element = OrderLineEntry::ElementOffset(list, 0);
  entry.SetI32(element + element_at::kFlags,
               entry.I32(element + element_at::kFlags) | (IsOpenForm() ? kElementOpen : kElementClose));
  const float price = ReadNumber(od::kPrice);
  entry.SetPrice(price);
  entry.SetI32(element + element_at::kQuantity, static_cast<std::int32_t>(ReadNumber(od::kQuantity)));
  std::string result;
  if (IsOpenForm()) {
    const auto condition = [this](int check, int edit) {
      if (!IsChecked(check)) return 0.0f;
      const float value = ReadNumber(edit);
      return value <= 0 ? 0.0f : value;
    };
    entry.SetPlanF32(plan_at::kCondition1, condition(od::kUseCondition1, od::kCondition1));
    entry.SetPlanF32(plan_at::kCondition2, condition(od::kUseCondition2, od::kCondition2));
    if (IsChecked(od::kUseCondition3)) {
      entry.SetPlanF32(plan_at::kCondition3, condition(od::kUseCondition3, od::kCondition3));
      const auto second = static_cast<std::int32_t>(ReadNumber(od::kSecondQuantity));
      entry.SetPlanI32(plan_at::kSecondQuantity, second < 1 ? 0 : second);
    } else {
      entry.SetPlanF32(plan_at::kCondition3, 0);
      entry.SetPlanI32(plan_at::kSecondQuantity, 0);
    }
    std::int64_t deadline = 0;
    if (IsChecked(od::kUseDeadline)) {
      const std::string text = GetDlgItemText(od::kDeadline);
      if (!text.empty()) deadline = foundation::ParseTimeOfDay(text);
    }
    entry.SetPlanI32(plan_at::kDeadline, static_cast<std::int32_t>(deadline));
    result = SubmitOpenOrder(entry, price, serial, element, m_tool);
  } else {
    if (static_cast<std::int32_t>(ReadNumber(od::kCloseQuantity)) < 1) {
      platform::MessageBox(this, kNothingToClose);
      return;
    }
    entry.SetPlanI32(plan_at::kFlags, entry.PlanI32(plan_at::kFlags) | kPlanFlagClose);
    result = SubmitCloseOrder(entry, price, serial, element, m_tool);
  }
  if (result.empty()) {
    EndDialog(controls::kIdOk);
    return;
  }
  platform::MessageBox(this, result);
}

}  // namespace dialogs
