#include "commands/TabStripServices.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "commands/CommandTargets.h"
#include "commands/FunctionCommands.h"
#include "commands/SectorMenus.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/FrameHooks.h"
#include "controls/OrvMenu.h"
#include "grids/controls/COrvCoolTab.h"
#include "grids/controls/RankingMenus.h"
#include "grids/framework/CZQGridTable.h"
#include "grids/framework/TableCommands.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "pages/CTabManagerWnd.h"
#include "pages/CViewCutPage.h"
#include "platform/Profile.h"
#include "platform/Window.h"
#include "settings/BlockStore.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"

namespace commands {
namespace {

// The strip of a page view: at the bottom, dark, with the extended "沪深", "板块" and "自定".
constexpr std::uint32_t kPageStripStyle = grids::cool_tab::kBottom | grids::cool_tab::kDarkFill;
constexpr std::uint32_t kPageStandardTabs = 0x100061;
constexpr std::uint32_t kPageTabBarCommand = 29802;
// The quote report page, which the rankings open from a page without a ranked list.
constexpr std::int32_t kQuoteReportPage = 26201;
// A new column of a flat sector list after this many sectors.
constexpr int kTabMenuColumnItems = 20;

QWidget* MakePageStrip(pages::CViewCutPage& page) {
  grids::COrvCoolTab* strip = grids::COrvCoolTab::CreateTabStrip(&page, kPageStripStyle, "");
  if (strip == nullptr) return nullptr;
  strip->setObjectName(QStringLiteral("PageTabStrip"));
  strip->AddStandardTabs(kPageStandardTabs);
  strip->setFixedHeight(strip->CalcLayout().height());
  strip->hide();
  return strip;
}

void AppendBuilt(controls::COrvMenu& menu, const std::vector<BuiltMenuItem>& items, std::string_view current) {
  for (const BuiltMenuItem& item : items) {
    if (item.separator) {
      menu.AppendMenu(controls::mf::kSeparator, 0);
      continue;
    }
    std::uint32_t flags = controls::mf::kString | (item.columnBreak ? controls::mf::kMenuBreak : 0);
    if (item.popup) {
      controls::COrvMenu sub;
      sub.CreatePopupMenu();
      AppendBuilt(sub, item.children, current);
      if (item.children.empty()) flags |= controls::mf::kGrayed;
      menu.AppendMenu(flags | controls::mf::kPopup, sub, item.text);
      continue;
    }
    if (!current.empty() && item.text == current) flags |= controls::mf::kChecked;
    menu.AppendMenu(flags, static_cast<int>(item.command), item.text);
  }
}

// The sector entries of a market menu: its title first, then the user's sectors ("自定义板块") as
// one list, or the system sectors by category.
void FillSectorEntries(controls::COrvMenu& menu, int command, std::string_view current, std::string_view title,
                       std::string_view file) {
  menu.AppendMenu(controls::mf::kString | controls::mf::kGrayed, 0, title);
  if (title == settings::kUserBlockSection) {
    const std::string path = settings::GetBlockFolder() + std::string(file);
    int next = command;
    int count = 0;
    for (const std::string& key : platform::ReadProfileKeyNames(path, settings::kUserBlockSection)) {
      std::uint32_t flags = controls::mf::kString;
      if (count > 0 && count % kTabMenuColumnItems == 0) flags |= controls::mf::kMenuBreak;
      if (key == current) flags |= controls::mf::kChecked;
      menu.AppendMenu(flags, next++, key);
      ++count;
    }
    return;
  }
  AppendBuilt(menu, SectorCategoryItems(static_cast<std::uint32_t>(command), file, current), current);
}

}  // namespace

std::vector<BuiltMenuItem> BuildRankingItems() {
  // The ranking menu's own update form expands a placeholder; its entries become the items.
  controls::COrvMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(controls::mf::kString, static_cast<int>(kRankingMenuPlaceholder), "排名");
  grids::RankingMenuUpdate update{&menu, static_cast<int>(kRankingMenuPlaceholder), 0, 0};
  std::vector<BuiltMenuItem> items;
  if (grids::BuildRankingMenu(0, 0, childframe::GetActiveChildFrame(), &update, 0) == 0) {
    items.push_back({"无", 0});
    return items;
  }
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    const int command = menu.GetMenuItemID(i);
    if (command == static_cast<int>(kRankingMenuPlaceholder)) continue;
    if (command == 0) {
      items.push_back(BuiltMenuItem::Separator());
      continue;
    }
    std::string text;
    menu.GetMenuString(i, text, controls::mf::kByPosition);
    BuiltMenuItem item{text, static_cast<std::uint32_t>(command)};
    item.checked = (menu.CheckMenuItem(command, controls::mf::kByCommand) & controls::mf::kChecked) != 0;
    items.push_back(std::move(item));
  }
  // The update form closes the list with a separator; the menu ends there.
  if (!items.empty() && items.back().separator) items.pop_back();
  if (items.empty()) items.push_back({"无", 0});
  return items;
}

// The quote-list command of the current instrument's market type (its 分类报价 item); 0 when the
// code tables hold none.
std::uint32_t ListCommandOfCurrentType() {
  const foundation::StockCode* current = settings::GetCurrentStockCode();
  if (current == nullptr || current->IsNull()) return 0;
  const marketdata::CMarketTable* market = marketdata::GetMarketTable(current->marketType);
  if (market == nullptr) return 0;
  const marketdata::MarketTableHead& head = market->Head();
  const int count = std::min<int>(head.entryCount, marketdata::MarketTableHead::kMaxEntries);
  for (int slot = 0; slot < count; ++slot) {
    const auto at = static_cast<std::size_t>(slot);
    if (head.entries[at].marketType == current->marketType && head.entries[at].stockCount > 0) return head.menuIds[at];
  }
  return 0;
}

// 页面管理条: the page tab bar shown or hidden, its switch kept in the page style's section.
void TogglePageTabBar() {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr) return;
  settings::CPageStyle& style = config->PageStyle();
  style.SetTabFlags(-1);
  pages::CTabManagerWnd* bar = pages::GetTabManagerWnd();
  if (bar != nullptr && bar->Strip() != nullptr) bar->Strip()->setVisible((style.tabFlags & 1) != 0);
}

void InstallTabStripServices() {
  pages::InstallTabStrip(&MakePageStrip);
  grids::InstallBlockMenuFiller(&FillSectorEntries);
  InstallCommandTarget(kPageTabBarCommand, [](childframe::CZQChildFrame&, std::uint32_t) {
    TogglePageTabBar();
    return true;
  });
  // A chosen ranking goes to the table of the active page, which ranks its list by the item's field.
  for (std::uint32_t command = kFirstRankingItemCommand; command <= kLastRankingItemCommand; ++command) {
    if (!HasCommandTarget(command)) {
      InstallCommandTarget(command, [](childframe::CZQChildFrame& frame, std::uint32_t id) {
        grids::CZQGridTable* table = grids::FindPageTable(platform::Window::FromHandle(frame.ActiveView()));
        // A page without a ranked list (a chart page) shows the list of its instrument's market
        // type, or the quote report page, and ranks that.
        if (table == nullptr) {
          if (const std::uint32_t list = ListCommandOfCurrentType(); list != 0) {
            RouteFunctionCommand(frame, list);
            table = grids::FindPageTable(platform::Window::FromHandle(frame.ActiveView()));
          }
        }
        if (table == nullptr) {
          childframe::CZQChildFrame* opened = childframe::OpenPageByCommand(kQuoteReportPage);
          if (opened != nullptr) table = grids::FindPageTable(platform::Window::FromHandle(opened->ActiveView()));
        }
        if (table == nullptr) {
          SayNotAvailable("排名");
          return true;
        }
        table->OnRankingCommand(static_cast<int>(id));
        // The ranked list takes the keys, so that "/" and "*" step through the rankings.
        if (table->isVisible()) table->setFocus(Qt::OtherFocusReason);
        return true;
      });
    }
  }
}

void UninstallTabStripServices() {
  pages::InstallTabStrip({});
  grids::InstallBlockMenuFiller({});
  InstallCommandTarget(kPageTabBarCommand, {});
  for (std::uint32_t command = kFirstRankingItemCommand; command <= kLastRankingItemCommand; ++command) {
    InstallCommandTarget(command, {});
  }
}

}  // namespace commands
