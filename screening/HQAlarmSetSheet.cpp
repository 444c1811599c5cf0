#include "screening/HQAlarmSetSheet.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

#include <array>
#include <cstdio>
#include <cstring>

#include "childframe/CZQChildFrame.h"
#include "childframe/HostCommandState.h"
#include "childframe/KeyboardWizard.h"
#include "controls/ControlText.h"
#include "controls/ListCtrl.h"
#include "foundation/CStockRecord.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/StockLookup.h"
#include "foundation/OutsideRecords.h"
#include "platform/ByteReader.h"
#include "platform/MessageBox.h"
#include "screening/DlgHQAlarmList.h"
#include "frame/RegisteredMessages.h"

namespace screening {
namespace {

using controls::DialogItem;
using controls::ItemKind;

constexpr int kRenewAlarmQuotes = 43;
constexpr std::intptr_t kKeyDown = 0x0100;
constexpr int kNoThreshold = -1;

constexpr std::array<AlarmConditionRow, 11> kRows = {{
    {10131, "创新高", alarm_kind::kNewHigh, 0, kNoThreshold, nullptr},
    {10132, "创新低", alarm_kind::kNewLow, 0, kNoThreshold, nullptr},
    {10133, "停板预警", alarm_kind::kSuspension, 0, kNoThreshold, nullptr},
    {10134, "涨幅比率:", alarm_kind::kRise, 10171, static_cast<int>(AlarmThreshold::kRise), "请输入正确的涨幅数据"},
    {10135, "跌幅比率:", alarm_kind::kFall, 10172, static_cast<int>(AlarmThreshold::kFall), "请输入正确的跌幅数据"},
    {10136, "量比比率:", alarm_kind::kVolumeRatio, 10173, static_cast<int>(AlarmThreshold::kVolumeRatio),
     "请输入正确的量比数据"},
    {10140, "委比比率:", alarm_kind::kBidRatio, 10174, static_cast<int>(AlarmThreshold::kBidRatio), "请输入正确的委比数据"},
    {10141, "委差限值:", alarm_kind::kBidAskDifference, 10175, static_cast<int>(AlarmThreshold::kBidAskDifference),
     "请输入正确的委差数据"},
    {10137, "异常大笔升跌比率:", alarm_kind::kBigTrade, 10176, static_cast<int>(AlarmThreshold::kBigTradeRatio),
     "请输入正确的异常大笔升跌数据"},
    {10138, "异常大笔限值:", alarm_kind::kBigTradeAmount, 10043, static_cast<int>(AlarmThreshold::kBigTradeAmount),
     "请输入正确的异常大笔限值数据"},
    {10139, "异常大笔份额比率:", alarm_kind::kBigTradeShare, 10044, static_cast<int>(AlarmThreshold::kBigTradeShare),
     "请输入正确的异常大笔份额数据"},
}};

std::string TwoDecimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

std::string ThreeDecimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

QCheckBox* CheckOf(const controls::CTemplateWnd& page, int id) { return qobject_cast<QCheckBox*>(page.GetDlgItem(id)); }

void Say(QWidget* parent, const std::string& text, platform::MessageBoxIcon icon = platform::MessageBoxIcon::Warning) {
  platform::MessageBox(parent, text, {platform::MessageBoxButtons::Ok, icon});
}

const char* UnitOf(const AlarmConditionRow& row) {
  if (row.bit == alarm_kind::kBidAskDifference) return "";
  if (row.bit == alarm_kind::kBigTradeAmount) return "万元";
  return "%";
}

}  // namespace

std::span<const AlarmConditionRow> AlarmConditionRows() { return kRows; }

void RegisterAlarmSheetTemplates() {
  if (controls::FindDialogTemplate(kAlarmConditionPage) != nullptr) return;
  controls::DialogTemplate conditions;
  conditions.id = kAlarmConditionPage;
  conditions.caption = "预警条件";
  conditions.size = {250, 190};
  conditions.style = controls::dialog_style::kChild;
  // The rows keep clear of the tab strip above and of the sheet's edge below.
  int y = 14;
  for (const AlarmConditionRow& row : kRows) {
    conditions.items.push_back({row.check, ItemKind::CheckBox, row.text, {10, y, 100, 10}});
    if (row.edit != 0) {
      conditions.items.push_back({row.edit, ItemKind::Edit, "", {112, y - 1, 70, 12}});
      conditions.items.push_back({-1, ItemKind::Static, UnitOf(row), {186, y, 30, 10}});
    }
    y += 13;
  }
  conditions.items.push_back({kAlarmDefaultsButton, ItemKind::PushButton, "系统默认设置", {10, y + 1, 70, 14}});
  controls::RegisterDialogTemplate(std::move(conditions));

  controls::DialogTemplate stocks;
  stocks.id = kAlarmStockPage;
  stocks.caption = "指定品种";
  stocks.size = {250, 190};
  stocks.style = controls::dialog_style::kChild;
  stocks.items = {
      {kAlarmStockList, ItemKind::ListView, "", {6, 8, 238, 118}},
      {kAlarmPopupCheck, ItemKind::CheckBox, "触发时弹出预警对话框", {6, 131, 150, 10}},
      {kAlarmAddButton, ItemKind::PushButton, "增加", {6, 146, 50, 14}},
      {kAlarmDeleteButton, ItemKind::PushButton, "删除", {66, 146, 50, 14}},
      {kAlarmChangeButton, ItemKind::PushButton, "修改", {126, 146, 50, 14}},
      {kAlarmClearStocksButton, ItemKind::PushButton, "清空", {186, 146, 50, 14}},
  };
  controls::RegisterDialogTemplate(std::move(stocks));
}

// --- 预警条件 ---

CHQAlarmSetPageCon::CHQAlarmSetPageCon(CHQAlarmManager& manager)
    : COrvPropertyPage(kAlarmConditionPage, 0), m_manager(manager) {
  RegisterAlarmSheetTemplates();
}

bool CHQAlarmSetPageCon::OnInitDialog() {
  COrvPropertyPage::OnInitDialog();
  Refresh();
  return true;
}

void CHQAlarmSetPageCon::Refresh() {
  for (const AlarmConditionRow& row : kRows) {
    if (QCheckBox* check = CheckOf(*this, row.check)) check->setChecked(m_manager.TestKind(row.bit) != 0);
    if (row.threshold != kNoThreshold) {
      SetDlgItemText(row.edit, TwoDecimals(m_manager.Threshold(static_cast<AlarmThreshold>(row.threshold))));
    }
  }
}

void CHQAlarmSetPageCon::OnDefaults() {
  for (const AlarmConditionRow& row : kRows) {
    if (QCheckBox* check = CheckOf(*this, row.check)) check->setChecked((kDefaultAlarmKindMask & row.bit) != 0);
    if (row.threshold != kNoThreshold) {
      SetDlgItemText(row.edit, TwoDecimals(DefaultAlarmThreshold(static_cast<AlarmThreshold>(row.threshold))));
    }
  }
}

int CHQAlarmSetPageCon::Apply() {
  std::uint32_t mask = 0;
  std::array<double, kAlarmThresholdCount> values{};
  for (int i = 0; i < kAlarmThresholdCount; ++i) values[static_cast<std::size_t>(i)] = m_manager.Threshold(static_cast<AlarmThreshold>(i));
  for (const AlarmConditionRow& row : kRows) {
    const QCheckBox* check = CheckOf(*this, row.check);
    const bool on = check != nullptr && check->isChecked();
    if (on) mask |= row.bit;
    if (!on || row.threshold == kNoThreshold) continue;
    std::string text;
    controls::GetDlgItemTextTrimmed(this, row.edit, text);
    const auto which = static_cast<AlarmThreshold>(row.threshold);
    // A refused field takes its default; the mask and the other thresholds stay as they were.
    if (!IsDecimalText(text)) {
      m_manager.SetThreshold(which, DefaultAlarmThreshold(which));
      SetDlgItemText(row.edit, TwoDecimals(DefaultAlarmThreshold(which)));
      Say(this, row.message, platform::MessageBoxIcon::None);
      return 0;
    }
    values[static_cast<std::size_t>(row.threshold)] = std::atof(text.c_str());
  }
  m_manager.SetKindMask(mask);
  for (int i = 0; i < kAlarmThresholdCount; ++i) m_manager.SetThreshold(static_cast<AlarmThreshold>(i), values[static_cast<std::size_t>(i)]);
  if (m_manager.Save(AlarmStorePath()) == 0) {
    Say(this, "保存条件时发生意外，文件:" + AlarmStorePath() + "无法打开!", platform::MessageBoxIcon::None);
    return 0;
  }
  return 1;
}

bool CHQAlarmSetPageCon::OnCommand(std::uint32_t id) {
  if (id == kAlarmDefaultsButton) {
    OnDefaults();
    return true;
  }
  return COrvPropertyPage::OnCommand(id);
}

// --- 指定品种 ---

CHQAlarmSetPageStock::CHQAlarmSetPageStock(CHQAlarmManager& manager)
    : COrvPropertyPage(kAlarmStockPage, 0), m_manager(manager) {
  RegisterAlarmSheetTemplates();
}

void CHQAlarmSetPageStock::LoadItems(const CHQAlarmManager& manager) {
  m_items.clear();
  for (const auto& item : manager.Items()) m_items.push_back(*item);
  m_popup = AlarmPopupOnHit() != 0;
}

bool CHQAlarmSetPageStock::OnInitDialog() {
  COrvPropertyPage::OnInitDialog();
  if (auto* list = qobject_cast<controls::CListCtrl*>(GetDlgItem(kAlarmStockList))) {
    list->SetExtendedStyle(list->GetExtendedStyle() | controls::lvs_ex::kFullRowSelect);
    int column = 0;
    for (const char* heading : {"代  码", "名  称", "上破价", "下破价"}) list->InsertColumn(column++, heading, 80);
    list->setRootIsDecorated(false);
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { OnChange(); });
  }
  if (QCheckBox* check = CheckOf(*this, kAlarmPopupCheck)) {
    check->setChecked(m_popup);
    connect(check, &QCheckBox::toggled, this, [this](bool on) { m_popup = on; });
  }
  FillList();
  return true;
}

void CHQAlarmSetPageStock::FillList() {
  auto* list = qobject_cast<controls::CListCtrl*>(GetDlgItem(kAlarmStockList));
  if (list == nullptr) return;
  list->DeleteAllItems();
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    const HQAlarmStockItem& item = m_items[i];
    const foundation::CStockRecord* stock = marketdata::FindStock(&item.code, false);
    if (stock == nullptr) continue;
    const int row = list->InsertItem(list->GetItemCount(), item.code.GetCodeText());
    list->SetItemData(row, static_cast<std::intptr_t>(i));
    list->SetItemText(row, 1, stock->GetName());
    list->SetItemText(row, 2, ThreeDecimals(item.upper));
    list->SetItemText(row, 3, ThreeDecimals(item.lower));
    for (int column = 0; column < 4; ++column) list->topLevelItem(row)->setTextAlignment(column, Qt::AlignCenter);
  }
  UpdateButtons();
}

void CHQAlarmSetPageStock::UpdateButtons() {
  for (int id : {kAlarmDeleteButton, kAlarmChangeButton, kAlarmClearStocksButton}) {
    if (QWidget* button = GetDlgItem(id)) button->setEnabled(!m_items.empty());
  }
}

int CHQAlarmSetPageStock::SelectedRow() const {
  const auto* list = qobject_cast<controls::CListCtrl*>(GetDlgItem(kAlarmStockList));
  if (list == nullptr) return -1;
  const int row = list->GetSelectionMark();
  if (row < 0 || row >= list->GetItemCount()) return -1;
  return static_cast<int>(list->GetItemData(row));
}

int CHQAlarmSetPageStock::AddStock(const foundation::CStockRecord* stock) {
  if (stock == nullptr) return -1;
  for (const HQAlarmStockItem& item : m_items) {
    if (item.code == stock->Code()) {
      Say(this, "加入股票" + stock->GetName() + "(" + stock->GetCodeText() + ")不成功:已经存在!");
      return -1;
    }
  }
  const int divisor = AlarmPriceDivisor(stock->Code().marketType);
  m_items.push_back(HQAlarmStockItem::Make(stock->Code(), -1, static_cast<double>(stock->PreviousClose()) / divisor, 0.05, divisor));
  FillList();
  if (auto* list = qobject_cast<controls::CListCtrl*>(GetDlgItem(kAlarmStockList)); list != nullptr && list->GetItemCount() > 0) {
    const int last = list->GetItemCount() - 1;
    list->SetItemState(last, controls::lvis::kSelected | controls::lvis::kFocused,
                       controls::lvis::kSelected | controls::lvis::kFocused);
    list->SetSelectionMark(last);
    list->scrollToItem(list->topLevelItem(last));
    list->setFocus();
  }
  return 1;
}

void CHQAlarmSetPageStock::OnDelete() {
  const int index = SelectedRow();
  if (index < 0) {
    Say(this, "请先选择一支股票!");
    return;
  }
  m_items.erase(m_items.begin() + index);
  FillList();
}

void CHQAlarmSetPageStock::OnChange() {
  const int index = SelectedRow();
  if (index < 0) {
    Say(this, "请先选择一支股票!");
    return;
  }
  CDlgHQAlarmParam dialog(m_items[static_cast<std::size_t>(index)], this);
  if (dialog.DoModal() != controls::kIdOk) return;
  auto* list = qobject_cast<controls::CListCtrl*>(GetDlgItem(kAlarmStockList));
  FillList();
  if (list == nullptr) return;
  for (int row = 0; row < list->GetItemCount(); ++row) {
    if (list->GetItemData(row) != index) continue;
    list->SetItemState(row, controls::lvis::kSelected | controls::lvis::kFocused,
                       controls::lvis::kSelected | controls::lvis::kFocused);
    list->SetSelectionMark(row);
  }
}

void CHQAlarmSetPageStock::OnClear() {
  const platform::MessageBoxAnswer answer = platform::MessageBox(
      this, "真的清空所有股票吗?", {platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Warning}, "确认");
  if (answer != platform::MessageBoxAnswer::Yes) return;
  m_items.clear();
  FillList();
}

bool CHQAlarmSetPageStock::OnSetActive() {
  const bool shown = COrvPropertyPage::OnSetActive();
  if (QWidget* list = GetDlgItem(kAlarmStockList)) list->setFocus();
  return shown;
}

void CHQAlarmSetPageStock::OnOK() {
  COrvPropertyPage::OnOK();
  m_manager.DeleteAllItems();
  for (const HQAlarmStockItem& item : m_items) m_manager.AddItem(item);
  SetAlarmPopupOnHit(m_popup ? 1 : 0);
}

bool CHQAlarmSetPageStock::OfferKey(std::intptr_t message, std::intptr_t key) {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return false;
  childframe::KeyRouteQuery query{Handle(), message, key};
  return platform::SendMessage(frame->Handle(), frame::CompileDataMessage(), childframe::host_command::kKeyRoute,
                               reinterpret_cast<platform::LParam>(&query)) != 0;
}

bool CHQAlarmSetPageStock::PreTranslateMessage(const controls::KeyMessage& message) {
  // Letters and digits typed anywhere in the page go to the keyboard entry, before the list's own
  // search by typing.
  const bool plain = (message.modifiers & (Qt::ControlModifier | Qt::AltModifier)) == 0;
  const int key = message.key;
  const bool letterOrDigit = (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z);
  if (message.message == controls::key_msg::kKeyDown && plain && letterOrDigit && OfferKey(kKeyDown, key)) return true;
  return COrvPropertyPage::PreTranslateMessage(message);
}

platform::LResult CHQAlarmSetPageStock::OnMessage(platform::MessageId message, platform::WParam wParam,
                                                  platform::LParam lParam) {
  if (message == frame::CompileDragDataMessage()) {
    // A stock search's result record, with the chosen StockCode at byte 260.
    const auto* record = reinterpret_cast<const std::byte*>(lParam);
    if (record == nullptr) return -1;
    platform::ByteReader reader(std::span<const std::byte>(record, kChosenStockRecordBytes));
    reader.Seek(kChosenStockCodeAt);
    foundation::StockCode code;
    if (!foundation::ReadStockCode(reader, code)) return -1;
    AddStock(marketdata::FindStock(&code, false));
    if (QWidget* list = GetDlgItem(kAlarmStockList)) list->setFocus();
    return 1;
  }
  if (message == frame::CompileDataMessage() && wParam == static_cast<platform::WParam>(kHostKeyboardEntryChosen)) {
    // The keyboard entry's choice.
    const auto* choice = reinterpret_cast<const KeyboardEntryChoice*>(lParam);
    if (choice == nullptr || choice->marketType == 0) return 0;
    foundation::StockCode code;
    code.marketType = choice->marketType;
    std::copy(choice->code.begin(), choice->code.end(), code.code.begin());
    AddStock(marketdata::FindStock(&code, false));
    if (QWidget* list = GetDlgItem(kAlarmStockList)) list->setFocus();
    return 1;
  }
  return COrvPropertyPage::OnMessage(message, wParam, lParam);
}

bool CHQAlarmSetPageStock::OnCommand(std::uint32_t id) {
  switch (id) {
    case kAlarmAddButton:
      // The keyboard entry opens empty at the page; the stock chosen there comes back to the page.
      childframe::OpenKeyboardEntryFor(*this, "");
      return true;
    case kAlarmDeleteButton: OnDelete(); return true;
    case kAlarmChangeButton: OnChange(); return true;
    case kAlarmClearStocksButton: OnClear(); return true;
    default: return COrvPropertyPage::OnCommand(id);
  }
}

// --- the sheet ---

CHQAlarmSetSheet::CHQAlarmSetSheet(QWidget* parent, CHQAlarmManager& manager)
    : CZQPropertySheetBase("预警设置", parent), m_manager(manager), m_conditions(manager), m_stocks(manager) {
  AddPage(&m_conditions);
  AddPage(&m_stocks);
  m_stocks.LoadItems(manager);
}

bool CHQAlarmSetSheet::OnInitDialog() {
  const bool result = CZQPropertySheetBase::OnInitDialog();
  QWidget* apply = GetDlgItem(controls::kIdApplyNow);
  QWidget* cancel = GetDlgItem(controls::kIdCancel);
  QWidget* ok = GetDlgItem(controls::kIdOk);
  if (apply != nullptr && cancel != nullptr && ok != nullptr) {
    const QRect applyPlace = apply->geometry();
    const QRect cancelPlace = cancel->geometry();
    apply->hide();
    cancel->setGeometry(applyPlace);
    ok->setGeometry(cancelPlace);
  }
  m_conditions.Refresh();
  return result;
}

bool CHQAlarmSetSheet::OnCommand(std::uint32_t id) {
  if (id != controls::kIdOk) return CZQPropertySheetBase::OnCommand(id);
  if (m_conditions.IsCreated() && m_conditions.Apply() == 0) return true;
  CZQPropertySheetBase::OnCommand(id);
  // The stock page's copies are in the store now: keep them on disk and ask for their quotes.
  m_manager.Save(AlarmStorePath());
  if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
    platform::SendMessage(frame->Handle(), frame::CompileDataMessage(), kRenewAlarmQuotes, -1);
  }
  return true;
}

}  // namespace screening
