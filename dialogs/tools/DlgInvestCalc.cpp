#include "dialogs/tools/DlgInvestCalc.h"

#include <QtCore/QStandardPaths>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <cmath>
#include <limits>

#include "childframe/KeyboardWizard.h"
#include "controls/dialogs/DialogTip.h"
#include "dialogs/tools/CalcExchange.h"
#include "dialogs/tools/CalcNumbers.h"
#include "foundation/ProcessTools.h"
#include "foundation/StockCode.h"
#include "foundation/OutsideRecords.h"
#include "platform/ItemDrag.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "settings/CurrentStock.h"
#include "frame/AppProfile.h"
#include "frame/RegisteredMessages.h"

namespace dialogs {
namespace {

using controls::DialogItem;
using controls::DialogTemplate;
using controls::ItemKind;
namespace ic = invest_calc;
namespace style = controls::item_style;

constexpr std::uint32_t kResultStyle = style::kReadOnly | style::kNoTabStop | style::kAutoHScroll;
constexpr std::uint32_t kInputStyle = style::kAutoHScroll;
constexpr const char* kRateChoices[] = {"5.5", "6.5", "7.5", "1.5", "4.5", "5.0"};

// A row of the two columns: a label and its control.
void AddField(DialogTemplate& t, int column, int y, const char* label, int id, ItemKind kind, std::uint32_t itemStyle) {
  const int x = column == 0 ? 10 : 134;
  t.items.push_back({-1, ItemKind::Static, label, {x, y + 2, 62, 8}});
  t.items.push_back({id, kind, "", {x + 62, y, 52, 12}, itemStyle});
}

void RegisterInvestCalcTemplate() {
  DialogTemplate t;
  t.id = kInvestCalcTemplate;
  t.caption = "股市计算器";
  t.size = {258, 222};
  t.style |= controls::dialog_style::kMinimizeBox;
  AddField(t, 0, 10, "股票代码：", ic::kCode, ItemKind::Edit, kInputStyle);
  AddField(t, 0, 26, "持股数量(股)：", ic::kShares, ItemKind::Edit, kInputStyle);
  AddField(t, 1, 26, "总手续费率(‰)：", ic::kRate, ItemKind::ComboBox, 0);
  AddField(t, 0, 42, "买入价格(元)：", ic::kBuyPrice, ItemKind::Edit, kInputStyle);
  AddField(t, 1, 42, "最低手续费(元)：", ic::kMinFee, ItemKind::Edit, kInputStyle);
  AddField(t, 0, 58, "卖出价格(元)：", ic::kSellPrice, ItemKind::Edit, kInputStyle);
  AddField(t, 0, 80, "保本价位(元)：", ic::kBreakEven, ItemKind::Edit, kResultStyle);
  AddField(t, 1, 80, "投入资金(元)：", ic::kInvested, ItemKind::Edit, kResultStyle);
  AddField(t, 0, 96, "回收资金(元)：", ic::kReturned, ItemKind::Edit, kResultStyle);
  AddField(t, 1, 96, "总手续费(元)：", ic::kTotalFee, ItemKind::Edit, kResultStyle);
  AddField(t, 0, 112, "盈亏金额(元)：", ic::kProfit, ItemKind::Edit, kResultStyle);
  AddField(t, 1, 112, "盈亏比率(%)：", ic::kProfitRate, ItemKind::Edit, kResultStyle);
  t.items.push_back({-1, ItemKind::GroupBox, "除权除息", {4, 130, 250, 66}});
  AddField(t, 0, 142, "基准价格(元)：", ic::kBasePrice, ItemKind::Edit, kInputStyle);
  AddField(t, 1, 142, "每股分红(元)：", ic::kDividend, ItemKind::Edit, kInputStyle);
  AddField(t, 0, 158, "每股送股(股)：", ic::kBonusShares, ItemKind::Edit, kInputStyle);
  AddField(t, 1, 158, "每股配股(股)：", ic::kRightsShares, ItemKind::Edit, kInputStyle);
  AddField(t, 0, 174, "配股价格(元)：", ic::kRightsPrice, ItemKind::Edit, kInputStyle);
  AddField(t, 1, 174, "除权除息(元)：", ic::kExRightsPrice, ItemKind::Edit, kResultStyle);
  t.items.push_back({controls::kIdOk, ItemKind::DefPushButton, "计算(&C)", {10, 202, 50, 14}});
  t.items.push_back({ic::kReset, ItemKind::PushButton, "重置(&R)", {66, 202, 50, 14}});
  t.items.push_back({ic::kDesktopCalculator, ItemKind::PushButton, "系统计算器(&W)", {122, 202, 70, 14}});
  t.items.push_back({controls::kIdCancel, ItemKind::PushButton, "关闭", {198, 202, 50, 14}});
  controls::RegisterDialogTemplate(std::move(t));
}

// A value truncated toward zero, held within 64 bits (a value that does not fit gives the nearest
// end, one that is no number 0).
std::int64_t Truncated(float value) {
  if (std::isnan(value)) return 0;
  constexpr double kLimit = 9.2e18;
  return static_cast<std::int64_t>(std::clamp(static_cast<double>(value), -kLimit, kLimit));
}

std::string Amount(float value) { return FormatFixed(value, 3); }

}  // namespace

float SideFee(int shares, float price, float rate, float minFee) {
  const float x = static_cast<float>(shares) * price * rate;
  return Truncated(x * 100000.0F) < Truncated(minFee * 100000.0F) ? minFee : x;
}

StockResult CalculateStock(const StockTrade& trade) {
  const float n = static_cast<float>(trade.shares);
  const float r = trade.ratePerMille / 1000.0F;
  const float m = trade.minFee;
  const float p = trade.buyPrice;
  const float s = trade.sellPrice;
  StockResult result;
  // Without shares nothing is traded: no fee, no amount and no rate (not the two minimum fees lost).
  if (trade.shares == 0) {
    result.rateText = "0.000";
    return result;
  }
  // When the fees take the whole price there is no break-even price.
  if (trade.shares != 0 && 1.0F - r > 0.0F) {
    const float g = (1.0F + r) * p / (1.0F - r);
    result.breakEven = Truncated(n * g * r * 100000.0F) < Truncated(m * 100000.0F) ? (n * p + 2.0F * m) / n : g;
  }
  const float buyFee = SideFee(trade.shares, p, r, m);
  const float sellFee = SideFee(trade.shares, s, r, m);
  result.totalFee = buyFee + sellFee;
  result.invested = buyFee + n * p;
  result.returned = n * s - sellFee;
  result.profit = result.returned - result.invested;
  result.rateText = Truncated(result.invested) == 0
                        ? std::string("0.000")
                        : FormatFixed((result.returned - result.invested) * 100.0F / result.invested, 2) + "%";
  return result;
}

std::string ExRightsPriceText(const ExRights& input) {
  const float shares = 1.0F + input.bonusShares + input.rightsShares;
  if (shares == 0.0F) return "0.000";
  const float t = (input.basePrice - input.dividend + input.rightsShares * input.rightsPrice) / shares;
  return Truncated(t * 1000.0F) == 0 || !std::isfinite(t) ? std::string("0.000") : FormatFixed(t, 3);
}

const std::vector<std::string>& DesktopCalculators() {
  static const std::vector<std::string> programs = {"gnome-calculator", "kcalc",  "mate-calc",
                                                    "galculator",       "qalculate-gtk", "xcalc"};
  return programs;
}

std::string StartDesktopCalculator(const std::vector<std::string>& programs) {
  for (const std::string& program : programs) {
    const QString path = QStandardPaths::findExecutable(QString::fromStdString(program));
    if (path.isEmpty()) continue;
    const std::string found = path.toStdString();
    return foundation::CProgramLauncher().Launch(found, {}, "") > 0 ? found : std::string();
  }
  return {};
}

CDlgInvestCalc::CDlgInvestCalc(QWidget* parent) : COrvBaseDialog(kInvestCalcTemplate, parent) {
  if (controls::FindDialogTemplate(kInvestCalcTemplate) == nullptr) RegisterInvestCalcTemplate();
  Create(kInvestCalcTemplate, parent);
}

bool CDlgInvestCalc::OnInitDialog() {
  const std::string profile = frame::AppProfilePath();
  m_rate = platform::ReadProfileString(profile, kUserDataSection, kFeeRateKey, "5.5");
  m_minFee = LeadingNumber(platform::ReadProfileString(profile, kUserDataSection, kMinFeeKey, "10"));
  if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(ic::kRate))) {
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (const char* choice : kRateChoices) combo->addItem(QString::fromLatin1(choice));
    combo->model()->sort(0);
  }
  AcceptDigitsOnly(*this, ic::kShares);
  COrvBaseDialog::OnInitDialog();
  Calculate();
  return true;
}

void CDlgInvestCalc::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  ExchangeText(exchange, ic::kCode, m_code) && ExchangeInt(exchange, ic::kShares, m_shares) &&
      ExchangeText(exchange, ic::kRate, m_rate) && ExchangeFloat(exchange, ic::kMinFee, m_minFee) &&
      ExchangeFloat(exchange, ic::kBuyPrice, m_buyPrice) && ExchangeFloat(exchange, ic::kSellPrice, m_sellPrice) &&
      ExchangeFloat(exchange, ic::kBonusShares, m_bonusShares) && ExchangeFloat(exchange, ic::kDividend, m_dividend) &&
      ExchangeFloat(exchange, ic::kBasePrice, m_basePrice) &&
      ExchangeFloat(exchange, ic::kRightsShares, m_rightsShares) &&
      ExchangeFloat(exchange, ic::kRightsPrice, m_rightsPrice);
}

void CDlgInvestCalc::Calculate() {
  UpdateData(true);
  const StockResult result = CalculateStock({m_shares, LeadingNumber(m_rate), m_minFee, m_buyPrice, m_sellPrice});
  SetDlgItemText(ic::kBreakEven, Amount(result.breakEven));
  SetDlgItemText(ic::kTotalFee, Amount(result.totalFee));
  SetDlgItemText(ic::kInvested, Amount(result.invested));
  SetDlgItemText(ic::kReturned, Amount(result.returned));
  SetDlgItemText(ic::kProfit, Amount(result.profit));
  SetDlgItemText(ic::kProfitRate, result.rateText);
  SetDlgItemText(ic::kExRightsPrice,
                 ExRightsPriceText({m_basePrice, m_dividend, m_bonusShares, m_rightsShares, m_rightsPrice}));
}

void CDlgInvestCalc::OnCalculate() { Calculate(); }

void CDlgInvestCalc::OnOK() { Calculate(); }

void CDlgInvestCalc::OnReset() {
  m_shares = 0;
  m_buyPrice = m_sellPrice = m_minFee = 0.0F;
  m_bonusShares = m_dividend = m_basePrice = m_rightsShares = m_rightsPrice = 0.0F;
  UpdateData(false);
  Calculate();
}

void CDlgInvestCalc::OnDesktopCalculator() {
  if (StartDesktopCalculator(DesktopCalculators()).empty()) {
    platform::MessageBox(this, "没有找到计算器程序。", {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Information});
  }
}

void CDlgInvestCalc::SaveProfile() {
  UpdateData(true);
  const std::string profile = frame::AppProfilePath();
  // A rate text a profile line cannot hold (a line break) is not written.
  platform::WriteProfileString(profile, kUserDataSection, kFeeRateKey, m_rate);
  platform::WriteProfileString(profile, kUserDataSection, kMinFeeKey, FormatFixed(m_minFee, 3));
}

void CDlgInvestCalc::OnCancel() {
  SaveProfile();
  COrvBaseDialog::OnCancel();
}

void CDlgInvestCalc::ShowCentred(QWidget* over) {
  QRect area = over != nullptr ? over->frameGeometry() : QRect();
  if (!area.isEmpty()) move(area.center() - rect().center());
  ShowDialog(controls::sw::kShowNormal);
  if (isHidden()) show();
  raise();
  activateWindow();
}

void CDlgInvestCalc::TakeInstrument(std::string_view code) {
  m_code = std::string(code.substr(0, foundation::StockCode::kCodeLength));
  // Only the code edit changes: what else was typed and not yet calculated stays.
  SetDlgItemText(ic::kCode, m_code);
  activateWindow();
  setFocus();
}

bool CDlgInvestCalc::OnCommand(std::uint32_t id) {
  switch (id) {
    case ic::kReset: OnReset(); return true;
    case ic::kDesktopCalculator: OnDesktopCalculator(); return true;
    default: return COrvBaseDialog::OnCommand(id);
  }
}

int CDlgInvestCalc::OwnControlId(const QWidget* widget) const {
  for (const QWidget* w = widget; w != nullptr && w != this; w = w->parentWidget()) {
    if (w->parentWidget() != this) continue;
    const int id = controls::ControlId(w);
    return id != 0 && GetDlgItem(id) == w ? id : 0;
  }
  return 0;
}

bool CDlgInvestCalc::PreTranslateMessage(const controls::KeyMessage& message) {
  if (message.message == controls::key_msg::kKeyDown) {
    const int id = OwnControlId(message.target);
    const bool plain = (message.modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    // A letter or digit typed into the code edit opens the keyboard entry, which takes it.
    if (id == ic::kCode && plain &&
        childframe::HandleKeyboardWizardKey(this, {childframe::kKeyMessageDown, message.key, 0}) != 0) {
      return true;
    }
    // Enter in a field moves on to the next control and then acts as Enter does: the default
    // button calculates. On a push button Enter presses that button.
    if (id != 0 && plain && (message.key == Qt::Key_Return || message.key == Qt::Key_Enter) &&
        qobject_cast<const QPushButton*>(message.target) == nullptr) {
      focusNextChild();
      COrvBaseDialog::OnKeyDown(message.key, message.modifiers, false);
      return true;
    }
  }
  return COrvBaseDialog::PreTranslateMessage(message);
}

platform::LResult CDlgInvestCalc::OnMessage(platform::MessageId message, platform::WParam wParam,
                                            platform::LParam lParam) {
  if (message == frame::CompileDragDataMessage()) {
    const auto* block = reinterpret_cast<const settings::ViewRequestBlock*>(lParam);
    if (block != nullptr && !block->code.IsNull()) TakeInstrument(block->code.GetCodeText());
    return 0;
  }
  if (message == frame::CompileDataMessage() && wParam == static_cast<platform::WParam>(kHostKeyboardEntryChosen)) {
    const auto* choice = reinterpret_cast<const KeyboardEntryChoice*>(lParam);
    if (choice == nullptr || choice->marketType == 0) return 0;
    TakeInstrument(std::string_view(choice->code.data(), choice->code.size()));
    return 1;
  }
  if (message == platform::ItemDragMessage()) {
    const auto* item = reinterpret_cast<const platform::DraggedItem*>(lParam);
    if (item == nullptr || item->kind != platform::kDraggedInstrument) return 0;
    if (wParam == static_cast<platform::WParam>(platform::ItemDragPhase::kDrop)) {
      const foundation::StockCode code = foundation::StockCode::FromBytes(item->code);
      if (code.IsNull()) return 0;
      TakeInstrument(code.GetCodeText());
    }
    return 1;
  }
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

bool CDlgInvestCalc::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the code edit reads the controls.
  if (event->type() == QEvent::FocusOut && watched == GetDlgItem(ic::kCode) && isVisible()) UpdateData(true);
  return COrvBaseDialog::eventFilter(watched, event);
}

}  // namespace dialogs
