#include "dialogs/settings/DisplayFieldDlg.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameGlobals.h"
#include "controls/dialogs/DialogTemplate.h"
#include "dialogs/settings/ColumnFormatDlg.h"
#include "dialogs/settings/SmallInputs.h"
#include "foundation/NibbleText.h"
#include "foundation/OutsideLibraries.h"
#include "frame/AppProfile.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/CGridColumn.h"
#include "grids/framework/CZQGridTable.h"
#include "grids/framework/TableCommands.h"
#include "foundation/OutsideRecords.h"
#include "pages/CPageConfigStore.h"
#include "pages/CZQSplitViewBase.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/ProfileDocument.h"
#include "platform/Window.h"
#include "settings/CSysConfig.h"
#include "settings/FormulaHostTable.h"
#include "settings/SchemeFiles.h"

namespace dialogs {

const platform::CRuntimeClass CDisplayFieldDlg::kRuntimeClass{
    "CDisplayFieldDlg", sizeof(CDisplayFieldDlg), 0, &controls::COrvBaseDialog::kRuntimeClass, nullptr};

namespace {

namespace df = display_field;
namespace fid = field_ids;
using controls::ItemKind;
namespace item_style = controls::item_style;

constexpr char kFieldMark = '*';
constexpr int kFieldFormulaChooserRequest = 2049;
constexpr const char* kFieldChooseFormulaPrompt = "请选择技术指标";
constexpr const char* kFieldDeleteCustomQuestion = " 您确定要删除该列吗？ ";

int& FieldTemplateInUse() {
  static int id = kDisplayFieldTemplate;
  return id;
}

std::string FieldLower(const std::string& text) {
  std::string out = text;
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool FieldLeftOutOfStarAxes(int id) {
  switch (id) {
    case fid::kCode: case fid::kName: case fid::kSpeed: case fid::kSerial: case fid::kMine: case fid::kSortData:
    case fid::kTradeSide: return true;
    default: return false;
  }
}

bool FieldLeftOutOfRankings(int id) {
  switch (id) {
    case fid::kName: case fid::kCode: case fid::kSerial: case fid::kMine: case fid::kSortData: case fid::kFieldColumn:
    case fid::kDataColumn: case fid::kCommodityCode: case fid::kCommodityName: case fid::kTradeSide: return true;
    default: return false;
  }
}

bool FieldFieldKnown(int id) { return grids::IsColumnDefined(static_cast<grids::FieldId>(id & 0xFFFF)); }

const grids::CColumnProperty* FieldKnownProperty(int id) {
  if (!FieldFieldKnown(id)) return nullptr;
  return grids::FindColumnProperty(static_cast<grids::FieldId>(id & 0xFFFF));
}

// The combo text of a sorted drop-down list; the entry's index.
int FieldAddSorted(QComboBox& combo, const std::string& text) {
  const QString value = QString::fromStdString(text);
  int at = 0;
  while (at < combo.count() && QString::compare(combo.itemText(at), value, Qt::CaseInsensitive) <= 0) ++at;
  combo.insertItem(at, value);
  return at;
}

std::string FieldComboText(const QComboBox* combo) {
  return combo != nullptr && combo->currentIndex() >= 0 ? combo->currentText().toStdString() : std::string();
}

// Profile values of the star axes and ranking items.
std::string FieldProfilePath() { return frame::AppProfilePath(); }

void FieldRegisterDisplayFieldTemplate() {
  if (controls::FindDialogTemplate(kDisplayFieldTemplate) != nullptr) return;
  controls::DialogTemplate t;
  t.id = kDisplayFieldTemplate;
  t.caption = "显示字段";
  t.size = {330, 236};
  t.style = controls::dialog_style::kSysMenu | controls::dialog_style::kCentre;
  t.items = {
      {-1, ItemKind::Static, "可用字段选自(&T):", {8, 6, 120, 10}},
      {df::kAvailableGroup, ItemKind::ComboBox, "", {8, 18, 120, 120}},
      {-1, ItemKind::Static, "可用字段(&V):", {8, 36, 120, 10}},
      {df::kAvailable, ItemKind::Custom, "", {8, 48, 120, 140}},
      {df::kFieldProperties, ItemKind::PushButton, "字段属性(&P)", {8, 192, 60, 14}},
      {df::kNewCustom, ItemKind::PushButton, "新建字段(&N)", {70, 192, 58, 14}, item_style::kHidden},
      {df::kDeleteCustom, ItemKind::PushButton, "删除字段(&L)", {70, 208, 58, 14}, item_style::kHidden},
      {df::kAdd, ItemKind::PushButton, "添加(&A) ->", {134, 60, 60, 14}},
      {df::kAddAll, ItemKind::PushButton, "全部添加(&B)->", {134, 78, 60, 14}},
      {df::kRemove, ItemKind::PushButton, "<- 删除(&D)", {134, 104, 60, 14}},
      {df::kRemoveAll, ItemKind::PushButton, "<- 全部删除(&R)", {134, 122, 60, 14}},
      {-1, ItemKind::Static, "字段分组列表(&C):", {200, 6, 122, 10}},
      {df::kGroups, ItemKind::ComboBox, "", {200, 18, 122, 120}},
      {-1, ItemKind::Static, "按此顺序显示这些字段(&O):", {200, 36, 122, 10}},
      {df::kChosen, ItemKind::Custom, "", {200, 48, 122, 140}},
      {df::kUp, ItemKind::PushButton, "上移(&U)", {200, 192, 40, 14}},
      {df::kDown, ItemKind::PushButton, "下移(&D)", {242, 192, 40, 14}},
      {df::kSave, ItemKind::PushButton, "保存(&V)", {134, 150, 60, 14}},
      {df::kSaveAs, ItemKind::PushButton, "另存为(&S)...", {134, 168, 60, 14}},
      {df::kDeleteGroup, ItemKind::PushButton, "删除(&E)", {284, 192, 38, 14}},
      {controls::kIdOk, ItemKind::DefPushButton, "确认", {210, 214, 54, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {268, 214, 54, 14}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

// The common part of the three other templates: both lists, the available-group combo and the
// transfer and move buttons.
std::vector<controls::DialogItem> FieldListItems() {
  return {
      {-1, ItemKind::Static, "可用字段选自(&T):", {8, 6, 120, 10}},
      {df::kAvailableGroup, ItemKind::ComboBox, "", {8, 18, 120, 120}},
      {-1, ItemKind::Static, "可用字段(&V):", {8, 36, 120, 10}},
      {df::kAvailable, ItemKind::Custom, "", {8, 48, 120, 150}},
      {df::kAdd, ItemKind::PushButton, "添加(&A) ->", {134, 60, 60, 14}},
      {df::kAddAll, ItemKind::PushButton, "全部添加(&B)->", {134, 78, 60, 14}},
      {df::kRemove, ItemKind::PushButton, "<- 删除(&D)", {134, 104, 60, 14}},
      {df::kRemoveAll, ItemKind::PushButton, "<- 全部删除(&R)", {134, 122, 60, 14}},
      {df::kChosen, ItemKind::Custom, "", {200, 48, 122, 150}},
      {df::kUp, ItemKind::PushButton, "上移(&U)", {200, 202, 40, 14}},
      {df::kDown, ItemKind::PushButton, "下移(&D)", {242, 202, 40, 14}},
      {controls::kIdOk, ItemKind::DefPushButton, "确认", {210, 222, 54, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {268, 222, 54, 14}},
  };
}

void FieldRegisterRankingTemplate() {
  if (controls::FindDialogTemplate(kRankingItemsTemplate) != nullptr) return;
  controls::DialogTemplate t;
  t.id = kRankingItemsTemplate;
  t.caption = "排名菜单项目";
  t.size = {330, 244};
  t.style = controls::dialog_style::kSysMenu | controls::dialog_style::kCentre;
  t.items = FieldListItems();
  t.items.push_back({-1, ItemKind::Static, "排名菜单项目(&O):", {200, 36, 122, 10}});
  t.items.push_back({-1, ItemKind::Static, "降序菜单文字:", {134, 146, 60, 10}});
  t.items.push_back({df::kFirstText, ItemKind::Edit, "", {134, 158, 60, 14}, item_style::kAutoHScroll});
  t.items.push_back({-1, ItemKind::Static, "升序菜单文字:", {134, 176, 60, 10}});
  t.items.push_back({df::kSecondText, ItemKind::Edit, "", {134, 188, 60, 14}, item_style::kAutoHScroll});
  t.items.push_back({df::kNewCustom, ItemKind::PushButton, "新建字段(&N)", {8, 202, 58, 14}});
  t.items.push_back({df::kDeleteCustom, ItemKind::PushButton, "删除字段(&L)", {70, 202, 58, 14}});
  controls::RegisterDialogTemplate(std::move(t));
}

void FieldRegisterStarAxesTemplate() {
  if (controls::FindDialogTemplate(kStarAxesTemplate) != nullptr) return;
  controls::DialogTemplate t;
  t.id = kStarAxesTemplate;
  t.caption = "选项";
  t.size = {330, 244};
  t.style = controls::dialog_style::kSysMenu | controls::dialog_style::kCentre;
  t.items = FieldListItems();
  t.items.push_back({df::kAxisX, ItemKind::RadioButton, "设置&X轴选项", {200, 6, 60, 12}});
  t.items.push_back({df::kAxisY, ItemKind::RadioButton, "设置&Y轴选项", {262, 6, 60, 12}});
  t.items.push_back({-1, ItemKind::Static, "坐标轴选项(&O):", {200, 36, 122, 10}});
  controls::RegisterDialogTemplate(std::move(t));
}

void FieldRegisterLinkedUnitsTemplate() {
  if (controls::FindDialogTemplate(kLinkedUnitsTemplate) != nullptr) return;
  controls::DialogTemplate t;
  t.id = kLinkedUnitsTemplate;
  t.caption = "联动设置 - %s";
  t.size = {330, 244};
  t.style = controls::dialog_style::kSysMenu | controls::dialog_style::kCentre;
  t.items = FieldListItems();
  // The units have no field groups.
  t.items.erase(t.items.begin(), t.items.begin() + 2);
  t.items.front().text = "本页其它单元(&V):";
  t.items.push_back({-1, ItemKind::Static, "联动单元(&O):", {200, 36, 122, 10}});
  controls::RegisterDialogTemplate(std::move(t));
}

}  // namespace

std::string CutRankingText(std::string text) {
  // At most 31 bytes once stored as GBK, never in the middle of a character.
  while (!text.empty() && platform::Utf8ToGbk(text).size() > RankingRecord::kTextBytes - 1) {
    std::size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.erase(end);
  }
  return text;
}

std::string StripFieldMark(const std::string& text) {
  if (!text.empty() && text.back() == kFieldMark) return text.substr(0, text.size() - 1);
  return text;
}

bool SameCaption(const std::string& a, const std::string& b) { return a.size() == b.size() && FieldLower(a) == FieldLower(b); }

bool IsSystemFieldGroupName(const std::string& name) { return name == "股票" || name == "期货" || name == "财务"; }

std::map<std::int32_t, RankingRecord>& RankingItemMap() {
  static std::map<std::int32_t, RankingRecord> map;
  return map;
}

bool CDisplayFieldDlg::IsTemplate(int templateId) { return FieldTemplateInUse() == templateId; }

void CDisplayFieldDlg::RegisterTemplates() {
  FieldRegisterDisplayFieldTemplate();
  FieldRegisterRankingTemplate();
  FieldRegisterStarAxesTemplate();
  FieldRegisterLinkedUnitsTemplate();
}

CDisplayFieldDlg::CDisplayFieldDlg(QWidget* parent, int templateId) : controls::COrvBaseDialog(templateId, parent) {
  FieldTemplateInUse() = templateId;
  RegisterTemplates();
  m_askGroupName = [](QWidget* owner) {
    return RunPublicInputDialog("字段分组另存为...", "输入字段分组名称:", "", nullptr, 0, owner);
  };
  m_editFormat = [](QWidget* owner, const std::string& group, const std::string& caption) {
    return RunColumnFormatDialog(owner, group, caption, nullptr);
  };
  m_chooseFormula = [](QWidget*) -> std::string {
    foundation::CFormulaEditorLibrary& library = childframe::GetFormulaLibrary();
    if (!library.IsLoaded()) return {};
    static char prompt[] = "请选择技术指标";
    FormulaEditorRequest request;
    request.data1 = prompt;
    request.code = kFieldFormulaChooserRequest;
    library.OpenExpress(0, &request);
    if (request.data2 == nullptr) return {};
    const settings::FormulaLibraryHooks& hooks = settings::GetFormulaLibraryHooks();
    return hooks.nameOf ? hooks.nameOf(request.data2) : std::string();
  };
  (void)kFieldChooseFormulaPrompt;
}

CDisplayFieldDlg::~CDisplayFieldDlg() = default;

QComboBox* CDisplayFieldDlg::GroupCombo() const {
  return IsTemplate(kDisplayFieldTemplate) ? qobject_cast<QComboBox*>(GetDlgItem(df::kGroups)) : nullptr;
}

QComboBox* CDisplayFieldDlg::AvailableCombo() const {
  return IsTemplate(kLinkedUnitsTemplate) ? nullptr : qobject_cast<QComboBox*>(GetDlgItem(df::kAvailableGroup));
}

void CDisplayFieldDlg::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, df::kChosen, m_chosen);
  controls::DDX_ControlEx(exchange, df::kAvailable, m_available);
}

void CDisplayFieldDlg::EnableItem(int id, bool enable) {
  if (QWidget* item = GetDlgItem(id)) item->setEnabled(enable);
}

int CDisplayFieldDlg::FindCaption(const CDragListBoxEx& list, const std::string& caption) const {
  for (int row = 0; row < list.count(); ++row) {
    if (SameCaption(list.GetText(row), caption)) return row;
  }
  return -1;
}

int CDisplayFieldDlg::FindComboEntry(const QComboBox& combo, const std::string& name) const {
  for (int i = 0; i < combo.count(); ++i) {
    if (SameCaption(combo.itemText(i).toStdString(), name)) return i;
  }
  return -1;
}

// ---- Filling ----

int CDisplayFieldDlg::FillFieldList(int source, CDragListBoxEx& list, const std::string& group, CDragListBoxEx* second,
                                    const std::vector<Column>* columns, const std::string& select) {
  const bool quiet = m_quiet;
  m_quiet = true;
  int selected = -1;
  auto append = [&](const std::string& caption, std::intptr_t data) {
    // A field without a name of its own (its caption is its number, as the rise/fall mark column's
    // is) has no title on the list either: it is not offered.
    if (caption == std::to_string(data)) return;
    const int row = list.AddString(caption, data);
    if (!select.empty() && SameCaption(StripFieldMark(caption), select)) selected = row;
  };
  bool filled = true;
  switch (source) {
    case 1: {
      list.clear();
      std::vector<std::vector<std::string>> entries;
      settings::LoadTemplateSection(group, entries, settings::TemplateKind::kColumnGroup);
      for (const std::vector<std::string>& entry : entries) {
        if (entry.empty()) continue;
        const int value = platform::ParseProfileInt(entry.front());
        if (value <= 0) continue;
        const grids::CColumnProperty* property = FieldKnownProperty(value);
        if (property == nullptr) continue;
        append(property->caption, value);
      }
      break;
    }
    case 2: {
      grids::CColumnPropertyGroup* properties = grids::GetColumnGroupByName(group);
      if (properties == nullptr) {
        filled = false;
        break;
      }
      list.clear();
      for (const grids::FieldId id : properties->GetListedIds()) {
        const grids::CColumnProperty* property = properties->Lookup(id);
        if (property == nullptr) continue;
        if (IsTemplate(kStarAxesTemplate) && FieldLeftOutOfStarAxes(id)) continue;
        std::string caption = property->caption;
        if (second != nullptr && FindCaption(*second, caption) >= 0) caption += kFieldMark;
        append(caption, id);
      }
      break;
    }
    case 3:
      list.clear();
      if (columns != nullptr) {
        for (const Column& column : *columns) append(column.caption, column.fieldId);
      }
      break;
    case 4: {
      list.clear();
      const std::string profile = FieldProfilePath();
      const std::vector<std::string> keys = platform::ReadProfileKeyNames(profile, grids::kRankingSection);
      for (const std::string& key : keys) {
        RankingRecord record;
        if (!RankingRecord::Read(key, record, profile)) continue;
        const grids::CColumnProperty* property = FieldKnownProperty(record.fieldId);
        if (property == nullptr) continue;
        append(property->caption, record.fieldId);
        RankingItemMap().try_emplace(record.fieldId, record);
      }
      break;
    }
    case 5: {
      list.clear();
      auto* parent = dynamic_cast<pages::CZQSplitViewBase*>(ParentWnd());
      childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
      if (parent == nullptr || frame == nullptr || frame->ViewHandles().empty()) {
        filled = false;
        break;
      }
      std::vector<int> linked;
      if (second != nullptr) {
        second->clear();
        pages::GetPageConfigStore().ReadLinkedUnits(static_cast<std::uint16_t>(parent->GetUnitNumber()), linked, nullptr);
      }
      int number = 1;
      for (const platform::WindowHandle handle : frame->ViewHandles()) {
        auto* unit = dynamic_cast<pages::CZQSplitViewBase*>(platform::Window::FromHandle(handle));
        if (unit == nullptr || unit == parent) continue;
        const std::string name = unit->GetTitleText();
        if (name.empty()) continue;
        const std::string text = std::to_string(number++) + "、" + name;
        const auto data = reinterpret_cast<std::intptr_t>(unit);
        if (second != nullptr && std::find(linked.begin(), linked.end(), static_cast<std::uint16_t>(unit->GetUnitNumber())) != linked.end()) {
          second->AddString(text, data);
        }
        append(text, data);
      }
      break;
    }
    default: filled = false; break;
  }
  if (filled && select.empty() && list.count() > 0) selected = 0;
  if (selected >= 0) list.SetCurSel(selected);
  m_quiet = quiet;
  return filled ? list.count() : 0;
}

void CDisplayFieldDlg::FillFieldGroupCombo(const std::string& select, QComboBox& combo,
                                           const std::vector<std::string>& leaveOut) {
  static const char* const kStarGroups[] = {"股票行情字段", "股票扩展行情", "股本数据", "财务数据"};
  const QSignalBlocker blocker(&combo);
  combo.clear();
  for (const grids::CColumnPropertyTable::Item& item : grids::GetColumnPropertyTable().Groups()) {
    if (item.group == nullptr || item.group->GetKind() == grids::kGroupInternal) continue;
    if (std::any_of(leaveOut.begin(), leaveOut.end(), [&](const std::string& name) { return SameCaption(name, item.name); })) continue;
    if (IsTemplate(kStarAxesTemplate) &&
        std::none_of(std::begin(kStarGroups), std::end(kStarGroups), [&](const char* name) { return item.name == name; })) {
      continue;
    }
    FieldAddSorted(combo, item.name);
  }
  int entry = -1;
  for (int i = 0; i < combo.count() && entry < 0; ++i) {
    if (SameCaption(combo.itemText(i).toStdString(), select)) entry = i;
  }
  combo.setCurrentIndex(entry);
}

void CDisplayFieldDlg::RefillAvailableList() {
  FillFieldList(2, m_available, FieldComboText(AvailableCombo()), &m_chosen, nullptr, {});
}

// ---- Start ----

bool CDisplayFieldDlg::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  m_chosen.SetOwnerKind(drag_list::kDisplayFields);
  m_available.SetOwnerKind(drag_list::kDisplayFields);
  connect(&m_chosen, &QListWidget::currentRowChanged, this, [this] {
    if (!m_quiet) OnChosenSelChange();
  });
  connect(&m_available, &QListWidget::currentRowChanged, this, [this] {
    if (!m_quiet) UpdateCustomButtons();
  });
  if (QComboBox* combo = AvailableCombo()) {
    connect(combo, &QComboBox::activated, this, [this] { OnAvailableGroupChange(); });
  }
  if (QComboBox* combo = GroupCombo()) {
    connect(combo, &QComboBox::activated, this, [this] { OnFieldGroupChange(); });
  }
  if (IsTemplate(kLinkedUnitsTemplate)) {
    InitLinkedUnits();
    return true;
  }
  if (QComboBox* combo = AvailableCombo()) FillFieldGroupCombo(kQuoteFieldsGroup, *combo, {"明细表"});
  if (IsTemplate(kDisplayFieldTemplate)) {
    InitDisplayFields();
  } else {
    FillFieldList(2, m_available, kQuoteFieldsGroup, &m_chosen, nullptr, {});
    if (IsTemplate(kRankingItemsTemplate)) InitRankingItems();
  }
  OnFieldGroupChange();
  UpdateCustomButtons();
  OnChosenSelChange();
  OnAxisChange();
  if (IsTemplate(kStarAxesTemplate)) RefillAvailableList();
  return true;
}

void CDisplayFieldDlg::InitDisplayFields() {
  QComboBox* groups = GroupCombo();
  if (groups != nullptr) {
    m_quiet = true;
    std::vector<std::string> names;
    settings::GetTemplateNames(names, settings::TemplateKind::kColumnGroup);
    for (const std::string& name : names) {
      if (!name.empty() && FindComboEntry(*groups, name) < 0) FieldAddSorted(*groups, name);
    }
    groups->setCurrentIndex(-1);
    m_quiet = false;
  }
  FillFieldList(2, m_available, kQuoteFieldsGroup, &m_chosen, nullptr, {});
  // The group of the table the user works in.
  // The group of the table the dialog was opened from, else of the active page's table.
  auto* table = dynamic_cast<grids::CZQGridTable*>(ParentWnd());
  if (table == nullptr) {
    if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
      table = grids::FindPageTable(platform::Window::FromHandle(frame->ActiveView()));
    }
  }
  if (table != nullptr && groups != nullptr) {
    const int entry = FindComboEntry(*groups, table->GetColumnSetName());
    if (entry >= 0) {
      groups->setCurrentIndex(entry);
      FillFieldList(1, m_chosen, groups->itemText(entry).toStdString(), nullptr, nullptr, {});
    } else {
      // A table on its built-in columns ("缺省") has no field group of the file: the chosen list
      // shows the columns it has, in their order, and no group is selected, so that OK writes
      // nothing and 另存为 keeps them as a group.
      std::vector<Column> columns;
      for (int col = 0; col < table->GetColumnCount(); ++col) {
        grids::CGridColumn* object = table->ColumnAt(col);
        if (object == nullptr || !FieldFieldKnown(object->GetFieldId())) continue;
        columns.push_back({object->GetCaption(), object->GetFieldId()});
      }
      FillFieldList(3, m_chosen, {}, nullptr, &columns, {});
      RefillAvailableList();
    }
  }
}

void CDisplayFieldDlg::InitRankingItems() { FillFieldList(4, m_chosen, {}, nullptr, nullptr, {}); RefillAvailableList(); }

void CDisplayFieldDlg::InitLinkedUnits() {
  auto* parent = dynamic_cast<pages::CZQSplitViewBase*>(ParentWnd());
  if (parent == nullptr) return;
  // The template's caption holds one "%s": the unit's name.
  std::string caption = windowTitle().toStdString();
  const std::size_t at = caption.find("%s");
  if (at != std::string::npos) caption.replace(at, 2, parent->GetTitleText());
  setWindowTitle(QString::fromStdString(caption));
  FillFieldList(5, m_available, {}, &m_chosen, nullptr, {});
}

// ---- Handlers ----

bool CDisplayFieldDlg::OnCommand(std::uint32_t id) {
  switch (id) {
    case df::kAdd: TransferFrom(m_available); return true;
    case df::kRemove: TransferFrom(m_chosen); return true;
    case df::kAddAll: OnAddAll(); return true;
    case df::kRemoveAll: OnRemoveAll(); return true;
    case df::kUp: OnMove(true); return true;
    case df::kDown: OnMove(false); return true;
    case df::kFieldProperties: OnFieldProperties(); return true;
    case df::kSaveAs: OnSaveAs(); return true;
    case df::kDeleteGroup: OnDeleteGroup(); return true;
    case df::kSave: SaveFieldGroup(); return true;
    case df::kNewCustom: OnNewCustomField(); return true;
    case df::kDeleteCustom: OnDeleteCustomField(); return true;
    case df::kAxisX:
    case df::kAxisY: OnAxisChange(); return true;
    default: return controls::COrvBaseDialog::OnCommand(id);
  }
}

void CDisplayFieldDlg::OnAvailableGroupChange() {
  QComboBox* combo = AvailableCombo();
  if (combo != nullptr && combo->currentIndex() >= 0) RefillAvailableList();
  UpdateCustomButtons();
}

void CDisplayFieldDlg::OnFieldGroupChange() {
  if (IsTemplate(kRankingItemsTemplate) || IsTemplate(kStarAxesTemplate)) return;
  QComboBox* groups = GroupCombo();
  const bool selected = groups != nullptr && groups->currentIndex() >= 0;
  if (selected) {
    FillFieldList(1, m_chosen, groups->currentText().toStdString(), nullptr, nullptr, {});
    RefillAvailableList();
  }
  EnableItem(df::kDeleteGroup, selected && !IsSystemFieldGroup());
  EnableItem(df::kSave, selected);
  OnChosenSelChange();
}

bool CDisplayFieldDlg::IsSystemFieldGroup(const std::string& name) const {
  if (!name.empty()) return IsSystemFieldGroupName(name);
  return IsSystemFieldGroupName(FieldComboText(GroupCombo()));
}

void CDisplayFieldDlg::TransferField(CDragListBoxEx* list) {
  if (list != nullptr) TransferFrom(*list);
}

bool CDisplayFieldDlg::TransferFrom(CDragListBoxEx& list) {
  const bool quiet = m_quiet;
  m_quiet = true;
  bool moved = false;
  if (&list == &m_chosen) {
    const int selected = m_chosen.GetCurSel();
    if (selected >= 0) {
      const std::string caption = m_chosen.GetText(selected);
      const std::intptr_t data = m_chosen.GetItemData(selected);
      m_chosen.DeleteString(selected);
      m_chosen.SetCurSel(selected + 1 < m_chosen.count() ? selected + 1 : selected - 1);
      int left = -1;
      for (int row = 0; row < m_available.count() && left < 0; ++row) {
        if (SameCaption(StripFieldMark(m_available.GetText(row)), caption)) left = row;
      }
      if (left >= 0) {
        m_available.SetItem(left, caption, data);
        m_available.SetCurSel(left);
      }
      moved = true;
    }
  } else if (&list == &m_available) {
    const int selected = m_available.GetCurSel();
    if (selected >= 0) {
      if (IsTemplate(kStarAxesTemplate) && m_chosen.count() >= kStarSlots) {
        platform::MessageBox(this, kStarLimitMessage, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning}, "提示");
        m_quiet = quiet;
        return false;
      }
      const std::string caption = StripFieldMark(m_available.GetText(selected));
      const std::intptr_t data = m_available.GetItemData(selected);
      m_available.SetItem(selected, caption + kFieldMark, data);
      if (selected + 1 < m_available.count()) m_available.SetCurSel(selected + 1);
      int chosen = FindCaption(m_chosen, caption);
      if (chosen < 0) chosen = m_chosen.AddString(caption, data);
      m_chosen.SetCurSel(chosen);
      moved = true;
    }
  }
  m_quiet = quiet;
  if (moved) OnChosenSelChange();
  return moved;
}

void CDisplayFieldDlg::OnAddAll() {
  const int remembered = std::max(0, m_available.GetCurSel());
  for (int row = 0; row < m_available.count(); ++row) {
    m_quiet = true;
    m_available.SetCurSel(row);
    m_quiet = false;
    if (!TransferFrom(m_available)) break;
  }
  m_quiet = true;
  m_available.SetCurSel(std::min(remembered, m_available.count() - 1));
  m_quiet = false;
}

void CDisplayFieldDlg::OnRemoveAll() {
  if (m_chosen.count() == 0) return;
  // The chosen list only: the group's section changes when the user saves (保存, 另存为, OK), so
  // that Cancel leaves the file as it was.
  m_quiet = true;
  m_chosen.clear();
  m_quiet = false;
  if (IsTemplate(kLinkedUnitsTemplate)) {
    FillFieldList(5, m_available, {}, nullptr, nullptr, {});
    return;
  }
  RefillAvailableList();
  OnChosenSelChange();
}

void CDisplayFieldDlg::OnMove(bool up) {
  const int selected = m_chosen.GetCurSel();
  if (selected < 0) return;
  const int other = up ? selected - 1 : selected + 1;
  if (other < 0 || other >= m_chosen.count()) return;
  m_quiet = true;
  SwapListItems(m_chosen, selected, other);
  m_chosen.SetCurSel(other);
  m_quiet = false;
  OnChosenSelChange();
}

std::vector<std::int32_t> CDisplayFieldDlg::ChosenValues() const {
  std::vector<std::int32_t> values;
  for (int row = 0; row < m_chosen.count(); ++row) values.push_back(static_cast<std::int32_t>(m_chosen.GetItemData(row)));
  return values;
}

void CDisplayFieldDlg::SaveFieldGroup() {
  const std::string name = FieldComboText(GroupCombo());
  if (name.empty()) return;
  if (IsTemplate(kDisplayFieldTemplate) && IsSystemFieldGroup(name) && m_chosen.count() == 0) return;
  const std::vector<std::int32_t> values = ChosenValues();
  settings::SaveColumnGroup(name, values, [](int id) { return FieldFieldKnown(id); });
}

int CDisplayFieldDlg::PrepareFieldOrder(CDragListBoxEx* list) {
  if (list == nullptr) return 0;
  if (list->count() == 0) return 1;
  for (int i = 0; i < 3; ++i) list->InsertString(0, "", 0);
  int lead = -1;
  int code = -1;
  int name = -1;
  for (int row = 3; row < list->count(); ++row) {
    const int id = static_cast<int>(list->GetItemData(row) & 0xFFFF);
    if (id == fid::kSerial || id == fid::kMine) lead = row;
    if (id == fid::kCode) code = row;
    if (id == fid::kName) name = row;
  }
  int next = 0;
  auto move = [&](int from) {
    if (from < 0 || next > 2) return;
    list->SetItem(next, list->GetText(from), list->GetItemData(from));
    list->SetItem(from, "", 0);
    ++next;
  };
  if (lead >= 0) move(lead);
  int result = 1;
  if (code < 0 && name < 0) {
    const grids::CColumnPropertyGroup* quotes = grids::GetColumnGroupByName(kQuoteFieldsGroup);
    const grids::CColumnProperty* codeProperty = quotes != nullptr ? quotes->Lookup(fid::kCode) : nullptr;
    const grids::CColumnProperty* nameProperty = quotes != nullptr ? quotes->Lookup(fid::kName) : nullptr;
    if (codeProperty == nullptr && nameProperty == nullptr) {
      result = 0;
    } else {
      if (codeProperty != nullptr) list->SetItem(next++, codeProperty->caption, fid::kCode);
      if (nameProperty != nullptr) list->SetItem(next++, nameProperty->caption, fid::kName);
    }
  } else {
    move(code);
    move(name);
  }
  for (int row = list->count() - 1; row >= 0; --row) {
    if (list->GetText(row).empty()) list->DeleteString(row);
  }
  if (list->count() == 0) return 0;
  return result;
}

void CDisplayFieldDlg::OnSaveAs() {
  QComboBox* groups = GroupCombo();
  if (groups == nullptr) return;
  m_quiet = true;
  const int prepared = PrepareFieldOrder(&m_chosen);
  m_quiet = false;
  if (prepared == 0) return;
  const std::string name = m_askGroupName ? m_askGroupName(this) : std::string();
  if (name.empty()) return;
  // A name that cannot be a section of the file (brackets, line breaks) would corrupt it.
  if (!platform::IsValidProfileSection(name)) {
    platform::MessageBox(this, "字段分组名称不能包含“]”或换行。",
                         {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
    return;
  }
  m_quiet = true;
  int entry = FindComboEntry(*groups, name);
  if (entry < 0) entry = FieldAddSorted(*groups, name);
  groups->setCurrentIndex(entry);
  groups->setFocus();
  m_quiet = false;
  const std::vector<std::int32_t> values = ChosenValues();
  settings::SaveColumnGroup(groups->itemText(entry).toStdString(), values, [](int id) { return FieldFieldKnown(id); });
  OnFieldGroupChange();
}

void CDisplayFieldDlg::OnDeleteGroup() {
  QComboBox* groups = GroupCombo();
  if (groups == nullptr || groups->currentIndex() < 0) return;
  const std::string name = groups->currentText().toStdString();
  if (name.empty()) return;
  const std::string question = "您确定删除命名为:\"" + name + "\"的字段分组吗？";
  if (platform::MessageBox(this, question, {platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Question}) !=
      platform::MessageBoxAnswer::Yes) {
    return;
  }
  m_quiet = true;
  const int entry = groups->currentIndex();
  groups->removeItem(entry);
  groups->setCurrentIndex(groups->count() == 0 ? -1 : std::max(0, entry - 1));
  m_quiet = false;
  settings::DeleteTemplate(name, static_cast<int>(settings::TemplateKind::kColumnGroup));
  OnFieldGroupChange();
}

void CDisplayFieldDlg::OnFieldProperties() {
  const int selected = m_available.GetCurSel();
  if (selected < 0 || !m_editFormat) return;
  if (!m_editFormat(this, FieldComboText(AvailableCombo()), StripFieldMark(m_available.GetText(selected)))) return;
  OnAvailableGroupChange();
  OnFieldGroupChange();
}

// ---- Ranking items ----

void CDisplayFieldDlg::OnChosenSelChange() {
  if (!IsTemplate(kRankingItemsTemplate)) return;
  const auto cut = &CutRankingText;
  if (m_showsRanking) {
    RankingRecord& record = RankingItemMap()[m_shownRanking];
    record.firstText = cut(GetDlgItemText(df::kFirstText));
    record.secondText = cut(GetDlgItemText(df::kSecondText));
    SetDlgItemText(df::kFirstText, "");
    SetDlgItemText(df::kSecondText, "");
  }
  const int selected = m_chosen.GetCurSel();
  m_showsRanking = selected >= 0;
  if (!m_showsRanking) return;
  m_shownRanking = static_cast<std::int32_t>(m_chosen.GetItemData(selected));
  RankingRecord& record = RankingItemMap()[m_shownRanking];
  SetDlgItemText(df::kFirstText, record.firstText);
  SetDlgItemText(df::kSecondText, record.secondText);
}

void CDisplayFieldDlg::OnRankingOK() {
  const std::string profile = FieldProfilePath();
  platform::DeleteProfileSection(profile, grids::kRankingSection);
  OnChosenSelChange();
  m_quiet = true;
  for (int row = m_chosen.count() - 1; row >= 0; --row) {
    if (FieldLeftOutOfRankings(static_cast<int>(m_chosen.GetItemData(row)))) m_chosen.DeleteString(row);
  }
  m_quiet = false;
  if (m_chosen.count() > kRankingMaxItems) {
    char text[128];
    std::snprintf(text, sizeof text, "自定义排名项目超过最大数(%i项),超过的将自动删除", kRankingMaxItems);
    platform::MessageBox(this, text, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::None});
  }
  int command = kRankingFirstCommand;
  for (int row = 0; row < m_chosen.count() && command < kRankingCommandEnd; ++row) {
    const auto value = static_cast<std::int32_t>(m_chosen.GetItemData(row));
    const grids::CColumnProperty* property = FieldKnownProperty(value);
    if (property != nullptr) {
      RankingRecord record;
      const auto found = RankingItemMap().find(value);
      if (found != RankingItemMap().end()) {
        record = found->second;
        record.fieldId = value;
        record.firstCommand = 0;
        record.secondCommand = 0;
        if (!record.firstText.empty()) record.firstCommand = command++;
        if (!record.secondText.empty()) record.secondCommand = command;
        if (record.firstText.empty() && record.secondText.empty()) {
          record.firstText = property->caption;
          record.firstCommand = command;
        }
      } else {
        record.fieldId = value;
        record.firstText = property->caption;
        record.firstCommand = command;
      }
      record.firstText = CutRankingText(record.firstText);
      const std::vector<std::byte> bytes = record.Encode();
      platform::WriteProfileString(profile, grids::kRankingSection, std::to_string(value), foundation::EncodeNibbleText(bytes));
    }
    ++command;
  }
  RankingItemMap().clear();
  EndDialog(controls::kIdOk);
}

// ---- Star-field axes ----

void CDisplayFieldDlg::OnAxisChange() {
  if (!IsTemplate(kStarAxesTemplate)) return;
  auto* radioX = qobject_cast<QRadioButton*>(GetDlgItem(df::kAxisX));
  auto* radioY = qobject_cast<QRadioButton*>(GetDlgItem(df::kAxisY));
  int wanted = 0;
  if (radioY != nullptr && radioY->isChecked() && m_axis != -1) {
    wanted = 1;
  } else if (radioX == nullptr || !radioX->isChecked() || m_axis == -1) {
    if (radioX != nullptr) radioX->setChecked(true);
    wanted = 0;
  }
  if (m_axis == -2) wanted = radioY != nullptr && radioY->isChecked() ? 1 : 0;
  if (m_axis == -1) {
    const std::string profile = FieldProfilePath();
    for (int i = 0; i < kStarSlots; ++i) {
      m_axisX[i] = platform::ReadProfileInt(profile, "星空图X", std::to_string(kStarXFirstKey + i), 0);
      m_axisY[i] = platform::ReadProfileInt(profile, "星空图Y", std::to_string(kStarYFirstKey + i), 0);
    }
  } else {
    std::int32_t* table = (m_axis == -2 || m_axis == wanted) ? (wanted == 0 ? m_axisX : m_axisY)
                                                             : (wanted == 0 ? m_axisY : m_axisX);
    for (int i = 0; i < kStarSlots; ++i) table[i] = i < m_chosen.count() ? static_cast<std::int32_t>(m_chosen.GetItemData(i)) : 0;
  }
  if (m_axis != -2) {
    m_quiet = true;
    m_chosen.clear();
    const std::int32_t* table = wanted == 0 ? m_axisX : m_axisY;
    for (int i = 0; i < kStarSlots; ++i) {
      const grids::CColumnProperty* property = table[i] != 0 ? FieldKnownProperty(table[i]) : nullptr;
      if (property != nullptr) m_chosen.AddString(property->caption, table[i]);
    }
    if (m_chosen.count() > 0) m_chosen.SetCurSel(0);
    m_quiet = false;
    RefillAvailableList();
  }
  m_axis = wanted;
}

void CDisplayFieldDlg::OnStarAxesOK() {
  m_axis = -2;
  OnAxisChange();
  const std::string profile = FieldProfilePath();
  for (int i = 0; i < kStarSlots; ++i) {
    const std::string keyX = std::to_string(kStarXFirstKey + i);
    const std::string keyY = std::to_string(kStarYFirstKey + i);
    if (m_axisX[i] != 0) {
      platform::WriteProfileString(profile, "星空图X", keyX, std::to_string(m_axisX[i]));
    } else {
      platform::DeleteProfileKey(profile, "星空图X", keyX);
    }
    if (m_axisY[i] != 0) {
      platform::WriteProfileString(profile, "星空图Y", keyY, std::to_string(m_axisY[i]));
    } else {
      platform::DeleteProfileKey(profile, "星空图Y", keyY);
    }
  }
  EndDialog(controls::kIdOk);
}

void CDisplayFieldDlg::OnLinkedUnitsOK() {
  auto* parent = dynamic_cast<pages::CZQSplitViewBase*>(ParentWnd());
  if (parent == nullptr) return;
  std::vector<int> ids;
  for (int row = 0; row < m_chosen.count(); ++row) {
    const auto* unit = reinterpret_cast<const pages::CZQSplitViewBase*>(m_chosen.GetItemData(row));
    if (unit != nullptr) ids.push_back(static_cast<std::uint16_t>(unit->GetUnitNumber()));
  }
  pages::GetPageConfigStore().WriteLinkedUnits(static_cast<std::uint16_t>(parent->GetUnitNumber()), ids, nullptr);
  EndDialog(controls::kIdOk);
}

// ---- Custom fields ----

void CDisplayFieldDlg::UpdateCustomButtons() {
  if (IsTemplate(kDisplayFieldTemplate) || IsTemplate(kLinkedUnitsTemplate)) return;
  const bool custom = FieldComboText(AvailableCombo()) == kCustomFieldsGroup;
  EnableItem(df::kNewCustom, custom && childframe::GetFormulaLibrary().IsLoaded());
  EnableItem(df::kDeleteCustom, custom && m_available.GetCurSel() >= 0);
}

int CDisplayFieldDlg::FindFreeCustomFieldId() {
  const std::string profile = FieldProfilePath();
  for (int id = fid::kFirstCustom; id <= fid::kLastCustom; ++id) {
    const std::optional<std::string> value = platform::ReadProfileValue(profile, kCustomFieldsGroup, std::to_string(id));
    if (!value.has_value() || value->empty()) return id;
  }
  return 0;
}

void CDisplayFieldDlg::OnNewCustomField() {
  const std::string caption = m_chooseFormula ? m_chooseFormula(this) : std::string();
  if (caption.empty()) return;
  const int id = FindFreeCustomFieldId();
  if (id == 0) return;
  grids::CColumnPropertyGroup* group = grids::GetColumnGroupOfId(static_cast<grids::FieldId>(id));
  if (group == nullptr) return;
  const std::size_t bytes = platform::Utf8ToGbk(caption).size();
  const auto width = static_cast<std::int8_t>(std::min<std::size_t>(2 * bytes, 127));
  auto property = std::make_unique<grids::CColumnProperty>(caption, 0x1000075, 0x26, -1, -1, width);
  grids::CColumnProperty* added = group->AddPropertyPlain(static_cast<grids::FieldId>(id), std::move(property));
  grids::WriteColProperty(static_cast<grids::FieldId>(id), added, kCustomFieldsGroup);
  // The id is taken from now on: the free-id search skips the ids of this profile section, so a
  // second new field never replaces the first.
  platform::WriteProfileString(FieldProfilePath(), kCustomFieldsGroup, std::to_string(id), caption);
  FillFieldList(2, m_available, kCustomFieldsGroup, &m_chosen, nullptr, {});
  UpdateCustomButtons();
}

void CDisplayFieldDlg::OnDeleteCustomField() {
  const int selected = m_available.GetCurSel();
  if (selected < 0) return;
  if (platform::MessageBox(this, kFieldDeleteCustomQuestion, {platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Question},
                           "提示") != platform::MessageBoxAnswer::Yes) {
    return;
  }
  const auto id = static_cast<grids::FieldId>(m_available.GetItemData(selected) & 0xFFFF);
  grids::RemoveColumnProperty(id);
  platform::DeleteProfileKey(FieldProfilePath(), kCustomFieldsGroup, std::to_string(id));
  m_available.DeleteString(selected);
  UpdateCustomButtons();
}

// ---- OK ----

void CDisplayFieldDlg::OnOK() {
  if (IsTemplate(kRankingItemsTemplate)) {
    OnRankingOK();
    return;
  }
  if (IsTemplate(kStarAxesTemplate)) {
    OnStarAxesOK();
    return;
  }
  if (IsTemplate(kLinkedUnitsTemplate)) {
    OnLinkedUnitsOK();
    return;
  }
  if (IsSystemFieldGroup() && m_chosen.count() == 0) {
    platform::MessageBox(this, kSystemFieldGroupEmpty, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning}, "错误");
    return;
  }
  SaveFieldGroup();
  EndDialog(controls::kIdOk);
}

bool RunDisplayFieldDialog(QWidget* parent, int templateId) {
  CDisplayFieldDlg dialog(parent, templateId);
  return dialog.DoModal() == controls::kIdOk;
}

}  // namespace dialogs
