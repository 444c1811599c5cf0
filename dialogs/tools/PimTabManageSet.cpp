#include "dialogs/tools/PimTabManageSet.h"

#include <QtCore/QEvent>
#include <QtGui/QIcon>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTreeWidget>
#include <algorithm>
#include <array>

#include "controls/OrvListCtrlBase.h"
#include "controls/Resources.h"
#include "dialogs/tools/PimTabPropertySet.h"
#include "dialogs/tools/TabSetupTables.h"
#include "grids/controls/CoolTabHosts.h"
#include "grids/reports/ReportTabs.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/ProfileDocument.h"
#include "settings/BlockStore.h"
#include "settings/CSysConfig.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace tms = tab_manage;

constexpr int kTreeSectorPicture = 9;
constexpr std::uint32_t kPictureMask = 0x808000;
constexpr int kPictureWidth = 16;
constexpr int kDataRole = Qt::UserRole;
// The section of the report-tab files that holds a display style, never a market group.
constexpr std::string_view kStyleSection = "股票风格";
constexpr std::array<const char*, 5> kClassNames = {"股票", "港股", "期货", "外盘", "外汇"};
constexpr std::array<foundation::MarketType, 5> kClasses = {0x1000, 0x2000, 0x4000, 0x5000, 0x8000};

void RegisterTemplate() {
  if (controls::FindDialogTemplate(kTabManageTemplate) != nullptr) return;
  DialogTemplate t;
  t.id = kTabManageTemplate;
  t.caption = "定义常用TAB页";
  t.size = {330, 214};
  namespace style = controls::item_style;
  t.items = {
      {-1, ItemKind::Static, "分类：", {8, 8, 60, 8}},
      {tms::kTree, ItemKind::TreeView, "", {8, 20, 128, 168}, style::kHasButtons | style::kHasLines | style::kLinesAtRoot},
      {tms::kAdd, ItemKind::PushButton, "添加(&A) ->", {142, 40, 54, 14}},
      {tms::kAddAll, ItemKind::PushButton, "全部添加(&B)->", {142, 58, 54, 14}, style::kHidden},
      {tms::kRemove, ItemKind::PushButton, "<- 删除(&R)", {142, 76, 54, 14}},
      {tms::kRemoveAll, ItemKind::PushButton, "<- 全部删除(&S)", {142, 94, 54, 14}},
      {tms::kProperties, ItemKind::PushButton, "TAB属性", {142, 126, 54, 14}},
      {-1, ItemKind::Static, "已选择的TAB页：", {202, 8, 70, 8}},
      {tms::kMarket, ItemKind::ComboBox, "", {202, 20, 72, 12}},
      {tms::kRestore, ItemKind::PushButton, "还原", {276, 19, 24, 14}},
      {tms::kNewGroup, ItemKind::PushButton, "新建", {302, 19, 24, 14}},
      {tms::kList, ItemKind::ListBox, "", {202, 36, 124, 134}},
      {tms::kUp, ItemKind::PushButton, "上移(&U)", {202, 174, 50, 14}},
      {tms::kDown, ItemKind::PushButton, "下移(&D)", {262, 174, 50, 14}},
      {controls::kIdOk, ItemKind::DefPushButton, "确认", {202, 194, 50, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {262, 194, 50, 14}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

void SayManage(QWidget* owner, const char* text) {
  platform::MessageBox(owner, text, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
}

QString QText(const std::string& text) { return QString::fromStdString(text); }

bool SameClassName(const QString& a, const char* b) { return a.compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0; }

QTreeWidgetItem* AddTreeItem(QTreeWidgetItem* parent, QTreeWidget* tree, const std::string& text, int data,
                             const QIcon& icon = {}) {
  auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
  item->setText(0, QText(text));
  item->setData(0, kDataRole, data);
  if (!icon.isNull()) item->setIcon(0, icon);
  return item;
}

void AddMarketTypes(QTreeWidgetItem* parent, const std::vector<TabMarketType>& types) {
  for (const TabMarketType& type : types) AddTreeItem(parent, nullptr, type.name, type.type);
}

}  // namespace

CPimTabManageSet::CPimTabManageSet(QWidget* parent) : COrvBaseDialog(kTabManageTemplate, parent) {
  RegisterTemplate();
}

std::string CPimTabManageSet::EntryText(int row) const {
  const QListWidgetItem* item = m_list != nullptr ? m_list->item(row) : nullptr;
  return item != nullptr ? item->text().toStdString() : std::string();
}

int CPimTabManageSet::CurrentEntry() const {
  if (m_list == nullptr || m_list->currentItem() == nullptr || !m_list->currentItem()->isSelected()) return -1;
  return m_list->currentRow();
}

void CPimTabManageSet::SelectEntry(int row) {
  if (m_list == nullptr) return;
  if (row < 0 || row >= m_list->count()) {
    m_list->setCurrentRow(-1);
    m_list->clearSelection();
    return;
  }
  m_list->setCurrentRow(row);
  m_list->item(row)->setSelected(true);
}

bool CPimTabManageSet::SelectTreePath(const std::string& path) {
  if (m_tree == nullptr) return false;
  const QStringList parts = QText(path).split(u'/');
  QTreeWidgetItem* found = nullptr;
  for (int i = 0; i < m_tree->topLevelItemCount() && found == nullptr; ++i) {
    if (m_tree->topLevelItem(i)->text(0) == parts.front()) found = m_tree->topLevelItem(i);
  }
  for (int depth = 1; found != nullptr && depth < parts.size(); ++depth) {
    QTreeWidgetItem* child = nullptr;
    for (int i = 0; i < found->childCount() && child == nullptr; ++i) {
      if (found->child(i)->text(0) == parts[depth]) child = found->child(i);
    }
    found = child;
  }
  if (found == nullptr) return false;
  m_tree->setCurrentItem(found);
  return true;
}

bool CPimTabManageSet::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  m_tree = qobject_cast<QTreeWidget*>(GetDlgItem(tms::kTree));
  m_list = qobject_cast<QListWidget*>(GetDlgItem(tms::kList));
  m_markets = qobject_cast<QComboBox*>(GetDlgItem(tms::kMarket));
  if (m_tree != nullptr) {
    m_tree->setHeaderHidden(true);
    m_tree->installEventFilter(this);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { OnAdd(); });
  }
  if (m_list != nullptr) {
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OnRemove(); });
  }
  if (m_markets != nullptr) {
    connect(m_markets, &QComboBox::activated, this, [this](int) { OnMarketChanged(); });
  }
  auto show = [this](int id, bool visible) {
    if (QWidget* item = GetDlgItem(id)) item->setVisible(visible);
  };
  switch (m_nMode) {
    case kMarketMode:
      FillMarkets();
      break;
    case kPageMode:
      show(tms::kMarket, false);
      show(tms::kRestore, false);
      break;
    case kNamedMenuMode:
      SetDlgItemText(controls::kIdOk, "定义");
      setWindowTitle(QStringLiteral("定义tab菜单"));
      SetDlgItemText(tms::kRestore, "删除");
      if (m_markets != nullptr) {
        m_markets->clear();
        for (const std::string& key : platform::ReadProfileKeyNames(m_strMenuFile, m_strMenuSection)) {
          m_markets->addItem(QText(key));
        }
        m_markets->model()->sort(0);
      }
      break;
  }
  if (m_nMode != kMarketMode) show(tms::kNewGroup, false);
  BuildTree();
  FillList();
  EnableProperties(false);
  return true;
}

// --- The market combo ---

bool CPimTabManageSet::AddMarketSections(const std::string& file) {
  bool added = false;
  for (const std::string& section : platform::ReadProfileSectionNames(file)) {
    if (section == kStyleSection || section.empty()) continue;
    const QString name = QText(grids::MarketCodeDisplayName(section));
    if (m_markets->findText(name, Qt::MatchExactly) < 0) m_markets->addItem(name);
    added = true;
  }
  m_markets->model()->sort(0);
  return added;
}

void CPimTabManageSet::FillMarkets() {
  if (m_markets == nullptr) return;
  m_markets->clear();
  const std::string user = grids::GetReportTabUsrIniPath();
  const bool fromUser = AddMarketSections(user);
  if (!fromUser) AddMarketSections(grids::GetReportTabIniPath());
  int at = m_strMarketName.empty() ? -1 : m_markets->findText(QText(m_strMarketName), Qt::MatchStartsWith);
  if (at < 0 && fromUser) {
    m_markets->clear();
    AddMarketSections(grids::GetReportTabIniPath());
    at = m_strMarketName.empty() ? -1 : m_markets->findText(QText(m_strMarketName), Qt::MatchStartsWith);
  }
  if (at < 0 && m_markets->count() > 0) {
    at = 0;
    m_strMarketName = m_markets->itemText(0).toStdString();
  }
  m_markets->setCurrentIndex(at);
  if (at >= 0) m_strMarketName = m_markets->itemText(at).toStdString();
}

void CPimTabManageSet::OnMarketChanged() {
  if (m_markets == nullptr || m_markets->currentIndex() < 0) return;
  m_strMarketName = m_markets->currentText().toStdString();
  FillList();
}

// --- The tree ---

void CPimTabManageSet::BuildTree() {
  if (m_tree == nullptr) return;
  m_tree->clear();
  const std::vector<QPixmap> pictures = controls::LoadImageList(controls::kBitmapSmallIcons, kPictureWidth, kPictureMask);
  const QIcon sectorIcon = pictures.size() > kTreeSectorPicture ? QIcon(pictures[kTreeSectorPicture]) : QIcon();
  QTreeWidgetItem* all = AddTreeItem(nullptr, m_tree, "全部", -1);
  QTreeWidgetItem* sectors = AddTreeItem(nullptr, m_tree, "所有板块", -1);
  QTreeWidgetItem* system = AddTreeItem(nullptr, m_tree, "系统板块", -1);
  QTreeWidgetItem* own = AddTreeItem(nullptr, m_tree, "自选板块", -1);
  std::array<QTreeWidgetItem*, 5> classes{};
  for (std::size_t i = 0; i < kClassNames.size(); ++i) {
    classes[i] = AddTreeItem(nullptr, m_tree, kClassNames[i], kClasses[i]);
  }
  settings::CSysConfig& config = *settings::GetSysConfig();
  std::vector<std::string> allSectors;
  config.GetBlockNames(243, &allSectors);
  std::vector<std::string> userSectors;
  config.GetBlockNames(241, &userSectors);
  const std::vector<TabMarketType> types = CollectTabMarketTypes();
  AddTreeItem(all, nullptr, "自选板块", -1);
  AddTreeItem(all, nullptr, "系统板块", -1);
  AddMarketTypes(all, types);
  for (const std::string& name : allSectors) AddTreeItem(all, nullptr, name, -1);
  AddTreeItem(sectors, nullptr, "自选板块", -1);
  AddTreeItem(sectors, nullptr, "系统板块", -1);
  for (const std::string& name : allSectors) AddTreeItem(sectors, nullptr, name, -1);
  const std::string blockDef = settings::GetBlockDefPath();
  for (const std::string& category : platform::ReadProfileSectionNames(blockDef)) {
    if (category == settings::kUserBlockSection) continue;
    QTreeWidgetItem* item = AddTreeItem(system, nullptr, category, -1, sectorIcon);
    for (const std::string& key : platform::ReadProfileKeyNames(blockDef, category)) {
      AddTreeItem(item, nullptr, key, -1, sectorIcon);
    }
  }
  for (const std::string& name : userSectors) AddTreeItem(own, nullptr, name, -1);
  for (std::size_t i = 0; i < classes.size(); ++i) {
    for (const TabMarketType& type : types) {
      if (foundation::GetMarketClass(type.type) == kClasses[i]) AddTreeItem(classes[i], nullptr, type.name, type.type);
    }
  }
}

// --- The list ---

void CPimTabManageSet::AppendEntry(const std::string& text, TabEntryRecord record) {
  if (m_list == nullptr) return;
  m_list->addItem(QText(text));
  m_records.push_back(std::move(record));
}

void CPimTabManageSet::AppendDefinition(const std::string& key, const std::string& value) {
  const std::vector<std::string> fields = SplitTabDefinition(value);
  if (fields.size() < 3) return;
  const std::uint32_t pageFlag = TabHexField(fields[1], 0x200);
  std::int32_t type = 0;
  if (fields[2].find(',') == std::string::npos) type = static_cast<std::int32_t>(TabHexField(fields[2]) & 0xFFFF);
  std::string text = key;
  if (key.find("市场名") != std::string::npos) {
    const std::string name = MarketTypeEntryName(static_cast<foundation::MarketType>(type));
    if (!name.empty()) text = name;
  }
  if (pageFlag == 0x200 || pageFlag == 0x300) type = -1;
  AppendEntry(text, {type, value});
}

void CPimTabManageSet::FillListFromFile(const std::string& file, const std::string& section) {
  // Values are read whole, so a definition the list keeps is saved as it was.
  for (const auto& [key, value] : platform::ReadProfileSection(file, section)) AppendDefinition(key, value);
}

void CPimTabManageSet::FillList() {
  if (m_list == nullptr) return;
  m_list->clear();
  m_records.clear();
  if (m_nMode == kPageMode) {
    for (const std::string& line : m_pageLines) {
      const std::size_t equals = line.find('=');
      if (equals == std::string::npos) continue;
      AppendDefinition(line.substr(0, equals), line.substr(equals + 1));
    }
  } else if (m_nMode == kNamedMenuMode) {
    if (m_markets != nullptr && m_markets->currentIndex() >= 0) {
      const std::string value =
          platform::ReadProfileString(m_strMenuFile, m_strMenuSection, m_markets->currentText().toStdString(), "");
      for (const QString& line : QText(value).split(u'|', Qt::SkipEmptyParts)) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) continue;
        AppendDefinition(line.left(equals).toStdString(), line.mid(equals + 1).toStdString());
      }
    }
  } else if (!m_strMarketName.empty()) {
    const std::string section = grids::MarketCodeOfName(m_strMarketName);
    const std::string user = grids::GetReportTabUsrIniPath();
    if (!platform::ReadProfileKeyNames(user, section).empty()) {
      FillListFromFile(user, section);
    } else {
      FillListFromFile(grids::GetReportTabIniPath(), section);
    }
  }
}

void CPimTabManageSet::OnRestore() {
  if (m_nMode == kNamedMenuMode) {
    DeleteNamedMenu();
    return;
  }
  if (m_nMode != kMarketMode || m_markets == nullptr || m_markets->currentIndex() < 0) return;
  m_list->clear();
  m_records.clear();
  FillListFromFile(grids::GetReportTabIniPath(), grids::MarketCodeOfName(m_strMarketName));
}

// --- Adding, removing, moving ---

void CPimTabManageSet::OnAdd() {
  if (m_tree == nullptr || m_list == nullptr) return;
  QTreeWidgetItem* item = m_tree->currentItem();
  if (item == nullptr) return;
  const QString text = item->text(0);
  if (item->parent() == nullptr) {
    for (const char* name : kClassNames) {
      if (SameClassName(text, name)) return;
    }
  }
  if (text == QStringLiteral("所有板块") || text == QStringLiteral("板块分类")) return;
  const QList<QListWidgetItem*> present = m_list->findItems(text, Qt::MatchStartsWith);
  if (!present.isEmpty()) {
    SelectEntry(m_list->row(present.front()));
    return;
  }
  const TabClassFields fields = ClassFieldsOfMarket(m_strMarketName);
  const int data = item->data(0, kDataRole).toInt();
  std::string definition;
  if (text == QStringLiteral("全部")) {
    definition = "82;8100;" + fields.marketField + ";" + fields.className;
    if (!fields.menuField.empty()) definition += ";" + fields.menuField;
  } else if (text == QStringLiteral("自选板块")) {
    definition = "82;300;;40";
  } else if (text == QStringLiteral("系统板块")) {
    definition = "82;200;" + fields.marketField + ";" + fields.className + ";20";
  } else if (data == -1) {
    definition = "82;200;" + fields.marketField + ";" + text.toStdString();
  } else {
    definition = "82;8100;" + TabMarketField(static_cast<std::uint32_t>(data)) + ";" + fields.className;
  }
  AppendEntry(text.toStdString(), {data, definition});
  SelectEntry(m_list->count() - 1);
}

void CPimTabManageSet::RemoveEntry(int row) {
  delete m_list->takeItem(row);
  m_records.erase(m_records.begin() + row);
}

void CPimTabManageSet::OnRemove() {
  const int row = CurrentEntry();
  if (row < 0) return;
  RemoveEntry(row);
  const int count = m_list->count();
  if (row + 1 < count) {
    SelectEntry(row + 1);
  } else if (row + 1 == count) {
    SelectEntry(row);
  } else {
    SelectEntry(row - 1);
  }
}

void CPimTabManageSet::OnRemoveAll() {
  if (m_list == nullptr) return;
  m_list->clear();
  m_records.clear();
}

void CPimTabManageSet::OnMove(bool up) {
  const int row = CurrentEntry();
  if (row < 0) return;
  const int other = up ? row - 1 : row + 1;
  if (other < 0 || other >= m_list->count()) return;
  const QString text = m_list->item(row)->text();
  m_list->item(row)->setText(m_list->item(other)->text());
  m_list->item(other)->setText(text);
  std::swap(m_records[static_cast<std::size_t>(row)], m_records[static_cast<std::size_t>(other)]);
  m_list->item(row)->setSelected(false);
  SelectEntry(other);
}

void CPimTabManageSet::OnProperties() {
  const int row = CurrentEntry();
  if (row < 0) {
    SayManage(this, "请选择要设置的Tab");
    return;
  }
  PimTabPropertySet dialog(this);
  dialog.SetTab(EntryText(row), m_records[static_cast<std::size_t>(row)].definition);
  if (dialog.DoModal() != controls::kIdOk) return;
  m_records[static_cast<std::size_t>(row)].definition = dialog.Definition();
}

void CPimTabManageSet::OnNewGroup() {
  if (m_nMode != kMarketMode || m_markets == nullptr) return;
  CNewTabDlg dialog(this);
  if (dialog.DoModal() != controls::kIdOk) return;
  const std::string name = dialog.Name();
  if (name.empty()) return;
  // The name becomes a section of the user's file: one that a profile line cannot hold, or the
  // style section, is refused before anything changes.
  if (!platform::IsValidProfileSection(grids::MarketCodeOfName(name)) || name == kStyleSection) {
    SayManage(this, "不合法的名称!");
    return;
  }
  int at = m_markets->findText(QText(name), Qt::MatchStartsWith);
  if (at < 0) {
    m_markets->addItem(QText(name));
    m_markets->model()->sort(0);
    at = m_markets->findText(QText(name), Qt::MatchExactly);
  }
  m_markets->setCurrentIndex(at);
  m_strMarketName = m_markets->itemText(at).toStdString();
  FillList();
}

void CPimTabManageSet::EnableProperties(bool enable) {
  if (QWidget* button = GetDlgItem(tms::kProperties)) button->setEnabled(enable);
}

bool CPimTabManageSet::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == m_list) EnableProperties(true);
    if (watched == m_tree) EnableProperties(false);
  }
  return COrvBaseDialog::eventFilter(watched, event);
}

// --- Saving ---

bool CPimTabManageSet::SaveMarketSection() {
  const std::string section = grids::MarketCodeOfName(m_strMarketName);
  const std::string path = grids::GetReportTabUsrIniPath();
  // Without a market group (no report-tab file at all) there is nothing to write.
  if (section.empty()) return true;
  if (!platform::IsValidProfileSection(section)) return false;
  std::string bytes;
  const platform::FileReadResult read = platform::ReadWholeFile(path, bytes);
  // A file that exists but cannot be read is left as it is rather than written over.
  if (read != platform::FileReadResult::kOk && read != platform::FileReadResult::kMissing) return false;
  platform::ProfileDocument document(read == platform::FileReadResult::kOk ? bytes : std::string());
  for (const std::string& key : document.KeyNames(section)) document.RemoveKey(section, key);
  for (std::size_t row = 0; row < m_records.size(); ++row) {
    const std::string key = EntryText(static_cast<int>(row));
    const std::string& value = m_records[row].definition;
    if (value.empty() || !platform::IsValidProfileKey(key) || !platform::IsValidProfileValue(value)) continue;
    document.Set(section, key, value);
  }
  std::string out = document.Serialize();
  if (!document.HasSection(section)) {
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    out += platform::Utf8ToGbk("[" + section + "]\r\n");
  }
  if (!platform::WriteFileAtomically(path, out)) return false;
  platform::ClearProfileCache();
  return true;
}

void CPimTabManageSet::SaveNamedMenu() {
  std::vector<std::string> lines;
  for (std::size_t row = 0; row < m_records.size(); ++row) {
    lines.push_back(EntryText(static_cast<int>(row)) + "=" + m_records[row].definition);
  }
  CNewTabDlg dialog(this);
  if (dialog.DoModal() != controls::kIdOk || dialog.Name().empty()) return;
  std::string value;
  for (const std::string& line : lines) value += line + "|";
  if (!platform::WriteProfileString(m_strMenuFile, m_strMenuSection, dialog.Name(), value)) {
    SayManage(this, "无法保存!");
    return;
  }
  OnRemoveAll();
  m_pageLines.clear();
  if (m_markets != nullptr && m_markets->findText(QText(dialog.Name()), Qt::MatchExactly) < 0) {
    m_markets->addItem(QText(dialog.Name()));
    m_markets->model()->sort(0);
  }
}

void CPimTabManageSet::DeleteNamedMenu() {
  if (m_markets == nullptr || m_markets->currentIndex() < 0) return;
  platform::DeleteProfileKey(m_strMenuFile, m_strMenuSection, m_markets->currentText().toStdString());
  m_markets->removeItem(m_markets->currentIndex());
}

void CPimTabManageSet::OnOK() {
  switch (m_nMode) {
    case kMarketMode:
      if (!SaveMarketSection()) {
        SayManage(this, "无法保存!");
        return;
      }
      break;
    case kPageMode:
      m_pageLines.clear();
      for (std::size_t row = 0; row < m_records.size(); ++row) {
        m_pageLines.push_back(EntryText(static_cast<int>(row)) + "=" + m_records[row].definition);
      }
      break;
    case kNamedMenuMode:
      SaveNamedMenu();
      return;
  }
  COrvBaseDialog::OnOK();
}

bool CPimTabManageSet::OnCommand(std::uint32_t id) {
  switch (id) {
    case tms::kAdd: OnAdd(); return true;
    case tms::kAddAll: return true;
    case tms::kRemove: OnRemove(); return true;
    case tms::kRemoveAll: OnRemoveAll(); return true;
    case tms::kProperties: OnProperties(); return true;
    case tms::kRestore: OnRestore(); return true;
    case tms::kNewGroup: OnNewGroup(); return true;
    case tms::kUp: OnMove(true); return true;
    case tms::kDown: OnMove(false); return true;
    default: return COrvBaseDialog::OnCommand(id);
  }
}

}  // namespace dialogs
