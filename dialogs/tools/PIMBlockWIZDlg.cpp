#include "dialogs/tools/PIMBlockWIZDlg.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <filesystem>
#include <span>

#include "dialogs/tools/TabSetupTables.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "settings/BlockStore.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "sectors/SectorHooks.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace bw = block_wizard;

constexpr int kWizardSectorPicture = 9;
constexpr int kRecordRole = Qt::UserRole;
constexpr std::string_view kAllSectors = "全部板块";
// The sector folder holds at most this many member files worth listing; a folder of more is
// listed up to the bound.
constexpr std::size_t kMaxSectorFiles = 10000;

void RegisterWizardTemplates() {
  if (controls::FindDialogTemplate(kBlockWizardTemplate) != nullptr) return;
  DialogTemplate wizard;
  wizard.id = kBlockWizardTemplate;
  wizard.caption = "板块向导";
  wizard.size = {300, 230};
  wizard.items = {
      {bw::kBack, ItemKind::PushButton, "上一步(&B)", {64, 210, 54, 14}},
      {bw::kNext, ItemKind::PushButton, "下一步(&N)", {122, 210, 54, 14}},
      {controls::kIdOk, ItemKind::DefPushButton, "完成(&F)", {180, 210, 54, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {240, 210, 54, 14}},
  };
  controls::RegisterDialogTemplate(std::move(wizard));

  DialogTemplate block;
  block.id = kBlockPageTemplate;
  block.caption = "选择板块";
  block.size = {280, 190};
  block.style = controls::dialog_style::kChild;
  block.items = {
      {-1, ItemKind::Static, "板块分类：", {4, 2, 80, 8}},
      {bw::kCategories, ItemKind::ListView, "", {4, 12, 100, 150}},
      {-1, ItemKind::Static, "板块名称：", {110, 2, 80, 8}},
      {bw::kSectors, ItemKind::ListView, "", {110, 12, 166, 150}},
      {-1, ItemKind::Static, "板块：", {4, 170, 24, 8}},
      {bw::kSectorEdit, ItemKind::Edit, "", {30, 168, 150, 12}, controls::item_style::kDisabled | controls::item_style::kAutoHScroll},
      {bw::kNewSector, ItemKind::PushButton, "新建板块", {196, 167, 60, 14}},
  };
  controls::RegisterDialogTemplate(std::move(block));

  DialogTemplate stocks;
  stocks.id = kStockPageTemplate;
  stocks.caption = "选择股票";
  stocks.size = {280, 190};
  stocks.style = controls::dialog_style::kChild;
  stocks.items = {
      {bw::kMarketClass, ItemKind::ComboBox, "", {4, 2, 50, 12}},
      {bw::kMarket, ItemKind::ComboBox, "", {58, 2, 64, 12}},
      {bw::kSearchField, ItemKind::ComboBox, "", {4, 18, 50, 12}},
      {bw::kSearchText, ItemKind::Edit, "", {58, 18, 40, 12}, controls::item_style::kAutoHScroll},
      {bw::kSearch, ItemKind::PushButton, "查找", {100, 17, 22, 14}},
      {-1, ItemKind::Static, "可选股票：", {4, 34, 80, 8}},
      {bw::kAvailable, ItemKind::ListBox, "", {4, 44, 118, 142}},
      {bw::kAdd, ItemKind::PushButton, "添加 ->", {126, 60, 40, 14}},
      {bw::kAddAll, ItemKind::PushButton, "全部添加", {126, 78, 40, 14}},
      {bw::kRemove, ItemKind::PushButton, "<- 删除", {126, 106, 40, 14}},
      {bw::kRemoveAll, ItemKind::PushButton, "全部删除", {126, 124, 40, 14}},
      {-1, ItemKind::Static, "已选股票：", {170, 2, 80, 8}},
      {bw::kChosen, ItemKind::ListBox, "", {170, 12, 106, 156}},
      {bw::kUp, ItemKind::PushButton, "上移", {170, 172, 50, 14}},
      {bw::kDown, ItemKind::PushButton, "下移", {226, 172, 50, 14}},
  };
  controls::RegisterDialogTemplate(std::move(stocks));
}

void SayWizard(QWidget* owner, const char* text) {
  platform::MessageBox(owner, text, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
}

QString QUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

bool SameSectorName(std::string_view a, std::string_view b) { return settings::SameBlockName(a, b); }

foundation::CStockRecord* RecordOf(const QListWidgetItem* item) {
  return item != nullptr ? reinterpret_cast<foundation::CStockRecord*>(item->data(kRecordRole).value<qulonglong>()) : nullptr;
}

// The list box's own search: the first item that begins with the text, letter case aside.
int FindString(const QListWidget* list, const QString& text) {
  for (int row = 0; row < list->count(); ++row) {
    if (list->item(row)->text().startsWith(text, Qt::CaseInsensitive)) return row;
  }
  return -1;
}

void AppendItem(QListWidget* list, const QString& text, foundation::CStockRecord* record) {
  auto* item = new QListWidgetItem(text);
  item->setData(kRecordRole, QVariant::fromValue(static_cast<qulonglong>(reinterpret_cast<std::uintptr_t>(record))));
  list->addItem(item);
}

}  // namespace

// --- 选择板块 ---

PIMBlockPPageBlock::PIMBlockPPageBlock() : COrvBaseDialog(kBlockPageTemplate, nullptr) { RegisterWizardTemplates(); }

bool PIMBlockPPageBlock::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  m_categories.Attach(qobject_cast<QTreeWidget*>(GetDlgItem(bw::kCategories)));
  m_sectors.Attach(qobject_cast<QTreeWidget*>(GetDlgItem(bw::kSectors)));
  for (controls::SectorList* list : {&m_categories, &m_sectors}) {
    if (!*list) continue;
    list->SetColumns({{"", 200}}, false);
    list->View()->setRootIsDecorated(false);
    list->View()->setSelectionMode(QAbstractItemView::SingleSelection);
    list->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
  }
  if (m_sectors) {
    m_sectors.View()->setSortingEnabled(true);
    m_sectors.View()->sortByColumn(0, Qt::AscendingOrder);
    connect(m_sectors.View(), &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
      if (!m_filling && item != nullptr) OnSectorChosen(item->text(0).toStdString());
    });
  }
  if (m_categories) {
    connect(m_categories.View(), &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
      if (!m_filling && item != nullptr) OnCategoryChosen(item->text(0).toStdString());
    });
  }
  if (auto* button = qobject_cast<QPushButton*>(GetDlgItem(bw::kNewSector))) {
    connect(button, &QPushButton::clicked, this, [this] { OnNewSector(); });
  }
  FindUserSectorFiles();
  return true;
}

void PIMBlockPPageBlock::FindUserSectorFiles() {
  m_userSectorFiles.clear();
  std::error_code error;
  std::filesystem::directory_iterator it(settings::GetBlockFolder(), error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (m_userSectorFiles.size() >= kMaxSectorFiles) break;
    std::error_code kind;
    if (it->is_directory(kind) || it->path().extension() != ".blk") continue;
    const std::string title = it->path().stem().string();
    if (title.empty() || title == "." || title == ".." || SameSectorName(title, settings::kFavouritesBlockName)) continue;
    m_userSectorFiles.push_back(title);
  }
}

void PIMBlockPPageBlock::FillCategories() {
  if (!m_categories) return;
  m_filling = true;
  m_categories.DeleteAllItems();
  m_categories.Append(settings::kUserBlockSection, kWizardSectorPicture, 0);
  m_categories.Append(kAllSectors, kWizardSectorPicture, 0);
  for (const std::string& name : platform::ReadProfileSectionNames(settings::GetBlockDefPath())) {
    if (name.empty() || name == settings::kUserBlockSection || name == kAllSectors) continue;
    m_categories.Append(name, kWizardSectorPicture, 0);
  }
  int row = m_strCategory.empty() ? -1 : m_categories.FindExact(m_strCategory);
  if (row < 0) row = 0;
  m_categories.Select(row);
  m_filling = false;
  FillSectors();
}

void PIMBlockPPageBlock::FillSectors(const std::string& category) {
  if (!m_sectors) return;
  m_filling = true;
  m_sectors.DeleteAllItems();
  std::string name = category;
  if (name.empty() && m_categories && m_categories.SelectionMark() >= 0) {
    name = m_categories.Text(m_categories.SelectionMark());
  }
  if (name.empty()) {
    m_filling = false;
    return;
  }
  if (SameSectorName(name, settings::kUserBlockSection)) {
    m_sectors.Append(settings::kFavouritesBlockName, kWizardSectorPicture, 0);
    for (const std::string& key :
         platform::ReadProfileKeyNames(settings::GetUserBlockDefPath(), settings::kUserBlockSection)) {
      if (!key.empty() && key != settings::kFavouritesBlockName) m_sectors.Append(key, kWizardSectorPicture, 0);
    }
  } else if (SameSectorName(name, kAllSectors)) {
    FindUserSectorFiles();
    for (const std::string& file : m_userSectorFiles) {
      if (!file.empty() && file != settings::kFavouritesBlockName) m_sectors.Append(file, kWizardSectorPicture, 0);
    }
  } else {
    for (const std::string& key : platform::ReadProfileKeyNames(settings::GetBlockDefPath(), name)) {
      if (!key.empty()) m_sectors.Append(key, kWizardSectorPicture, 0);
    }
  }
  int row = m_strSector.empty() ? -1 : m_sectors.FindExact(m_strSector);
  if (row < 0 && m_sectors.Count() > 0) row = 0;
  m_sectors.Select(row);
  m_filling = false;
  if (row >= 0) m_strSector = m_sectors.Text(row);
}

void PIMBlockPPageBlock::OnCategoryChosen(const std::string& text) {
  if (text.empty()) return;
  if (QWidget* edit = GetDlgItem(bw::kSectorEdit)) edit->setEnabled(false);
  m_strCategory = text;
  FillSectors(text);
}

void PIMBlockPPageBlock::OnSectorChosen(const std::string& text) {
  if (text.empty()) return;
  if (QWidget* edit = GetDlgItem(bw::kSectorEdit)) edit->setEnabled(false);
  m_strSector = text;
  m_bNewSector = false;
  SetDlgItemText(bw::kSectorEdit, text);
}

void PIMBlockPPageBlock::OnNewSector() {
  if (QWidget* edit = GetDlgItem(bw::kSectorEdit)) {
    edit->setEnabled(true);
    edit->setFocus();
  }
  SetDlgItemText(bw::kSectorEdit, "新建板块");
  if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(bw::kSectorEdit))) edit->selectAll();
  m_strSector.clear();
  m_bNewSector = true;
}

void PIMBlockPPageBlock::ReadControls() {
  const std::string text = QString::fromStdString(GetDlgItemText(bw::kSectorEdit)).trimmed().toStdString();
  if (m_bNewSector || !text.empty()) m_strSector = text;
}

// --- 选择股票 ---

PIMBlockPPageT::PIMBlockPPageT() : COrvBaseDialog(kStockPageTemplate, nullptr) { RegisterWizardTemplates(); }

std::string PIMBlockPPageT::ItemText(const foundation::CStockRecord& record) {
  // A code shorter than its six places (a Hong Kong code) is shown without the blanks after it.
  std::string code = record.GetCodeText();
  code.erase(code.find_last_not_of(' ') + 1);
  const std::string name = record.GetName();
  return name.empty() ? code : code + " " + name;
}

bool PIMBlockPPageT::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  m_classes = qobject_cast<QComboBox*>(GetDlgItem(bw::kMarketClass));
  m_markets = qobject_cast<QComboBox*>(GetDlgItem(bw::kMarket));
  m_fields = qobject_cast<QComboBox*>(GetDlgItem(bw::kSearchField));
  m_available = qobject_cast<QListWidget*>(GetDlgItem(bw::kAvailable));
  m_chosen = qobject_cast<QListWidget*>(GetDlgItem(bw::kChosen));
  FillMarketClasses();
  FillMarkets(0);
  FillSearchFields();
  OnMarketChanged();
  if (m_classes != nullptr) connect(m_classes, &QComboBox::activated, this, [this](int) { OnClassChanged(); });
  if (m_markets != nullptr) connect(m_markets, &QComboBox::activated, this, [this](int) { OnMarketChanged(); });
  if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(bw::kSearchText))) {
    connect(edit, &QLineEdit::textChanged, this, [this] { SearchStocks(); });
  }
  if (m_available != nullptr) connect(m_available, &QListWidget::itemDoubleClicked, this, [this] { OnAdd(); });
  if (m_chosen != nullptr) connect(m_chosen, &QListWidget::itemDoubleClicked, this, [this] { OnRemove(); });
  return true;
}

void PIMBlockPPageT::FillMarketClasses() {
  if (m_classes == nullptr) return;
  m_classes->clear();
  const std::pair<const char*, int> classes[] = {
      {"股票", 0x1000}, {"港股", 0x2000}, {"期货", 0x4000}, {"外盘", 0x5000}, {"外汇", 0x8000}};
  for (const auto& [name, value] : classes) m_classes->addItem(QString::fromUtf8(name), value);
  m_classes->setCurrentIndex(0);
}

void PIMBlockPPageT::FillMarkets(foundation::MarketType marketClass) {
  if (m_markets == nullptr) return;
  if (marketClass == 0 && m_classes != nullptr && m_classes->currentIndex() >= 0) {
    marketClass = static_cast<foundation::MarketType>(m_classes->currentData().toInt());
  }
  m_markets->clear();
  m_markets->addItem(QStringLiteral("全部"), 0);
  if (marketClass != 0) {
    for (const TabMarketType& type : CollectTabMarketTypes(marketClass)) {
      m_markets->addItem(QUtf8(type.name), static_cast<int>(type.type));
    }
  }
  m_markets->setCurrentIndex(0);
}

void PIMBlockPPageT::FillSearchFields() {
  if (m_fields == nullptr) return;
  m_fields->clear();
  m_fields->addItem(QStringLiteral("代码"), 0);
  m_fields->addItem(QStringLiteral("名称"), 1);
  m_fields->setCurrentIndex(0);
}

void PIMBlockPPageT::ListMarketStocks(foundation::MarketType type, bool search, int field, const std::string& text) {
  settings::CMainHost* host = settings::GetMainHost();
  if (host == nullptr || m_available == nullptr) return;
  const int marketClass = m_classes != nullptr ? m_classes->currentData().toInt() : 0;
  settings::CodeRecord record;
  record.flags = 0x8100;  // a list of one market type
  record.code.marketType = static_cast<foundation::MarketType>(type | marketClass);
  std::vector<foundation::CStockRecord*> stocks;
  int count = 0;
  host->GetStocksOfCodeRecord(&record, count, &stocks, nullptr);
  const QString wanted = QUtf8(text);
  for (foundation::CStockRecord* stock : stocks) {
    if (stock == nullptr) continue;
    const QString item = QUtf8(ItemText(*stock));
    if (search) {
      const QString haystack = field == 1 ? item : item.section(u' ', 0, 0);
      if (!haystack.contains(wanted, Qt::CaseSensitive)) continue;
    }
    AppendItem(m_available, item, stock);
  }
}

void PIMBlockPPageT::ListSelectedMarket(bool search, int field, const std::string& text) {
  if (m_available == nullptr || m_markets == nullptr) return;
  m_available->clear();
  const int market = m_markets->currentIndex() >= 0 ? m_markets->currentData().toInt() : 0;
  if ((market & 0xFFFF) != 0) {
    ListMarketStocks(static_cast<foundation::MarketType>(market), search, field, text);
    return;
  }
  for (int i = 1; i < m_markets->count(); ++i) {
    ListMarketStocks(static_cast<foundation::MarketType>(m_markets->itemData(i).toInt()), search, field, text);
  }
}

void PIMBlockPPageT::OnMarketChanged() {
  const int field = m_fields != nullptr ? m_fields->currentData().toInt() : 0;
  ListSelectedMarket(false, field, {});
}

void PIMBlockPPageT::OnClassChanged() {
  FillMarkets(0);
  OnMarketChanged();
}

void PIMBlockPPageT::SearchStocks() {
  const std::string text = GetDlgItemText(bw::kSearchText);
  const int field = m_fields != nullptr ? m_fields->currentData().toInt() : 0;
  ListSelectedMarket(!text.empty(), field, text);
}

void PIMBlockPPageT::LoadSectorMembers(const std::string& name) {
  if (m_chosen == nullptr) return;
  m_chosen->clear();
  if (name.empty()) return;
  std::vector<foundation::CStockRecord*> members;
  settings::GetSysConfig()->ReadBlockMembers(&members, name, 0);
  for (foundation::CStockRecord* member : members) {
    if (member == nullptr) continue;
    const QString text = QUtf8(ItemText(*member));
    if (FindString(m_chosen, text) < 0) AppendItem(m_chosen, text, member);
  }
}

int PIMBlockPPageT::MoveItem(QListWidget* from, int row, QListWidget* to) {
  QListWidgetItem* item = from->takeItem(row);
  if (item == nullptr) return -1;
  if (FindString(to, item->text()) >= 0) {
    delete item;
    return -1;
  }
  to->addItem(item);
  return to->count() - 1;
}

void PIMBlockPPageT::OnAdd() {
  if (m_available == nullptr || m_chosen == nullptr) return;
  const int row = m_available->currentRow();
  if (row < 0 || m_available->currentItem() == nullptr || !m_available->currentItem()->isSelected()) return;
  const int moved = MoveItem(m_available, row, m_chosen);
  if (m_available->count() > 0) m_available->setCurrentRow(std::min(row, m_available->count() - 1));
  if (moved >= 0) m_chosen->setCurrentRow(moved);
}

void PIMBlockPPageT::OnAddAll() {
  if (m_available == nullptr || m_chosen == nullptr) return;
  while (m_available->count() > 0) MoveItem(m_available, 0, m_chosen);
  m_available->clear();
  if (m_chosen->count() > 0) m_chosen->setCurrentRow(0);
}

void PIMBlockPPageT::OnRemove() {
  if (m_available == nullptr || m_chosen == nullptr) return;
  const int row = m_chosen->currentRow();
  if (row < 0 || m_chosen->currentItem() == nullptr || !m_chosen->currentItem()->isSelected()) return;
  const int moved = MoveItem(m_chosen, row, m_available);
  if (m_chosen->count() > 0) m_chosen->setCurrentRow(std::min(row, m_chosen->count() - 1));
  if (moved >= 0) m_available->setCurrentRow(moved);
}

void PIMBlockPPageT::OnRemoveAll() {
  if (m_available == nullptr || m_chosen == nullptr) return;
  while (m_chosen->count() > 0) MoveItem(m_chosen, 0, m_available);
  if (m_available->count() > 0) m_available->setCurrentRow(0);
}

void PIMBlockPPageT::MoveListItem(QListWidget* list, bool up) {
  if (list == nullptr || list->currentItem() == nullptr || !list->currentItem()->isSelected()) return;
  const int row = list->currentRow();
  const int other = up ? row - 1 : row + 1;
  if (other < 0 || other >= list->count()) return;
  QListWidgetItem* a = list->item(row);
  QListWidgetItem* b = list->item(other);
  const QString text = a->text();
  const QVariant data = a->data(kRecordRole);
  a->setText(b->text());
  a->setData(kRecordRole, b->data(kRecordRole));
  b->setText(text);
  b->setData(kRecordRole, data);
  list->setCurrentRow(other);
}

std::vector<foundation::CStockRecord*> PIMBlockPPageT::ChosenRecords() const {
  std::vector<foundation::CStockRecord*> records;
  for (int row = 0; m_chosen != nullptr && row < m_chosen->count(); ++row) {
    if (foundation::CStockRecord* record = RecordOf(m_chosen->item(row))) records.push_back(record);
  }
  return records;
}

bool PIMBlockPPageT::OnCommand(std::uint32_t id) {
  switch (id) {
    case bw::kSearch: SearchStocks(); return true;
    case bw::kAdd: OnAdd(); return true;
    case bw::kAddAll: OnAddAll(); return true;
    case bw::kRemove: OnRemove(); return true;
    case bw::kRemoveAll: OnRemoveAll(); return true;
    case bw::kUp: MoveListItem(m_chosen, true); return true;
    case bw::kDown: MoveListItem(m_chosen, false); return true;
    default: return COrvBaseDialog::OnCommand(id);
  }
}

// --- 板块向导 ---

PIMBlockWIZDlg::PIMBlockWIZDlg(QWidget* parent) : COrvBaseDialog(kBlockWizardTemplate, parent) {
  RegisterWizardTemplates();
}

bool PIMBlockWIZDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  m_pages.clear();
  m_titles.clear();
  m_nCurrent = 0;
  m_nLast = 0;
  m_pageBlock.Create(kBlockPageTemplate, this);
  m_pageBlock.m_strSector = m_strSector;
  m_pageBlock.m_strCategory = m_strCategory;
  m_pageBlock.FillCategories();
  AddPage(&m_pageBlock, "选择板块");
  m_nLast = 1;
  m_pageStocks.Create(kStockPageTemplate, this);
  AddPage(&m_pageStocks, "选择股票");
  // The names of the start are the page's own choice from here on: Next compares against them.
  m_strSector.clear();
  ShowPage(0);
  setWindowTitle(QStringLiteral("选择板块"));
  UpdateButtons();
  return true;
}

void PIMBlockWIZDlg::AddPage(QWidget* page, const std::string& title) {
  m_pages.emplace_back(page);
  m_titles.push_back(title);
  const QRect client = rect();
  page->setGeometry(kMargin, kMargin, client.width() - 2 * kMargin, client.height() - 5 * kMargin);
  page->setVisible(m_pages.size() == 1);
}

void PIMBlockWIZDlg::ShowPage(int index) {
  if (index < 0 || index >= static_cast<int>(m_pages.size())) return;
  if (index == m_nCurrent && m_pages[static_cast<std::size_t>(index)]->isVisible()) return;
  if (QWidget* current = m_pages[static_cast<std::size_t>(m_nCurrent)]) current->hide();
  if (QWidget* next = m_pages[static_cast<std::size_t>(index)]) next->show();
  m_nCurrent = index;
  setWindowTitle(QUtf8(m_titles[static_cast<std::size_t>(index)]));
}

void PIMBlockWIZDlg::UpdateButtons() {
  if (QWidget* back = GetDlgItem(bw::kBack)) back->setEnabled(m_nCurrent != 0);
  if (QWidget* next = GetDlgItem(bw::kNext)) next->setEnabled(m_nCurrent != m_nLast);
  if (QWidget* finish = GetDlgItem(controls::kIdOk)) finish->setEnabled(m_nCurrent == m_nLast);
}

void PIMBlockWIZDlg::OnBack() {
  ShowPage(m_nCurrent - 1);
  UpdateButtons();
}

void PIMBlockWIZDlg::OnNext() {
  if (m_nCurrent >= m_nLast) return;
  m_pageBlock.ReadControls();
  const std::string name = m_pageBlock.m_strSector;
  if (name.empty()) {
    SayWizard(this, "请输入或选择维护的板块");
    return;
  }
  // The name becomes the member file's name: one the sector store cannot hold is refused here,
  // before the user composes members that could not be written.
  if (!settings::IsValidBlockName(name)) {
    SayWizard(this, "不合法的板块名称!");
    return;
  }
  if (name != m_strSector) m_pageStocks.LoadSectorMembers(name);
  m_strSector = name;
  m_titles[static_cast<std::size_t>(m_nCurrent + 1)] = name + "维护";
  ShowPage(m_nCurrent + 1);
  UpdateButtons();
}

void PIMBlockWIZDlg::OnOK() {
  if (m_nCurrent != m_nLast) return;
  m_pageBlock.ReadControls();
  m_strSector = m_pageBlock.m_strSector;
  m_strCategory = m_pageBlock.m_strCategory;
  const std::vector<foundation::CStockRecord*> records = m_pageStocks.ChosenRecords();
  if (!records.empty()) {
    const bool systemFile = !SameSectorName(m_strCategory, settings::kUserBlockSection) && !SameSectorName(m_strCategory, kAllSectors);
    settings::CSysConfig& config = *settings::GetSysConfig();
    const std::span<const foundation::CStockRecord* const> codes(records.data(), records.size());
    if (m_pageBlock.m_bNewSector) {
      config.UpdateBlock(m_strSector, settings::BlockOperation::kFileUnderCategory, {}, m_strCategory, systemFile);
    }
    // The chosen stocks become the members in one write: never an emptied sector between two.
    config.UpdateBlock(m_strSector, settings::BlockOperation::kReplaceList, codes, {}, systemFile);
    controls::NotifySectorsChanged();
  }
  COrvBaseDialog::OnOK();
}

bool PIMBlockWIZDlg::OnCommand(std::uint32_t id) {
  switch (id) {
    case bw::kBack: OnBack(); return true;
    case bw::kNext: OnNext(); return true;
    default: return COrvBaseDialog::OnCommand(id);
  }
}

bool RunBlockWizard(QWidget* parent, std::string& category, std::string& sector) {
  PIMBlockWIZDlg wizard(parent);
  wizard.m_strCategory = category;
  wizard.m_strSector = sector;
  if (wizard.DoModal() != controls::kIdOk) return false;
  category = wizard.m_strCategory;
  sector = wizard.m_strSector;
  return true;
}

}  // namespace dialogs
