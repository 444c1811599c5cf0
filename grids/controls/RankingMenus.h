#pragma once
// The menus that belong with the report tables: the ranking menu of the configured rankings
// ("排名菜单项目" of the application profile) with the ranking the current table shows marked, and
// the market menus that list the sub-types of one market, of several markets or of all markets of
// a class with the command numbers the code tables give them, optionally followed by the sector
// list. The chosen commands go to their receivers (the page frame, the quote table). The tab strips'
// ranking button and the tab-strip services open it.
// User-interface thread only.

#include <QtCore/QPoint>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace childframe {
class CZQChildFrame;
}

namespace controls {
class COrvMenu;
}

namespace grids {

inline constexpr const char* kRankingSection = "排名菜单项目";

// One value of "排名菜单项目": 76 bytes stored as letter pairs.
struct RankingMenuItem {
  static constexpr std::size_t kSize = 76;
  static constexpr std::size_t kTextBytes = 32;
  std::int32_t fieldId = 0;
  std::int32_t firstCommand = 0;   // shown while the table sorts descending; 0 none
  std::int32_t secondCommand = 0;  // shown while it sorts ascending; 0 none
  std::string firstText;
  std::string secondText;

  // Reads the key of the profile section; false when the value is missing, not 76 bytes of
  // letter pairs, or holds letters outside 'A' to 'P'. Texts end at their first zero byte and
  // never run past their 32 bytes.
  static bool Read(std::string_view key, RankingMenuItem& out, const std::string& profile);
  // The 76 bytes of an item (GBK texts, zero-padded).
  std::vector<std::byte> Encode() const;
};

// The six standard rankings: field id, field caption and menu text.
struct StandardRanking {
  int fieldId;
  const char* caption;
  const char* menuText;
};
const std::vector<StandardRanking>& StandardRankings();

// The command of the first item of the field: its first-variant command when not 0, else its
// second-variant one when not 0, else -1; -1 when no item has the field.
int FindRankingCommand(int fieldId, const std::vector<std::string>& keys, const std::string& profile);

// The placeholder entry a menu-command update expands (the frame's menu update record): the menu,
// the placeholder's command, its position and the menu's last position.
struct RankingMenuUpdate {
  controls::COrvMenu* menu = nullptr;
  int id = 0;
  int index = 0;
  int indexMax = 0;
};

// mode 1: the standard pop-up; with `update`: the menu-command update; otherwise the full pop-up.
// 1, or 0 when `wnd` is a page frame without an active view or, in the update form, when there is
// nothing to show.
int BuildRankingMenu(int x, int y, QWidget* wnd, RankingMenuUpdate* update, int mode);

// The ranking the frame's current table shows: its extra sort field and whether it sorts
// ascending. Installed by the report-table window; without it the field is -1 (ascending).
using CurrentRankingHook = std::function<bool(childframe::CZQChildFrame& frame, int& field, bool& ascending)>;
void InstallCurrentRanking(CurrentRankingHook hook);

// The sub-types of one market appended to the menu (0x1140: slots 30-35 of market 0x1100); 1 when
// an item was appended.
int BuildSubMarketMenu(controls::COrvMenu& menu, int marketType, std::int16_t markedType,
                       const std::vector<int>* excludedTypes, int reserved, std::map<int, int>* commandTypes);

// The market menu of a strip's market or sector item at a screen point for the frame: the
// sub-types of the market types, then (sector kind 0x200 or 0x300) the sectors. Always 1.
int ShowMarketTabMenu(int sectorKind, int x, int y, QWidget* frame, const std::vector<int>* marketTypes,
                      const std::vector<int>* excludedTypes, std::string_view title);

// The sector entries of a market menu (the page views' sector menu): fills the menu with the
// sectors of `file` with commands from `command`, the title as its first entry (removed again
// when more follow), the current sector marked. Installed at start-up.
using BlockMenuFiller = std::function<void(controls::COrvMenu& menu, int command, std::string_view currentSector,
                                           std::string_view title, std::string_view file)>;
void InstallBlockMenuFiller(BlockMenuFiller filler);

// One entry of a market-class menu; a separator has no text.
struct MarketMenuEntry {
  std::string text;
  int command = 0;
  bool separator = false;
  bool columnBreak = false;  // starts a new column with a bar
};
// The sub-types of every market of the class: per market and type entry with a name and
// instruments an entry with the type's command; a separator after each market that added entries
// (separateMarkets) except the last; a leading separator (leadingSeparator without breakFirst);
// the first entry starting a column (breakFirst); "无" (command 0) when the class has no market.
std::vector<MarketMenuEntry> MarketClassMenuEntries(int marketClass, bool breakFirst, bool separateMarkets,
                                                    bool leadingSeparator);
// The same appended to a menu; the number of entries appended (separators included), 0 for "无".
int AddMarketClassMenuItems(controls::COrvMenu& menu, int marketClass, bool breakFirst, bool separateMarkets,
                            bool leadingSeparator);

}  // namespace grids
