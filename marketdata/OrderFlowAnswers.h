#pragma once
// The order-size flow of an instrument's day, worked out from its stored trades: each trade's
// amount goes to the buy side when it was dealt at the ask (or above the trade before it) and to
// the sell side when dealt at the bid (or below), in one of four sizes by the amount of an order
// of the trade (the trade's amount over the orders it counts), and the answers of the order-size
// requests built from it: 0x0B07 (one record at byte 20) and 0x0A0E (a 32-bit record count at 20
// and the records from 24), each record 128 bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/StockCode.h"

namespace marketdata {

inline constexpr std::uint16_t kOrderFlowType = 0x0B07;
inline constexpr std::uint16_t kOrderFlowListType = 0x0A0E;
inline constexpr std::size_t kOrderFlowRecordBytes = 128;
// The largest amount in yuan of an order of each size but the super-large one, which has no bound:
// small below 40,000, medium below 200,000, large below 1,000,000.
inline constexpr std::array<double, 3> kOrderSizeBounds = {40000.0, 200000.0, 1000000.0};

// The amounts (yuan, whole, held to the 32-bit range of the record) and volumes traded in each
// size, small to super-large, on each side.
struct OrderFlow {
  std::array<std::int32_t, 4> buyAmount{};
  std::array<std::int32_t, 4> sellAmount{};
  std::array<float, 4> buyVolume{};
  std::array<float, 4> sellVolume{};
};

// The size (0 small to 3 super-large) of an order of the amount.
int OrderSizeOf(double orderAmount);

// The flow of a day's trades (24-byte tick records, oldest first: the price at 4, the day's volume
// so far at 8, the bid at 12, the ask at 16 and, for the Shanghai and Shenzhen classes, the day's
// orders so far at 20) of an instrument whose prices are in 1/priceUnit yuan.
OrderFlow OrderFlowOfTrades(std::span<const std::byte> trades, foundation::MarketType type, int priceUnit);

// One 128-byte record: the code at 0, the buy amounts at 32 and volumes at 48, the sell amounts
// at 88 and volumes at 104 (small first).
void WriteOrderFlowRecord(const foundation::StockCode& code, const OrderFlow& flow, std::span<std::byte, kOrderFlowRecordBytes> out);

}  // namespace marketdata
