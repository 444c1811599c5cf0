#pragma once
// The records that a data source exchanges with its host through CZQDataSource::Query: the query
// codes, the bar request and its answer, the request block of membership questions and the
// dynamic quote record. They are native records of this program: the host answers with pointers
// to them, valid until the host's data change (the source copies what it keeps). A query that the
// host answers with data it builds for the question (bars, a quote record) carries the caller's
// storage for the answer: the host answers from the user-interface thread while a worker asks, so
// an answer kept in storage of the host's would be overwritten by the next question of any thread.

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/StockCode.h"
#include "marketdata/DayRecord.h"

namespace formula {

// Query codes and what each argument and answer points to.
inline constexpr std::int32_t kQueryStockByText = 0x10001;  // const char* code -> const foundation::CStockRecord*
inline constexpr std::int32_t kQueryPriceUnit = 0x10002;    // const foundation::StockCode* -> the unit
inline constexpr std::int32_t kQueryDecimals = 0x10003;     // const foundation::StockCode* -> decimals
inline constexpr std::int32_t kQueryBars = 0x10004;         // const BarQuery* -> its HostBarArray*, filled
inline constexpr std::int32_t kQueryFinance = 0x10005;      // const foundation::StockCode* -> const marketdata::FinanceRecord*
inline constexpr std::int32_t kQueryExRights = 0x10006;     // const foundation::StockCode* -> const marketdata::ExRightsItems*
inline constexpr std::int32_t kQueryDynaQuote = 0x10007;    // const DynaQuoteQuery* -> its DynaQuoteRecord*, filled
inline constexpr std::int32_t kQueryStockInfo = 0x10008;    // const foundation::StockCode* -> const foundation::CStockRecord*
inline constexpr std::int32_t kQueryInBlock = 0x10009;      // const HostRequestBlock* (kind 1) -> non-zero when a member
inline constexpr std::int32_t kQueryTradeLink = 0x1000A;    // std::byte[64] with the code at bytes 4 to 31 -> answer

// The key under which the host's data cache answers bar requests: the period count, the period
// type and the custom unit of the period, the data kind and the instrument.
struct BarRequestBlock {
  std::int32_t periodCount = 0;
  std::int16_t periodType = 0;
  std::int16_t customUnit = -1;
  std::int16_t reserved = 0;
  std::uint16_t dataKind = 0;
  foundation::StockCode code;
};

// Answer of kQueryBars: the caller's copy of the bars.
struct HostBarArray {
  std::vector<marketdata::DayRecord> bars;
};

// Argument of kQueryBars. The host fills `answer` and answers its address, or 0 (answer emptied)
// when there are no bars.
struct BarQuery {
  const BarRequestBlock* request = nullptr;
  const foundation::StockCode* stock = nullptr;
  const void* stockRecord = nullptr;  // the foundation::CStockRecord of the code, or null
  HostBarArray* answer = nullptr;     // the caller's
};

// Forty bytes of ten words: the first two carry the request's pointers (for a membership question
// the code text and the sector name, both zero-terminated UTF-8), word 2 the kind.
struct HostRequestBlock {
  const void* first = nullptr;
  const void* second = nullptr;
  std::uint32_t kind = 0;
  std::uint32_t words[5] = {};

  bool HasKind(std::uint16_t bits) const { return (kind & bits) != 0; }
};

// Zeroes every word; Reset also stores the kind.
void ClearRequestBlock(HostRequestBlock& block);
void ResetRequestBlock(HostRequestBlock& block, std::uint16_t kind);

// The host's real-time record of one instrument. Prices are whole numbers in 1/price unit,
// volumes whole numbers of shares.
struct DynaQuoteRecord {
  foundation::StockCode code;
  std::int32_t previousClose = 0;
  std::int32_t averageVolume5 = 0;  // five-day average volume
  std::uint16_t elapsedMinutes = 0;
  std::uint32_t currentVolume = 0;
  std::uint32_t outerVolume = 0;    // traded at the ask
  std::uint32_t innerVolume = 0;    // traded at the bid
  std::int32_t open = 0;
  std::int32_t high = 0;
  std::int32_t low = 0;
  std::int32_t last = 0;
  std::uint32_t totalVolume = 0;
  float amount = 0.0f;
  std::array<std::int32_t, 5> bidPrice{};
  std::array<std::uint32_t, 5> bidVolume{};
  std::array<std::int32_t, 5> askPrice{};
  std::array<std::uint32_t, 5> askVolume{};
  std::int32_t handSize = 0;        // shares per hand
  double capital = 0.0;             // circulating capital, shares
  double earningsPerShare = 0.0;
  std::int32_t dayMinutes = 0;      // trading minutes of a day
};

// Argument of kQueryDynaQuote. The host fills `answer` and answers its address, or 0 when the code
// has no quote.
struct DynaQuoteQuery {
  const char* code = nullptr;         // the 6 code characters (zero-terminated when shorter)
  DynaQuoteRecord* answer = nullptr;  // the caller's
};

// The value of a numbered field of the record (the DYNAINFO numbers 3 to 43 and the report column
// ids 10048 to 10072, 10122 to 10124) for a price unit (0 or less counts as 1); LowestValue for any
// other number and for quotients that have no value.
double GetDynaField(const DynaQuoteRecord& record, std::int32_t field, double priceUnit);

}  // namespace formula
