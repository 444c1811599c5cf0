// The page's own menus (the page menu of its kind or of the part its main object names, and the
// table menu of a page without a chart), the linkage notice of the frame's units and the page's
// activation by the mouse.

#include <QtCore/QString>
#include <QtGui/QCursor>
#include <QtWidgets/QMenu>

#include "childframe/CZQChildFrame.h"
#include "controls/OrvMenu.h"
#include "grids/framework/CZQGridTable.h"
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
    // Without a chart a report or detail page shows its table's menu, and so does a page whose
    // table has a menu of its own (the hot-sector report).
    const bool ownMenu = IsTableMode() && m_table != nullptr && m_table->TableMenuItemsOnly();
    if (IsReportPageView() || IsDetailPageView() || ownMenu) ShowTableMenu(flags, point);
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
  std::unique_ptr<QMenu> holder;
  QMenu* menu = PreparePageMenu(menuId == kMenuEmptyTable ? kMenuEmptyTable : kMenuTable, false, holder);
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
  if (IsTableMode()) {
    auto* table = qobject_cast<grids::CZQGridTable*>(m_table->GetGrid());
    if (table == nullptr || !table->ShowsStockRows()) {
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
  frame::UpdateMenuItems(*menu);
  RunPageMenu(*menu, mapToGlobal(point));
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
