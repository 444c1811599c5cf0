#pragma once
// The texts and packets of the right-hand panels, apart from their windows: the line of an
// ex-rights event, the finance figures with their units, the day's statistics of the value panel,
// the requests of the bid/ask and value panels and the rows built from their answers and from the
// real-time records. Every answer is read within its received bytes: a record count is trusted
// only as far as whole records follow it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "childframe/RequestBatch.h"
#include "foundation/CStockRecord.h"
#include "foundation/StockCode.h"
#include "grids/framework/TradingTime.h"
#include "marketdata/ExRightsData.h"
#include "marketdata/FinanceData.h"

namespace pages::rightpanels {

using Bytes = std::span<const std::byte>;

// --- The rights-issue panel ---
// "06/05/18 10送3 10派1.5元": the date as yy/mm/dd, then each item that is not 0 after a blank.
std::string PlacingText(const marketdata::ExRightsItem& item);

// --- The finance panel ---
// The 37 finance fields in the panel's order.
const std::vector<int>& FinanceRowFields();
// The caption of a finance row: the column caption ("无" without one), except 总股本, 总资产 and
// 每股公积金, which go without their unit.
std::string FinanceCaption(int fieldId);
// The value text with its unit (万, 亿, 元 or ％); empty for 0. Share counts (in 万) of 10000 and
// more and amounts (in thousands) of 100000 and more are shown in 亿; a value above 0.01 is cut
// (not rounded) to two decimals; a negative value gets a blank in front.
std::string FinanceValueText(int fieldId, double value);

// --- The value panel ---
// The first 68 bytes of the day-statistics answer (0x0606).
struct DayStatistics {
  std::int32_t minutes = 0;  // minutes of trading so far; 0 or less: not supplied
  std::uint32_t volume = 0;  // shares
  float amount = 0;
  std::int32_t price = 0;
  std::int32_t trades = 0;
  std::int32_t average10 = 0;
  std::int32_t average20 = 0;
  std::int32_t average50 = 0;
  std::int32_t monthHigh = 0;
  std::int32_t monthLow = 0;
  std::int32_t yearHigh = 0;
  std::int32_t yearLow = 0;
};
inline constexpr std::size_t kDayStatisticsBytes = 68;
// false (out untouched) when the answer holds fewer than 68 bytes.
bool ReadDayStatistics(Bytes answer, DayStatistics& out);
// A real-time record of the instrument taken into the statistics: false, nothing changed, when its
// total volume is below the stored one (an older record). The trade count grows only when the
// volume did (a quote without a new trade is no trade).
bool TakePushIntoStatistics(DayStatistics& stats, std::uint32_t volume, float amount, std::int32_t price,
                            std::int32_t minuteIndex);

struct ValueContext {
  std::int32_t priceUnit = 1;
  std::int16_t decimals = 2;
  double earnings = 0;  // per share; 0 when missing
  double capital = 0;   // the tradable capital as the finance layer gives it (shares / 100); 0 when missing
  std::int32_t currentMinute = -1;  // the market's minute index now; -1 without an instrument
};
struct ValueRow {
  std::string caption;
  std::string text;
};
// Rows 2 to 17 of the value panel (市盈率 … 一年最低).
std::vector<ValueRow> ValueRows(const DayStatistics& stats, const ValueContext& context);
// 涨停价 and 跌停价 of a limit-price answer (0x0207); false when it is shorter than 36 bytes.
bool ReadLimitPrices(Bytes answer, std::int32_t& upper, std::int32_t& lower);

// --- Requests ---
inline constexpr std::uint16_t kLimitPriceRequest = 0x0207;
inline constexpr std::uint16_t kDayStatisticsRequest = 0x0606;
inline constexpr std::uint16_t kStockTicksRequest = 0x0602;
inline constexpr std::uint16_t kHKTicksRequest = 0x0607;
inline constexpr std::uint16_t kFuturesTicksRequest = 0x0608;
// The 28-byte request of the value panel (0x0207 or 0x0606).
childframe::RequestBuffer BuildValueRequest(std::uint16_t type, std::int8_t tag, std::uint32_t key,
                                            const foundation::StockCode& code);
// The bid/ask request type of a market type: 0x0602 stocks, 0x0607 Hong Kong, 0x0608 futures and
// foreign markets; 0 for every other class.
std::uint16_t BidAskRequestType(foundation::MarketType type);
// The 36-byte request of the bid/ask panel for `rows` records.
childframe::RequestBuffer BuildBidAskRequest(std::uint16_t type, std::int8_t tag, std::uint32_t key,
                                             const foundation::StockCode& code, std::uint16_t rows);

// --- Bid/ask rows ---
// Six cells, each of lines joined by "\r\n".
struct TickRow {
  std::string cells[6];
};
struct TickContext {
  foundation::MarketType type = 0;
  std::int32_t priceUnit = 1;
  std::int16_t decimals = 2;
  std::int32_t previousClose = 0;
  std::int32_t lot = 1;  // volumes are divided by it
  grids::TradingSpan span;
};
// The record size of an answer type (96, 84 or 58), 0 for another type.
std::size_t TickRecordBytes(std::uint16_t type);
// The records of an answer: the count at byte 24 as far as whole records of the type follow
// byte 28 (none for a count of 0 or less).
std::vector<Bytes> TickRecords(Bytes answer, std::uint16_t type);
// The rows of an answer's records, oldest first. For stocks the lot comes from the first record
// (the context's when it gives none). lastOpenInterest carries the futures open interest on.
std::vector<TickRow> TickRowsOfAnswer(std::uint16_t type, const std::vector<Bytes>& records, TickContext context,
                                      std::int32_t& lastOpenInterest);
// The row of a real-time record (the 32-byte head, then the market's now part); false when the
// record holds no trade or is too short for the market's now part.
bool TickRowOfPush(Bytes record, const TickContext& context, std::int32_t& lastOpenInterest, TickRow& out);
// The Hong Kong level step at a price (price units), from the market's price step.
std::int32_t HKLevelStep(std::int32_t price, std::int32_t priceUnit, foundation::MarketType type);

}  // namespace pages::rightpanels
