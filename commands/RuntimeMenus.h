#pragma once
// Menus filled from the code tables and the page store when they pop up: the composite-ranking
// menus of the Shanghai/Shenzhen and Hong Kong markets, the futures menu, the market-class menu,
// the list of saved pages and the work spaces. Each builder returns the items that replace its
// placeholder. User-interface thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "commands/MenuBuilders.h"

namespace commands {

// Placeholders of the built menus.
inline constexpr std::uint32_t kFuturesMenuPlaceholder = 30036;
inline constexpr std::uint32_t kMarketClassPlaceholder = 30037;
inline constexpr std::uint32_t kShanghaiShenzhenRankingPlaceholder = 30048;
inline constexpr std::uint32_t kHongKongRankingPlaceholder = 30049;
inline constexpr std::uint32_t kSavedPagePlaceholder = 29115;
inline constexpr std::uint32_t kFirstSavedPageCommand = 29116;
// The saved-page items stop before the window list's first command.
inline constexpr std::uint32_t kLastSavedPageCommand = 29156;

// The ranking command of a type: 27108 + (page command of the type - 26637); 0 when the type has
// no page command or the command falls past the ranking block (27108-27188), where other
// functions of the frame lie: such a type has no ranking item.
std::uint32_t RankingCommandOfType(std::uint16_t type);

// The pop-up of command 30049 (and of the tool bars' hover buttons): every Hong Kong type with a
// name and instruments, 0x2100 then 0x2200, no separator. False when either table is missing.
bool BuildHongKongRankingPopup(std::vector<BuiltMenuItem>& items);

// "港股综合排名": the types of 0x2100 without the exchange indexes, a separator, the types of
// 0x2200. Empty when either table is missing or neither has type entries.
std::vector<BuiltMenuItem> RebuildHongKongRankingMenu();

// "沪深综合排名": the types of 0x1100 (no exchange index, no type with bit 0x40), a separator when
// any, the types of 0x1200 (no exchange index); "无" when none qualifies.
std::vector<BuiltMenuItem> RebuildShanghaiShenzhenRankingMenu();

// The futures menu: the named types after the first with their page commands, the first type with
// 26576, then the special classes of "@期货特别分类@" in "UsrDefblock.def"; "服务端不支持期货数据源"
// when the futures table has no type entries; empty without a futures table.
std::vector<BuiltMenuItem> BuildFuturesMenu();

// The market-class menu after its first three items: the types of every market of the stock,
// Hong Kong, futures, foreign-market and foreign-exchange classes with their page commands, a
// class starting a new column where the one before it filled one; a class without markets is left out.
std::vector<BuiltMenuItem> BuildMarketClassMenus();

// The user pages of the page store that show in the main menu, in the store's order:
// "n、name\thot key", commands from 29116 upward (at most up to 29156). `pageNames` gets each
// item's page name.
std::vector<BuiltMenuItem> BuildSavedPageMenu(std::vector<std::string>* pageNames = nullptr);

// The work-space menu: "n、name" for each work space of "WindowTab.ini" (commands from 1001, the
// current one checked), a separator, and "管理工作区..." (1000). `spaceNames` gets each item's
// work space.
std::vector<BuiltMenuItem> BuildWorkSpaceMenu(std::vector<std::string>* spaceNames = nullptr);

}  // namespace commands
