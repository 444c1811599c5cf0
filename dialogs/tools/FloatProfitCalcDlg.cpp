#include "dialogs/tools/FloatProfitCalcDlg.h"

#include <QtCore/QDate>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "childframe/CZQChildFrame.h"
#include "childframe/AnswerQueue.h"
#include "childframe/CommDataWindows.h"
#include "childframe/KeyboardWizard.h"
#include "controls/OrvFileDialog.h"
#include "dialogs/tools/CalcExchange.h"
#include "dialogs/tools/CalcNumbers.h"
#include "foundation/CStockRecord.h"
#include "frame/AppProfile.h"
#include "frame/RegisteredMessages.h"
#include "marketdata/StockLookup.h"
#include "foundation/OutsideRecords.h"
#include "platform/Archive.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "settings/CurrentStock.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace fp = float_profit;
namespace style = controls::item_style;

constexpr int kProfitConnectionKind = 1;

void RegisterFloatProfitTemplate() {
  DialogTemplate t;
  t.id = kFloatProfitTemplate;
  t.caption = kFloatProfitCaption;
  t.size = {420, 262};
  t.style |= controls::dialog_style::kMinimizeBox;
  auto add = [&t](int id, ItemKind kind, const char* text, QRect rect, std::uint32_t s = 0) {
    t.items.push_back({id, kind, text, rect, s});
  };
  add(-1, ItemKind::Static, "证券代码：", {8, 10, 40, 8});
  add(fp::kInstrument, ItemKind::ComboBox, "", {50, 8, 110, 12});
  add(fp::kKeyboard, ItemKind::PushButton, "键盘输入", {164, 7, 44, 14});
  add(fp::kBuy, ItemKind::RadioButton, "买入", {216, 9, 34, 10});
  add(fp::kSell, ItemKind::RadioButton, "卖出", {252, 9, 34, 10});
  add(-1, ItemKind::Static, "价格：", {8, 28, 40, 8});
  add(fp::kPrice, ItemKind::Edit, "", {50, 26, 60, 12}, style::kAutoHScroll);
  add(-1, ItemKind::Static, "数量：", {116, 28, 24, 8});
  add(fp::kQuantity, ItemKind::Edit, "", {142, 26, 60, 12}, style::kAutoHScroll);
  add(fp::kAdd, ItemKind::DefPushButton, "增加(&A)", {216, 25, 44, 14});
  add(fp::kWithdraw, ItemKind::PushButton, "撤销(&D)", {264, 25, 44, 14});
  add(-1, ItemKind::Static, "初始资金：", {8, 46, 40, 8});
  add(fp::kCapital, ItemKind::Edit, "", {50, 44, 70, 12}, style::kAutoHScroll);
  add(-1, ItemKind::Static, "可用资金：", {126, 46, 40, 8});
  add(fp::kCash, ItemKind::Edit, "", {168, 44, 70, 12}, style::kAutoHScroll);
  add(-1, ItemKind::Static, "追加资金：", {244, 46, 40, 8});
  add(fp::kAmount, ItemKind::Edit, "", {286, 44, 60, 12}, style::kAutoHScroll);
  add(fp::kAddCapital, ItemKind::PushButton, "追加", {350, 43, 40, 14});
  add(-1, ItemKind::Static, "税率：", {8, 64, 40, 8});
  add(fp::kRate, ItemKind::Static, "", {50, 64, 60, 8});
  add(fp::kChangeRate, ItemKind::PushButton, "修改税率", {114, 61, 44, 14});
  add(-1, ItemKind::Static, "盈亏/浮动盈亏：", {166, 64, 60, 8});
  add(fp::kTotals, ItemKind::Static, "", {228, 64, 120, 8});
  add(fp::kTradeList, ItemKind::ListView, "", {8, 80, 404, 152});
  add(fp::kOpen, ItemKind::PushButton, "打开(&O)", {8, 240, 44, 14});
  add(fp::kSave, ItemKind::PushButton, "保存(&S)", {56, 240, 44, 14});
  add(fp::kSaveAs, ItemKind::PushButton, "另存为", {104, 240, 44, 14});
  add(fp::kRefresh, ItemKind::PushButton, "刷新(&R)", {220, 240, 44, 14});
  add(fp::kClear, ItemKind::PushButton, "清空(&C)", {268, 240, 44, 14});
  add(fp::kClose, ItemKind::PushButton, "关闭", {368, 240, 44, 14});
  controls::RegisterDialogTemplate(std::move(t));
}

void RegisterTaxTemplate() {
  DialogTemplate t;
  t.id = kTaxTemplate;
  t.caption = kTaxCaption;
  t.size = {180, 60};
  t.items = {
      {-1, ItemKind::Static, "千分之", {12, 14, 30, 8}},
      {fp::kTaxRate, ItemKind::Edit, "", {44, 12, 60, 12}, style::kAutoHScroll},
      {controls::kIdOk, ItemKind::DefPushButton, "确定", {66, 38, 50, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {122, 38, 50, 14}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

void ProfitTell(QWidget* parent, const char* text) {
  platform::MessageBox(parent, text, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
}

std::optional<double> ProfitParseAmount(const std::string& text) {
  const std::optional<float> checked = ParseWholeNumber(text);
  if (!checked) return std::nullopt;
  const std::string trimmed = QString::fromStdString(text).trimmed().toStdString();
  return trimmed.empty() ? 0.0 : std::strtod(trimmed.c_str(), nullptr);
}

// A money amount of an edit: "%.2f" when filled; a text that is no number is refused.
bool ProfitExchangeMoney(controls::CDataExchange& exchange, int id, double& value) {
  if (exchange.Failed() || exchange.m_pDlgWnd == nullptr) return false;
  if (!exchange.m_bSaveAndValidate) {
    exchange.m_pDlgWnd->SetDlgItemText(id, FormatFixed(value, 2));
    return true;
  }
  const std::optional<double> read = ProfitParseAmount(exchange.m_pDlgWnd->GetDlgItemText(id));
  if (!read) {
    ProfitTell(exchange.m_pDlgWnd, kNotANumberPrompt);
    if (QWidget* control = exchange.m_pDlgWnd->GetDlgItem(id)) control->setFocus();
    exchange.Fail();
    return false;
  }
  value = *read;
  return true;
}

// The integer at the start of the text (0 for none), as the amount is added.
long ProfitLeadingInteger(const std::string& text) {
  errno = 0;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  return errno == 0 ? value : 0;
}

}  // namespace

// --- CTaxDlg ---

const platform::CRuntimeClass CTaxDlg::kRuntimeClass{"CTaxDlg", sizeof(CTaxDlg), 0,
                                                     &controls::COrvBaseDialog::kRuntimeClass, nullptr};
[[maybe_unused]] static const bool kTaxDlgRegistered = platform::RegisterRuntimeClass(&CTaxDlg::kRuntimeClass);

CTaxDlg::CTaxDlg(QWidget* parent) : COrvBaseDialog(kTaxTemplate, parent) {
  if (controls::FindDialogTemplate(kTaxTemplate) == nullptr) RegisterTaxTemplate();
}

void CTaxDlg::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  ExchangeFloat(exchange, fp::kTaxRate, m_rate);
}

// --- CFloatProfitCalcDlg ---

CFloatProfitCalcDlg::CFloatProfitCalcDlg(QWidget* parent) : COrvBaseDialog(kFloatProfitTemplate, parent) {
  if (controls::FindDialogTemplate(kFloatProfitTemplate) == nullptr) RegisterFloatProfitTemplate();
  childframe::AddCommDataWindow(this);
}

CFloatProfitCalcDlg::~CFloatProfitCalcDlg() { childframe::RemoveCommDataWindow(this); }

void CFloatProfitCalcDlg::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, fp::kTradeList, m_list);
  ExchangeFloat(exchange, fp::kPrice, m_price) && ExchangeInt(exchange, fp::kQuantity, m_quantity) &&
      ProfitExchangeMoney(exchange, fp::kCapital, m_capital) && ProfitExchangeMoney(exchange, fp::kCash, m_cash) &&
      ExchangeText(exchange, fp::kAmount, m_amount);
}

bool CFloatProfitCalcDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | controls::lvs_ex::kFullRowSelect);
  m_list.header()->setStretchLastSection(false);
  FillTradeList();
  GroupRadioButtons(*this, {fp::kBuy, fp::kSell});
  CheckButton(*this, fp::kBuy, true);
  const std::string profile = frame::AppProfilePath();
  std::string rate = platform::ReadProfileString(profile, kFloatProfitCaption, kFloatProfitRateKey, "");
  if (rate.empty()) {
    rate = "10";
    platform::WriteProfileString(profile, kFloatProfitCaption, kFloatProfitRateKey, rate);
  }
  m_rate = LeadingNumber(rate);
  SetDlgItemText(fp::kRate, RateText(m_rate));
  if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(fp::kInstrument))) {
    connect(combo, &QComboBox::activated, this, [this, combo](int index) {
      if (index >= 0) SetCaptionOf(combo->itemText(index).toStdString());
    });
  }
  connect(&m_list, &QTreeWidget::itemClicked, this, [this] { SelectTradeInstrument(m_list.GetSelectionMark()); });
  connect(&m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item != nullptr) SelectTradeInstrument(m_list.indexOfTopLevelItem(item));
  });
  ShowValues();
  return true;
}

void CFloatProfitCalcDlg::ShowValues() {
  UpdateData(false);
  SetDlgItemText(fp::kTotals, m_totals);
}

void CFloatProfitCalcDlg::SetCaptionOf(const std::string& itemText) {
  setWindowTitle(QString::fromStdString(std::string(kFloatProfitCaption) + " [ " + itemText + " ] "));
}

bool CFloatProfitCalcDlg::IsBuyChosen() const { return !IsButtonChecked(*this, fp::kSell); }

bool CFloatProfitCalcDlg::ValidateEntry(bool recalc) {
  if (recalc) return true;
  if (!UpdateData(true)) return false;
  const auto* combo = qobject_cast<const QComboBox*>(GetDlgItem(fp::kInstrument));
  if (combo == nullptr || combo->currentIndex() < 0) {
    ProfitTell(this, kChooseInstrument);
    return false;
  }
  if (!(m_price > 0.0F)) {
    ProfitTell(this, kEnterPrice);
    return false;
  }
  if (m_quantity <= 0) {
    ProfitTell(this, kEnterQuantity);
    return false;
  }
  return true;
}

int CFloatProfitCalcDlg::FindTradeByCode(std::string_view codeText) const {
  for (std::size_t i = 0; i < m_trades.size(); ++i) {
    if (m_trades[i].codeText == codeText) return static_cast<int>(i);
  }
  return -1;
}

bool CFloatProfitCalcDlg::RecordTrade(bool add, bool recalc, int index) {
  if (!ValidateEntry(recalc)) return false;
  const auto* combo = qobject_cast<const QComboBox*>(GetDlgItem(fp::kInstrument));
  const int selected = combo != nullptr ? combo->currentIndex() : -1;
  const bool chosen = selected >= 0 && static_cast<std::size_t>(selected) < m_choices.size();
  if (!recalc && !chosen) return false;
  int idx = -1;
  const foundation::CStockRecord* stock = nullptr;
  foundation::StockCode code;
  if (!recalc) {
    stock = m_choices[static_cast<std::size_t>(selected)];
    code = m_choiceCodes[static_cast<std::size_t>(selected)];
    idx = FindTradeByCode(stock->GetCodeText());
  }
  CFloatProfitTrade trade;
  TradeLot lot{m_price, m_quantity};
  if (recalc) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_trades.size()) return false;
    trade = m_trades[static_cast<std::size_t>(index)];
    idx = index;
    code = trade.code;
    lot = {};
  }
  const bool buy = IsBuyChosen();
  if (!recalc && buy) {
    if (idx >= 0) {
      trade = m_trades[static_cast<std::size_t>(idx)];
      (add ? trade.buyAdded : trade.buyWithdrawn).push_back(lot);
    } else if (!add) {
      return false;
    } else {
      trade.codeText = stock->GetCodeText();
      trade.name = stock->GetName();
      trade.code = code;
      const QDate today = QDate::currentDate();
      char date[32];
      std::snprintf(date, sizeof date, "%d/%d/%d", today.year(), today.month(), today.day());
      trade.openedOn = date;
      trade.buyAdded.push_back(lot);
    }
  }
  if (!recalc && !buy) {
    if (idx == -1) {
      ProfitTell(this, kNoTradeData);
      return false;
    }
    trade = m_trades[static_cast<std::size_t>(idx)];
    if (add && trade.netBuy < lot.quantity + trade.netSell) {
      ProfitTell(this, kNotEnoughBought);
      return false;
    }
    (add ? trade.sellAdded : trade.sellWithdrawn).push_back(lot);
  }
  UpdateData(true);
  if (!recalc) {
    if (buy) {
      RecomputeSide(trade.buyAdded, trade.buyWithdrawn, trade.averageBuy, trade.netBuy);
    } else {
      RecomputeSide(trade.sellAdded, trade.sellWithdrawn, trade.averageSell, trade.netSell);
    }
  }
  trade.realized = RealizedProfit(trade, m_rate);
  const foundation::StockCode codes[] = {trade.code};
  RequestQuotes(codes);
  if (idx == -1 && trade.netBuy > 0) {
    m_trades.push_back(trade);
    ShowTradeRow(trade, -1);
  } else if (idx == -1) {
    return false;
  } else if ((trade.netBuy < 0 || trade.netSell < 0 || (trade.netBuy == 0 && trade.netSell == 0)) && !add) {
    m_trades.erase(m_trades.begin() + idx);
    FillTradeList();
  } else {
    m_trades[static_cast<std::size_t>(idx)] = trade;
    ShowTradeRow(trade, idx);
  }
  m_cash = AvailableCash(m_capital, m_trades, m_rate);
  ShowValues();
  return true;
}

void CFloatProfitCalcDlg::ShowTradeRow(const CFloatProfitTrade& trade, int index) {
  const std::vector<std::string> texts = TradeRowTexts(trade);
  int row = index;
  if (index == -1) {
    row = m_list.InsertItem(m_list.GetItemCount(), texts[0]);
  } else if (index < 0 || index >= m_list.GetItemCount()) {
    return;
  }
  for (std::size_t column = 0; column < texts.size(); ++column) m_list.SetItemText(row, static_cast<int>(column), texts[column]);
}

void CFloatProfitCalcDlg::FillTradeList() {
  m_list.DeleteAllItems();
  m_list.clear();
  m_list.setColumnCount(0);
  static const struct {
    const char* heading;
    int width;
  } kColumns[] = {{"代码", 60},   {"名称", 60}, {"买入价", 60}, {"数量", 60},      {"卖出价", 60},
                  {"数量", 60},   {"时间", 80}, {"盈亏", 60},   {"浮动盈亏", 60}};
  int column = 0;
  for (const auto& c : kColumns) m_list.InsertColumn(column++, c.heading, c.width);
  for (const CFloatProfitTrade& trade : m_trades) ShowTradeRow(trade, -1);
}

void CFloatProfitCalcDlg::RequestQuotes(std::span<const foundation::StockCode> codes) {
  const std::vector<std::byte> packet = BuildQuoteRequest(codes);
  if (packet.empty()) return;
  if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) frame->SendRequest(packet, 0, kProfitConnectionKind);
}

void CFloatProfitCalcDlg::AddStockChoice(const foundation::CStockRecord* stock) {
  if (stock == nullptr) return;
  const std::string text = stock->GetCodeText() + " " + stock->GetName();
  auto* combo = qobject_cast<QComboBox*>(GetDlgItem(fp::kInstrument));
  std::size_t at = 0;
  while (at < m_choices.size() && m_choices[at] != stock) ++at;
  if (at == m_choices.size()) {
    m_choices.push_back(stock);
    m_choiceCodes.push_back(m_current);
    if (combo != nullptr) combo->addItem(QString::fromStdString(text));
  }
  if (combo != nullptr) combo->setCurrentIndex(static_cast<int>(at));
  SetCaptionOf(text);
}

void CFloatProfitCalcDlg::SelectTradeInstrument(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= m_trades.size()) return;
  const std::string& codeText = m_trades[static_cast<std::size_t>(row)].codeText;
  auto* combo = qobject_cast<QComboBox*>(GetDlgItem(fp::kInstrument));
  for (std::size_t i = 0; combo != nullptr && i < m_choiceCodes.size(); ++i) {
    if (m_choiceCodes[i].GetCodeText() != codeText) continue;
    combo->setCurrentIndex(static_cast<int>(i));
    SetCaptionOf(combo->itemText(static_cast<int>(i)).toStdString());
    return;
  }
}

bool CFloatProfitCalcDlg::Serialize(platform::Archive& archive) {
  FloatProfitBook book{m_capital, m_cash, m_rate, m_trades};
  if (archive.IsStoring()) return SerializeBook(archive, book);
  if (!SerializeBook(archive, book)) return false;
  m_capital = book.capital;
  m_cash = book.cash;
  m_rate = book.rate;
  m_trades = std::move(book.trades);
  return true;
}

void CFloatProfitCalcDlg::TakeInstrument(const foundation::StockCode& code) {
  m_current = code;
  AddStockChoice(marketdata::FindStock(&m_current, true));
  if (QWidget* combo = GetDlgItem(fp::kInstrument)) combo->setFocus();
}

void CFloatProfitCalcDlg::OnAddCapital() {
  if (!UpdateData(true)) return;
  if (static_cast<std::size_t>(QString::fromStdString(m_amount).size()) > fp::kMaxAmountCharacters) {
    ProfitTell(this, kAmountTooLong);
    return;
  }
  const long amount = ProfitLeadingInteger(m_amount);
  m_capital += static_cast<double>(amount);
  m_cash += static_cast<double>(amount);
  ShowValues();
}

void CFloatProfitCalcDlg::OnChangeRate() {
  CTaxDlg dialog(nullptr);
  dialog.m_rate = m_rate;
  if (dialog.DoModal() != controls::kIdOk) return;
  m_rate = dialog.m_rate;
  SetDlgItemText(fp::kRate, RateText(m_rate));
  ShowValues();
  for (std::size_t i = 0; i < m_trades.size(); ++i) RecordTrade(true, true, static_cast<int>(i));
}

void CFloatProfitCalcDlg::OnRefresh() {
  std::vector<foundation::StockCode> codes;
  codes.reserve(m_trades.size());
  for (const CFloatProfitTrade& trade : m_trades) codes.push_back(trade.code);
  RequestQuotes(codes);
  m_totals = TotalsText(m_trades);
  ShowValues();
}

void CFloatProfitCalcDlg::OnClear() {
  m_trades.clear();
  m_list.DeleteAllItems();
  m_amount.clear();
  m_totals.clear();
  m_price = 0.0F;
  m_quantity = 0;
  ShowValues();
}

void CFloatProfitCalcDlg::OnOpen() {
  controls::COrvFileDialogBase picker(true, "ykh", "", controls::ofn::kHideReadOnly | controls::ofn::kFileMustExist,
                                      kHistoryFilter, this);
  if (picker.DoModal() != controls::kIdOk) return;
  OpenBook(picker.GetPathName());
}

bool CFloatProfitCalcDlg::OpenBook(const std::string& path) {
  m_path = path;
  m_trades.clear();
  platform::Archive archive = platform::Archive::LoadFile(path);
  const bool read = archive.Ok() && Serialize(archive);
  if (!read) {
    m_trades.clear();
    ProfitTell(this, kBookNotRead);
  }
  m_choices.clear();
  m_choiceCodes.clear();
  if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(fp::kInstrument))) combo->clear();
  for (const CFloatProfitTrade& trade : m_trades) {
    m_current = trade.code;
    AddStockChoice(marketdata::FindStock(&m_current, true));
  }
  SetDlgItemText(fp::kRate, RateText(m_rate));
  ShowValues();
  FillTradeList();
  return read;
}

bool CFloatProfitCalcDlg::SaveBook(const std::string& path) {
  platform::Archive archive;
  if (!Serialize(archive) || !archive.SaveToFile(path)) {
    ProfitTell(this, kBookNotWritten);
    return false;
  }
  return true;
}

bool CFloatProfitCalcDlg::OnSave(bool askName) {
  if (askName || m_path.empty()) {
    controls::COrvFileDialogBase picker(false, "ykh", "", controls::ofn::kHideReadOnly | controls::ofn::kOverwritePrompt,
                                        kHistoryFilter, this);
    if (picker.DoModal() != controls::kIdOk) return false;
    m_path = picker.GetPathName();
  }
  return SaveBook(m_path);
}

bool CFloatProfitCalcDlg::OnCommand(std::uint32_t id) {
  switch (id) {
    case fp::kAdd: RecordTrade(true, false); return true;
    case fp::kWithdraw: RecordTrade(false, false); return true;
    case fp::kAddCapital: OnAddCapital(); return true;
    case fp::kChangeRate: OnChangeRate(); return true;
    case fp::kRefresh: OnRefresh(); return true;
    case fp::kClear: OnClear(); return true;
    case fp::kOpen: OnOpen(); return true;
    case fp::kSave: OnSave(false); return true;
    case fp::kSaveAs: OnSave(true); return true;
    case fp::kKeyboard:
      if (QWidget* combo = GetDlgItem(fp::kInstrument)) combo->setFocus();
      childframe::HandleKeyboardWizardKey(this, {childframe::kKeyMessageDown, 0, 0});
      return true;
    case fp::kClose: OnCancel(); return true;
    default: return COrvBaseDialog::OnCommand(id);
  }
}

void CFloatProfitCalcDlg::OnOK() {
  // Enter never closes the calculator: a focused command button acts, anything else records.
  static constexpr int kButtons[] = {fp::kOpen,  fp::kSave,     fp::kSaveAs,   fp::kAddCapital, fp::kRefresh, fp::kWithdraw,
                                     fp::kClear, fp::kKeyboard, fp::kAdd,      fp::kClose,      fp::kChangeRate};
  const QWidget* focus = focusWidget();
  for (const int id : kButtons) {
    if (focus != nullptr && focus == GetDlgItem(id)) {
      OnCommand(static_cast<std::uint32_t>(id));
      return;
    }
  }
  OnCommand(fp::kAdd);
}

bool CFloatProfitCalcDlg::PreTranslateMessage(const controls::KeyMessage& message) {
  if (message.message == controls::key_msg::kKeyDown) {
    const QWidget* combo = GetDlgItem(fp::kInstrument);
    const bool inCombo = combo != nullptr && message.target != nullptr &&
                         (message.target == combo || combo->isAncestorOf(message.target));
    const bool plain = (message.modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (inCombo && plain && childframe::HandleKeyboardWizardKey(this, {childframe::kKeyMessageDown, message.key, 0}) != 0) {
      return true;
    }
  }
  return COrvBaseDialog::PreTranslateMessage(message);
}

void CFloatProfitCalcDlg::OnCommData(platform::LParam lParam, platform::LResult& result) {
  result = 0;
  const auto* event = reinterpret_cast<const CommEvent*>(lParam);
  if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr) return;
  std::vector<std::size_t> changed;
  if (!ApplyQuoteAnswer(childframe::AnswerBytes(*event), m_trades, &changed)) return;
  for (const std::size_t i : changed) {
    const int at = FindTradeByCode(m_trades[i].codeText);
    if (at >= 0) ShowTradeRow(m_trades[static_cast<std::size_t>(at)], at);
  }
  m_totals = TotalsText(m_trades);
  ShowValues();
  result = 1;
}

platform::LResult CFloatProfitCalcDlg::OnMessage(platform::MessageId message, platform::WParam wParam,
                                                 platform::LParam lParam) {
  if (message == frame::CommDataMessage()) {
    platform::LResult result = 0;
    if (wParam == 0) OnCommData(lParam, result);
    return result;
  }
  if (message == frame::CompileDragDataMessage()) {
    const auto* block = reinterpret_cast<const settings::ViewRequestBlock*>(lParam);
    if (block != nullptr && !block->code.IsNull()) TakeInstrument(block->code);
    return 0;
  }
  if (message == frame::CompileDataMessage() && wParam == static_cast<platform::WParam>(kHostKeyboardEntryChosen)) {
    const auto* choice = reinterpret_cast<const KeyboardEntryChoice*>(lParam);
    if (choice == nullptr || choice->marketType == 0) return 0;
    foundation::StockCode code;
    code.marketType = choice->marketType;
    code.code = choice->code;
    TakeInstrument(code);
    return 1;
  }
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

void CFloatProfitCalcDlg::OnDestroy() {
  char rate[64];
  std::snprintf(rate, sizeof rate, "%f", static_cast<double>(m_rate));
  platform::WriteProfileString(frame::AppProfilePath(), kFloatProfitCaption, kFloatProfitRateKey, rate);
  COrvBaseDialog::OnDestroy();
}

}  // namespace dialogs
