#pragma once
// The layout units of split layout pages: the program-wide table from a layout-unit number to
// the unit's definition (its right-hand panel kind, its own text and its unit record), which the
// layout designer fills and the pages of a layout read when they load; and the titles of the
// right-hand panel kinds a unit's title is made from.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pages/AnalysisUnitRecord.h"

namespace pages {

struct LayoutUnit {
  // The right-hand panel kind the unit shows (40000 …), 0 for none.
  int panelKind = 0;
  // The unit's own text, its title when its panel kind has none.
  std::string text;
  AnalysisUnitRecord record;
};

// Puts the unit under the number (replacing one there); removes it, or every unit.
void RegisterLayoutUnit(int number, std::unique_ptr<LayoutUnit> unit);
void RemoveLayoutUnit(int number);
void ClearLayoutUnits();
// The unit of the number; null when there is none.
LayoutUnit* FindLayoutUnitRecord(int number);

// The title of a right-hand panel kind: the one-character (or short) form when `shortForm`, else
// the full title; empty for a kind without one.
std::string GetRightTabTitle(int kind, bool shortForm);
// The right-tab configuration file: "RightTabFile.cfg" in the settings folder.
std::string GetRightTabCfgPath();
// The tabs of a right-hand strip, in order, for the page style and the instrument's market type:
// only the information page (40007) while "右边小图只显示ie页面" (section "选项" of FilterMenu.cfg)
// is on; the trend (40003) alone for an index or similar instrument (`simple`), none for the
// styles 3, 6, 7 and 9 then; the tick tables (40025 of futures and foreign markets, else 40001),
// the price table and, for stocks, the index for the styles 3, 6, 7 and 15 (foreign exchange only
// its ticks); for the other styles the ticks and trend of foreign exchange, else the ticks, the
// price table, the trend and the index of stocks; then the class's own tabs (Hong Kong 40014,
// 40015, 40018 and the value table, 40023 of sub-type 3 or 40020; stocks 40032, 40030, 40034;
// foreign markets 40024), and for stocks of the other styles the cost distribution last unless it
// is drawn inside the price figure (display option 0x200000).
std::vector<int> RightTabIdsOfMarket(bool simple, int style, std::uint16_t type);
// The title a layout unit gives the page that shows it: the short title of its panel kind, else
// its own text.
std::string LayoutUnitTitle(const LayoutUnit& unit);

}  // namespace pages
