#pragma once
// The rows and columns of the hot-sector report: its ten statistic columns (ids, captions, formula
// keys, kinds, flags and caption colours borrowed from standard columns), the sectors of a group,
// the rows those sectors give in the sector-index table, the member stocks the quote request asks
// for, which answers are the report's, when a saved report is shown and when it is computed anew,
// the keys the report leaves alone, and the order of its rows by a column. User-interface thread.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "grids/reports/HotSectorQuotes.h"
#include "marketdata/CBlockReportEntry.h"

namespace grids {

// The report's commands: open ("热门板块分析"), recompute ("重新计算"), the category dialog
// ("选择股票分类"), the leading gainer and loser.
inline constexpr std::uint32_t kCommandHotSectorReport = 29896;
inline constexpr std::uint32_t kCommandRecompute = 29872;
inline constexpr std::uint32_t kCommandChooseCategory = 29921;
inline constexpr std::uint32_t kCommandOpenLeadingGainer = 29935;
inline constexpr std::uint32_t kCommandOpenLeadingLoser = 29936;
// The fixed columns ahead of the statistics: "序" and "名称"; the code column sorts as text too.
inline constexpr std::int32_t kSequenceColumn = 10073;
inline constexpr std::int32_t kNameColumn = 10047;
inline constexpr std::int32_t kCodeColumn = 10058;
// The leader columns, whose cells name a member stock.
inline constexpr std::int32_t kLeadingGainerColumn = 11371;
inline constexpr std::int32_t kLeadingLoserColumn = 11372;

// One statistic column.
struct HotSectorColumn {
  std::int32_t id;
  const char* caption;
  const char* formulaKey;
  // 2 signed percentage, 3 signed integer, -1 the base's default.
  std::int32_t kind;
  // The standard column whose flags it borrows (0: none) and their default.
  std::int32_t flagsFrom;
  std::int32_t defaultFlags;
  // The standard column whose caption colour it borrows (0: the base's answer).
  std::int32_t colourFrom;
};

// The ten columns, ids 11364 to 11373 in order.
std::span<const HotSectorColumn> HotSectorColumns();
const HotSectorColumn* FindHotSectorColumn(std::string_view caption);
// The column's flags: the borrowed column's when the column-property table has them, else the
// default; -1 for a caption that is none of the ten.
std::int32_t HotSectorColumnFlags(std::string_view caption);
// The borrowed caption colour item; -1 when the base answers (no borrowed column or no property).
std::int32_t HotSectorColumnColourItem(std::string_view caption);

// The sector names of a group: every system sector for "全部系统板块", else the keys of the
// category's section in "UsrDefblock.def", falling back to "block.def".
std::vector<std::string> GroupSectorNames(const std::string& group);
// The indices in the sector list of those names that it holds, in the order of the names.
std::vector<unsigned> GroupSectorIndices(const std::vector<std::string>& names, const SectorQuoteSet& set);
// The rows of a group: for each index inside the sector list, the sector's index record found by
// its name in the sector-index table; sectors without one, and sectors without members (which
// have no statistics), get no row.
std::vector<marketdata::CBlockReportEntry*> GroupRows(std::span<const unsigned> indices, const SectorQuoteSet& set);

// Every member stock of every sector, once by code text, in the order first met.
std::vector<foundation::StockCode> CollectAllMemberStocks(const SectorQuoteSet& set);

// Whether an answer is the report's quote answer: at least 16 bytes, packet type 0x0202 and the
// report's key at bytes 4 to 7.
bool IsNowDataAnswerFor(std::span<const std::byte> answer, std::uint32_t key);

// What opening or recomputing the report does.
enum class ReportStart {
  kShow,            // the saved report (or what the table has)
  kOfflineShow,     // "对不起，只有在线的情况下才能运行此功能！", then show
  kCompute,         // ask for the quotes and compute anew
};
// command: 29872 recomputes, anything else opens; usable: the store passes its validity rules
// (for a report not yet present, after reading the saved file). Opening shows a usable report and,
// offline, whatever the table has; recomputing offline says why it cannot.
ReportStart DecideReportStart(std::uint32_t command, bool usable, bool offline);

// The keys the report leaves alone: F1, F2, F5, F10 and Ctrl+P.
bool IsReportIgnoredKey(int key, bool control);

// The row order by a column. text gives a row's text key (the name, code or leader columns), number
// its number for any other column. The sequence column is never sorted (false, order unchanged).
// Texts compare by their first 64 bytes.
bool SortSectorRows(std::vector<std::size_t>& rows, std::int32_t columnId, bool ascending,
                    const std::function<std::string(std::size_t row, std::int32_t id)>& text,
                    const std::function<double(std::size_t row, std::int32_t id)>& number);
// Whether a column sorts by its text.
bool SortsAsText(std::int32_t columnId);

}  // namespace grids
