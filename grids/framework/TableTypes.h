#pragma once
// The small types of the grid table: the steps of InitTable and their parameter, the arguments
// every row filler takes, the cell cache by instrument, the fields the table knows by number and
// its timers.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/CStockRecord.h"
#include "grids/controls/CZQGridCtrl.h"
#include "grids/framework/CStockCellCache.h"

namespace grids {

class CGridColumn;

// Steps of CZQGridTable::InitTable.
namespace init_mask {
inline constexpr std::uint32_t kColumns = 0x10000;     // columns and the header row
inline constexpr std::uint32_t kRows = 0x20000;        // rows from the stock rows
inline constexpr std::uint32_t kNameCode = 0x40000;    // name and code cells of the stock rows
inline constexpr std::uint32_t kEmptyRows = 0x780000;  // any of the four empty-row bits
inline constexpr std::uint32_t kFillAtOnce = 0x800000;  // with kRows: every row at once
inline constexpr std::uint32_t kNoPage = 0x1000000;     // handed to SetVirtualRowCount
}  // namespace init_mask

// What InitTable does and with which counts.
struct CTableInitParam {
  std::uint32_t mask = init_mask::kColumns;
  int rows = 1;           // rows of the column step; data rows of the empty-row step
  int columns = 1;        // set by the column step to the number of column objects
  int fixedRows = 1;
  int fixedColumns = 3;   // kept with the parameters; the grid keeps its own
  std::vector<CGridColumn*>* columnObjects = nullptr;
  std::string columnSetName;
};

// Fields the table knows by number.
namespace field {
inline constexpr int kName = 10047;
inline constexpr int kOpen = 10048;
inline constexpr int kPrice = 10049;
inline constexpr int kCode = 10058;
inline constexpr int kTurnover = 10122;       // 换手率: the server takes the tradable capital from the client
inline constexpr int kPriceEarnings = 10124;  // 市盈率: the server takes the earnings per share x 1000
inline constexpr int kEarnings = 11195;       // 每股收益(元)
inline constexpr int kPrevClose = 10059;
inline constexpr int kSerial = 10073;
inline constexpr int kInfoMark = 10075;
inline constexpr int kQuickButton = 10076;
inline constexpr int kEntryTime = 10078;  // then 10079 to 10082: the other sector-member values
inline constexpr int kLastMemberValue = 10082;
// Share capital and finance fields (client-sorted).
constexpr bool IsFinance(int id) { return (id >= 11151 && id <= 11159) || (id >= 11172 && id <= 11199); }
}  // namespace field

// The table's timers.
inline constexpr platform::TimerId kTimerProgressiveFill = 4096;
inline constexpr int kProgressiveFillMs = 1000;
inline constexpr int kProgressiveFirstRows = 30;
inline constexpr platform::TimerId kTimerAutoPageTurn = 30030;
inline constexpr int kDataListRedrawMs = 2000;
inline constexpr int kSortedRefreshMs = 5000;
// The option item of the page-turning interval ("自动换页(秒):").
inline constexpr int kOptionAutoPageTurn = 26165;
// WM_USER + 100: a refresh request to a table.
inline constexpr platform::MessageId kMsgTableRefresh = 0x0464;

// The column-set menu: item 27448 + i for the i-th set, at most 20 sets.
inline constexpr std::uint32_t kColumnSetMenuFirst = 27448;
inline constexpr int kColumnSetMenuMax = 20;
// The name that stands for the table's default set.
inline constexpr std::string_view kDefaultColumnSet = "缺省";

// The arguments of every row filler.
struct RowFillArgs {
  int row = 0;                                   // grid row of the instrument
  const foundation::CStockRecord* stock = nullptr;
  int priceUnit = 1;                             // prices are integers in 1/priceUnit
  std::int16_t priceDecimals = 0;
  int prevClose = 0;                             // price units
  const void* nowData = nullptr;                 // the now-data of the market class
  std::size_t nowDataSize = 0;                   // its bytes: a filler reads none beyond them
  const void* tradeData = nullptr;               // the 24-byte trade part of the real-time record, or null
  const CellHighlightStyle* hintStyle = nullptr;
  std::uint16_t cellFlags = 0;
};

}  // namespace grids
