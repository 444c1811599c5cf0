#pragma once
// One real-time figure of an instrument for the formula language (last price, change, volume ratio,
// bid and ask levels, turnover and so on), computed from its StockSummary by a field number.
// Missing values are kNoFinanceValue.
#include <cstdint>

#include "marketdata/MarketStores.h"

namespace marketdata {

// The places of the summary's fields (byte offsets into StockSummary::bytes).
namespace summary_field {
inline constexpr std::size_t kPreviousClose = 44;  // of the code record
inline constexpr std::size_t kBaseVolume = 48;     // of the code record
inline constexpr std::size_t kMinutesElapsed = 52; // u16, the common block's minute index
inline constexpr std::size_t kCurrentVolume = 56;  // common block word 1
inline constexpr std::size_t kOuterVolume = 60;    // common block word 2
inline constexpr std::size_t kInnerVolume = 64;    // common block word 3
inline constexpr std::size_t kOpen = 76;           // type block word 0
inline constexpr std::size_t kHigh = 80;
inline constexpr std::size_t kLow = 84;
inline constexpr std::size_t kLast = 88;
inline constexpr std::size_t kTotalVolume = 92;
inline constexpr std::size_t kAmount = 96;         // f32
inline constexpr std::size_t kBidPrice1 = 100;     // then bid volume 1, bid price 2, …: 8 bytes a level
inline constexpr std::size_t kAskPrice1 = 140;     // then ask volume 1, ask price 2, …
inline constexpr std::size_t kTradingUnit = 180;   // type block word 26
inline constexpr std::size_t kCapital = 188;       // f64
inline constexpr std::size_t kEarnings = 196;      // f64
inline constexpr std::size_t kTrendPoints = 204;   // i32
}  // namespace summary_field

// The value of a field number (3 to 43) for a FieldId alias of it, or 0 when there is none.
int QuoteFieldOfFieldId(std::uint16_t fieldId);

// The value of the field number; priceUnit ≤ 0 counts as 1.
double GetQuoteFieldValue(const StockSummary& summary, int field, double priceUnit);

// True when both the last price and the previous close are 0.
bool HasNoQuotePrice(const StockSummary& summary);

}  // namespace marketdata
