#include "dialogs/tools/DlgSrvCondition.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <array>
#include <limits>

#include "charts/model/AnswerHelpers.h"
#include "childframe/AnswerQueue.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/CommDataWindows.h"
#include "childframe/FrameCommands.h"
#include "childframe/FrameHooks.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestTag.h"
#include "foundation/CStockRecord.h"
#include "foundation/ProgramPaths.h"
#include "frame/RegisteredMessages.h"
#include "grids/framework/TableRequests.h"
#include "marketdata/RealTimeRows.h"
#include "marketdata/TradingSessions.h"
#include "foundation/OutsideRecords.h"
#include "pages/CViewCutPage.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"
#include "settings/ValueFormat.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace sc = srv_condition;

constexpr int kConditionConnectionKind = 1;
constexpr std::uint32_t kConditionSendFlags = 1;
constexpr std::uint32_t kConditionBatchFlags = 0x801;
constexpr std::size_t kConditionHeadBytes = 20;
constexpr std::size_t kConditionCountOffset = 16;
constexpr std::size_t kConditionKeyOffset = 4;
constexpr std::size_t kConditionOpenOffset = 32;
constexpr std::size_t kConditionPriceOffset = 44;
constexpr int kConditionColumnWidth = 60;
constexpr int kConditionGroupImage = 9;
constexpr int kConditionListStyle = 2;

void RegisterSrvConditionTemplate() {
  DialogTemplate t;
  t.id = kSrvConditionTemplate;
  t.caption = kSrvConditionCaption;
  t.size = {400, 240};
  t.style |= controls::dialog_style::kMinimizeBox;
  t.items = {
      {sc::kGroups, ItemKind::TabControl, "", {2, 2, 396, 16}},
      {sc::kResults, ItemKind::ListView, "", {110, 24, 286, 188}},
      {sc::kConditions, ItemKind::ListView, "", {4, 24, 100, 188}},
      {sc::kExplanation, ItemKind::MultiLineEdit, "", {110, 24, 286, 188}, controls::item_style::kReadOnly},
      {sc::kToggle, ItemKind::PushButton, "条件说明", {4, 220, 50, 14}},
      {sc::kShowTrend, ItemKind::PushButton, "分时走势", {60, 220, 50, 14}},
      {sc::kSwitchPage, ItemKind::PushButton, "切换画面", {116, 220, 50, 14}},
      {controls::kIdOk, ItemKind::PushButton, "确定", {290, 220, 50, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "关闭", {346, 220, 50, 14}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

std::string ConditionFormatted(std::int32_t value, std::int32_t reference, std::int32_t unit, std::int16_t decimals,
                      std::int16_t flags) {
  std::array<char, 64> text{};
  const std::size_t length = settings::FormatSignedValue(value, reference, unit, decimals, text, flags);
  return std::string(text.data(), std::min(length, text.size()));
}

std::uint32_t ConditionKeyOf(std::span<const std::byte> answer) {
  platform::ByteReader reader(answer);
  reader.Seek(kConditionKeyOffset);
  std::uint32_t key = 0;
  return reader.ReadU32LE(key) ? key : 0;
}

}  // namespace

std::vector<std::byte> BuildConditionRequest(const std::string& name, std::int8_t tag, std::uint32_t key) {
  std::vector<std::byte> packet(sc::kRequestBytes);
  platform::ByteWriter writer{std::span<std::byte>(packet)};
  writer.WriteU16LE(sc::kConditionType);
  writer.WriteI8(tag);
  writer.Seek(kConditionKeyOffset);
  writer.WriteU32LE(key);
  writer.Seek(kConditionCountOffset);
  writer.WriteU16LE(static_cast<std::uint16_t>(sc::kRequestBytes));
  writer.Seek(sc::kNameOffset);
  writer.WriteGbkText(name, sc::kNameBytes);
  return packet;
}

std::vector<foundation::StockCode> ConditionAnswerCodes(std::span<const std::byte> answer) {
  platform::ByteReader reader(answer);
  reader.Seek(sc::kLengthOffset);
  std::int32_t length = 0;
  if (!reader.ReadI32LE(length) || length < 4 || answer.size() < sc::kCodesOffset) return {};
  const std::size_t stated = (static_cast<std::size_t>(length) - 4) / foundation::StockCode::kSize;
  const std::size_t present = (answer.size() - sc::kCodesOffset) / foundation::StockCode::kSize;
  std::vector<foundation::StockCode> codes(std::min(stated, present));
  reader.Seek(sc::kCodesOffset);
  for (foundation::StockCode& code : codes) foundation::ReadStockCode(reader, code);
  return codes;
}

QuoteTexts ConditionQuoteTexts(const foundation::CStockRecord& stock, std::int32_t price, std::int32_t open) {
  const std::int32_t reference = stock.PreviousClose();
  const std::int32_t unit = marketdata::GetPriceUnit(stock.Code().marketType);
  const std::int16_t decimals = settings::GetPriceDecimals(stock.Code());
  QuoteTexts texts;
  texts.price = ConditionFormatted(price, reference, unit, decimals, 0);
  texts.open = ConditionFormatted(open, reference, unit, decimals, 0);
  if (price > 0) {
    const std::int64_t moved = (static_cast<std::int64_t>(price) - reference) * 100;
    const auto clamped = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        moved, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    texts.change = ConditionFormatted(clamped, 0, reference, 2, 4);
  } else {
    texts.change = ConditionFormatted(0, reference, unit, decimals, 0);
  }
  return texts;
}

const platform::CRuntimeClass PimDlgSrvCondition::kRuntimeClass{
    "PimDlgSrvCondition", sizeof(PimDlgSrvCondition), 0, &controls::COrvBaseDialog::kRuntimeClass, nullptr};
[[maybe_unused]] static const bool kSrvConditionRegistered =
    platform::RegisterRuntimeClass(&PimDlgSrvCondition::kRuntimeClass);

PimDlgSrvCondition::PimDlgSrvCondition(PimDlgSrvCondition** owner, QWidget* parent)
    : COrvBaseDialog(kSrvConditionTemplate, parent) {
  if (controls::FindDialogTemplate(kSrvConditionTemplate) == nullptr) RegisterSrvConditionTemplate();
  if (owner != nullptr) {
    SetOwnerSlot(OwnerSlot(owner));
    Create(kSrvConditionTemplate, parent);
    ShowDialog(controls::sw::kShowNormal);
    if (isHidden()) show();
  }
}

PimDlgSrvCondition::~PimDlgSrvCondition() { childframe::RemoveCommDataWindow(this); }

std::string PimDlgSrvCondition::ConditionPath() const {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + kConditionFile;
}

void PimDlgSrvCondition::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, sc::kResults, m_results);
  controls::DDX_ControlEx(exchange, sc::kConditions, m_conditions);
  controls::DDX_ControlEx(exchange, sc::kGroups, m_groups);
  if (exchange.m_bSaveAndValidate) {
    m_explanation = GetDlgItemText(sc::kExplanation);
  } else {
    SetDlgItemText(sc::kExplanation, m_explanation);
  }
}

bool PimDlgSrvCondition::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  childframe::AddCommDataWindow(this);
  m_results.SetListStyle(kConditionListStyle);
  m_results.SetExtendedStyle(m_results.GetExtendedStyle() | controls::lvs_ex::kFullRowSelect);
  m_results.header()->setStretchLastSection(false);
  int column = 0;
  for (const char* heading : {"代码", "名称", "现价", "开盘", "涨幅"}) {
    m_results.InsertColumn(column, heading, kConditionColumnWidth);
    m_results.headerItem()->setTextAlignment(column++, Qt::AlignRight | Qt::AlignVCenter);
  }
  m_conditions.header()->setStretchLastSection(true);
  m_conditions.InsertColumn(0, "条件", std::max(m_conditions.width() - 4, kConditionColumnWidth));
  m_conditions.setHeaderHidden(true);
  std::vector<std::string> sections;
  settings::GetSysConfig()->GetIniKeys(nullptr, sections, ConditionPath());
  for (const std::string& section : sections) {
    if (section != kConditionNotes) m_groups.InsertItem(m_groups.GetItemCount(), section, kConditionGroupImage);
  }
  if (m_groups.GetItemCount() > 0) m_groups.SetCurSel(0);
  connect(&m_groups, &controls::CTabCtrl::selectionChanged, this, [this] { OnGroupChanged(); });
  connect(&m_conditions, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item != nullptr) OnConditionChosen(m_conditions.indexOfTopLevelItem(item));
  });
  connect(&m_results, &QTreeWidget::currentItemChanged, this, [this] { SetOkState(true); });
  OnGroupChanged();
  Layout(width(), height());
  SetOkState(true);
  return true;
}

void PimDlgSrvCondition::SetOkState(bool on) {
  const bool marked = m_conditions.GetSelectionMark() >= 0 || m_results.GetSelectionMark() >= 0;
  if (QWidget* ok = GetDlgItem(controls::kIdOk)) ok->setEnabled(on && marked);
}

void PimDlgSrvCondition::OnGroupChanged() {
  m_conditions.DeleteAllItems();
  const int tab = m_groups.GetCurSel();
  if (tab < 0) return;
  controls::TabItem item;
  m_groups.GetItem(tab, item);
  std::vector<std::string> keys;
  settings::GetSysConfig()->GetIniKeys(&item.text, keys, ConditionPath());
  QSignalBlocker quiet(&m_conditions);
  for (const std::string& key : keys) m_conditions.InsertItem(m_conditions.GetItemCount(), key);
  quiet.unblock();
  if (m_conditions.GetItemCount() > 0) {
    m_conditions.SetItemState(0, controls::lvis::kSelected | controls::lvis::kFocused,
                              controls::lvis::kSelected | controls::lvis::kFocused);
    m_conditions.setFocus();
  }
  SetOkState(true);
}

void PimDlgSrvCondition::OnConditionChosen(int row) {
  SetOkState(true);
  m_results.DeleteAllItems();
  const int tab = m_groups.GetCurSel();
  if (m_conditions.GetItemCount() == 0 || tab < 0 || row < 0) return;
  controls::TabItem group;
  m_groups.GetItem(tab, group);
  const std::string name = m_conditions.GetItemText(row, 0);
  std::string value;
  // A key with an empty value is there all the same: the file's keys tell it from a missing one.
  std::vector<std::string> keys;
  settings::GetSysConfig()->GetIniKeys(&group.text, keys, ConditionPath());
  const bool found = std::find(keys.begin(), keys.end(), name) != keys.end();
  if (found) settings::GetSysConfig()->GetIniString(group.text, name, value, ConditionPath());
  if (!found) {
    m_explanation = group.text + "-" + name;
    UpdateData(false);
    return;
  }
  if (value.empty()) return;
  m_explanation = value;
  const std::vector<std::byte> request = BuildConditionRequest(name, childframe::AdvanceRequestTag(1), Key());
  if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) frame->SendRequest(request, kConditionSendFlags, kConditionConnectionKind);
  UpdateData(false);
}

void PimDlgSrvCondition::OnToggle() {
  m_viewFlag = m_viewFlag == 0 ? 1 : 0;
  ShowView();
}

void PimDlgSrvCondition::ShowView() {
  if (QWidget* text = GetDlgItem(sc::kExplanation)) text->setVisible(m_viewFlag == 1);
  m_results.setVisible(m_viewFlag == 0);
}

platform::LResult PimDlgSrvCondition::OnAnswer(std::span<const std::byte> answer) {
  if (answer.size() < kConditionHeadBytes || !charts::IsCurrentAnswer(answer)) return 0;
  platform::ByteReader head(answer);
  std::uint16_t type = 0;
  std::uint16_t count = 0;
  head.ReadU16LE(type);
  head.Seek(kConditionCountOffset);
  head.ReadU16LE(count);
  if (type == sc::kConditionType && ConditionKeyOf(answer) == Key()) {
    ListAnswerCodes(answer);
  } else if (type == sc::kRealTimeType && ConditionKeyOf(answer) == Key()) {
    UpdateRows(answer, count);
  } else if (type == sc::kPushedRowsType && m_results.GetItemCount() > 0) {
    UpdateRows(answer, count);
  }
  return 0;
}

void PimDlgSrvCondition::ListAnswerCodes(std::span<const std::byte> answer) {
  m_results.DeleteAllItems();
  for (const foundation::StockCode& code : ConditionAnswerCodes(answer)) {
    const foundation::CStockRecord* stock = settings::GetStockInfo(&code, false);
    if (stock == nullptr) continue;
    const int row = m_results.InsertItem(m_results.GetItemCount(), stock->GetCodeText());
    m_results.SetItemText(row, 1, stock->GetName());
    m_results.SetItemData(row, reinterpret_cast<std::intptr_t>(stock));
  }
  RequestLiveRows();
}

void PimDlgSrvCondition::RequestLiveRows() {
  m_quoteTag = childframe::AdvanceRequestTag(1);
  m_quoteItems.clear();
  for (int row = 0; row < m_results.GetItemCount(); ++row) {
    m_quoteItems.push_back(reinterpret_cast<const foundation::CStockRecord*>(m_results.GetItemData(row)));
  }
  if (m_quoteItems.empty()) return;
  childframe::RequestList requests;
  requests.push_back(grids::BuildStockListRequest(m_quoteItems, m_quoteTag, Key()));
  childframe::SendRequestBatch(m_quoteTag, requests, {}, kConditionBatchFlags, this);
}

void PimDlgSrvCondition::UpdateRows(std::span<const std::byte> answer, std::size_t count) {
  foundation::StockCode answerCode;
  platform::ByteReader head(answer);
  head.Seek(8);
  foundation::ReadStockCode(head, answerCode);
  marketdata::ForEachRealTimeRow(answer, kConditionHeadBytes, count, answerCode, [this](std::span<const std::byte> row) {
    platform::ByteReader reader(row);
    foundation::StockCode code;
    std::int32_t open = 0;
    std::int32_t price = 0;
    foundation::ReadStockCode(reader, code);
    reader.Seek(kConditionOpenOffset);
    reader.ReadI32LE(open);
    reader.Seek(kConditionPriceOffset);
    reader.ReadI32LE(price);
    if (!reader.Ok()) return false;
    for (int item = 0; item < m_results.GetItemCount(); ++item) {
      const auto* stock = reinterpret_cast<const foundation::CStockRecord*>(m_results.GetItemData(item));
      if (stock == nullptr || !foundation::IsSameStockCode(&stock->Code(), &code)) continue;
      if (stock->Code().marketType == 0 || stock->Code().code[0] == 0) continue;
      const QuoteTexts texts = ConditionQuoteTexts(*stock, price, open);
      m_results.SetItemText(item, 2, texts.price);
      m_results.SetItemText(item, 3, texts.open);
      m_results.SetItemText(item, 4, texts.change);
    }
    return true;
  });
}

const foundation::CStockRecord* PimDlgSrvCondition::SelectedResult() const {
  const int row = m_results.GetSelectionMark();
  if (row < 0) return nullptr;
  return reinterpret_cast<const foundation::CStockRecord*>(m_results.GetItemData(row));
}

void PimDlgSrvCondition::OpenSelectedInFrame() {
  const foundation::CStockRecord* stock = SelectedResult();
  if (stock == nullptr) return;
  childframe::CZQChildFrame* frame = childframe::OpenPageByCommand(-1);
  if (frame == nullptr) frame = childframe::OpenPageByCommand(-1);
  if (frame == nullptr || frame->IsDestroyed()) return;
  settings::CodeRecord record;
  record.code = stock->Code();
  platform::SendMessage(frame->Handle(), frame::CompileDragDataMessage(), childframe::kShowStockCode,
                        reinterpret_cast<platform::LParam>(&record));
}

void PimDlgSrvCondition::RunOnResult(int command) {
  const foundation::CStockRecord* stock = SelectedResult();
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (stock == nullptr || frame == nullptr) return;
  pages::CViewCutPage* page = pages::FramePageView(*frame);
  if (page == nullptr) return;
  if (command == sc::kShowTrend) {
    frame->ShowStockTrend(stock->Code());
  } else {
    page->SwitchPage(stock, true);
  }
}

bool PimDlgSrvCondition::OnCommand(std::uint32_t id) {
  switch (id) {
    case sc::kToggle: OnToggle(); return true;
    case sc::kShowTrend:
    case sc::kSwitchPage: RunOnResult(static_cast<int>(id)); return true;
    case controls::kIdOk: return true;
    default: return COrvBaseDialog::OnCommand(id);
  }
}

platform::LResult PimDlgSrvCondition::OnMessage(platform::MessageId message, platform::WParam wParam,
                                                platform::LParam lParam) {
  if (message == frame::CommDataMessage()) {
    const auto* event = reinterpret_cast<const CommEvent*>(lParam);
    if (wParam != 0 || event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr) {
      return 0;
    }
    return OnAnswer(childframe::AnswerBytes(*event));
  }
  if (message == controls::kMsgListNotify) {
    if (wParam == static_cast<platform::WParam>(kConditionListStyle)) OpenSelectedInFrame();
    return 0;
  }
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

void PimDlgSrvCondition::OnSize(int width, int height) {
  COrvBaseDialog::OnSize(width, height);
  if (width == 0 && height == 0) return;
  Layout(width, height);
}

void PimDlgSrvCondition::Layout(int width, int height) {
  if (!IsCreated()) return;
  QWidget* cancel = GetDlgItem(controls::kIdCancel);
  if (m_buttonHeight == 0 && cancel != nullptr) m_buttonHeight = cancel->height();
  if (m_listWidth == 0) m_listWidth = m_conditions.width();
  const int h = m_buttonHeight;
  m_groups.setGeometry(4, 2, width - 4, std::max(h - 3, m_groups.Strip() != nullptr ? m_groups.Strip()->sizeHint().height() : 0));
  QRect first;
  const int tabHeight = m_groups.ItemRect(0, first) ? first.height() : m_groups.height();
  const int available = height - h - 6;
  const int listTop = 8 + tabHeight;
  const int listHeight = std::max(available - 10 - tabHeight, 0);
  m_conditions.setGeometry(6, listTop, m_listWidth, listHeight);
  const QRect right(10 + m_listWidth, listTop, std::max(width - 16 - m_listWidth, 0), listHeight);
  m_results.setGeometry(right);
  if (QWidget* text = GetDlgItem(sc::kExplanation)) text->setGeometry(right);
  // The buttons stay along the bottom, below the lists.
  const int buttonTop = height - h - 4;
  for (const int id : {sc::kToggle, sc::kShowTrend, sc::kSwitchPage, controls::kIdOk, controls::kIdCancel}) {
    if (QWidget* button = GetDlgItem(id)) button->move(button->x(), buttonTop);
  }
  ShowView();
}

}  // namespace dialogs
