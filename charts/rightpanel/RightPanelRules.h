#pragma once
// The fixed rules of the right-hand panel: which mode a panel kind starts in, the expand bit of a
// mode, the quote panel and detail table a market type shows, and the request packets the panel
// builds itself (tick detail, history tick detail, big orders, single code, movement list).

#include <cstdint>

#include "childframe/CodeListRequest.h"
#include "foundation/StockCode.h"

namespace charts::rightpanel {

// Panel modes (command ids) the cut knows by name.
inline constexpr int kModeQuote = 40000;
inline constexpr int kModeTicks = 40001;
inline constexpr int kModePrices = 40002;
inline constexpr int kModeTrend = 40003;
inline constexpr int kModeIndex = 40004;
inline constexpr int kModeHostWindow = 40007;
inline constexpr int kModeTicksWhole = 40010;
inline constexpr int kModeTitleOnly = 40050;
inline constexpr int kModeFirst = 40000;
inline constexpr int kModeLast = 40056;

// Request words of the packets built here.
inline constexpr std::uint16_t kTickDetailRequest = 0x0603;
inline constexpr std::uint16_t kHistoryTickDetailRequest = 0x0604;
inline constexpr std::uint16_t kBigOrderRequest = 0x0B08;
inline constexpr std::uint16_t kSingleCodeRequest = 0x0A06;
inline constexpr std::uint16_t kMoveAlertListRequest = 0x0A0C;

// The mode a panel kind starts in: 3 and 15 → 40001, 4 → 40003, 18 → 40052, 19 → 40053; -1 for
// the other kinds.
int FirstModeOfKind(int kind);
// The expand bit of a mode (0-11); -1 when the mode has none.
int ExpandBitOfMode(int mode);
// An index: class 0x1000, exchange nibble set, sub-type 0 or 14.
bool IsIndexType(foundation::MarketType type);
// Futures of a board market (type & 0xFFF0 is 0x4400, 0x4900 or 0x5900).
bool IsFuturesBoardType(foundation::MarketType type);
bool IsHongKongType(foundation::MarketType type);

// What the quote area shows for a stock-exchange type (class 0x1000). Other classes are panels of
// later units (QuotePanel::kOther).
enum class QuotePanel { kNone, kStockQuote1, kStockQuote2, kStockQuote3, kIndexInfo, kOther };
struct PanelChoice {
  QuotePanel quote = QuotePanel::kNone;
  // 1-4: the tick-detail table; 0 leaves the detail as it was.
  int detail = 0;
};
// The choice for a market type in panel kinds other than 18 and 19.
PanelChoice ChoosePanels(foundation::MarketType type);

// Rows the detail request asks for: the rows shown per group + 2, or 18 below 2 rows.
std::int16_t DetailRowsWanted(int rowsPerGroup);

// A detail request of `word` (0x0603, 0x0604 or 0x0B08) for the code; `key` names the requesting
// table; `date` only goes into the 0x0604 request.
childframe::RequestBuffer BuildDetailRequest(std::uint16_t word, const foundation::StockCode& code, std::int8_t tag,
                                             std::uint32_t key, std::int16_t rows, std::int32_t date);
// The 28-byte 0x0A06 request for one code.
childframe::RequestBuffer BuildSingleCodeRequest(const foundation::StockCode& code, std::int8_t tag,
                                                 std::uint32_t key);
// The 36-byte 0x0A0C request of the abnormal-movement list (connection kind 1, 100 rows).
childframe::RequestBuffer BuildMoveAlertListRequest(std::int8_t tag, std::uint32_t key, std::uint32_t kindMask);

}  // namespace charts::rightpanel
