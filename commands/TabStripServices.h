#pragma once
// What the tab strips reach at run time: the page views' own strips (made on first show, with the
// market tabs "沪深", "板块" and "自定") and the sector entries of the strips' market menus, filled
// from the sector definitions until the page views' sector menu takes that over.

#include <vector>

#include "commands/MenuBuilders.h"

namespace commands {

// The placeholder of the ranking menu (报价 → 排名) and the commands its items send.
inline constexpr std::uint32_t kRankingMenuPlaceholder = 30047;
inline constexpr std::uint32_t kFirstRankingItemCommand = 27221;
inline constexpr std::uint32_t kLastRankingItemCommand = 27339;

// The configured rankings ("排名菜单项目") as menu items "1、…", the ranking the active page's table
// shows checked; "无" when none is configured.
std::vector<BuiltMenuItem> BuildRankingItems();

void InstallTabStripServices();
void UninstallTabStripServices();

}  // namespace commands
