#include "dialogs/tools/DlgExRightsData.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidgetItem>
#include <algorithm>
#include <cstdio>
#include <string>

#include "controls/OrvFileDialog.h"
#include "controls/dialogs/DialogTemplate.h"
#include "controls/dialogs/DialogTip.h"
#include "childframe/KeyboardWizard.h"
#include "dialogs/tools/DlgExRightsRecord.h"
#include "foundation/CStockRecord.h"
#include "foundation/MarketType.h"
#include "marketdata/FinanceData.h"
#include "marketdata/StockLookup.h"
#include "foundation/OutsideRecords.h"
#include "platform/MessageBox.h"
#include "frame/CChildFrameBase.h"
#include "frame/RegisteredMessages.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace erd = ex_rights_data;

// The check list's double click.
constexpr platform::WParam kRowDoubleClick = 515;
constexpr int kDayColumnWidth = 87;
constexpr int kAmountColumnWidth = 48;

void RegisterExRightsDataTemplate() {
  DialogTemplate t;
  t.id = kExRightsDataTemplate;
  t.caption = "财务/除权数据";
  t.size = {330, 208};
  t.items.push_back({erd::kCaption, ItemKind::Static, "", {8, 6, 200, 10}});
  t.items.push_back({erd::kRecordList, ItemKind::ListView, "", {114, 20, 208, 160}});
  t.items.push_back({erd::kInstrumentList, ItemKind::ListView, "", {8, 20, 100, 160}});
  t.items.push_back({erd::kAdd, ItemKind::PushButton, "新增(&A)", {8, 186, 46, 14}});
  t.items.push_back({erd::kModify, ItemKind::PushButton, "修改(&M)", {58, 186, 46, 14}});
  t.items.push_back({erd::kDelete, ItemKind::PushButton, "删除(&D)", {108, 186, 46, 14}});
  t.items.push_back({erd::kImportExRights, ItemKind::PushButton, "除权引入(&I)", {158, 186, 54, 14}});
  t.items.push_back({erd::kImportFinance, ItemKind::PushButton, "财务引入(&R)", {216, 186, 54, 14}});
  constexpr std::uint32_t hidden = controls::item_style::kHidden;
  t.items.push_back({erd::kExportExRights, ItemKind::PushButton, "除权输出(&O)", {158, 186, 54, 14}, hidden});
  t.items.push_back({erd::kExportFinance, ItemKind::PushButton, "财务输出(&C)", {216, 186, 54, 14}, hidden});
  t.items.push_back({erd::kImportF10, ItemKind::PushButton, "&F10财务引入", {216, 186, 54, 14}, hidden});
  t.items.push_back({controls::kIdCancel, ItemKind::PushButton, "关闭", {274, 186, 48, 14}});
  controls::RegisterDialogTemplate(std::move(t));
}

std::vector<CDlgExRightsData*>& LiveEditors() {
  static std::vector<CDlgExRightsData*> editors;
  return editors;
}

std::string Formatted(const char* format, int count) {
  char text[96];
  std::snprintf(text, sizeof text, format, count);
  return text;
}

}  // namespace

bool IsExRightsStock(const foundation::CStockRecord* stock) {
  if (stock == nullptr) return false;
  const foundation::MarketType type = stock->Code().marketType;
  return foundation::GetMarketClass(type) == foundation::kMarketClassStock && !foundation::IsIndexOrOtherStock(type);
}

CDlgExRightsData::CDlgExRightsData(QWidget* parent, int mode)
    : controls::COrvBaseDialog(kExRightsDataTemplate, parent), m_mode(mode) {
  if (controls::FindDialogTemplate(kExRightsDataTemplate) == nullptr) RegisterExRightsDataTemplate();
  LiveEditors().push_back(this);
}

CDlgExRightsData::~CDlgExRightsData() { std::erase(LiveEditors(), this); }

bool CDlgExRightsData::CreateAdvanced(QWidget* parent) {
  if (!Create(kExRightsDataTemplate, parent)) return false;
  setWindowTitle(QString::fromUtf8(kAdvancedCaption));
  return true;
}

void CDlgExRightsData::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, erd::kRecordList, m_records);
  controls::DDX_ControlEx(exchange, erd::kInstrumentList, m_instruments);
}

bool CDlgExRightsData::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  m_records.SetListStyle(m_mode == kExRightsListOnly ? 20 : 19);
  m_records.SetDragEnabled(false);
  if (m_mode != kExRightsListOnly) m_records.SetExtendedStyle(m_records.GetExtendedStyle() | controls::lvs_ex::kFullRowSelect);
  m_records.header()->setStretchLastSection(false);
  // The date column holds the whole date beside its check box in the list's own font.
  const int dayWidth = m_records.fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00")) + 44;
  m_records.InsertColumn(0, "除权日", std::max(kDayColumnWidth, dayWidth));
  int column = 1;
  for (const char* heading : {"送股", "配股", "配股价", "红利"}) m_records.InsertColumn(column++, heading, kAmountColumnWidth);
  for (int c = 0; c < m_records.GetColumnCount(); ++c) {
    m_records.headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  }
  m_instruments.SetDragEnabled(false);
  if (m_mode == kExRightsFull) {
    m_instruments.InsertColumn(0, "名称", m_instruments.width() - 4);
    FillInstrumentList();
    connect(&m_instruments, &QTreeWidget::currentItemChanged, this, [this] { OnInstrumentChanged(); });
  } else {
    m_instruments.hide();
  }
  if (m_mode == kExRightsListOnly) {
    LayoutListOnly();
  } else if (m_mode == kExRightsAdvanced) {
    m_records.setGeometry(m_records.geometry().united(m_instruments.geometry()));
  }
  ShowInstrument(m_stock);
  // The keys act on the events (false: the focus stays there).
  m_records.setFocus();
  return false;
}

void CDlgExRightsData::FillInstrumentList() {
  std::vector<foundation::CStockRecord*> stocks;
  marketdata::GetAllStocks(&stocks, foundation::kMarketClassStock);
  const foundation::CStockRecord* first = nullptr;
  m_filling = true;
  for (const foundation::CStockRecord* stock : stocks) {
    if (!marketdata::IsValidStock(stock) || !IsExRightsStock(stock)) continue;
    const int row = m_instruments.InsertItem(m_instruments.GetItemCount(), stock->GetName());
    m_instruments.SetItemData(row, reinterpret_cast<std::intptr_t>(stock));
    if (first == nullptr) first = stock;
  }
  m_filling = false;
  if (m_stock == nullptr) m_stock = first;
}

void CDlgExRightsData::LayoutListOnly() {
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child != &m_records && child != HelpMark()) child->hide();
  }
  m_records.setGeometry(rect());
}

void CDlgExRightsData::OnSize(int width, int height) {
  controls::COrvBaseDialog::OnSize(width, height);
  if (m_mode == kExRightsListOnly && m_records.parentWidget() == this) m_records.setGeometry(rect());
}

void CDlgExRightsData::ShowInstrument(const foundation::CStockRecord* stock) {
  m_records.DeleteAllItems();
  m_stock = stock;
  SetDlgItemText(erd::kCaption, stock != nullptr ? stock->GetName() : std::string());
  if (stock == nullptr) return;
  if (m_mode == kExRightsFull) {
    for (int row = 0; row < m_instruments.GetItemCount(); ++row) {
      if (m_instruments.GetItemData(row) != reinterpret_cast<std::intptr_t>(stock)) continue;
      m_filling = true;
      m_instruments.setCurrentItem(m_instruments.topLevelItem(row));
      m_filling = false;
      m_instruments.scrollToItem(m_instruments.topLevelItem(row));
      break;
    }
  }
  std::vector<const marketdata::ExRightsItem*> items;
  marketdata::CopyExRightsRecords(&stock->Code(), items);
  for (const marketdata::ExRightsItem* item : items) {
    const int row = m_records.InsertItem(m_records.GetItemCount(), ExRightsDayText(item->date), item->inUse == 1 ? 1 : 0);
    m_records.SetItemData(row, reinterpret_cast<std::intptr_t>(item));
    WriteRow(row, *item);
  }
  // The first event is the one the keys act on.
  if (m_records.GetItemCount() > 0) m_records.SetSelectionMark(0);
}

void CDlgExRightsData::WriteRow(int row, const marketdata::ExRightsItem& item) {
  m_records.SetItemText(row, 0, ExRightsDayText(item.date));
  m_records.SetItemText(row, 1, ExRightsAmountText(item.bonus * 10.0F));
  m_records.SetItemText(row, 2, ExRightsAmountText(item.rights * 10.0F));
  m_records.SetItemText(row, 3, ExRightsAmountText(item.rightsPrice));
  m_records.SetItemText(row, 4, ExRightsAmountText(item.dividend * 10.0F));
  m_records.SetItemImage(row, item.inUse == 1 ? 1 : 0);
  if (QTreeWidgetItem* shown = m_records.topLevelItem(row)) {
    for (int c = 0; c < m_records.GetColumnCount(); ++c) shown->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  }
}

marketdata::ExRightsItems* CDlgExRightsData::StoreList() const {
  if (!IsExRightsStock(m_stock)) return nullptr;
  return marketdata::FindExRightsRecords(&m_stock->Code());
}

marketdata::ExRightsItem* CDlgExRightsData::RecordOfRow(int row) const {
  if (row < 0 || row >= m_records.GetItemCount()) return nullptr;
  const auto* shown = reinterpret_cast<const marketdata::ExRightsItem*>(m_records.GetItemData(row));
  const marketdata::ExRightsItems* list = StoreList();
  if (shown == nullptr || list == nullptr) return nullptr;
  // The row's event may have gone with a load of the store meanwhile: only one still held counts.
  for (const auto& item : *list) {
    if (item.get() == shown) return item.get();
  }
  return nullptr;
}

void CDlgExRightsData::ShowStoreAgain() {
  for (CDlgExRightsData* editor : LiveEditors()) {
    if (!editor->IsCreated()) continue;
    const int row = editor->m_records.GetSelectionMark();
    editor->ShowInstrument(editor->m_stock);
    if (row >= 0 && editor->m_records.GetItemCount() > 0) {
      editor->m_records.SetSelectionMark(std::min(row, editor->m_records.GetItemCount() - 1));
    }
  }
}

void CDlgExRightsData::TellPages(platform::LParam value) {
  frame::CChildFrameBase* page = frame::GetActiveChildFrame();
  const platform::MessageId notice = frame::CompileUpdateDataMessage();
  if (page == nullptr || notice == 0) return;
  platform::SendMessage(page->Handle(), notice, notice, value);
}

void CDlgExRightsData::OnAdd() {
  if (StoreList() == nullptr) return;
  CDlgExRightsRecord dialog(this, kRecordNew);
  dialog.Record() = marketdata::ExRightsItem{};
  dialog.Record().inUse = 1;
  if (dialog.DoModal() != controls::kIdOk || dialog.Record().date == 0) return;
  // The store may have been loaded again while the dialog ran.
  marketdata::ExRightsItems* list = StoreList();
  if (list == nullptr) return;
  const std::int32_t date = dialog.Record().date;
  const auto same = [date](const std::unique_ptr<marketdata::ExRightsItem>& item) { return item != nullptr && item->date == date; };
  if (std::any_of(list->begin(), list->end(), same)) return;
  auto item = std::make_unique<marketdata::ExRightsItem>(dialog.Record());
  item->inUse = 1;
  UpdateExRightsFactors(*item);
  const auto later = std::find_if(list->begin(), list->end(), [date](const std::unique_ptr<marketdata::ExRightsItem>& other) {
    return other != nullptr && other->date > date;
  });
  const int index = static_cast<int>(later - list->begin());
  marketdata::ExRightsItem* added = item.get();
  list->insert(later, std::move(item));
  const int row = m_records.InsertItem(std::min(index, m_records.GetItemCount()), ExRightsDayText(date), 1);
  m_records.SetItemData(row, reinterpret_cast<std::intptr_t>(added));
  WriteRow(row, *added);
  marketdata::SaveExRights();
  TellPages(reinterpret_cast<platform::LParam>(added));
  ShowStoreAgain();
  m_records.SetSelectionMark(row);
}

void CDlgExRightsData::OnModify() {
  const int row = m_records.GetSelectionMark();
  const marketdata::ExRightsItem* chosen = RecordOfRow(row);
  if (chosen == nullptr) return;
  CDlgExRightsRecord dialog(this, kRecordChange);
  dialog.Record() = *chosen;
  if (dialog.DoModal() != controls::kIdOk) return;
  marketdata::ExRightsItem* item = RecordOfRow(row);
  if (item != chosen) return;
  // The event keeps its own day, also when all its amounts became 0.
  const marketdata::ExRightsItem& typed = dialog.Record();
  if (typed.bonus == item->bonus && typed.rights == item->rights && typed.rightsPrice == item->rightsPrice &&
      typed.dividend == item->dividend) {
    return;
  }
  item->bonus = typed.bonus;
  item->rights = typed.rights;
  item->rightsPrice = typed.rightsPrice;
  item->dividend = typed.dividend;
  UpdateExRightsFactors(*item);
  WriteRow(row, *item);
  marketdata::SaveExRights();
  TellPages(reinterpret_cast<platform::LParam>(item));
  ShowStoreAgain();
}

void CDlgExRightsData::OnDelete() {
  const int row = m_records.GetSelectionMark();
  if (RecordOfRow(row) == nullptr) return;
  const platform::MessageBoxAnswer answer = platform::MessageBox(
      this, kDeleteQuestion, {platform::MessageBoxButtons::OkCancel, platform::MessageBoxIcon::Warning}, "警告");
  if (answer != platform::MessageBoxAnswer::Ok) return;
  marketdata::ExRightsItem* item = RecordOfRow(row);
  marketdata::ExRightsItems* list = StoreList();
  if (item == nullptr || list == nullptr) return;
  std::erase_if(*list, [item](const std::unique_ptr<marketdata::ExRightsItem>& held) { return held.get() == item; });
  m_records.DeleteItem(row);
  marketdata::SaveExRights();
  TellPages(reinterpret_cast<platform::LParam>(list));
  ShowStoreAgain();
}

void CDlgExRightsData::OnImportExRights() {
  controls::COrvFileDialogBase chooser(true, "PWR", "", controls::ofn::kHideReadOnly | controls::ofn::kFileMustExist,
                                       "除权数据 (*.PWR)|*.PWR||", this);
  chooser.SetTitle("引入数据");
  if (chooser.DoModal() != controls::kIdOk) return;
  // The file's stocks take its events; the others keep theirs (nothing changes when it holds none).
  int count = marketdata::ImportExRights(chooser.GetPathName());
  platform::MessageBox(this, Formatted(kImportedExRights, count));
  if (count == 0) return;
  ShowStoreAgain();
  TellPages(reinterpret_cast<platform::LParam>(&count));
}

void CDlgExRightsData::OnImportFinance() {
  controls::COrvFileDialogBase chooser(true, "FIN", "", controls::ofn::kHideReadOnly | controls::ofn::kFileMustExist,
                                       "财务数据 (*.FIN)|*.FIN||", this);
  chooser.SetTitle("引入数据");
  if (chooser.DoModal() != controls::kIdOk) return;
  int count = marketdata::LoadCurrentFinance(chooser.GetPathName());
  platform::MessageBox(this, Formatted(kImportedFinance, count));
  // The share capital and the other finance words feed the charts' formulas: they recompute.
  if (count != 0) TellPages(reinterpret_cast<platform::LParam>(&count));
}

void CDlgExRightsData::OnInstrumentChanged() {
  if (m_filling) return;
  const int row = m_instruments.GetSelectionMark();
  const auto* stock = reinterpret_cast<const foundation::CStockRecord*>(m_instruments.GetItemData(row));
  if (stock != nullptr && stock != m_stock) ShowInstrument(stock);
}

bool CDlgExRightsData::OnCommand(std::uint32_t id) {
  switch (id) {
    case erd::kAdd: OnAdd(); return true;
    case erd::kModify: OnModify(); return true;
    case erd::kDelete: OnDelete(); return true;
    case erd::kImportExRights: OnImportExRights(); return true;
    case erd::kImportFinance: OnImportFinance(); return true;
    case erd::kExportExRights: case erd::kExportFinance: case erd::kImportF10: return true;
    default: return controls::COrvBaseDialog::OnCommand(id);
  }
}

bool CDlgExRightsData::PreTranslateMessage(const controls::KeyMessage& message) {
  // Keys for the window's own controls only: the keyboard entry box opens inside the window and
  // takes its own keys. A key its edit leaves to its parents (Enter, asked about before it is
  // typed) reaches the window itself: whose it is, the focus tells.
  const QWidget* own = message.target;
  if (own == this && isAncestorOf(QApplication::focusWidget())) own = QApplication::focusWidget();
  while (own != nullptr && own != this && own->parentWidget() != this) own = own->parentWidget();
  if (own != this && (own == nullptr || controls::ControlId(own) == 0)) return false;
  if (message.message == controls::key_msg::kKeyDown) {
    if (message.key == Qt::Key_Return || message.key == Qt::Key_Enter) {
      OnModify();
      return true;
    }
    const bool plain = (message.modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    // A letter or digit opens the keyboard entry, whose choice comes back to this window.
    if (plain && childframe::HandleKeyboardWizardKey(this, {childframe::kKeyMessageDown, message.key, 0}) != 0) {
      return true;
    }
  }
  return controls::COrvBaseDialog::PreTranslateMessage(message);
}

platform::LResult CDlgExRightsData::OnMessage(platform::MessageId message, platform::WParam wParam,
                                              platform::LParam lParam) {
  if (message == frame::CompileDragDataMessage()) {
    if (lParam == 0) return 0;
    if (wParam == kRowDoubleClick) {
      const auto* row = reinterpret_cast<const controls::ListRowRecord*>(lParam);
      if (RecordOfRow(row->row) != nullptr) OnModify();
      return 1;
    }
    if (wParam == static_cast<platform::WParam>(reinterpret_cast<std::uintptr_t>(static_cast<QWidget*>(this)))) {
      // A check mark toggled: the event is applied or not from now on.
      const auto* row = reinterpret_cast<const controls::ListRowRecord*>(lParam);
      marketdata::ExRightsItem* item = RecordOfRow(row->row);
      if (item == nullptr) return 1;
      item->inUse = row->image == 1 ? 1 : 0;
      TellPages(reinterpret_cast<platform::LParam>(item));
      return 1;
    }
    // An instrument handed by a search.
    foundation::StockCode code;
    if (!childframe::HandedStockCode(lParam, code)) return 0;
    if (const foundation::CStockRecord* stock = marketdata::FindStock(&code, false)) ShowInstrument(stock);
    return 1;
  }
  if (message == frame::CompileDataMessage() && wParam == static_cast<platform::WParam>(kHostKeyboardEntryChosen)) {
    foundation::StockCode code;
    if (!childframe::ChosenStockCode(reinterpret_cast<const KeyboardEntryChoice*>(lParam), code)) return 0;
    const foundation::CStockRecord* stock = marketdata::FindStock(&code, false);
    if (stock == nullptr) return 0;
    ShowInstrument(stock);
    activateWindow();
    return 1;
  }
  return controls::COrvBaseDialog::OnMessage(message, wParam, lParam);
}

void CDlgExRightsData::OnOK() { controls::COrvBaseDialog::OnOK(); }

void CDlgExRightsData::OnCancel() { controls::COrvBaseDialog::OnOK(); }

}  // namespace dialogs
