#include "settings/MarketRequest.h"

#include <utility>

#include "platform/ByteWriter.h"

namespace settings {
namespace {

MarketRequestSender& Sender() {
  static MarketRequestSender sender;
  return sender;
}

}  // namespace

std::vector<std::byte> BuildMarketRequest(const foundation::StockCode* code, std::uint32_t value, std::uint8_t tag) {
  foundation::StockCode asked;
  if (code != nullptr) {
    asked = *code;
  } else {
    asked.marketType = 0x1000;
  }
  platform::ByteWriter writer;
  writer.WriteU16LE(kMarketRequestType);
  writer.WriteU8(tag);
  writer.WriteZeros(5);
  foundation::WriteStockCode(writer, asked);
  writer.WriteU16LE(static_cast<std::uint16_t>(kMarketRequestBodySize / 8 + 1));
  writer.WriteZeros(2);
  writer.WriteZeros(kMarketRequestValueOffset);
  writer.WriteU32LE(value);
  writer.WriteZeros(kMarketRequestBodySize - kMarketRequestValueOffset - 4);
  writer.WriteZeros(8);
  return writer.TakeBytes();
}

void InstallMarketRequestSender(MarketRequestSender sender) { Sender() = std::move(sender); }

bool IsKnownMarketType(foundation::MarketType type) {
  const MarketRequestSender& sender = Sender();
  return type != 0 && sender.isKnownMarketType && sender.isKnownMarketType(type);
}

bool RequestMarketData(const foundation::StockCode* code, std::uint32_t value) {
  MarketRequestSender& sender = Sender();
  if (!sender.advanceTag || !sender.send) return false;
  const std::uint8_t tag = sender.advanceTag();
  const std::vector<std::byte> packet = BuildMarketRequest(code, value, tag);
  sender.send(tag, packet);
  return true;
}

}  // namespace settings
