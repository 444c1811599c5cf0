#pragma once
// The named column sets of report tables: sections of "TableColGroup.cfg" in the settings folder,
// one entry per column whose first part is a field id; the default set of a market; the section
// of a table's report tabs; and the arithmetic of the column widths that fill a table's window.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/MarketType.h"
#include "settings/CurrentStock.h"

namespace grids {

// The valid field ids of a set in entry order: entries that are no field (not a number, 0,
// negative, beyond 16 bits, without a caption) are skipped. Empty for a set that does not exist.
std::vector<int> ReadColumnSetFields(std::string_view name);
// Whether the column-set file has a section of that name with at least one entry.
bool ColumnSetExists(std::string_view name);
// The captions of the first three entries that hold a text, joined by ","; "..." follows when the
// set has more than three entries. Empty for an empty or missing set.
std::string DescribeColumnSetEntries(std::string_view name);
// The set a table of the market shows when nothing was chosen: "期货", "股票", "港股", "外汇", "基金",
// "债券" or "股票".
std::string ColumnSetOfMarket(foundation::MarketType type);

// The report-tab section of what a table lists: the record's short name, else its market class in
// lower-case hexadecimal ("1000"); empty for a null record.
std::string GetReportTabSection(const settings::CodeRecord* record);

// One column as the width layout sees it: its field and the width in characters its texts demand
// (0: none).
struct ColumnWidthDemand {
  int fieldId = 0;
  int demand = 0;
};
// The new width in characters of each column, -1 where a column keeps its width: the columns with
// a demand share the spare characters of the window (one each while they last when there are fewer
// than columns, else an equal share with the remainder to the last column); the information mark
// takes 1, the quick buttons 1 (6 when they are on) and the code 9.
std::vector<int> ComputeColumnWidths(const std::vector<ColumnWidthDemand>& columns, int spare, bool quickButtons);

}  // namespace grids
