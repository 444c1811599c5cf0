#include "sectors/AddToBlockDlg.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QTreeWidget>
#include <cstdio>

#include "foundation/AsciiText.h"
#include "sectors/NewNameDlg.h"
#include "sectors/SectorHooks.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"

namespace controls {
namespace {

using namespace add_to_block;
using platform::MessageBoxButtons;
using platform::MessageBoxIcon;
using settings::BlockOperation;

// Mode bits.
constexpr int kModeManaged = 0x3B;      // single selection; buttons managed by UpdateControls
constexpr int kModeViewOnly = 4;        // no label editing; sectors sorted
constexpr int kModePicker = 64;         // no member list; OK reports the chosen sector
constexpr int kModeDoubleClickOk = 2;   // a double click on a sector acts as OK
constexpr int kModeCategories = 0x7F;   // the category list is filled
constexpr int kModeFavouritesRow = 0x7B;

constexpr int kRowImage = 9;
constexpr int kOldNameRole = Qt::UserRole + 2;

void RegisterAddToBlockTemplate() {
  DialogTemplate t;
  t.id = kAddToBlockTemplate;
  t.caption = "加入到板块";
  t.size = {370, 209};
  t.items = {
      {-1, ItemKind::Static, "板块分类:", {7, 4, 80, 8}},
      {kCategoryList, ItemKind::ListView, "", {7, 14, 95, 150}},
      {kNewCategory, ItemKind::PushButton, "新建分类", {7, 168, 45, 14}, item_style::kHidden},
      {kDeleteCategory, ItemKind::PushButton, "删除分类", {57, 168, 45, 14}, item_style::kHidden},
      {kStatus, ItemKind::Edit, "", {7, 188, 200, 14}, item_style::kReadOnly},
      {-1, ItemKind::Static, "板块:", {108, 4, 80, 8}},
      {kSectorList, ItemKind::ListView, "", {108, 14, 120, 80}},
      {kMemberList, ItemKind::ListView, "", {108, 98, 120, 86}},
      {-1, ItemKind::Static, "指定字段分组:", {234, 4, 60, 8}},
      {kFieldGroups, ItemKind::ComboBox, "", {234, 14, 128, 80}},
      {kNewSector, ItemKind::PushButton, "新建板块", {234, 34, 60, 14}},
      {kRenameSector, ItemKind::PushButton, "板块改名", {302, 34, 60, 14}},
      {kClearSector, ItemKind::PushButton, "清空板块", {234, 52, 60, 14}, item_style::kDisabled},
      {kDeleteSector, ItemKind::PushButton, "删除板块", {302, 52, 60, 14}, item_style::kDisabled},
      {kMoveTo, ItemKind::PushButton, "移动到...", {234, 70, 60, 14}, item_style::kHidden | item_style::kDisabled},
      {kAddStocks, ItemKind::PushButton, "增加合约", {234, 98, 60, 14}},
      {kRemoveStocks, ItemKind::PushButton, "删除合约", {302, 98, 60, 14}},
      {kSectorWizard, ItemKind::PushButton, "板块向导", {234, 116, 60, 14}},
      {kAssignHeader, ItemKind::PushButton, "指定抬头->", {302, 116, 60, 14}, item_style::kHidden},
      {kSaveOldFormat, ItemKind::PushButton, "存为1.5格式", {302, 134, 60, 14}, item_style::kHidden},
      {kHint, ItemKind::Static, "可直接从键盘输入股票增加代码", {234, 152, 128, 8}, item_style::kHidden},
      {kIdOk, ItemKind::DefPushButton, "确定", {248, 188, 55, 14}, item_style::kDisabled},
      {kIdCancel, ItemKind::PushButton, "关闭", {307, 188, 55, 14}},
  };
  RegisterDialogTemplate(std::move(t));
}

void Warn(QWidget* parent, const std::string& text, std::string_view title = "提示") {
  platform::MessageBox(parent, text, {MessageBoxButtons::Ok, MessageBoxIcon::Warning}, title);
}

bool AskYesNo(QWidget* parent, const std::string& text) {
  return platform::MessageBox(parent, text, {MessageBoxButtons::YesNo, MessageBoxIcon::Question}, "提示：") ==
         platform::MessageBoxAnswer::Yes;
}

std::string Trimmed(std::string_view text) { return std::string(foundation::TrimWhiteSpace(text)); }

std::string CountText(const std::string& name, const char* format, int count) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, count);
  return name + buffer;
}

}  // namespace

CAddToBlockDlg::CAddToBlockDlg(int mode, platform::Window* notify)
    : COrvBaseDialog(kAddToBlockTemplate, notify), m_nMode(mode), m_pNotify(notify) {
  if (FindDialogTemplate(kAddToBlockTemplate) == nullptr) RegisterAddToBlockTemplate();
}

CAddToBlockDlg::~CAddToBlockDlg() = default;

void CAddToBlockDlg::EnableItem(int id, bool enable) {
  if (QWidget* item = GetDlgItem(id)) item->setEnabled(enable);
}

void CAddToBlockDlg::ShowItem(int id, bool show) {
  if (QWidget* item = GetDlgItem(id)) item->setVisible(show);
}

void CAddToBlockDlg::SetStatus(const std::string& text) {
  m_strStatus = text;
  SetDlgItemText(kStatus, text);
}

bool CAddToBlockDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  m_categories.Attach(qobject_cast<QTreeWidget*>(GetDlgItem(kCategoryList)));
  m_sectors.Attach(qobject_cast<QTreeWidget*>(GetDlgItem(kSectorList)));
  m_members.Attach(qobject_cast<QTreeWidget*>(GetDlgItem(kMemberList)));
  m_fieldGroups = qobject_cast<QComboBox*>(GetDlgItem(kFieldGroups));
  for (SectorList* list : {&m_categories, &m_sectors, &m_members}) {
    if (!*list) continue;
    list->SetColumns({{"", 200}}, false);
    list->View()->setRootIsDecorated(false);
    list->View()->setSelectionMode(QAbstractItemView::SingleSelection);
  }
  if (m_members) m_members.View()->setSelectionMode(QAbstractItemView::ExtendedSelection);
  if (m_sectors) {
    m_sectors.View()->setSortingEnabled((m_nMode & kModeViewOnly) != 0);
    if ((m_nMode & kModeViewOnly) != 0) m_sectors.View()->sortByColumn(0, Qt::AscendingOrder);
    m_sectors.View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_sectors.View(), &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
      if (m_filling || item == nullptr) return;
      UpdateControls();
      FillMembers(item->text(0).toStdString());
      if ((m_nMode & kModePicker) != 0) {
        SetStatus(CountText(item->text(0).toStdString(), " 股票名称:%4d", m_members.Count()));
      }
      UpdateControls();
    });
    connect(m_sectors.View(), &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*) {
      const int low = m_nMode & 0xFFFF;
      if ((m_nMode & kModeDoubleClickOk) != 0 && m_nMode != -1 && low != 0xF1 && low != 0xF2) OnOK();
    });
    connect(m_sectors.View(), &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
      if (m_filling || column != 0 || item == nullptr) return;
      RenameSector(m_sectors.View()->indexOfTopLevelItem(item), item->text(0).toStdString());
    });
  }
  if (m_categories) {
    connect(m_categories.View(), &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
      if (m_filling || item == nullptr) return;
      UpdateControls();
      m_strCategory = item->text(0).toStdString();
      FillSectors(m_strCategory);
      UpdateControls();
    });
  }
  if (m_members) {
    connect(m_members.View(), &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
      OpenMemberStock(m_members.Record(m_members.View()->indexOfTopLevelItem(item)));
    });
  }
  if (m_fieldGroups != nullptr) {
    connect(m_fieldGroups, &QComboBox::activated, this, [this](int) { OnFieldGroupChange(); });
  }
  FillFieldGroups();
  LoadSystemCategories();
  SetCaptionByMode();
  FillCategories();
  UpdateControls();
  EnsureFavouritesFile();
  return true;
}

void CAddToBlockDlg::SetCaptionByMode() {
  const char* caption = "板块设置";
  switch (m_nMode) {
    case 2: caption = "添加到板块..."; break;
    case 4: caption = "查看系统板块"; break;
    case 8: caption = "自定义板块"; break;
    case 16: caption = "保存到板块..."; break;
    case 32: caption = "选择板块..."; break;
    case 64: caption = "选股至板块"; break;
    default: break;
  }
  setWindowTitle(QString::fromUtf8(caption));
  if (m_nMode == 8 || (m_nMode != 2 && m_nMode != 4 && m_nMode != 16 && m_nMode != 32 && m_nMode != 64)) {
    ShowItem(kHint, true);
  }
}

void CAddToBlockDlg::FillFieldGroups() {
  if (m_fieldGroups == nullptr) return;
  m_fieldGroups->clear();
  m_fieldGroups->addItem(QStringLiteral("缺省"));
  const SectorHooks& hooks = GetSectorHooks();
  if (hooks.columnGroupNames) {
    for (const std::string& name : hooks.columnGroupNames()) m_fieldGroups->addItem(QString::fromStdString(name));
  }
  m_fieldGroups->setCurrentIndex(0);
}

void CAddToBlockDlg::LoadSystemCategories() {
  m_systemCategories.clear();
  settings::GetSysConfig()->GetIniKeys(nullptr, m_systemCategories, settings::GetBlockDefPath());
}

bool CAddToBlockDlg::IsSystemCategory(std::string_view name) const {
  for (const std::string& category : m_systemCategories) {
    if (settings::SameBlockName(category, name)) return true;
  }
  return false;
}

void CAddToBlockDlg::FillCategories() {
  m_filling = true;
  m_categories.DeleteAllItems();
  if ((m_nMode & kModeCategories) != 0) {
    m_categories.Append(settings::kUserBlockSection, kRowImage, 0);
    for (const std::string& category : m_systemCategories) {
      if (!category.empty() && category != settings::kUserBlockSection) m_categories.Append(category, kRowImage, 0);
    }
  }
  m_filling = false;
  SelectCategory(0);
  if (m_categories.Count() == 0) FillSectors();
}

void CAddToBlockDlg::SelectCategory(int row) {
  if (row < 0 || row >= m_categories.Count()) return;
  m_filling = true;
  m_categories.Select(row);
  m_filling = false;
  m_strCategory = m_categories.Text(row);
  FillSectors(m_strCategory);
  UpdateControls();
}

void CAddToBlockDlg::SelectSector(int row) {
  if (row < 0 || row >= m_sectors.Count()) return;
  m_filling = true;
  m_sectors.Select(row);
  m_filling = false;
  FillMembers(m_sectors.Text(row));
  UpdateControls();
}

void CAddToBlockDlg::FillSectors(const std::string& category) {
  settings::CSysConfig& config = *settings::GetSysConfig();
  m_filling = true;
  m_sectors.DeleteAllItems();
  std::string name = category.empty() ? m_categories.Text(m_categories.SelectionMark()) : category;
  std::vector<std::string> keys;
  if (!name.empty()) {
    const std::string favourites(settings::kFavouritesBlockName);
    if (settings::SameBlockName(name, settings::kUserBlockSection)) {
      if ((m_nMode & kModeFavouritesRow) != 0) keys.push_back(favourites);
      std::vector<std::string> user;
      const std::string section(settings::kUserBlockSection);
      config.GetIniKeys(&section, user, settings::GetUserBlockDefPath());
      for (std::string& key : user) {
        if (!key.empty() && key != favourites) keys.push_back(std::move(key));
      }
    } else {
      config.GetIniKeys(&name, keys, settings::GetBlockDefPath());
    }
  }
  const bool editable = (m_nMode & kModeViewOnly) == 0;
  for (const std::string& key : keys) {
    if (key.empty()) continue;
    const int row = m_sectors.Append(key, kRowImage, 0);
    QTreeWidgetItem* item = m_sectors.View()->topLevelItem(row);
    item->setData(0, kOldNameRole, QString::fromStdString(key));
    if (editable && key != settings::kFavouritesBlockName) item->setFlags(item->flags() | Qt::ItemIsEditable);
  }
  m_filling = false;
  if (m_sectors.Count() > 0) {
    SelectSector(0);
  } else {
    FillMembers();
  }
}

void CAddToBlockDlg::FillMembers(const std::string& sector) {
  m_members.DeleteAllItems();
  const std::string name = sector.empty() ? m_sectors.Text(m_sectors.SelectionMark()) : sector;
  if (name.empty()) return;
  std::vector<foundation::CStockRecord*> records;
  settings::GetSysConfig()->ReadBlockMembers(&records, name, 0);
  for (foundation::CStockRecord* record : records) {
    if (record != nullptr) m_members.Append(record->GetName(), 0, reinterpret_cast<std::intptr_t>(record));
  }
  SetStatus(CountText(name, " 合约数:%4d只", m_members.Count()));
  m_members.Select(0);
  if (m_fieldGroups != nullptr && m_fieldGroups->count() > 1) {
    std::string group;
    settings::GetSysConfig()->GetIniString(kColumnGroupSection, name, group);
    const int found = group.empty() ? -1 : m_fieldGroups->findText(QString::fromStdString(group), Qt::MatchStartsWith);
    m_fieldGroups->setCurrentIndex(found >= 1 ? found : (group.empty() ? 1 : 0));
  }
}

void CAddToBlockDlg::UpdateControls() {
  const int managed[] = {kNewCategory, kDeleteCategory, kNewSector, kRenameSector, kClearSector,
                         kDeleteSector, kMoveTo, kAddStocks, kRemoveStocks};
  ShowItem(kNewCategory, false);
  ShowItem(kDeleteCategory, false);
  for (int id : managed) EnableItem(id, false);
  if ((m_nMode & kModeManaged) != 0) {
    if (m_sectors) m_sectors.View()->setSelectionMode(QAbstractItemView::SingleSelection);
    EnableItem(kNewCategory, true);
    EnableItem(kDeleteCategory, true);
    const bool user = settings::SameBlockName(m_strCategory, settings::kUserBlockSection);
    if (user) {
      for (int id : managed) EnableItem(id, true);
    }
    EnableItem(kClearSector, m_members.Count() > 0 || (user && m_sectors.Count() > 0));
    const bool any = m_sectors.Count() > 0;
    EnableItem(kRenameSector, any);
    EnableItem(kAddStocks, any);
    EnableItem(kRemoveStocks, any);
    EnableItem(kIdCancel, true);
  } else if (m_sectors) {
    m_sectors.View()->setSelectionMode(QAbstractItemView::ExtendedSelection);
  }
  const bool picker = (m_nMode & kModePicker) != 0;
  ShowItem(kMemberList, !picker);
  ShowItem(kAddStocks, !picker);
  ShowItem(kRemoveStocks, !picker);
  if (m_sectors && m_members) {
    QRect sectors = m_sectors.View()->geometry();
    const QRect members = m_members.View()->geometry();
    sectors.setBottom(picker ? members.bottom() : members.top() - 6);
    m_sectors.View()->setGeometry(sectors);
  }
  EnableItem(kIdOk, true);
}

std::string CAddToBlockDlg::RefusalOf(const std::string& name, int exceptRow) const {
  if (platform::Utf8ToGbk(name).size() > kMaxSectorNameBytes) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, " 板块名称长度超过最大数: %i 个字符,输入将被自动取消! ",
                  static_cast<int>(kMaxSectorNameBytes));
    return buffer;
  }
  if (!settings::IsValidBlockName(name)) {
    return "板块名称不能含有 / \\ = 或控制字符，也不能以 [ ; . 开头，输入将被自动取消!";
  }
  const int row = m_sectors.FindExact(name);
  // A sector of another category, or one whose member file exists, has the name too: its members
  // would be emptied or written over.
  if ((row >= 0 && row != exceptRow) || platform::IsRegularFile(settings::GetBlockFilePath(name))) {
    return exceptRow < 0 ? "板块名重复，加入不起效，输入将被自动取消!" : "板块名重复，改名不起效，输入将被自动取消!";
  }
  return {};
}

void CAddToBlockDlg::OnNewSector() {
  CNewNameDlg dialog(this);
  if (dialog.DoModal() != kIdOk) return;
  CreateSector(dialog.m_strName, dialog.m_nKind);
}

bool CAddToBlockDlg::CreateSector(const std::string& typedName, int kind) {
  std::string name = Trimmed(typedName);
  if (name.empty()) return false;
  if (kind == 0 && name.rfind("自选", 0) != 0) name = "自选" + name;
  if (const std::string refusal = RefusalOf(name, -1); !refusal.empty()) {
    Warn(this, refusal);
    return false;
  }
  std::string category = m_categories.Text(m_categories.SelectionMark());
  const bool watch = name.rfind("自选", 0) == 0;
  if (watch && category == kAllSystemCategory) {
    if (const int row = m_categories.FindExact(kAllUserCategory); row >= 0) SelectCategory(row);
  } else if (!watch && category == kAllUserCategory) {
    if (const int row = m_categories.FindExact(kAllSystemCategory); row >= 0) SelectCategory(row);
  }
  category = m_categories.Text(m_categories.SelectionMark());
  if (category == kAllUserCategory || category == kAllSystemCategory) category.clear();
  settings::CSysConfig& config = *settings::GetSysConfig();
  if (config.UpdateBlock(name, BlockOperation::kClear, {}, category) != 1) {
    Warn(this, "板块文件不能写入，新建板块未成功!");
    return false;
  }
  m_filling = true;
  const int row = m_sectors.Append(name, kRowImage, 0);
  QTreeWidgetItem* item = m_sectors.View()->topLevelItem(row);
  item->setData(0, kOldNameRole, QString::fromStdString(name));
  if ((m_nMode & kModeViewOnly) == 0) item->setFlags(item->flags() | Qt::ItemIsEditable);
  m_filling = false;
  SelectSector(row);
  NotifySectorsChanged();
  EnableItem(kClearSector, true);
  EnableItem(kDeleteSector, true);
  EnableItem(kIdOk, true);
  if (m_fieldGroups != nullptr) {
    m_fieldGroups->setCurrentIndex(0);
    const std::string group = m_fieldGroups->currentText().toStdString();
    config.WriteIniString(kColumnGroupSection, &name, &group);
  }
  return true;
}

void CAddToBlockDlg::OnRenameSector() {
  if (!m_sectors) return;
  m_sectors.View()->setFocus();
  const int row = m_sectors.SelectionMark();
  if (row < 0) return;
  if (settings::SameBlockName(m_sectors.Text(row), settings::kFavouritesBlockName)) {
    Warn(this, "对不起,自选板块不能进行改名!");
    return;
  }
  m_sectors.View()->editItem(m_sectors.View()->topLevelItem(row), 0);
}

bool CAddToBlockDlg::RenameSector(int row, const std::string& typedName) {
  if (row < 0 || row >= m_sectors.Count()) return false;
  QTreeWidgetItem* item = m_sectors.View()->topLevelItem(row);
  m_strOldName = item->data(0, kOldNameRole).toString().toStdString();
  const std::string name = Trimmed(typedName);
  auto restore = [&] {
    m_filling = true;
    item->setText(0, QString::fromStdString(m_strOldName));
    m_filling = false;
  };
  if (name == m_strOldName || name.empty() || m_strOldName == settings::kFavouritesBlockName) {
    restore();
    return false;
  }
  if (const std::string refusal = RefusalOf(name, row); !refusal.empty()) {
    restore();
    Warn(this, refusal);
    return false;
  }
  if (!settings::RenameBlock(*settings::GetSysConfig(), m_strOldName, name, DefinitionFileOfCategory())) {
    restore();
    Warn(this, "板块文件不能改名，改名不起效!");
    return false;
  }
  m_filling = true;
  item->setText(0, QString::fromStdString(name));
  item->setData(0, kOldNameRole, QString::fromStdString(name));
  m_filling = false;
  NotifySectorsChanged();
  return true;
}

std::string CAddToBlockDlg::DefinitionFileOfCategory() const {
  if (!settings::SameBlockName(m_strCategory, settings::kUserBlockSection) && IsSystemCategory(m_strCategory)) {
    return settings::GetBlockDefPath();
  }
  return settings::GetUserBlockDefPath();
}

void CAddToBlockDlg::OnClearSector() {
  const std::vector<int> rows = m_sectors.SelectedRows();
  if (rows.empty()) return;
  if (!AskYesNo(this, "请确认是否清空 ？")) return;
  for (int row : rows) settings::GetSysConfig()->UpdateBlock(m_sectors.Text(row), BlockOperation::kClear);
  SetStatus(CountText(m_sectors.Text(m_sectors.SelectionMark()), " 股票数:%4d只", 0));
  m_members.DeleteAllItems();
}

void CAddToBlockDlg::OnDeleteSector() {
  const std::vector<int> rows = m_sectors.SelectedRows();
  if (rows.empty()) return;
  if (!AskYesNo(this, "请确认是否删除？")) return;
  std::vector<int> deleted;
  for (int row : rows) {
    if (settings::SameBlockName(m_sectors.Text(row), settings::kFavouritesBlockName)) {
      platform::MessageBox(this, "对不起,自选板块不能删除!", {MessageBoxButtons::OkCancel, MessageBoxIcon::Warning},
                           "警告：");
      break;
    }
    settings::GetSysConfig()->UpdateBlock(m_sectors.Text(row), BlockOperation::kDelete);
    deleted.push_back(row);
  }
  m_filling = true;
  for (auto it = deleted.rbegin(); it != deleted.rend(); ++it) m_sectors.Delete(*it);
  m_filling = false;
  SetStatus({});
  m_members.DeleteAllItems();
  SelectSector(0);
  UpdateControls();
  NotifySectorsChanged();
}

void CAddToBlockDlg::OnAddStocks() {
  const SectorHooks& hooks = GetSectorHooks();
  std::vector<foundation::CStockRecord*> chosen;
  if (!hooks.chooseContracts || !hooks.chooseContracts(this, chosen) || chosen.empty()) return;
  AddStocks(chosen);
}

void CAddToBlockDlg::AddStocks(const std::vector<foundation::CStockRecord*>& records) {
  const int sector = m_sectors.SelectionMark();
  if (sector < 0 || records.empty()) return;
  const std::string name = m_sectors.Text(sector);
  std::vector<const foundation::CStockRecord*> list(records.begin(), records.end());
  settings::GetSysConfig()->UpdateBlock(name, BlockOperation::kAddList, list);
  for (foundation::CStockRecord* record : records) {
    if (record == nullptr) continue;
    int row = m_members.FindExact(record->GetName());
    if (row < 0) row = m_members.Append(record->GetName(), 0, reinterpret_cast<std::intptr_t>(record));
    m_members.Select(row);
  }
  UpdateControls();
  SetStatus(CountText(name, " 股票数:%4d只", m_members.Count()));
}

void CAddToBlockDlg::OnRemoveStocks() {
  const std::vector<int> rows = m_members.SelectedRows();
  const int sector = m_sectors.SelectionMark();
  if (rows.empty() || sector < 0) return;
  const std::string name = m_sectors.Text(sector);
  std::vector<const foundation::CStockRecord*> removed;
  for (int row : rows) removed.push_back(m_members.Record(row));
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) m_members.Delete(*it);
  const int next = rows.back() - static_cast<int>(rows.size()) + 1;
  m_members.Select(next < m_members.Count() ? next : m_members.Count() - 1);
  // Only the removed members leave the file; members the data store does not know stay.
  settings::RemoveBlockMembers(*settings::GetSysConfig(), name, removed);
  SetStatus(CountText(name, " 股票数:%4d只", m_members.Count()));
  UpdateControls();
}

void CAddToBlockDlg::OnDeleteCategory() {
  const int row = m_categories.SelectionMark();
  if (row < 0) return;
  const std::string category = m_categories.Text(row);
  if (settings::SameBlockName(category, kAllUserCategory) || settings::SameBlockName(category, kAllSystemCategory) ||
      settings::SameBlockName(category, kFrequentCategory) || IsSystemCategory(category)) {
    platform::MessageBox(this, "对不起，\"" + category + "\"分类不能删除！",
                         {MessageBoxButtons::Ok, MessageBoxIcon::Information}, "提示：");
    return;
  }
  if (!AskYesNo(this, "请确认是否删除 \"" + category + "\" 分类？")) return;
  m_filling = true;
  m_categories.Delete(row);
  m_sectors.DeleteAllItems();
  m_members.DeleteAllItems();
  m_filling = false;
  if (settings::SameBlockName(category, settings::kUserBlockSection)) {
    settings::GetSysConfig()->WriteIniString(category, nullptr, nullptr, settings::GetUserBlockDefPath());
  }
  LoadSystemCategories();
  FillCategories();
  UpdateControls();
}

bool CAddToBlockDlg::MoveSelectedSectors(const std::string& target) {
  if (!target.empty() && IsSystemCategory(target)) return false;
  settings::CSysConfig& config = *settings::GetSysConfig();
  const std::vector<int> rows = m_sectors.SelectedRows();
  for (int row : rows) {
    const std::string name = m_sectors.Text(row);
    config.UpdateBlock(name, BlockOperation::kRemoveFromCategory, {}, m_strCategory);
    if (!target.empty()) config.UpdateBlock(name, BlockOperation::kFileUnderCategory, {}, target);
  }
  if (const int row = target.empty() ? -1 : m_categories.FindExact(target); row >= 0) {
    SelectCategory(row);
  } else {
    FillSectors(m_strCategory);
  }
  return true;
}

void CAddToBlockDlg::OnSectorWizard() {
  const SectorHooks& hooks = GetSectorHooks();
  if (!hooks.sectorWizard) return;
  if (hooks.sectorWizard(m_categories.Text(m_categories.SelectionMark()), m_sectors.Text(m_sectors.SelectionMark()))) {
    FillCategories();
  }
}

void CAddToBlockDlg::OnFieldGroupChange() {
  if (m_fieldGroups == nullptr) return;
  const std::string group = m_fieldGroups->currentText().toStdString();
  const std::string sector = m_sectors.Text(m_sectors.SelectionMark());
  if (group.empty() || sector.empty()) return;
  settings::GetSysConfig()->WriteIniString(kColumnGroupSection, &sector, &group);
}

void CAddToBlockDlg::OpenMemberStock(foundation::CStockRecord* record) {
  const platform::WindowHandle frame = ActivePageFrame();
  if (frame == 0 || record == nullptr) return;
  settings::ViewRequestBlock block;
  block.SetStockCode(record->Code());
  platform::SendMessage(frame, platform::RegisterMessage("Compile Drag Data"), 0x1000,
                        reinterpret_cast<platform::LParam>(&block));
}

void CAddToBlockDlg::EnsureFavouritesFile() {
  const std::string path = settings::GetBlockFilePath(settings::kFavouritesBlockName);
  if (path.empty() || platform::IsRegularFile(path)) return;
  platform::WriteFileAtomically(path, std::string_view());
}

void CAddToBlockDlg::OnOK() {
  const int row = m_sectors.SelectionMark();
  if (row >= 0) {
    std::string name = m_sectors.Text(row);
    const platform::MessageId compileData = settings::CompileDataMessage();
    if ((m_nMode & kModePicker) != 0) {
      if (m_pNotify) platform::SendMessage(m_pNotify->Handle(), compileData, 2, reinterpret_cast<platform::LParam>(&name));
      m_strChosen = name;
    } else {
      platform::LResult answer = 0;
      if (m_pNotify) {
        answer = platform::SendMessage(m_pNotify->Handle(), compileData, 2, reinterpret_cast<platform::LParam>(&name));
      }
      if (m_nMode == 2 && answer != 1) settings::GetSysConfig()->UpdateBlock(name, BlockOperation::kAdd);
    }
  }
  if (const SectorHooks& hooks = GetSectorHooks(); hooks.rebuildWatchListCodes) hooks.rebuildWatchListCodes();
  COrvBaseDialog::OnOK();
}

bool CAddToBlockDlg::OnCommand(std::uint32_t id) {
  switch (static_cast<int>(id)) {
    case kNewSector: OnNewSector(); return true;
    case kClearSector: OnClearSector(); return true;
    case kDeleteSector: OnDeleteSector(); return true;
    case kRenameSector: OnRenameSector(); return true;
    case kAddStocks: OnAddStocks(); return true;
    case kRemoveStocks: OnRemoveStocks(); return true;
    case kDeleteCategory: OnDeleteCategory(); return true;
    case kSectorWizard: OnSectorWizard(); return true;
    case kSaveOldFormat:
    case kAssignHeader:
    case kMoveTo: return true;
    default: return COrvBaseDialog::OnCommand(id);
  }
}

bool CAddToBlockDlg::PreTranslateMessage(const KeyMessage& message) {
  if (message.message == key_msg::kKeyDown && message.key == Qt::Key_Delete && message.target != nullptr) {
    // The list itself or its viewport, not a label editor inside it.
    auto within = [&](const SectorList& list) {
      return list && (message.target == list.View() || message.target == list.View()->viewport());
    };
    if (within(m_sectors) && !m_sectors.SelectedRows().empty()) {
      OnDeleteSector();
      return true;
    }
    if (within(m_categories) && m_categories.SelectionMark() >= 0) {
      OnDeleteCategory();
      return true;
    }
    if (within(m_members) && m_categories.SelectionMark() >= 0) {
      OnRemoveStocks();
      return true;
    }
  }
  return COrvBaseDialog::PreTranslateMessage(message);
}

platform::LResult CAddToBlockDlg::OnMessage(platform::MessageId message, platform::WParam wParam,
                                            platform::LParam lParam) {
  if (message == platform::RegisterMessage("Compile Drag Data") && wParam > 1 && lParam != 0) {
    // An instrument handed in by the keyboard entry window: a code no table knows adds nothing.
    if (ActivePageFrame() == 0) return 1;
    const auto* block = reinterpret_cast<const settings::ViewRequestBlock*>(lParam);
    foundation::CStockRecord* record = settings::GetStockInfo(&block->code, false);
    if (record != nullptr && m_sectors.SelectionMark() >= 0) AddStocks({record});
    return 0;
  }
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

void CAddToBlockDlg::OnDestroy() {
  m_systemCategories.clear();
  COrvBaseDialog::OnDestroy();
}

}  // namespace controls
