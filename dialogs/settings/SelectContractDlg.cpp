#include "dialogs/settings/SelectContractDlg.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <algorithm>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameCommands.h"
#include "childframe/KeyboardWizard.h"
#include "controls/Resources.h"
#include "controls/dialogs/DialogTip.h"
#include "foundation/AsciiText.h"
#include "frame/RegisteredMessages.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "foundation/OutsideRecords.h"
#include "pages/CViewCutPage.h"
#include "pages/CZQTabManagerView.h"
#include "platform/FileBytes.h"
#include "platform/ProfileDocument.h"
#include "settings/BlockStore.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"
#include "settings/StockRange.h"

namespace dialogs {
namespace {

using namespace select_contract;
using controls::DialogItem;
using controls::DialogTemplate;
using controls::ItemKind;

constexpr int kRowImage = 9;
constexpr std::uint32_t kTreeMaskColour = 0x008080;  // RGB(0, 128, 128)
constexpr int kTreeImageWidth = 16;
// The record kind whose categories keep the two exchanges' index types.
constexpr std::int32_t kKindAllCategories = 272;
// The record kind of a category's instrument list.
constexpr std::int32_t kCategoryListKind = 0x8100;
constexpr foundation::MarketType kSectorTable = 0x1400;
constexpr foundation::MarketType kShanghaiIndices = 0x1100;
constexpr foundation::MarketType kShenzhenIndices = 0x1200;
constexpr int kMargin = 2;
constexpr int kGapX = 4;
constexpr int kGapY = 6;

const char kOverlayRow[] = "叠加大盘";
const char* const kOverlayCodes[] = {"1A0001", "2A01"};

void RegisterSelectContractTemplate() {
  DialogTemplate t;
  t.id = kSelectContractTemplate;
  t.caption = "选择合约";
  t.size = {330, 220};
  t.style |= controls::dialog_style::kMaximizeBox;
  t.items = {
      {kTabs, ItemKind::TabControl, "", {2, 2, 326, 11}},
      {kLeftList, ItemKind::ListView, "", {2, 19, 100, 176}},
      {kSectorTree, ItemKind::TreeView, "", {2, 19, 100, 176},
       controls::item_style::kHidden | controls::item_style::kHasButtons | controls::item_style::kHasLines |
           controls::item_style::kLinesAtRoot},
      {kRightList, ItemKind::ListView, "", {106, 19, 222, 176}},
      {kHint, ItemKind::Static, "可用键盘精灵进行选择", {2, 204, 150, 10}},
      {controls::kIdOk, ItemKind::DefPushButton, "确定", {220, 201, 50, 14}, controls::item_style::kDisabled},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {276, 201, 50, 14}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

void PrepareList(controls::COrvListCtrlBase& list, int style) {
  if (list.GetColumnCount() == 0) list.InsertColumn(0, "", 200);
  list.header()->hide();
  list.setRootIsDecorated(false);
  list.SetListStyle(style);
  list.SetDragEnabled(false);
  list.header()->setStretchLastSection(true);
}

void SelectRow(controls::COrvListCtrlBase& list, int row) {
  if (row < 0 || row >= list.GetItemCount()) return;
  list.SetItemState(row, controls::lvis::kFocused | controls::lvis::kSelected,
                    controls::lvis::kFocused | controls::lvis::kSelected);
  list.scrollToItem(list.topLevelItem(row));
}

std::string RowTextOf(const foundation::CStockRecord& record) {
  std::string name = record.GetName();
  return name.empty() ? record.GetCodeText() : name;
}

// The page that shows the frame's chart: the frame's page view (its current view, else its active
// one, else its first), and inside a unit container or a tab manager the page it shows.
pages::CViewCutPage* ChartPageOf(childframe::CZQChildFrame& frame) {
  views::CZQBaseView* view = pages::FramePageView(frame);
  for (int depth = 0; view != nullptr && depth < 8; ++depth) {
    views::CZQBaseView* inner = nullptr;
    if (auto* tabs = dynamic_cast<pages::CZQTabManagerView*>(view)) {
      inner = tabs->CurrentView();
    } else if (auto* page = dynamic_cast<pages::CViewCutPage*>(view)) {
      inner = page->GetContentView();
    }
    if (inner == nullptr || inner == view) break;
    view = inner;
  }
  return dynamic_cast<pages::CViewCutPage*>(view);
}

std::uint32_t KeyModifierBits(Qt::KeyboardModifiers modifiers) {
  std::uint32_t bits = 0;
  if ((modifiers & Qt::ShiftModifier) != 0) bits |= childframe::kKeyModifierShift;
  if ((modifiers & Qt::ControlModifier) != 0) bits |= childframe::kKeyModifierCtrl;
  if ((modifiers & Qt::AltModifier) != 0) bits |= childframe::kKeyModifierAlt;
  return bits;
}

}  // namespace

int ReceivedInstrument(platform::MessageId message, platform::WParam wParam, platform::LParam lParam,
                       foundation::StockCode& code) {
  code = foundation::StockCode();
  if (message == frame::CompileDragDataMessage()) {
    if (const auto* block = reinterpret_cast<const settings::ViewRequestBlock*>(lParam)) code = block->code;
    return 0;
  }
  if (message == frame::CompileDataMessage() && wParam == static_cast<platform::WParam>(kHostKeyboardEntryChosen)) {
    const auto* choice = reinterpret_cast<const KeyboardEntryChoice*>(lParam);
    if (choice != nullptr && choice->marketType != 0) {
      code = foundation::StockCode(choice->marketType, std::string_view(choice->code.data(), choice->code.size()));
    }
    return 1;
  }
  return -1;
}

std::string GetMarketClassNoun(foundation::MarketType type) {
  switch (foundation::GetMarketClass(type)) {
    case foundation::kMarketClassForex: return "货币";
    case foundation::kMarketClassFutures:
    case foundation::kMarketClassForeign: return "合约";
    default: return "股票";
  }
}

CSelectContractDlg::CSelectContractDlg(QWidget* parent) : controls::COrvBaseDialog(kSelectContractTemplate, parent) {
  if (controls::FindDialogTemplate(kSelectContractTemplate) == nullptr) RegisterSelectContractTemplate();
}

CSelectContractDlg::~CSelectContractDlg() = default;

void CSelectContractDlg::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, kTabs, m_tabs);
  controls::DDX_ControlEx(exchange, kLeftList, m_leftList);
  controls::DDX_ControlEx(exchange, kRightList, m_rightList);
}

int CSelectContractDlg::CurrentTab() const { return m_tabs.GetCurSel(); }

bool CSelectContractDlg::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  m_tree = qobject_cast<QTreeWidget*>(GetDlgItem(kSectorTree));
  if (m_tree != nullptr) {
    m_tree->setGeometry(m_leftList.geometry());
    m_tree->setHeaderHidden(true);
    m_tree->hide();
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { OnTreeSelection(item); });
  }
  PrepareList(m_leftList, 4);
  PrepareList(m_rightList, 2);
  m_leftList.setSelectionMode(QAbstractItemView::SingleSelection);
  m_rightList.setSelectionMode((m_mode & kSelectMultiple) != 0 ? QAbstractItemView::ExtendedSelection
                                                                 : QAbstractItemView::SingleSelection);
  const bool categoryPick = (m_mode & kSelectCategory) != 0;
  if (categoryPick) m_rightList.hide();
  // A double click on a category row ends a category pick (a sector row reports it itself).
  connect(&m_leftList, &QTreeWidget::itemDoubleClicked, this, [this] {
    if ((m_mode & kSelectCategory) != 0 && m_leftList.ListStyle() == 4) OnOK();
  });
  connect(&m_tabs, &controls::CTabCtrl::selectionChanged, this, [this](int index) {
    if (!m_filling) SelectTab(index);
  });

  const std::string noun = GetMarketClassNoun(m_marketType);
  setWindowTitle(QString::fromStdString(((m_mode & kSelectOverlay) != 0 ? "叠加" : "选择") + noun));

  const foundation::MarketType marketClass = foundation::GetMarketClass(m_marketType);
  const bool stockMarkets = m_marketType == 0 || marketClass == foundation::kMarketClassStock;
  if (stockMarkets) BuildSectorTree();

  m_filling = true;
  m_tabs.DeleteAllItems();
  if (categoryPick) {
    const int kind = m_pCodeRecord != nullptr ? (m_pCodeRecord->code.marketType & 0xF00) : 0x100;
    const bool keepIndices = m_pCodeRecord != nullptr && m_pCodeRecord->kind == kKindAllCategories;
    switch (kind) {
      case 0x200:
        m_tabs.InsertItem(0, "系统板块");
        PrepareList(m_leftList, 8);
        FillSectorNames(settings::kBlockKindSystem);
        break;
      case 0x300:
        m_tabs.InsertItem(0, "自定板块");
        PrepareList(m_leftList, 8);
        FillSectorNames(settings::kBlockKindUser);
        break;
      case 0x800:
        m_tabs.InsertItem(0, "自定板块/系统板块");
        PrepareList(m_leftList, 8);
        FillSectorNames(settings::kBlockKindSystem);
        FillSectorNames(settings::kBlockKindUser);
        break;
      case 0x900:
        m_tabs.InsertItem(0, "所有分类");
        PrepareList(m_leftList, 8);
        FillCategories(!keepIndices);
        FillSectorNames(settings::kBlockKindSystem);
        FillSectorNames(settings::kBlockKindUser);
        break;
      default:
        m_tabs.InsertItem(0, "系统分类");
        PrepareList(m_leftList, 4);
        FillCategories(!keepIndices);
        break;
    }
    m_tabs.SetCurSel(0);
    m_filling = false;
    SelectFirstLeftRow();
  } else {
    m_tabs.InsertItem(kTabCategories, "系统分类");
    m_tabs.InsertItem(kTabSystemSectors, "系统板块");
    m_tabs.InsertItem(kTabUserSectors, "自定板块");
    const bool overlayTab = (m_mode & kSelectOverlay) != 0 && stockMarkets;
    if (overlayTab) m_tabs.InsertItem(kTabOverlayIndex, kOverlayRow);
    m_filling = false;
    SelectTab(overlayTab ? kTabOverlayIndex : kTabCategories);
  }
  Layout();
  UpdateOkButton();
  return true;
}

void CSelectContractDlg::BuildSectorTree() {
  if (m_tree == nullptr) return;
  m_tree->clear();
  m_sectorGroups.clear();
  std::string bytes;
  if (platform::ReadWholeFile(settings::GetBlockDefPath(), bytes) != platform::FileReadResult::kOk) return;
  const platform::ProfileDocument document(bytes);
  const std::vector<QPixmap> images = controls::LoadImageList(controls::kBitmapSmallIcons, kTreeImageWidth, kTreeMaskColour);
  const QIcon icon = kRowImage < static_cast<int>(images.size()) ? QIcon(images[kRowImage]) : QIcon();
  QList<QTreeWidgetItem*> roots;
  for (const std::string& section : document.SectionNames()) {
    if (foundation::TrimWhiteSpace(section).empty()) continue;
    auto* root = new QTreeWidgetItem(QStringList(QString::fromStdString(section)));
    root->setIcon(0, icon);
    for (const std::string& key : document.KeyNames(section)) {
      if (foundation::TrimWhiteSpace(key).empty()) continue;
      auto* child = new QTreeWidgetItem(root, QStringList(QString::fromStdString(key)));
      child->setIcon(0, icon);
    }
    m_sectorGroups.push_back(section);
    roots.push_back(root);
  }
  m_tree->addTopLevelItems(roots);
}

void CSelectContractDlg::FillCategories(bool excludeExchangeIndices) {
  const foundation::MarketType marketClass = foundation::GetMarketClass(m_marketType);
  for (const marketdata::CMarketTable* table : marketdata::GetMarketTableMap().Tables()) {
    const foundation::MarketType key = table->Key();
    // The sector table and the former names are no categories.
    if (key == kSectorTable || key >= 0xF000) continue;
    if (m_marketType != 0 && foundation::GetMarketClass(key) != marketClass) continue;
    const marketdata::MarketTableHead& head = table->Head();
    const int count = std::clamp<int>(head.entryCount, 0, marketdata::MarketTableHead::kMaxEntries);
    for (int i = 0; i < count; ++i) {
      const marketdata::MarketTypeEntry& entry = head.entries[static_cast<std::size_t>(i)];
      const std::string name(foundation::TrimWhiteSpace(entry.name));
      if (name.empty() || entry.stockCount <= 0) continue;
      if (excludeExchangeIndices && (entry.marketType == kShanghaiIndices || entry.marketType == kShenzhenIndices)) {
        continue;
      }
      const int row = m_leftList.InsertItem(m_leftList.GetItemCount(), name, kRowImage);
      m_leftList.SetItemData(row, entry.marketType);
    }
  }
}

void CSelectContractDlg::FillSectorNames(int kindMask) {
  std::vector<std::string> names;
  settings::GetSysConfig()->GetBlockNames(kindMask, &names);
  for (const std::string& name : names) {
    if (name.empty()) continue;
    m_leftList.InsertItem(m_leftList.GetItemCount(), name, kRowImage);
  }
}

void CSelectContractDlg::FillInstruments(const std::vector<foundation::CStockRecord*>& records) {
  const bool wasFilling = m_filling;
  m_filling = true;
  m_rightList.setUpdatesEnabled(false);
  m_rightList.DeleteAllItems();
  QList<QTreeWidgetItem*> rows;
  rows.reserve(static_cast<qsizetype>(records.size()));
  for (foundation::CStockRecord* record : records) {
    if (record == nullptr) continue;
    const int row = m_rightList.InsertItem(m_rightList.GetItemCount(), RowTextOf(*record));
    m_rightList.SetItemData(row, reinterpret_cast<std::intptr_t>(record));
  }
  m_rightList.setUpdatesEnabled(true);
  m_filling = wasFilling;
  SelectRow(m_rightList, 0);
}

std::vector<foundation::CStockRecord*> CSelectContractDlg::CategoryInstruments(foundation::MarketType type) {
  std::vector<foundation::CStockRecord*> records;
  settings::CodeRecord list;
  list.kind = kCategoryListKind;
  list.code.marketType = type;
  int count = 0;
  if (settings::CMainHost* host = settings::GetMainHost()) host->GetStocksOfCodeRecord(&list, count, &records, nullptr);
  return records;
}

void CSelectContractDlg::FillSectorMembers(const std::string& name) {
  std::vector<foundation::CStockRecord*> records;
  if (!name.empty()) settings::GetSysConfig()->ReadBlockMembers(&records, name, 0);
  FillInstruments(records);
}

void CSelectContractDlg::FillOverlayIndices() {
  std::vector<foundation::CStockRecord*> records;
  for (const char* code : kOverlayCodes) {
    // The composite under its own code, or the index the tables keep under the exchange's code.
    foundation::CStockRecord* record =
        settings::FindStockByCodeText(code, 0, marketdata::kFindByCode | marketdata::kFindNoDefault, false);
    if (record == nullptr) record = marketdata::GetIndexStock(marketdata::GetIndexKindOfCode(code));
    if (record != nullptr) records.push_back(record);
  }
  FillInstruments(records);
  // The index of the current page's exchange is preselected.
  foundation::MarketType current = 0;
  if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
    current = frame->GetCurrentCodeRecord().code.marketType;
  }
  const foundation::MarketType group = current & 0xFF00;
  int preselect = -1;
  for (int row = 0; row < m_rightList.GetItemCount(); ++row) {
    const auto* record = reinterpret_cast<const foundation::CStockRecord*>(m_rightList.GetItemData(row));
    if (record != nullptr && (record->Code().marketType & 0xFF00) == group && group != 0) preselect = row;
  }
  if (preselect >= 0) {
    m_rightList.clearSelection();
    SelectRow(m_rightList, preselect);
  }
}

void CSelectContractDlg::ShowTree(bool show) {
  if (m_tree != nullptr) m_tree->setVisible(show);
  m_leftList.setVisible(!show);
}

void CSelectContractDlg::SelectFirstLeftRow() {
  SelectRow(m_leftList, 0);
  UpdateOkButton();
}

void CSelectContractDlg::SelectTab(int index) {
  m_filling = true;
  if (m_tabs.GetCurSel() != index) m_tabs.SetCurSel(index);
  m_filling = false;
  if ((m_mode & kSelectCategory) != 0) return;
  m_rightList.DeleteAllItems();
  m_leftList.DeleteAllItems();
  if (index == kTabSystemSectors) {
    ShowTree(true);
    if (m_tree != nullptr && m_tree->topLevelItemCount() > 0) {
      QTreeWidgetItem* root = m_tree->topLevelItem(0);
      root->setExpanded(true);
      m_tree->setCurrentItem(root->childCount() > 0 ? root->child(0) : root);
      m_tree->setFocus();
    }
    UpdateOkButton();
    return;
  }
  ShowTree(false);
  if (index == kTabUserSectors) {
    PrepareList(m_leftList, 4);
    FillSectorNames(settings::kBlockKindUser);
  } else if (index == kTabOverlayIndex) {
    PrepareList(m_leftList, 8);
    m_leftList.InsertItem(0, kOverlayRow, kRowImage);
  } else {
    PrepareList(m_leftList, 4);
    FillCategories(false);
  }
  SelectFirstLeftRow();
}

void CSelectContractDlg::OnTreeSelection(QTreeWidgetItem* item) {
  if (item == nullptr) {
    if (m_tree != nullptr) m_tree->show();
    return;
  }
  m_rightList.DeleteAllItems();
  if (item->childCount() == 0 && item->parent() != nullptr) FillSectorMembers(item->text(0).toStdString());
  item->setExpanded(true);
  UpdateOkButton();
}

void CSelectContractDlg::WriteCategory(foundation::MarketType type, const std::string& text) {
  if (m_pCodeRecord == nullptr) return;
  m_pCodeRecord->code.marketType = type;
  m_pCodeRecord->SetName(text);
}

void CSelectContractDlg::OnListNotify(platform::WParam wParam, platform::LParam lParam) {
  const auto word = static_cast<std::uint32_t>(wParam);
  if (word == controls::kMsgLButtonDblClk) {
    if ((m_mode & kSelectCategory) != 0) OnOK();
    return;
  }
  if (word == 2) {
    // A double click on an instrument row.
    if ((m_mode & kSelectMultiple) == 0) Apply(reinterpret_cast<const foundation::CStockRecord*>(lParam));
    return;
  }
  const std::uint32_t style = word & 0xFFFF;
  if ((style != 4 && style != 8) || lParam == 0 || m_filling) return;
  const auto type = static_cast<foundation::MarketType>(word >> 16);
  const std::string text = *reinterpret_cast<const std::string*>(lParam);
  const bool categoryPick = (m_mode & kSelectCategory) != 0;
  if (style == 4) {
    if (categoryPick) {
      WriteCategory(type, text);
    } else if (CurrentTab() == kTabUserSectors) {
      FillSectorMembers(text);
    } else {
      FillInstruments(CategoryInstruments(type));
    }
    return;
  }
  if ((m_mode & kSelectOverlay) != 0 && text == kOverlayRow) {
    FillOverlayIndices();
  } else if (categoryPick) {
    WriteCategory(kSectorMarketType, text);
  } else {
    FillSectorMembers(text);
  }
}

bool CSelectContractDlg::Apply(const foundation::CStockRecord* stock) {
  if (stock == nullptr) return false;
  if ((m_mode & kSelectOverlay) != 0) {
    childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
    if (pages::CViewCutPage* page = frame != nullptr ? ChartPageOf(*frame) : nullptr) {
      pages::PageNotify notice;
      notice.code = kOverlayNoticeCode;
      notice.page = page;
      notice.stock = stock;
      platform::SendMessage(page->Handle(), pages::kMsgPanMode, kOverlayNoticeWord,
                            reinterpret_cast<platform::LParam>(&notice));
    }
  }
  if ((m_mode & kSelectOpen) != 0) {
    if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
      settings::CodeRecord record;
      record.code = stock->Code();
      platform::SendMessage(frame->Handle(), frame::CompileDragDataMessage(), childframe::kShowStockCode,
                            reinterpret_cast<platform::LParam>(&record));
    }
  }
  if ((m_mode & kSelectMultiple) != 0 && m_pStockArray != nullptr) {
    m_pStockArray->clear();
    for (int row = 0; row < m_rightList.GetItemCount(); ++row) {
      if ((m_rightList.GetItemState(row, controls::lvis::kSelected) & controls::lvis::kSelected) == 0) continue;
      m_pStockArray->push_back(reinterpret_cast<foundation::CStockRecord*>(m_rightList.GetItemData(row)));
    }
  }
  if ((m_mode & kSelectWriteCode) != 0 && m_pCodeRecord != nullptr) {
    m_pCodeRecord->code = stock->Code();
    controls::COrvBaseDialog::OnOK();
    return true;
  }
  return false;
}

void CSelectContractDlg::OnOK() {
  const int mark = m_rightList.GetSelectionMark();
  if (mark >= 0 && (m_mode & kSelectCategory) == 0) {
    if (Apply(reinterpret_cast<const foundation::CStockRecord*>(m_rightList.GetItemData(mark)))) return;
  }
  controls::COrvBaseDialog::OnOK();
}

void CSelectContractDlg::TakeKeyboardChoice(const foundation::StockCode& code) {
  foundation::CStockRecord* stock = settings::GetStockInfo(&code, false);
  if (stock == nullptr) return;
  if ((m_mode & kSelectMultiple) != 0 && m_pStockArray != nullptr) {
    m_pStockArray->assign(1, stock);
  } else if (Apply(stock)) {
    return;
  }
  controls::COrvBaseDialog::OnOK();
}

CSelectContractDlg::KeyTarget CSelectContractDlg::TargetOfKey(const controls::KeyMessage& message) const {
  if (message.target == nullptr) return KeyTarget::kControl;
  if (message.target == this) return KeyTarget::kDialog;
  const QWidget* child = message.target;
  while (child != nullptr && child->parentWidget() != this) child = child->parentWidget();
  return child != nullptr && controls::ControlId(child) != 0 ? KeyTarget::kControl : KeyTarget::kOther;
}

bool CSelectContractDlg::PreTranslateMessage(const controls::KeyMessage& message) {
  // A key for a window that is none of the dialog's controls (the keyboard entry opened in it) is
  // that window's own: Enter there takes the instrument chosen in it, not the list's row. Such a
  // key also reaches the dialog itself when that window passes it on (the shortcut check of a
  // key goes up to the parents): there Enter is left to the dialog's own default button too.
  const KeyTarget target = TargetOfKey(message);
  if (target == KeyTarget::kOther) return controls::COrvBaseDialog::PreTranslateMessage(message);
  // Enter in a list is OK, as on the button (the lists would take it for themselves).
  if (target == KeyTarget::kControl && message.message == controls::key_msg::kKeyDown &&
      (message.key == Qt::Key_Return || message.key == Qt::Key_Enter) && message.modifiers == Qt::NoModifier) {
    if (QWidget* ok = GetDlgItem(controls::kIdOk); ok != nullptr && ok->isEnabled()) OnOK();
    return true;
  }
  if (message.message == controls::key_msg::kKeyDown &&
      childframe::HandleKeyboardWizardKey(
          this, {childframe::kKeyMessageDown, message.key, KeyModifierBits(message.modifiers)}) != 0) {
    return true;
  }
  return controls::COrvBaseDialog::PreTranslateMessage(message);
}

platform::LResult CSelectContractDlg::OnMessage(platform::MessageId message, platform::WParam wParam,
                                                platform::LParam lParam) {
  if (message == controls::kMsgListNotify) {
    OnListNotify(wParam, lParam);
    UpdateOkButton();
    return 0;
  }
  foundation::StockCode code;
  if (const int answer = ReceivedInstrument(message, wParam, lParam, code); answer >= 0) {
    if (!code.IsNull()) TakeKeyboardChoice(code);
    return answer;
  }
  return controls::COrvBaseDialog::OnMessage(message, wParam, lParam);
}

void CSelectContractDlg::UpdateOkButton() {
  const bool marked = m_leftList.GetSelectionMark() >= 0 || m_rightList.GetSelectionMark() >= 0;
  const bool treeMarked = m_tree != nullptr && m_tree->isVisible() && m_tree->currentItem() != nullptr;
  if (QWidget* ok = GetDlgItem(controls::kIdOk)) ok->setEnabled(marked || treeMarked);
}

void CSelectContractDlg::OnSize(int width, int height) {
  controls::COrvBaseDialog::OnSize(width, height);
  Layout();
}

void CSelectContractDlg::Layout() {
  QWidget* ok = GetDlgItem(controls::kIdOk);
  QWidget* cancel = GetDlgItem(controls::kIdCancel);
  if (ok == nullptr || cancel == nullptr || m_leftList.parentWidget() == nullptr) return;
  if (!m_laidOut) {
    m_buttonSize = cancel->size();
    m_leftWidth = m_leftList.width();
    m_laidOut = true;
  }
  const int width = this->width();
  const int height = this->height();
  const int buttonTop = height - kMargin - m_buttonSize.height();
  cancel->setGeometry(width - kMargin - m_buttonSize.width(), buttonTop, m_buttonSize.width(), m_buttonSize.height());
  ok->setGeometry(cancel->x() - kGapX - m_buttonSize.width(), buttonTop, m_buttonSize.width(), m_buttonSize.height());
  const int tabHeight = std::max(1, m_buttonSize.height() - 3);
  m_tabs.setGeometry(kMargin, kMargin, std::max(1, width - 2 * kMargin), tabHeight);
  const int listTop = kMargin + tabHeight + kGapY;
  const int listHeight = std::max(1, buttonTop - kGapY - listTop);
  const bool full = (m_mode & kSelectCategory) != 0;
  const int leftWidth = full ? std::max(1, width - 2 * kMargin) : m_leftWidth;
  const QRect left(kMargin, listTop, leftWidth, listHeight);
  m_leftList.setGeometry(left);
  if (m_tree != nullptr) m_tree->setGeometry(left);
  const int rightLeft = left.right() + 1 + kGapX;
  m_rightList.setGeometry(rightLeft, listTop, std::max(1, width - kMargin - rightLeft), listHeight);
  if (QWidget* hint = GetDlgItem(kHint)) {
    hint->setGeometry(kMargin, buttonTop, std::max(1, ok->x() - kGapX - kMargin), m_buttonSize.height());
  }
}

}  // namespace dialogs
