#include "dialogs/settings/CommonTechPage.h"

#include <algorithm>
#include <cstring>

#include "childframe/FrameGlobals.h"
#include "controls/dialogs/DialogTemplate.h"
#include "foundation/OutsideLibraries.h"
#include "frame/RegisteredMessages.h"
#include "foundation/OutsideRecords.h"
#include "settings/CSysConfig.h"
#include "settings/CommonFormulas.h"
#include "settings/FormulaHostTable.h"

namespace dialogs {

const platform::CRuntimeClass CCommonTechSetDlg::kRuntimeClass{
    "CCommonTechSetDlg", sizeof(CCommonTechSetDlg), 0, &controls::CZQPropertyPageBase::kRuntimeClass, nullptr};

namespace {

using controls::ItemKind;
namespace cp = common_page;

constexpr char kMark = '*';
// The technical indicators among the formula kinds.
constexpr std::uint8_t kIndicatorKind = 1;
// The sort key of an available row: at most its first 64 bytes.
constexpr std::size_t kSortBytes = 64;

void* ExpressionOf(void* node) {
  const settings::FormulaLibraryHooks& hooks = settings::GetFormulaLibraryHooks();
  return node != nullptr && hooks.expressionOf ? hooks.expressionOf(node) : nullptr;
}

std::string RowTextOf(void* expression) {
  const settings::FormulaLibraryHooks& hooks = settings::GetFormulaLibraryHooks();
  const std::string name = hooks.nameOf ? hooks.nameOf(expression) : std::string();
  const std::string description = hooks.descriptionOf ? hooks.descriptionOf(expression) : std::string();
  return IndicatorRowText(name, description);
}

void TellLibrary(void* expression) {
  foundation::CFormulaEditorLibrary& library = childframe::GetFormulaLibrary();
  if (!library.IsLoaded()) return;
  library.OnMessage(frame::CompileDragDataMessage(), kCommonIndicatorNotice, reinterpret_cast<std::intptr_t>(expression));
}

}  // namespace

std::string IndicatorRowText(const std::string& name, const std::string& description) {
  return description.empty() ? name : name + "-" + description;
}

void RegisterCommonIndicatorTemplate() {
  if (controls::FindDialogTemplate(kCommonIndicatorPageTemplate) != nullptr) return;
  controls::DialogTemplate t;
  t.id = kCommonIndicatorPageTemplate;
  t.caption = "设置常用指标";
  t.size = {300, 196};
  t.style = controls::dialog_style::kChild;
  t.items = {
      {-1, ItemKind::Static, "常用指标：", {8, 6, 110, 10}},
      {cp::kChosen, ItemKind::Custom, "", {8, 18, 116, 170}},
      {cp::kAdd, ItemKind::PushButton, "<-添加", {130, 30, 40, 14}},
      {cp::kAddAll, ItemKind::PushButton, "<<全部", {130, 50, 40, 14}},
      {cp::kRemove, ItemKind::PushButton, "删除->", {130, 76, 40, 14}},
      {cp::kRemoveAll, ItemKind::PushButton, "全部>>", {130, 96, 40, 14}},
      {cp::kUp, ItemKind::PushButton, "上移", {130, 130, 40, 14}},
      {cp::kDown, ItemKind::PushButton, "下移", {130, 150, 40, 14}},
      {-1, ItemKind::Static, "技术指标：", {176, 6, 110, 10}},
      {cp::kAvailable, ItemKind::Custom, "", {176, 18, 116, 170}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

CCommonTechSetDlg::CCommonTechSetDlg(QWidget* parent)
    : controls::CZQPropertyPageBase(kCommonIndicatorPageTemplate, parent) {
  RegisterCommonIndicatorTemplate();
}

CCommonTechSetDlg::~CCommonTechSetDlg() = default;

void CCommonTechSetDlg::DoDataExchange(controls::CDataExchange& exchange) {
  controls::CZQPropertyPageBase::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, cp::kChosen, m_chosen);
  controls::DDX_ControlEx(exchange, cp::kAvailable, m_available);
}

std::intptr_t CCommonTechSetDlg::NewEntry(void* node, std::string text) {
  auto entry = std::make_unique<CommonIndicatorEntry>();
  entry->node = node;
  entry->text = std::move(text);
  const auto data = reinterpret_cast<std::intptr_t>(entry.get());
  m_entries.push_back(std::move(entry));
  return data;
}

CommonIndicatorEntry* CCommonTechSetDlg::EntryOf(const CDragListBoxEx& list, int row) const {
  if (row < 0 || row >= list.count()) return nullptr;
  return reinterpret_cast<CommonIndicatorEntry*>(list.GetItemData(row));
}

bool CCommonTechSetDlg::OnInitDialog() {
  controls::CZQPropertyPageBase::OnInitDialog();
  for (CDragListBoxEx* list : {&m_chosen, &m_available}) {
    list->SetOwnerKind(drag_list::kIndicators);
    list->SetOwnerDrawn(true);
  }
  FillLists();
  connect(&m_chosen, &QListWidget::currentRowChanged, this, [this] { OnChosenSelChange(); });
  connect(&m_available, &QListWidget::currentRowChanged, this, [this] { OnAvailableSelChange(); });
  OnChosenSelChange();
  OnAvailableSelChange();
  return true;
}

void CCommonTechSetDlg::FillLists() {
  m_chosen.clear();
  m_available.clear();
  const settings::CommonFormulaMap* common = settings::GetCommonFormulaMap();
  if (common != nullptr && common->Order().has_value()) {
    for (void* node : *common->Order()) {
      void* expression = ExpressionOf(node);
      if (expression == nullptr) continue;
      const std::string text = RowTextOf(expression);
      m_chosen.AddString(text, NewEntry(node, text));
    }
  }
  m_chosen.SetCurSel(0);

  const settings::FormulaLibraryHooks& hooks = settings::GetFormulaLibraryHooks();
  const settings::CSysConfig* config = settings::GetSysConfig();
  void* map = config != nullptr ? config->FormulaMap(kHostFormulaMap) : nullptr;
  if (map == nullptr || !hooks.nodesOf || !hooks.kindOf) return;
  struct Row {
    void* node;
    std::string text;
  };
  std::vector<Row> rows;
  std::vector<void*> seen;
  for (void* node : hooks.nodesOf(map)) {
    void* expression = ExpressionOf(node);
    if (expression == nullptr || hooks.kindOf(expression) != kIndicatorKind) continue;
    if (std::find(seen.begin(), seen.end(), expression) != seen.end()) continue;
    seen.push_back(expression);
    std::string text = RowTextOf(expression);
    if (hooks.styleOf && (hooks.styleOf(expression) & settings::kCommonFormulaStyle) != 0) text += kMark;
    rows.push_back({node, std::move(text)});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a.text.substr(0, kSortBytes) < b.text.substr(0, kSortBytes);
  });
  for (Row& row : rows) {
    const std::string text = row.text;
    m_available.AddString(text, NewEntry(row.node, std::move(row.text)));
  }
}

void CCommonTechSetDlg::TransferIndicator(CDragListBoxEx* list, const std::string& text) {
  if (!text.empty() || list == nullptr) return;
  if (list == &m_available) {
    const int selected = m_available.GetCurSel();
    if (selected < 0) return;
    std::string stripped = m_available.GetText(selected);
    if (stripped.find(kMark) != std::string::npos) stripped.pop_back();
    const std::intptr_t data = m_available.GetItemData(selected);
    m_available.SetItem(selected, stripped + kMark, data);
    if (selected + 1 < m_available.count()) m_available.SetCurSel(selected + 1);
    int chosen = -1;
    for (int row = 0; row < m_chosen.count() && chosen < 0; ++row) {
      if (m_chosen.GetText(row) == stripped) chosen = row;
    }
    if (chosen < 0) {
      const CommonIndicatorEntry* entry = reinterpret_cast<const CommonIndicatorEntry*>(data);
      chosen = m_chosen.AddString(stripped, NewEntry(entry != nullptr ? entry->node : nullptr, stripped));
    }
    m_chosen.SetCurSel(chosen);
    OnChosenSelChange();
    OnAvailableSelChange();
    return;
  }
  if (list != &m_chosen) return;
  const int selected = m_chosen.GetCurSel();
  if (selected < 0) return;
  const std::string removed = m_chosen.GetText(selected);
  const std::intptr_t data = m_chosen.GetItemData(selected);
  m_chosen.DeleteString(selected);
  m_chosen.SetCurSel(selected < m_chosen.count() ? selected : m_chosen.count() - 1);
  for (int row = 0; row < m_available.count(); ++row) {
    if (m_available.GetText(row).find(removed) == std::string::npos) continue;
    m_available.SetItem(row, removed, data);
    m_available.SetCurSel(row);
    break;
  }
  OnChosenSelChange();
  OnAvailableSelChange();
}

void CCommonTechSetDlg::OnRemoveAll() {
  if (m_chosen.count() == 0) return;
  for (int row = 0; row < m_chosen.count(); ++row) {
    const std::string text = m_chosen.GetText(row);
    for (int at = 0; at < m_available.count(); ++at) {
      if (m_available.GetText(at).find(text) == std::string::npos) continue;
      m_available.SetItem(at, text, m_available.GetItemData(at));
      break;
    }
  }
  m_chosen.clear();
  OnChosenSelChange();
  OnAvailableSelChange();
}

void CCommonTechSetDlg::OnAddAll() {
  const int remembered = std::max(0, m_available.GetCurSel());
  for (int row = 0; row < m_available.count(); ++row) {
    m_available.SetCurSel(row);
    TransferIndicator(&m_available, std::string());
  }
  m_available.SetCurSel(remembered);
  OnAvailableSelChange();
}

void CCommonTechSetDlg::SwapRows(bool up) {
  const int selected = m_chosen.GetCurSel();
  if (selected < 0) return;
  const int other = up ? selected - 1 : selected + 1;
  if (other < 0 || other >= m_chosen.count()) return;
  const std::string text = m_chosen.GetText(selected);
  const std::intptr_t data = m_chosen.GetItemData(selected);
  m_chosen.SetItem(selected, m_chosen.GetText(other), m_chosen.GetItemData(other));
  m_chosen.SetItem(other, text, data);
  m_chosen.SetCurSel(other);
  OnChosenSelChange();
}

void CCommonTechSetDlg::EnableButton(int id, bool enable) {
  if (QWidget* button = GetDlgItem(id)) button->setEnabled(enable);
}

void CCommonTechSetDlg::OnChosenSelChange() {
  const int selected = m_chosen.GetCurSel();
  EnableButton(cp::kDown, selected >= 0 && selected < m_chosen.count() - 1);
  EnableButton(cp::kUp, selected > 0);
  EnableButton(cp::kRemove, selected >= 0);
}

void CCommonTechSetDlg::OnAvailableSelChange() {
  const int selected = m_available.GetCurSel();
  EnableButton(cp::kAdd, selected >= 0 && m_available.GetText(selected).find(kMark) == std::string::npos);
}

bool CCommonTechSetDlg::OnCommand(std::uint32_t id) {
  switch (id) {
    case cp::kAdd: TransferIndicator(&m_available, std::string()); return true;
    case cp::kRemove: TransferIndicator(&m_chosen, std::string()); return true;
    case cp::kUp: SwapRows(true); return true;
    case cp::kDown: SwapRows(false); return true;
    case cp::kRemoveAll: OnRemoveAll(); return true;
    case cp::kAddAll: OnAddAll(); return true;
    default: return controls::CZQPropertyPageBase::OnCommand(id);
  }
}

void CCommonTechSetDlg::OnOK() {
  const settings::FormulaLibraryHooks& hooks = settings::GetFormulaLibraryHooks();
  settings::CommonFormulaMap* common = settings::GetCommonFormulaMap();
  if (common->Order().has_value()) {
    const std::vector<void*> former = *common->Order();
    for (void* node : former) {
      void* expression = ExpressionOf(node);
      if (expression == nullptr || !hooks.kindOf || hooks.kindOf(expression) != kIndicatorKind) continue;
      if (hooks.clearStyle) hooks.clearStyle(expression, settings::kCommonFormulaStyle);
      TellLibrary(expression);
    }
  }
  FormulaNotify(nullptr, 0, 0, 'd');
  for (int row = 0; row < m_chosen.count(); ++row) {
    const CommonIndicatorEntry* entry = EntryOf(m_chosen, row);
    void* expression = entry != nullptr ? ExpressionOf(entry->node) : nullptr;
    if (expression == nullptr) continue;
    if (hooks.setStyle) hooks.setStyle(expression, settings::kCommonFormulaStyle);
    TellLibrary(expression);
    FormulaNotify(entry->node, 0, 0, '+');
  }
  foundation::CFormulaEditorLibrary& library = childframe::GetFormulaLibrary();
  if (library.IsLoaded()) {
    FormulaEditorRequest request;
    request.code = kCommonIndicatorsChanged;
    library.OpenExpress(0, &request);
  }
  controls::CZQPropertyPageBase::OnOK();
}

}  // namespace dialogs
