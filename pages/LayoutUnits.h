#pragma once
// The layout units of split layout pages: the program-wide table from a layout-unit number to
// the unit's definition (its right-hand panel kind, its own text and its unit record), which the
// layout designer fills and the pages of a layout read when they load; and the titles of the
// right-hand panel kinds a unit's title is made from.

#include <memory>
#include <string>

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
// The title a layout unit gives the page that shows it: the short title of its panel kind, else
// its own text.
std::string LayoutUnitTitle(const LayoutUnit& unit);

}  // namespace pages
