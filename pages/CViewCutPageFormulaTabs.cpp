// The indicator tabs below a technical-analysis or intraday chart: the bottom indicator list, the
// formula tab groups, the instrument's indicator labels and the user's saved indicator templates
// ("AdvanceFile.cfg"), with the strip's clicks, the template menu of a right click and the flow
// that saves the page's panes as a template.

#include <QtGui/QCursor>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cstring>

#include "childframe/CZQChildFrame.h"
#include "controls/OrvMenu.h"
#include "foundation/InfoFiles.h"
#include "foundation/ProgramPaths.h"
#include "frame/AppProfile.h"
#include "frame/RegisteredMessages.h"
#include "pages/FrameBarHost.h"
#include "grids/controls/COrvCoolTab.h"
#include "pages/CViewCutPage.h"
#include "pages/CZQDocManager.h"
#include "pages/FormulaTabLists.h"
#include "pages/LabelSettings.h"
#include "pages/PageMenus.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/PopupMenu.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "settings/CommonFormulas.h"
#include "settings/CUserRights.h"
#include "settings/FormulaHostTable.h"
#include "settings/MarketNames.h"
#include "views/CViewObject.h"

namespace pages {
namespace {

TemplateNameDialogHook& TemplateDialogSlot() {
  static TemplateNameDialogHook hook;
  return hook;
}

// "Compile Drag Data" codes: a formula for the main indicator, a pane list to apply, the current
// pane list asked for.
constexpr int kDragFormula = 0x1002;
constexpr int kDragApplyPanes = 0x1009;
constexpr int kDragPaneList = 0x1016;
// Commands of the tabs.
constexpr std::uint32_t kCommandMoreIndicators = 29862;
constexpr std::uint32_t kCommandIndustryNews = 28409;
constexpr std::uint32_t kCommandStockInfoTree = 28696;
constexpr int kRightIndustryNews = 20;
// The ids of menu items that make formula and group tabs.
constexpr int kMenuItemFormula = -3;
constexpr int kMenuItemGroupShowSub = -4;
constexpr int kMenuItemGroupHideSub = -5;
// The template menu's commands.
constexpr int kTemplateDelete = 1;
constexpr int kTemplateGeneralItem = 2;
constexpr int kTemplateStockItem = 5;
constexpr int kTemplateAutoSwitch = 6;
// The strip style of a strip at the top of its owner.
constexpr std::uint32_t kStripAtTop = 0x20000;
// Formula kinds a name is looked up in: indicators first, then colour bars, trading systems and
// screening conditions.
constexpr std::uint8_t kLookupKinds[] = {1, 8, 4, 2};
// The class of the cut that lays its panes out from pane lists and reports its own.
constexpr const char* kPaneListCutClass = "CCutTechAnalysis";

bool IsTechKind(int kind) { return kind == 36 || kind == 105; }
bool IsTrendKind(int kind) { return kind == 96 || kind == 113 || kind == 115; }

void* FindAnyFormula(const std::string& name) {
  if (name.empty()) return nullptr;
  for (std::uint8_t kind : kLookupKinds) {
    if (void* found = settings::FindFormula(name, kind)) return found;
  }
  return nullptr;
}

std::uint32_t TabFlags(const std::string& text) {
  return CViewCutPage::kTabFlags | (text.find('^') != std::string::npos ? CViewCutPage::kTabMenuFlag : 0);
}

// Whether the object is the cut that takes pane lists (a class of that name or one derived from it).
bool TakesPaneLists(const views::CViewObject* object) {
  const auto* typed = dynamic_cast<const platform::CObject*>(object);
  if (typed == nullptr) return false;
  for (const platform::CRuntimeClass* record = typed->GetRuntimeClass(); record != nullptr; record = record->base) {
    if (record->className != nullptr && std::strcmp(record->className, kPaneListCutClass) == 0) return true;
  }
  return false;
}

// A menu text with a name in quotes: before, "\"name\"", after (the name cut to a menu's width).
std::string QuotedText(std::string_view before, const std::string& name, std::string_view after) {
  return std::string(before) + "\"" + CutText(name, 160) + "\"" + std::string(after);
}

}  // namespace

void InstallTemplateNameDialog(TemplateNameDialogHook hook) { TemplateDialogSlot() = std::move(hook); }

grids::COrvCoolTab* CViewCutPage::IndicatorStrip() const { return qobject_cast<grids::COrvCoolTab*>(m_tabStrip.data()); }

const char* CViewCutPage::TemplateSection() const {
  const int kind = GetCodeRecord()->kind;
  if (IsTechKind(kind)) return kTechTemplateSection;
  if (IsTrendKind(kind)) return kTrendTemplateSection;
  return nullptr;
}

int CViewCutPage::AddTabItem(const std::string& text, std::uintptr_t parameter, int kind, bool select,
                             std::uint32_t flags, grids::COrvCoolTab* strip) {
  if (strip == nullptr) strip = IndicatorStrip();
  if (strip == nullptr) return 0;
  const int at = strip->GetItemCount();
  strip->AddItem(flags, at, CutText(text, kMaxTabTextBytes), kind, parameter);
  if (select) strip->SetCurSel(at);
  return 1;
}

int CViewCutPage::LoadFormulaGroups(const std::string& key, std::vector<views::FormulaGroup>& groups,
                                    const std::string& section, const std::string& file) {
  const std::string path = file.empty() ? frame::AppProfilePath() : file;
  const std::optional<std::string> value = platform::ReadProfileValue(path, section, key);
  if (!value.has_value() || value->empty()) return 0;
  std::vector<views::FormulaGroup> read = ParseFormulaGroups(*value);
  for (views::FormulaGroup& group : read) groups.push_back(std::move(group));
  return static_cast<int>(groups.size());
}

// --- Fills ---

int CViewCutPage::FillTrendIndicatorTabs(grids::COrvCoolTab* strip, bool clear, const foundation::CStockRecord* code) {
  if (strip == nullptr) strip = IndicatorStrip();
  if (strip == nullptr) return 0;
  if (clear) strip->DeleteAllItems();
  const std::string value = platform::ReadProfileString(frame::AppProfilePath(), kTrendListSection, kBottomListKey, "");
  if (value.empty()) {
    AddMenuTabs(kMenuTrendBottomList, strip, code);
  } else {
    AddListTabs(value, strip, code);
  }
  strip->update();
  return 0;
}

int CViewCutPage::FillKLineIndicatorTabs(grids::COrvCoolTab* strip, bool clear, const foundation::CStockRecord* code) {
  if (strip == nullptr) strip = IndicatorStrip();
  if (strip == nullptr) return 0;
  if (clear) strip->DeleteAllItems();
  strip->update();
  if (platform::ReadProfileInt(GetFilterMenuCfgPath(), kFilterChartSection, kFilterBottomListKey, 1) == 0) return 0;
  const std::string value = platform::ReadProfileString(frame::AppProfilePath(), kTechListSection, kBottomListKey, "");
  if (value.empty()) {
    const settings::CommonFormulaMap* map = settings::GetCommonFormulaMap();
    if (map != nullptr && map->Order().has_value()) {
      AddLabelTabs(strip, code);
      AddFormulaTabs(*map->Order(), strip, code);
    }
  } else {
    AddListTabs(value, strip, code);
  }
  return 0;
}

int CViewCutPage::FillTemplateTabs(const std::string& section, grids::COrvCoolTab* strip, bool clear,
                                   const foundation::CStockRecord* code) {
  if (strip == nullptr) strip = IndicatorStrip();
  if (strip == nullptr) return 0;
  if (clear) strip->DeleteAllItems();
  const std::vector<std::pair<std::string, std::string>> entries =
      platform::ReadProfileSection(foundation::GetAdvanceFileCfgPath(), section);
  int candidate = -1;
  std::size_t added = 0;
  for (const auto& [key, value] : entries) {
    if (added >= kMaxFormulaTabs) break;
    // A key longer than any name the page stores could not be told apart by its tab.
    if (key.empty() || key.size() > kMaxTemplateNameBytes) continue;
    if (code != nullptr) {
      if (const std::optional<TemplateEntry> entry = ParseTemplateValue(value)) {
        if (!TemplateApplies(*entry, code->Code().marketType, code->GetCodeText())) continue;
        const bool typeOrClass = entry->kind == kTemplateType || entry->kind == kTemplateClass;
        if (entry->autoSwitch && typeOrClass && candidate == -1) candidate = strip->GetItemCount();
        if (entry->autoSwitch && entry->kind == kTemplateStock) candidate = strip->GetItemCount();
      }
    }
    AddTabItem(key, 0, kTabTemplate, false, kTabFlags, strip);
    ++added;
  }
  AddTabItem("另存模板...", 0, kTabSaveTemplate, false, kTabFlags, strip);
  if (candidate >= 0) {
    grids::CoolTabNotify notify{grids::cool_tab::kNotifySelected, strip};
    platform::SendMessage(Handle(), grids::CoolTabChangeMessage(), static_cast<platform::WParam>(candidate),
                          reinterpret_cast<platform::LParam>(&notify));
    strip->SetCurSel(candidate);
  }
  strip->update();
  return entries.empty() ? 0 : 1;
}

int CViewCutPage::AddListTabs(const std::string& list, grids::COrvCoolTab* strip, const foundation::CStockRecord* code) {
  if (list.empty()) return -1;
  const std::vector<BottomListTab> tabs = ParseBottomList(list);
  for (const BottomListTab& tab : tabs) {
    if (tab.command) {
      AddTabItem(tab.name, tab.commandId, kTabCommand, false, TabFlags(tab.name), strip);
    } else {
      AddTabItem(tab.name, reinterpret_cast<std::uintptr_t>(FindAnyFormula(tab.name)), kTabFormula, false,
                 TabFlags(tab.name), strip);
    }
  }
  AddLabelTabs(strip, code);
  AddTabItem("更多...", kCommandMoreIndicators, kTabCommand, false, kTabFlags, strip);
  return tabs.empty() ? 0 : 1;
}

int CViewCutPage::AddFormulaTabs(const std::vector<void*>& formulas, grids::COrvCoolTab* strip,
                                 const foundation::CStockRecord*) {
  const settings::FormulaLibraryHooks& hooks = settings::GetFormulaLibraryHooks();
  std::size_t added = 0;
  for (void* node : formulas) {
    if (added >= kMaxFormulaTabs) break;
    void* expression = node != nullptr && hooks.expressionOf ? hooks.expressionOf(node) : nullptr;
    const std::string name = expression != nullptr && hooks.nameOf ? hooks.nameOf(expression) : std::string();
    if (name.empty()) continue;
    AddTabItem(name, reinterpret_cast<std::uintptr_t>(expression), kTabFormula, false, kTabFlags, strip);
    ++added;
  }
  AddTabItem("其他指标...", kCommandMoreIndicators, kTabCommand, false, kTabFlags, strip);
  return formulas.empty() ? 0 : 1;
}

int CViewCutPage::AddLabelTabs(grids::COrvCoolTab* strip, const foundation::CStockRecord* code) {
  if (code == nullptr) return 0;
  std::vector<std::string> labels;
  GetBottomIndicatorList(foundation::GetAdvanceFileCfgPath(), code, labels);
  std::size_t added = 0;
  for (const std::string& label : labels) {
    if (added >= kMaxFormulaTabs) break;
    if (label.empty() || label.front() == '-') continue;
    AddTabItem(label, 0, kTabLabel, false, kTabFlags, strip);
    ++added;
  }
  return static_cast<int>(added);
}

int CViewCutPage::AddMenuTabs(int menuId, grids::COrvCoolTab* strip, const foundation::CStockRecord*) {
  controls::COrvMenu loaded;
  if (!loaded.LoadMenu(menuId)) return -1;
  std::unique_ptr<QMenu> bar(loaded.Detach());
  // The items of the menu's first pop-up, or of the menu itself when it has none.
  QMenu* menu = bar.get();
  for (QAction* action : bar->actions()) {
    if (action->menu() != nullptr) {
      menu = action->menu();
      break;
    }
  }
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config != nullptr && !config->UserRights().HasRight(kRightIndustryNews)) {
    platform::SetCommandId(menu->addAction(QStringLiteral("行业新闻")), kCommandIndustryNews);
  }
  const bool infoTree = foundation::HasStockInfoLinks();
  std::size_t added = 0;
  for (QAction* action : menu->actions()) {
    if (added >= kMaxFormulaTabs) break;
    if (action->isSeparator() || action->menu() != nullptr) continue;
    const std::string text = action->text().toStdString();
    if (text.empty()) continue;
    const auto id = static_cast<std::int32_t>(platform::CommandIdOf(action));
    if (id == static_cast<std::int32_t>(kCommandStockInfoTree) && !infoTree) continue;
    const std::uint32_t flags = TabFlags(text);
    if (id == kMenuItemFormula) {
      AddTabItem(text, reinterpret_cast<std::uintptr_t>(FindAnyFormula(text)), kTabFormula, false, flags, strip);
    } else if (id == kMenuItemGroupShowSub) {
      AddTabItem(text, 0, kTabGroupShowSub, false, flags, strip);
    } else if (id == kMenuItemGroupHideSub) {
      AddTabItem(text, 0, kTabGroupHideSub, false, flags, strip);
    } else {
      AddTabItem(text, static_cast<std::uint32_t>(id), kTabCommand, false, flags, strip);
    }
    ++added;
  }
  return menu->actions().isEmpty() ? 0 : 1;
}

// --- Clicks ---

int CViewCutPage::OnActiveTabChanged(std::intptr_t index, const grids::CoolTabNotify* notify) {
  grids::COrvCoolTab* own = IndicatorStrip();
  // A page may carry strips of its own beside the page view's one (the quote page's strips by chart
  // kind): a tab of such a strip works as well.
  if (notify == nullptr || (own == nullptr && notify->strip == nullptr)) return 0;
  const int code = notify->code;
  const int kind = GetCodeRecord()->kind;
  if (code == grids::cool_tab::kNotifyFixedClick) {
    const auto* button = reinterpret_cast<const grids::CCoolTabItem*>(index);
    if (button == nullptr || own == nullptr) return 0;
    const foundation::CStockRecord* stock = GetCurrentStock();
    if (IsTechKind(kind)) {
      if (button->kind == grids::cool_tab::kKindIndicatorTabs) FillKLineIndicatorTabs(own, true, stock);
      if (button->kind == grids::cool_tab::kKindTemplateTabs) FillTemplateTabs(kTechTemplateSection, own, true, stock);
    } else if (IsTrendKind(kind)) {
      if (button->kind == grids::cool_tab::kKindIndicatorTabs) FillTrendIndicatorTabs(own, true, nullptr);
      if (button->kind == grids::cool_tab::kKindTemplateTabs) FillTemplateTabs(kTrendTemplateSection, own, true, nullptr);
    }
    return 0;
  }
  // Other strip events (double clicks, hovering, closes, right clicks beside the tabs) do nothing.
  if (code < grids::cool_tab::kNotifySelected || index < 0) return 0;
  grids::COrvCoolTab* strip = code == grids::cool_tab::kNotifySelected && notify->strip != nullptr ? notify->strip : own;
  if (strip == nullptr) return 0;
  const grids::CCoolTabItem* item = strip->GetItemPtr(static_cast<int>(index));
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (item == nullptr || frame == nullptr) return 0;
  // Without a strip of its own the page answers only the tabs it adds to its other strips.
  if (own == nullptr && (item->kind < kTabLabel || item->kind > kTabCommand)) return 0;
  frame->SetCurrentView(this);
  // The item may go with a refill below: what it says is copied first.
  const std::string text = item->text;
  const std::int32_t itemKind = item->kind;
  const std::uintptr_t parameter = item->data;
  const std::uint32_t flags = item->flags;
  switch (itemKind) {
    case kTabLabel: {
      const std::string name(text.substr(0, text.find('-')));
      if (FindAnyFormula(name) != nullptr) SendPaneRequest(kDragFormula, name);
      return 0;
    }
    case kTabSaveTemplate:
      SaveIndicatorTemplate(strip);
      return 0;
    case kTabTemplate: {
      const char* section = TemplateSection();
      if (section == nullptr) return 0;
      std::vector<views::FormulaGroup> groups;
      if (LoadFormulaGroups(text, groups, section, foundation::GetAdvanceFileCfgPath()) > 0) ApplyPaneGroups(groups);
      return 0;
    }
    case kTabGroupHideSub:
    case kTabGroupShowSub: {
      strip->ShowSubStrip(itemKind == kTabGroupShowSub, this);
      RecalcLayout(QRect(), -1);
      std::vector<views::FormulaGroup> groups;
      if (LoadFormulaGroups(text, groups, kFormulaGroupSection, "") > 0) {
        if (grids::COrvCoolTab* sub = strip->SubStrip()) {
          const int found = sub->FindItemByText(groups.back().name);
          if (found >= 0) sub->SetCurSel(found);
          sub->update();
        }
        ApplyPaneGroups(groups);
      }
      return 0;
    }
    case kTabFormula:
      if (parameter != 0) SendPaneRequest(kDragFormula, text);
      return 0;
    case kTabCommand:
      if ((flags & kTabMenuFlag) != 0) {
        std::unique_ptr<QMenu> holder;
        QMenu* menu = PreparePageMenu(static_cast<int>(parameter), true, holder);
        if (menu == nullptr) return 0;
        const std::uint32_t chosen = platform::RunPopupMenu(*menu, QCursor::pos());
        if (chosen != 0) platform::SendMessage(frame->Handle(), platform::kMsgCommand, chosen, 0);
      } else {
        platform::SendMessage(frame->Handle(), platform::kMsgCommand, static_cast<platform::WParam>(parameter), 0);
      }
      return 0;
    default:
      return 0;
  }
}

int CViewCutPage::SendPaneRequest(int code, const std::string& text) {
  views::CViewObject* main = GetMainObject();
  if (main == nullptr || !views::CViewObject::IsLive(main)) return 0;
  return static_cast<int>(platform::SendMessage(Handle(), frame::CompileDragDataMessage(),
                                                static_cast<platform::WParam>(code),
                                                reinterpret_cast<platform::LParam>(text.c_str())));
}

int CViewCutPage::ApplyPaneGroups(std::vector<views::FormulaGroup>& groups) {
  // Only the cut that lays its panes out from pane lists takes one; another main object would
  // read the list as a record of its own.
  views::CViewObject* main = GetMainObject();
  if (groups.empty() || main == nullptr || !views::CViewObject::IsLive(main) || !TakesPaneLists(main)) return 0;
  return static_cast<int>(platform::SendMessage(Handle(), frame::CompileDragDataMessage(), kDragApplyPanes,
                                                reinterpret_cast<platform::LParam>(&groups)));
}

bool CViewCutPage::AskPaneList(std::string& panes) {
  panes.clear();
  views::CViewObject* main = GetMainObject();
  if (main == nullptr || !views::CViewObject::IsLive(main) || !TakesPaneLists(main)) return false;
  const platform::LResult filled = platform::SendMessage(Handle(), frame::CompileDragDataMessage(), kDragPaneList,
                                                         reinterpret_cast<platform::LParam>(&panes));
  return filled != 0 && !panes.empty();
}

void CViewCutPage::SaveIndicatorTemplate(grids::COrvCoolTab* strip) {
  const char* section = TemplateSection();
  if (section == nullptr) return;
  if (!TemplateDialogSlot()) {
    platform::MessageBox(this, "「保存指标模板」暂不可用");
    return;
  }
  const foundation::CStockRecord* stock = GetCurrentStock();
  TemplateNameChoice choice;
  if (!TemplateDialogSlot()(*this, section, stock, choice)) {
    // The dialog deletes templates at once, Cancel or not: the strip drops their tabs too.
    FillTemplateTabs(section, strip, true, stock);
    return;
  }
  // The name becomes a key of the section: one that the file could not hold as it was typed is
  // refused rather than stored under another name or spoiling the section.
  if (!IsValidTemplateName(choice.name)) {
    platform::MessageBox(this, kBadTemplateNameText);
    return;
  }
  std::string panes;
  if (!AskPaneList(panes)) return;
  const int kind = std::clamp(choice.kind, kTemplateGeneral, kTemplateStock);
  const std::uint32_t word = (choice.autoSwitch ? 0x10000u : 0u) | static_cast<std::uint32_t>(kind);
  const foundation::MarketType type = stock != nullptr ? stock->Code().marketType : 0;
  const std::string codeText = stock != nullptr ? stock->GetCodeText() : std::string();
  if (!platform::WriteProfileString(foundation::GetAdvanceFileCfgPath(), section, choice.name,
                                    TemplateValue(panes, word, type, codeText))) {
    return;
  }
  FillTemplateTabs(section, strip, true, stock);
}

// --- The template menu ---

int CViewCutPage::BuildFormulaTabMenu(int index, const grids::CoolTabNotify* notify) {
  grids::COrvCoolTab* own = IndicatorStrip();
  if (own == nullptr || notify == nullptr || notify->code == grids::cool_tab::kNotifyMissedRightClick) return 0;
  const grids::CCoolTabItem* item = own->GetItemPtr(index);
  const char* section = TemplateSection();
  if (item == nullptr || item->kind != kTabTemplate || section == nullptr) return 0;
  const std::string name = item->text;
  const std::string path = foundation::GetAdvanceFileCfgPath();
  const std::optional<TemplateEntry> entry = ParseTemplateEntry(section, name);
  const std::optional<std::string> value = platform::ReadProfileValue(path, section, name);
  const foundation::CStockRecord* stock = GetCurrentStock();
  controls::COrvMenu menu;
  menu.CreatePopupMenu();
  if (stock != nullptr && entry.has_value()) {
    const foundation::MarketType type = stock->Code().marketType;
    const auto check = [&](int kind) { return entry->kind == kind ? controls::mf::kChecked : 0u; };
    menu.AppendMenu(controls::mf::kString | check(kTemplateGeneral), kTemplateGeneralItem, "通用模板");
    menu.AppendMenu(controls::mf::kString | check(kTemplateType), kTemplateGeneralItem + 1,
                    QuotedText("", settings::GetMarketName(type & 0xFFF0, type & 0xF), " 类型专用版"));
    menu.AppendMenu(controls::mf::kString | check(kTemplateClass), kTemplateGeneralItem + 2,
                    QuotedText("", std::string(foundation::GetMarketClassName(type)), " 类型专用版"));
    menu.AppendMenu(controls::mf::kString | check(kTemplateStock), kTemplateStockItem,
                    QuotedText("", stock->GetName(), " 个股专用版"));
    menu.AppendMenu(controls::mf::kSeparator, 0);
    menu.AppendMenu(controls::mf::kString | (entry->autoSwitch ? controls::mf::kChecked : 0u), kTemplateAutoSwitch,
                    "自动切换");
    menu.AppendMenu(controls::mf::kSeparator, 0);
  }
  menu.AppendMenu(controls::mf::kString, kTemplateDelete, QuotedText("删除 ", name, " 模板"));
  // At the item, below the strip's bottom edge (the page's bottom for a strip along it; a strip at
  // the top of the chart keeps its menu there too, not at the far end of the page).
  const QPoint page = mapToGlobal(QPoint(0, 0));
  const int bottom = own->isVisible() ? own->mapToGlobal(QPoint(0, own->height())).y() : page.y() + height();
  const int x = page.x() + item->rect.left();
  const int y = bottom - ((own->GetStyle() & kStripAtTop) != 0 ? 0 : item->rect.height());
  const int choice =
      menu.TrackPopupMenu(controls::tpm::kReturnCmd | controls::tpm::kRightButton | controls::tpm::kNoNotify, x, y, this);
  if (choice < kTemplateDelete) return 0;
  if (choice == kTemplateDelete) {
    platform::DeleteProfileKey(path, section, name);
    FillTemplateTabs(section, own, true, stock);
    return 0;
  }
  if (!value.has_value() || !entry.has_value() || stock == nullptr || choice > kTemplateAutoSwitch) return 0;
  const std::uint32_t word = choice == kTemplateAutoSwitch
                                 ? (static_cast<std::uint32_t>(entry->kind) | (entry->autoSwitch ? 0u : 0x10000u))
                                 : ((entry->autoSwitch ? 0x10000u : 0u) | static_cast<std::uint32_t>(choice - kTemplateGeneralItem));
  if (const std::optional<std::string> changed =
          ReplaceTemplateKind(*value, word, stock->Code().marketType, stock->GetCodeText())) {
    platform::WriteProfileString(path, section, name, *changed);
  }
  return 0;
}

// --- The strip of a chart page ---

void CViewCutPage::UpdateIndicatorStrip() {
  const int kind = GetCodeRecord()->kind;
  const bool chartKind = IsTechKind(kind) || IsTrendKind(kind);
  // Only the frame's own page, or the chart half of its side-pane split, carries the strip; a
  // page that is split shows its panes' strips instead.
  const bool framePage =
      qobject_cast<childframe::CZQChildFrame*>(parentWidget()) != nullptr || IsFrameBarHost(parentWidget()) || m_sidePaneHalf;
  if (!chartKind || !framePage || m_splitter != nullptr || IsTableMode() || GetMainObject() == nullptr ||
      IsPageMode(2)) {
    if (grids::COrvCoolTab* strip = IndicatorStrip(); strip != nullptr && strip->isVisible() && chartKind) {
      ShowTabStrip(0, strip);
    }
    return;
  }
  QWidget* shown = ShowTabStrip(kIndicatorStripFlag, nullptr);
  auto* strip = qobject_cast<grids::COrvCoolTab*>(shown);
  if (strip == nullptr) return;
  // The chart pages' strip has the two buttons, not the markets of the star field.
  if (!strip->HasFixedItem(grids::cool_tab::kKindIndicatorTabs)) {
    strip->RemoveStandardTabs();
    strip->AddStandardTabs(static_cast<std::uint32_t>(grids::cool_tab::kKindIndicatorTabs) |
                           static_cast<std::uint32_t>(grids::cool_tab::kKindTemplateTabs));
  }
  // The button the user chose last decides what the strip shows.
  const int saved = platform::ReadProfileInt(foundation::GetAdvanceFileCfgPath(), grids::cool_tab::kTabSection,
                                             grids::cool_tab::kKLineTabKey, -1);
  const grids::CCoolTabItem* button = strip->GetFixedItem(saved);
  const bool templates = button != nullptr && button->kind == grids::cool_tab::kKindTemplateTabs;
  const foundation::CStockRecord* stock = GetCurrentStock();
  if (IsTechKind(kind)) {
    if (templates) {
      FillTemplateTabs(kTechTemplateSection, strip, true, stock);
    } else {
      FillKLineIndicatorTabs(strip, true, stock);
    }
  } else if (templates) {
    FillTemplateTabs(kTrendTemplateSection, strip, true, nullptr);
  } else {
    FillTrendIndicatorTabs(strip, true, nullptr);
  }
}

}  // namespace pages
