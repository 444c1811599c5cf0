// The command ranges every page view takes from its menus (chart commands of the main object, the
// common indicators, the stored indicator chart sets, the moving-average groups and the right-hand
// panel), and the three submenus a page fills when its menu pops up ("常用指标", "均线组切换",
// "指标图选择").

#include <QtCore/QString>
#include <QtWidgets/QMenu>

#include <algorithm>

#include "childframe/CZQChildFrame.h"
#include "pages/BlockMenu.h"
#include "pages/CViewCutPage.h"
#include "marketdata/StockLookup.h"
#include "pages/PageMenus.h"
#include "platform/Messages.h"
#include "platform/PopupMenu.h"
#include "settings/CSysConfig.h"
#include "settings/CommonFormulas.h"
#include "settings/DisplayFlags.h"
#include "settings/FormulaHostTable.h"
#include "frame/CombinationStore.h"
#include "frame/CommandUi.h"
#include "frame/RegisteredMessages.h"
#include "views/CViewObject.h"

namespace pages {
namespace {

FormulaDescriptionHook& DescriptionSlot() {
  static FormulaDescriptionHook hook;
  return hook;
}
SystemSettingsHook& SettingsSlot() {
  static SystemSettingsHook hook;
  return hook;
}

// The formula kind of indicators in the published formula map.
constexpr std::uint8_t kIndicatorKind = 1;
// The page of the system settings that edits the common indicators.
constexpr int kCommonIndicatorSettingsPage = 30849;
// "Compile Drag Data" codes of a chosen chart set and moving-average group.
constexpr int kDragChartSet = 0x1008;
constexpr int kDragMAGroup = 0x1002;

bool InRange(std::uint32_t id, std::uint32_t first, std::uint32_t last) { return id >= first && id <= last; }

// The index pages of the menu (28465-28483) and the page kind of the first (16).
constexpr std::uint32_t kIndexPageCommandFirst = 28465;
constexpr std::uint32_t kIndexPageCommandLast = 28483;
constexpr int kIndexPageKindFirst = 16;

// "ma" for the first group, "ma%d" for the others.
std::string MAGroupFormula(std::uint32_t id) {
  const std::uint32_t n = id - kCommandMAGroupFirst;
  return n == 0 ? std::string("ma") : "ma" + std::to_string(n);
}

bool FormulaExists(const std::string& name) {
  return settings::FindFormula(QString::fromStdString(name).toUpper().toStdString(), kIndicatorKind) != nullptr;
}

// Hands the drop text to the frame's current page, as a drop onto the page would.
void DropOnCurrentPage(CViewCutPage& page, int code, const std::string& text) {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  platform::Window* target = frame != nullptr ? frame->GetCurrentView() : nullptr;
  if (target == nullptr) target = &page;
  platform::SendMessage(target->Handle(), frame::CompileDragDataMessage(), static_cast<platform::WParam>(code),
                        reinterpret_cast<platform::LParam>(text.c_str()));
}

QMenu* FindSubmenu(QMenu& menu, const char* title) {
  for (QAction* action : menu.actions()) {
    QMenu* sub = action->menu();
    if (sub == nullptr) continue;
    if (sub->title().remove(QLatin1Char('&')) == QString::fromUtf8(title)) return sub;
    if (QMenu* deeper = FindSubmenu(*sub, title)) return deeper;
  }
  return nullptr;
}

}  // namespace

void InstallFormulaDescription(FormulaDescriptionHook hook) { DescriptionSlot() = std::move(hook); }
void InstallSystemSettings(SystemSettingsHook hook) { SettingsSlot() = std::move(hook); }

std::vector<std::string> IndicatorChartSetKeys() {
  std::vector<std::string> names;
  frame::ListCombinationNames(names);
  return names;
}

CViewCutPage* CViewCutPage::CommandPartner() {
  return IsRightHandPage() && m_linkedPage != nullptr ? m_linkedPage.data() : this;
}

bool CViewCutPage::OnPageRangeCommand(std::uint32_t id) {
  if (id == kCommandPanMode) {
    OnPanMode(kPanToggle, nullptr);
    return true;
  }
  if (InRange(id, 28413, 28463) || InRange(id, 28713, 28751) || InRange(id, 30042, 30043)) {
    OnChartObjectCommand(id);
    return true;
  }
  if (InRange(id, kCommandCommonIndicatorSettings, kCommandCommonIndicatorLast)) {
    OnCommonIndicator(id);
    return true;
  }
  if (InRange(id, kCommandChartSetNone, kCommandChartSetLast)) {
    OnIndicatorChartSet(id);
    return true;
  }
  if (InRange(id, kCommandMAGroupFirst, kCommandMAGroupNone)) {
    OnMAGroup(id);
    return true;
  }
  if (InRange(id, kCommandRightPanelFirst, kCommandRightPanelLast) || InRange(id, kCommandBrokerFirst, kCommandBrokerLast)) {
    OnRightPanelCommand(id);
    return true;
  }
  return false;
}

int CViewCutPage::OnChartObjectCommand(std::uint32_t id) {
  views::CViewObject* main = CommandPartner()->GetMainObject();
  if (main == nullptr || !views::CViewObject::IsLive(main)) return 0;
  return main->OnCutCommand(id);
}

void CViewCutPage::OnCommonIndicator(std::uint32_t id) {
  // The command belongs to the page the user works on.
  if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
    CViewCutPage* active = FramePageView(*frame);
    if (active != nullptr && active != this) {
      active->OnCommonIndicator(id);
      return;
    }
  }
  if (id == kCommandCommonIndicatorSettings) {
    childframe::CZQChildFrame* frame = GetPageFrame();
    if (SettingsSlot() && frame != nullptr) SettingsSlot()(*frame, kCommonIndicatorSettingsPage);
    return;
  }
  OnChartObjectCommand(id);
}

void CViewCutPage::OnIndicatorChartSet(std::uint32_t id) {
  if (id < kCommandChartSetFirst) return;
  const std::vector<std::string> keys = IndicatorChartSetKeys();
  const std::size_t index = id - kCommandChartSetFirst;
  if (index >= keys.size()) return;
  // The page frame hands the set's name to the page it shows.
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return;
  platform::SendMessage(frame->Handle(), frame::CompileDragDataMessage(), static_cast<platform::WParam>(kDragChartSet),
                        reinterpret_cast<platform::LParam>(keys[index].c_str()));
}

void CViewCutPage::OnMAGroup(std::uint32_t id) {
  if (id > kCommandMAGroupLast) return;
  const std::string name = QString::fromStdString(MAGroupFormula(id)).toUpper().toStdString();
  if (FormulaExists(name)) DropOnCurrentPage(*this, kDragMAGroup, name);
}

void CViewCutPage::OnRightPanelCommand(std::uint32_t id) {
  CViewCutPage* partner = m_linkedPage.data();
  if (id == kCommandCostDistribution) {
    if (partner == nullptr || partner == this) return;
    settings::CSysConfig* config = settings::GetSysConfig();
    if (config == nullptr) return;
    if (config->TestFlags(settings::display_flag::kCostSwitch, 0)) {
      config->SetFlags(settings::display_flag::kCostDisplay, 0);
      update();
      return;
    }
    if (partner->SelectPanelItem(static_cast<int>(kCommandCostDistribution)) != -1) {
      OnChartObjectCommand(kCommandCostDistribution);
    }
    config->SetFlags(settings::display_flag::kCostDisplay, 0);
    return;
  }
  // The panel manager switches its mode: the page's own, else its linked page's. The command is
  // handed to the manager rather than to the linked page, which would hand it back to this page.
  views::CViewObject* manager = GetRightPanelManager();
  if (manager == nullptr && partner != nullptr && partner != this) manager = partner->GetRightPanelManager();
  if (manager != nullptr && views::CViewObject::IsLive(manager)) manager->OnCutCommand(id);
}

bool CViewCutPage::UpdatePageCommand(frame::CommandUi& ui) {
  // The chart commands' states are the main object's (the linked page's for the right-hand page).
  if (InRange(ui.command, 28713, 28751)) {
    views::CViewObject* main = CommandPartner()->GetMainObject();
    if (main != nullptr && views::CViewObject::IsLive(main) && main->UpdatePageCommandState(ui)) return true;
  }
  // An index page is offered for an index the code tables hold.
  if (InRange(ui.command, kIndexPageCommandFirst, kIndexPageCommandLast)) {
    ui.enabled = marketdata::GetIndexStock(kIndexPageKindFirst + static_cast<int>(ui.command - kIndexPageCommandFirst)) != nullptr;
    return true;
  }
  // The hot-sector report has no detail tables.
  if ((ui.command == 28402 || ui.command == 28407) && m_record.kind == 144) {
    ui.enabled = false;
    return true;
  }
  return false;
}

void CViewCutPage::FillPageMenus(QMenu& menu) {
  views::CViewObject* main = GetMainObject();
  if (main == nullptr) return;
  // The main object names the back item ("返回" or, while zoomed, "取消放大").
  const std::string back = views::CViewObject::IsLive(main) ? main->GetPageMenuBackText() : std::string();
  if (QAction* item = platform::FindCommandAction(menu, kCommandMenuBack); item != nullptr && !back.empty()) {
    item->setText(QString::fromStdString(back));
  }
  if (QMenu* sub = FindSubmenu(menu, kCommonIndicatorMenu)) FillCommonIndicatorMenu(*sub);
  if (QMenu* sub = FindSubmenu(menu, kMAGroupMenu)) FillMAGroupMenu(*sub);
  if (QMenu* sub = FindSubmenu(menu, kChartSetMenu)) FillIndicatorChartSetMenu(*sub);
}

void CViewCutPage::FillAddToSectorMenu(QMenu& submenu) {
  submenu.clear();
  std::vector<controls::BuiltMenuItem> items;
  BuildBlockMenu(nullptr, &items, kFirstAddToSectorCommand, kAddToSectorMask, {}, false, {}, kSectorDefinitionFile);
  for (const controls::BuiltMenuItem& item : items) {
    if (item.separator) {
      // The list's leading separator has nothing above it here.
      if (!submenu.isEmpty()) submenu.addSeparator();
      continue;
    }
    platform::SetCommandId(submenu.addAction(QString::fromStdString(item.text)), item.command);
  }
  if (submenu.isEmpty()) submenu.addAction(QStringLiteral("无"))->setEnabled(false);
}

void CViewCutPage::FillCommonIndicatorMenu(QMenu& submenu) {
  const settings::CommonFormulaMap* map = settings::GetCommonFormulaMap();
  const auto& order = map->Order();
  if (!order.has_value() || order->empty()) return;
  submenu.addSeparator();
  const settings::FormulaLibraryHooks& hooks = settings::GetFormulaLibraryHooks();
  std::uint32_t id = kCommandCommonIndicatorFirst;
  for (int i = 0; i < static_cast<int>(order->size()) && id <= kCommandCommonIndicatorLast; ++i) {
    const std::string name = settings::GetCommonFormulaName(i);
    if (name.empty()) continue;
    void* expression = hooks.expressionOf ? hooks.expressionOf((*order)[static_cast<std::size_t>(i)]) : nullptr;
    const std::string description = DescriptionSlot() && expression != nullptr ? DescriptionSlot()(expression) : std::string();
    platform::SetCommandId(submenu.addAction(QString::fromStdString(name + " " + description)), id++);
  }
}

void CViewCutPage::FillMAGroupMenu(QMenu& submenu) {
  if (!submenu.actions().isEmpty()) {
    QAction* first = submenu.actions().front();
    submenu.removeAction(first);
    if (first->parent() == &submenu) delete first;
  }
  views::CViewObject* shown = CommandPartner()->GetMainObject();
  if (shown != nullptr && !views::CViewObject::IsLive(shown)) shown = nullptr;
  bool any = false;
  for (std::uint32_t id = kCommandMAGroupFirst; id < kCommandMAGroupLast; ++id) {
    if (!FormulaExists(MAGroupFormula(id))) continue;
    const std::uint32_t n = id - kCommandMAGroupFirst;
    const std::string text = n == 0 ? std::string("均线组") : "均线组" + std::to_string(n);
    QAction* item = submenu.addAction(QString::fromStdString(text));
    platform::SetCommandId(item, id);
    // The group the K-line shows carries the radio mark.
    if (shown != nullptr && shown->ShowsFormulaNamed(QString::fromStdString(MAGroupFormula(id)).toUpper().toStdString())) {
      item->setCheckable(true);
      item->setChecked(true);
    }
    any = true;
  }
  if (!any) platform::SetCommandId(submenu.addAction(QStringLiteral("无均线")), kCommandMAGroupNone);
}

void CViewCutPage::FillIndicatorChartSetMenu(QMenu& submenu) {
  std::vector<std::string> keys = IndicatorChartSetKeys();
  if (std::find(keys.begin(), keys.end(), kDefaultChartSetKey) == keys.end()) {
    const std::string panes = kDefaultChartSetPanes;
    frame::WriteCombinationText(kDefaultChartSetKey, &panes);
    keys = IndicatorChartSetKeys();
    // A profile that cannot be written leaves the menu as it is.
    if (std::find(keys.begin(), keys.end(), kDefaultChartSetKey) == keys.end()) return;
  }
  if (!keys.empty()) submenu.addSeparator();
  std::uint32_t id = kCommandChartSetFirst;
  for (const std::string& key : keys) {
    if (id > kCommandChartSetLast) break;
    if (key.empty()) {
      ++id;
      continue;
    }
    platform::SetCommandId(submenu.addAction(QString::fromStdString(key)), id++);
  }
}

}  // namespace pages
