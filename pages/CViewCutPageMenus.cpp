// The page's own menus (the page menu of its kind or of the part its main object names, and the
// table menu of a page without a chart), the linkage notice of the frame's units and the page's
// activation by the mouse.

#include <QtCore/QString>
#include <QtGui/QCursor>
#include <QtWidgets/QMenu>

#include "childframe/CZQChildFrame.h"
#include "controls/OrvMenu.h"
#include "grids/framework/CZQGridTable.h"
#include "grids/reports/AnalysisReports.h"
#include "pages/BlockMenu.h"
#include "pages/CViewCutPage.h"
#include "pages/PageMenus.h"
#include "platform/Messages.h"
#include "platform/PopupMenu.h"
#include "settings/CSysConfig.h"
#include "frame/CommandUi.h"
#include "views/CViewObject.h"

namespace pages {
namespace {

// Main-object style of a locked page (a history replay), which shows no page menu.
constexpr std::uint32_t kStyleMenuLocked = 0x800000;
// Page types of the view interface.
constexpr int kTypeTrend = 3;
constexpr int kTypeTech = 4;
constexpr int kTypeIndexTech = 5;
constexpr int kTypeFirstIndexTrend = 6;
constexpr int kTypeLastIndexTrend = 9;
constexpr int kTypeGann = 17;
// The menu of an empty table, and the items the table menu switches.
constexpr std::uint32_t kCommandBatchToSector = 30039;
constexpr std::uint32_t kCommandImportSector = 30066;
constexpr std::uint32_t kCommandRemoveFromSector = 30044;
constexpr std::uint32_t kCommandExportList = 30064;
constexpr std::uint32_t kCommandAddFavourite = 29997;
constexpr const char* kBatchToSectorText = "批量加入板块";
constexpr const char* kAutoPageTurnMenu = "自动换页";
constexpr std::uint32_t kCommandShowFieldsItem = 30033;
// The analysis reports' items of the table menu.
constexpr std::uint32_t kCommandPeriodAndRange = grids::kCommandPeriodAndRange;
constexpr std::uint32_t kCommandReportParameters = grids::kCommandReportParameters;
constexpr std::uint32_t kCommandAddAnalysisIndicator = grids::kCommandAddAnalysisIndicator;
// The interval report's parameters: the page frame's interval dialog.
constexpr std::uint32_t kCommandIntervalDialog = 29918;

void RemoveCommand(QMenu& menu, std::uint32_t command) {
  if (QAction* action = platform::FindCommandAction(menu, command)) {
    action->setParent(nullptr);
    delete action;
  }
}

// The favourites item offers the removal when the stock is in the favourites sector already.
void SwitchFavouritesItem(QMenu& menu, const foundation::CStockRecord* stock) {
  QAction* item = platform::FindCommandAction(menu, kCommandFavourites);
  settings::CSysConfig* config = settings::GetSysConfig();
  if (item == nullptr || stock == nullptr || config == nullptr) return;
  std::string name = config->GetFavouritesName();
  if (name.empty()) name = "自选板块";
  const foundation::StockCode code = stock->Code();
  if (config->ReadBlockMembers(nullptr, name, 1, &code) == 1) item->setText(QString::fromUtf8(kFavouritesRemoveText));
}

// A new item before the item of `before` (at the end when the menu has none).
void InsertCommandBefore(QMenu& menu, std::uint32_t before, std::uint32_t command, const std::string& text) {
  auto* action = new QAction(QString::fromStdString(text), &menu);
  platform::SetCommandId(action, command);
  menu.insertAction(platform::FindCommandAction(menu, before), action);
}

// A new item before `before` (at the end for null); command 0 is a separator.
void InsertItem(QMenu& menu, QAction* before, std::uint32_t command, const std::string& text) {
  if (command == 0) {
    menu.insertSeparator(before);
    return;
  }
  auto* action = new QAction(QString::fromStdString(text), &menu);
  platform::SetCommandId(action, command);
  menu.insertAction(before, action);
}

// The items an analysis report adds to the table menu, in their order (command 0: a separator);
// in the menu of an empty table they open with a separator. None for any other table.
std::vector<std::pair<std::uint32_t, std::string>> AnalysisTableMenuItems(const grids::CZQGridTable* table,
                                                                          bool emptyMenu) {
  std::vector<std::pair<std::uint32_t, std::string>> items;
  if (dynamic_cast<const grids::CGridIntensityReport*>(table) != nullptr) {
    items = emptyMenu ? decltype(items){{kCommandReportParameters, "设定强度参数"}, {kCommandPeriodAndRange, "时间股票设置"}}
                      : decltype(items){{kCommandPeriodAndRange, "时间股票设置"}, {kCommandReportParameters, "设定强度参数"}};
  } else if (dynamic_cast<const grids::CGridPhaseReport*>(table) != nullptr) {
    items = {{kCommandIntervalDialog, "更改参数设置"}};
  } else if (dynamic_cast<const grids::CGridTechSortResult*>(table) != nullptr) {
    items = {{kCommandPeriodAndRange, "时间股票设置"},
             {kCommandReportParameters, "更改分析指标"},
             {kCommandAddAnalysisIndicator, "添加分析指标"}};
  }
  if (emptyMenu && !items.empty()) items.insert(items.begin(), {0, std::string()});
  return items;
}

void RemoveItemByText(QMenu& menu, std::string_view text) {
  for (QAction* action : menu.actions()) {
    if (!action->text().startsWith(QString::fromUtf8(text.data(), static_cast<int>(text.size())))) continue;
    action->setParent(nullptr);
    delete action;
    return;
  }
}

}  // namespace

QMenu* CViewCutPage::PreparePageMenu(int menuId, bool formulaMenus, std::unique_ptr<QMenu>& holder) {
  controls::COrvMenu loaded;
  if (menuId <= 0 || !loaded.LoadMenu(menuId)) return nullptr;
  std::unique_ptr<QMenu> bar(loaded.Detach());
  QMenu* popup = nullptr;
  for (QAction* action : bar->actions()) {
    if (action->menu() != nullptr) {
      popup = action->menu();
      break;
    }
  }
  if (popup == nullptr) return nullptr;
  if (formulaMenus) FillPageMenus(*popup);
  if (QMenu* sectors = FindSubMenu(popup, kAddToSectorMenu)) FillAddToSectorMenu(*sectors);
  const foundation::CStockRecord* stock = GetCurrentStock();
  if (stock == nullptr || GetPageType() == kTypeIndexTech) RemoveCommand(*popup, kCommandCompanyInfo);
  SwitchFavouritesItem(*popup, stock);
  // The main object marks what it shows and drops what does not apply to its instrument.
  if (views::CViewObject* main = GetMainObject(); main != nullptr && views::CViewObject::IsLive(main)) {
    main->UpdateMenuChecks(popup);
  }
  frame::UpdateMenuItems(*popup);
  holder = std::move(bar);
  return popup;
}

std::uint32_t CViewCutPage::RunPageMenu(QMenu& menu, QPoint screen) {
  const std::uint32_t chosen = platform::RunPopupMenu(menu, screen);
  if (chosen == 0) return 0;
  // The page's own commands first; the rest are its frame's.
  if (OnCommand(chosen)) return chosen;
  if (childframe::CZQChildFrame* frame = GetPageFrame()) frame->DispatchMessage(platform::kMsgCommand, chosen, 0);
  return chosen;
}

void CViewCutPage::ShowPageMenu(std::uint32_t flags, QPoint point, int) {
  views::CViewObject* main = GetMainObject();
  if (main == nullptr || !views::CViewObject::IsLive(main) || (main->GetStyle() & kStyleMenuLocked) != 0) {
    // Without a chart a report, detail or analysis-report page shows its table's menu, and so
    // does a page whose table has a menu of its own (the hot-sector report).
    const bool ownMenu = IsTableMode() && m_table != nullptr && m_table->TableMenuItemsOnly();
    const bool analysis = IsViewOfPageClass(this, kAnalysisPageClass) && IsTableMode();
    if (IsReportPageView() || IsDetailPageView() || analysis || ownMenu) ShowTableMenu(flags, point);
    return;
  }
  const int type = GetPageType();
  int menuId = -1;
  bool formulaMenus = false;
  if (type == kTypeGann || type == kTypeTrend || type == kTypeTech || type == kTypeIndexTech) {
    const int asked = main->GetPageMenuId(point, this);
    if (asked == views::kPageMenuShown) return;
    if (type == kTypeGann) {
      menuId = asked;
    } else if (type == kTypeTrend) {
      menuId = asked > 0 ? asked : kMenuTrendPage;
    } else {
      menuId = asked > 0 ? asked : kMenuTechPage;
      // The period band has a menu of its own.
      if (menuId == kMenuTechPeriod) return;
      formulaMenus = true;
    }
  } else if (type >= kTypeFirstIndexTrend && type <= kTypeLastIndexTrend) {
    menuId = kMenuIndexPage;
  }
  std::unique_ptr<QMenu> holder;
  QMenu* menu = PreparePageMenu(menuId, formulaMenus, holder);
  if (menu == nullptr) return;
  QPoint device = point;
  LogicalToDevice(device);
  RunPageMenu(*menu, mapToGlobal(device));
}

void CViewCutPage::ShowTableMenu(std::uint32_t menuId, QPoint point) {
  childframe::CZQChildFrame* frame = GetPageFrame();
  const bool emptyMenu = menuId == kMenuEmptyTable;
  const int shown = emptyMenu ? kMenuEmptyTable : IsFinanceGraphicsPage() ? kMenuFinancePage : kMenuTable;
  std::unique_ptr<QMenu> holder;
  QMenu* menu = PreparePageMenu(shown, false, holder);
  if (menu == nullptr) return;
  // A table whose rows are no stocks (the hot-sector report's sectors) has its own items only.
  if (IsTableMode() && m_table != nullptr && m_table->TableMenuItemsOnly()) {
    menu->clear();
    for (const auto& [command, text] : m_table->TableMenuItems()) {
      auto* action = new QAction(QString::fromStdString(text), menu);
      platform::SetCommandId(action, command);
      menu->addAction(action);
    }
    frame::UpdateMenuItems(*menu);
    RunPageMenu(*menu, mapToGlobal(point));
    return;
  }
  // The table's own items (the bid/ask detail's days) go in at the fourth place.
  if (IsTableMode() && m_table != nullptr) {
    const std::vector<std::pair<std::uint32_t, std::string>> items = m_table->TableMenuItems();
    const QList<QAction*> actions = menu->actions();
    QAction* before = actions.size() > 3 ? actions[3] : nullptr;
    for (const auto& [command, text] : items) {
      if (command == 0) {
        menu->insertSeparator(before);
        continue;
      }
      auto* action = new QAction(QString::fromStdString(text), menu);
      platform::SetCommandId(action, command);
      menu->insertAction(before, action);
    }
  }
  grids::CZQGridTable* table = nullptr;
  if (IsTableMode() && m_table != nullptr) table = qobject_cast<grids::CZQGridTable*>(m_table->GetGrid());
  if (IsTableMode()) {
    if (table == nullptr || (!table->ShowsStockRows() && table->GetRowCount() <= table->GetFixedRowCount())) {
      // An empty table is filled from a file rather than added to a sector.
      InsertCommandBefore(*menu, kCommandBatchToSector, kCommandImportSector, "从文件导入...");
      RemoveCommand(*menu, kCommandBatchToSector);
    } else if (const std::int32_t kind = table->GetCurrentMarket().flags & 0x0F00; kind == 0x0200 || kind == 0x0300) {
      // A sector list (a named sector, as F6 opens the self-selected one, or a sector tab) offers its
      // own upkeep.
      std::string name = table->GetCurrentMarket().GetName();
      if (frame == nullptr || name.empty()) name = "自选板块";
      InsertCommandBefore(*menu, kCommandBatchToSector, kCommandRemoveFromSector, "从板块中删除");
      InsertCommandBefore(*menu, kCommandBatchToSector, kCommandExportList, "导出" + name);
      InsertCommandBefore(*menu, kCommandBatchToSector, kCommandImportSector, "从文件导入...");
      RemoveCommand(*menu, kCommandAddFavourite);
    }
  }
  if (IsDetailPageView()) RemoveItemByText(*menu, kBatchToSectorText);
  if (shown == kMenuTable) {
    // Only a quote table has column sets: on any other table the field dialog would take the
    // table's own columns away.
    if (table == nullptr || !table->IsQuoteReportTable() || !table->CanSwitchColumnSet()) {
      RemoveCommand(*menu, kCommandShowFieldsItem);
    }
    // An analysis report's own commands come before the automatic page turning.
    const std::vector<std::pair<std::uint32_t, std::string>> items = AnalysisTableMenuItems(table, false);
    if (!items.empty()) {
      QAction* before = nullptr;
      for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr && action->menu()->title() == QString::fromUtf8(kAutoPageTurnMenu)) {
          before = action;
          break;
        }
      }
      for (const auto& [command, text] : items) InsertItem(*menu, before, command, text);
      menu->insertSeparator(before);
    }
  } else if (shown == kMenuEmptyTable) {
    const std::vector<std::pair<std::uint32_t, std::string>> items = AnalysisTableMenuItems(table, true);
    const QList<QAction*> actions = menu->actions();
    QAction* before = actions.size() > 1 ? actions[1] : nullptr;
    for (const auto& [command, text] : items) InsertItem(*menu, before, command, text);
  }
  frame::UpdateMenuItems(*menu);
  RunPageMenu(*menu, mapToGlobal(point));
}

QMenu* CViewCutPage::BuildDefaultMenu(std::unique_ptr<QMenu>& holder) {
  // The kind of page the view shows (a list page shows a quote table whatever its record's kind).
  int type = GetPageModeOf(nullptr);
  if (type == 0) type = GetPageType();
  if (type == 0 && IsTableMode() && m_table != nullptr) type = 1;
  int menuId = kMenuDefaultPage;
  if (type == 1 || type == 2) {
    menuId = kMenuDefaultTable;
  } else if (type == kTypeTrend) {
    menuId = kMenuDefaultTrend;
  } else if (type == kTypeTech || type == kTypeIndexTech) {
    menuId = kMenuDefaultTech;
  }
  controls::COrvMenu loaded;
  if (!loaded.LoadMenu(menuId)) return nullptr;
  std::unique_ptr<QMenu> bar(loaded.Detach());
  QMenu* popup = nullptr;
  for (QAction* action : bar->actions()) {
    if (action->menu() != nullptr) {
      popup = action->menu();
      break;
    }
  }
  if (popup == nullptr) return nullptr;
  if (menuId == kMenuDefaultTech) FillPageMenus(*popup);
  if (QMenu* sectors = FindSubMenu(popup, kAddToSectorMenu)) FillAddToSectorMenu(*sectors);
  holder = std::move(bar);
  return popup;
}

const std::vector<controls::FlatMenuItem>& CViewCutPage::GetMenuItems(QPoint point) {
  m_menuItems.clear();
  // A chart object with a menu of its own at a point of the page's area shows that menu.
  QPoint device = point;
  LogicalToDevice(device);
  if (views::CViewObject* main = GetMainObject();
      rect().contains(device) && main != nullptr && views::CViewObject::IsLive(main)) {
    const int asked = main->GetPageMenuId(point, this);
    if (asked == views::kPageMenuShown) return m_menuItems;
    if (asked > 0) {
      ShowPageMenu(0, point, 0);
      return m_menuItems;
    }
  }
  std::unique_ptr<QMenu> holder;
  QMenu* menu = BuildDefaultMenu(holder);
  if (menu == nullptr) return m_menuItems;
  SwitchFavouritesItem(*menu, GetCurrentStock());
  frame::UpdateMenuItems(*menu);
  controls::FlattenMenu(m_menuItems, *menu, 0, false);
  return m_menuItems;
}

bool CViewCutPage::ShowMenuBarItems(QPoint screen) {
  QPoint logical = mapFromGlobal(screen);
  DeviceToLogical(logical);
  const std::vector<controls::FlatMenuItem>& items = GetMenuItems(logical);
  if (items.empty()) return false;
  QMenu menu;
  controls::FillMenuFromFlat(menu, items);
  RunPageMenu(menu, screen);
  return true;
}

void CViewCutPage::ActivateGridPage() {
  if (!IsActiveView()) OnActivateView(true);
}

void CViewCutPage::ShowGridContextMenu(int menuId, QPoint screen) {
  ShowPageMenu(static_cast<std::uint32_t>(menuId), mapFromGlobal(screen), 0);
}

void CViewCutPage::OnLinkNotify(int a, int b) {
  if (IsTableMode()) {
    if (platform::Window* table = m_table->Window()) table->update();
  } else if (views::CViewObject* main = GetMainObject(); main != nullptr && views::CViewObject::IsLive(main)) {
    childframe::CZQChildFrame* frame = GetPageFrame();
    const bool current = frame != nullptr && frame->GetCurrentView() == this;
    main->OnPageLinkChanged(this, current ? a : 0, current ? b : 0);
  }
  if (m_splitter != nullptr && m_splitter->isVisible()) m_splitter->update();
  if (QWidget* side = m_secondPane.data(); side != nullptr && side->isVisible()) side->update();
}

int CViewCutPage::OnMouseActivate(QWidget* top) {
  if (top == nullptr || (top != this && !top->isAncestorOf(this))) return 0;
  if (m_viewRole == 2) m_mouseInside = true;
  if (!IsActiveView()) OnActivateView(true);
  return 1;
}

void CViewCutPage::OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  OnMouseActivate(window());
  views::CZQBaseView::OnMouseDown(button, point, modifiers);
}

}  // namespace pages
