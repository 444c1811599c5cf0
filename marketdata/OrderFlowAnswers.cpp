#include "marketdata/OrderFlowAnswers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/MarketType.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace marketdata {
namespace {

constexpr std::size_t kTradeBytes = 24;

std::int32_t HeldAmount(double amount) {
  return static_cast<std::int32_t>(std::clamp(static_cast<std::int64_t>(std::llround(amount)), std::int64_t{0},
                                              std::int64_t{std::numeric_limits<std::int32_t>::max()}));
}

}  // namespace

int OrderSizeOf(double orderAmount) {
  int size = 0;
  while (size < static_cast<int>(kOrderSizeBounds.size()) && orderAmount >= kOrderSizeBounds[static_cast<std::size_t>(size)]) {
    ++size;
  }
  return size;
}

OrderFlow OrderFlowOfTrades(std::span<const std::byte> trades, foundation::MarketType type, int priceUnit) {
  OrderFlow flow;
  if (priceUnit <= 0) return flow;
  const bool countsOrders = foundation::GetMarketClass(type) == foundation::kMarketClassStock;
  std::array<double, 4> buy{};
  std::array<double, 4> sell{};
  std::uint32_t volumeBefore = 0;
  std::int32_t ordersBefore = 0;
  std::int32_t priceBefore = 0;
  bool buyBefore = true;
  for (std::size_t at = 0; at + kTradeBytes <= trades.size(); at += kTradeBytes) {
    platform::ByteReader reader(trades.subspan(at, kTradeBytes));
    std::int32_t price = 0, bid = 0, ask = 0, orders = 0;
    std::uint32_t volume = 0;
    reader.Seek(4);
    reader.ReadI32LE(price);
    reader.ReadU32LE(volume);
    reader.ReadI32LE(bid);
    reader.ReadI32LE(ask);
    reader.ReadI32LE(orders);
    // The volume is the day's so far: a trade counts what it adds; one that adds nothing, or has
    // no price, counts nothing.
    const std::uint32_t traded = volume > volumeBefore ? volume - volumeBefore : 0;
    volumeBefore = std::max(volume, volumeBefore);
    const std::int32_t newOrders = countsOrders && orders > ordersBefore ? orders - ordersBefore : 1;
    if (countsOrders) ordersBefore = std::max(orders, ordersBefore);
    if (price <= 0 || traded == 0) continue;
    bool isBuy = buyBefore;
    if (ask > 0 && price >= ask) {
      isBuy = true;
    } else if (bid > 0 && price <= bid) {
      isBuy = false;
    } else if (priceBefore > 0 && price != priceBefore) {
      isBuy = price > priceBefore;
    }
    priceBefore = price;
    buyBefore = isBuy;
    const double amount = static_cast<double>(price) / priceUnit * traded;
    const auto size = static_cast<std::size_t>(OrderSizeOf(amount / newOrders));
    (isBuy ? buy : sell)[size] += amount;
    (isBuy ? flow.buyVolume : flow.sellVolume)[size] += static_cast<float>(traded);
  }
  for (std::size_t size = 0; size < 4; ++size) {
    flow.buyAmount[size] = HeldAmount(buy[size]);
    flow.sellAmount[size] = HeldAmount(sell[size]);
  }
  return flow;
}

void WriteOrderFlowRecord(const foundation::StockCode& code, const OrderFlow& flow, std::span<std::byte, kOrderFlowRecordBytes> out) {
  std::fill(out.begin(), out.end(), std::byte{0});
  platform::ByteWriter writer{std::span<std::byte>(out)};
  foundation::WriteStockCode(writer, code);
  writer.Seek(32);
  for (std::int32_t amount : flow.buyAmount) writer.WriteI32LE(amount);
  for (float volume : flow.buyVolume) writer.WriteF32LE(volume);
  writer.Seek(88);
  for (std::int32_t amount : flow.sellAmount) writer.WriteI32LE(amount);
  for (float volume : flow.sellVolume) writer.WriteF32LE(volume);
}

}  // namespace marketdata
