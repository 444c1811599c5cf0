#pragma once
// The page view's own menus, kept by resource number: the K-line page's, the intraday page's, the
// index pages' and the table menu of a page without a chart. Each is a bar whose first popup is the
// menu a page shows; the submenus 常用指标, 均线组切换 and 指标图选择 are filled when it pops up.

#include <cstdint>

namespace pages {

// Menus of the K-line page: the page itself, a unit of a layout page, an embedded page, a page of
// the derived kind; the period band's menu (no page menu is shown for it).
inline constexpr int kMenuTechPage = 24400;
inline constexpr int kMenuTechPageLayout = 24410;
inline constexpr int kMenuTechEmbedded = 31900;
inline constexpr int kMenuTechDerived = 26034;
inline constexpr int kMenuTechPeriod = 26033;
// Menus of the intraday page: the page, a unit of a split page, a small embedded page.
inline constexpr int kMenuTrendPage = 24300;
inline constexpr int kMenuTrendUnit = 24310;
inline constexpr int kMenuTrendSmall = 31901;
// The default bottom list of the intraday pages' indicator tabs: items of id -3 name formulas,
// other ids are commands.
inline constexpr int kMenuTrendBottomList = 31907;
// The index pages (page types 6 to 9) and the table menu.
inline constexpr int kMenuIndexPage = 26036;
inline constexpr int kMenuTable = 24600;
inline constexpr int kMenuEmptyTable = 31906;
// The page's default menus by page type (CViewCutPage::BuildDefaultMenu): the intraday page's, the
// K-line pages', any other page's and the table pages'.
inline constexpr int kMenuDefaultTrend = 26070;
inline constexpr int kMenuDefaultTech = 26071;
inline constexpr int kMenuDefaultPage = 26072;
inline constexpr int kMenuDefaultTable = 26073;
// The commands of a page's table that its grid runs itself (sorting, grid lines, alignment, print).
inline constexpr std::uint32_t kFirstGridTableCommand = 27432;
inline constexpr std::uint32_t kLastGridTableCommand = 27474;
// The finance graphics page's menu (the page shows no chart objects of its own).
inline constexpr int kMenuFinancePage = 26030;
// The context menus of the Gann square and the Gann hexagon.
inline constexpr int kMenuGannSquare = 26091;
inline constexpr int kMenuGannHexagon = 26090;
// The back item that the K-line cut relabels, and the favourites item.
inline constexpr std::uint32_t kCommandMenuBack = 30009;
inline constexpr std::uint32_t kCommandFavourites = 29997;
inline constexpr std::uint32_t kCommandCompanyInfo = 30014;
inline constexpr const char* kFavouritesAddText = "加入到自选板块\tIns";
inline constexpr const char* kFavouritesRemoveText = "从自选板块删除\tIns";
// The submenu of the user's sectors that the page's stock can join, filled when the menu pops up.
inline constexpr const char* kAddToSectorMenu = "加入到板块";

// Registers the menus with the menu resources (once; again is harmless).
void RegisterPageMenus();
// Registers the tool bars of the page kinds under their resource numbers (ToolBarIdOfKind).
void RegisterPageToolBars();

}  // namespace pages
