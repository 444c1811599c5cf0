#include "marketdata/RealTimeRows.h"

#include "foundation/MarketType.h"
#include "platform/ByteReader.h"

namespace marketdata {

std::size_t GetRealTimeTypeSize(const foundation::StockCode& code, std::size_t base) {
  const foundation::MarketType type = code.marketType;
  switch (foundation::GetMarketClass(type)) {
    case foundation::kMarketClassStock: {
      const foundation::MarketType sub = foundation::GetMarketSubType(type);
      const bool index = sub == foundation::kSubTypeIndex || sub == foundation::kSubTypeOtherIndex;
      return base + (index ? 80 : 112);
    }
    case foundation::kMarketClassHongKong: return base + 108;
    case foundation::kMarketClassFutures:
    case foundation::kMarketClassForeign: return base + 96;
    case foundation::kMarketClassForex: return base + 24;
    default: return 0;
  }
}

std::size_t RealTimeRowLength(std::span<const std::byte> bytes) {
  platform::ByteReader reader(bytes);
  foundation::StockCode code;
  if (!foundation::ReadStockCode(reader, code)) return 0;
  const std::size_t typeSize = GetRealTimeTypeSize(code);
  if (typeSize == 0) return 0;
  const std::size_t length = kRealTimeCommonBytes + typeSize;
  return length <= bytes.size() ? length : 0;
}

std::size_t RealtimeRecordTailSize(std::span<const std::byte> record, std::size_t base) {
  platform::ByteReader reader(record);
  foundation::StockCode code;
  if (!foundation::ReadStockCode(reader, code)) return 0;
  return GetRealTimeTypeSize(code, base);
}

std::size_t NextRealtimeRecord(std::span<const std::byte> bytes, std::size_t position, std::size_t* tailSize,
                               std::size_t* total, std::size_t fixedTail) {
  if (position >= bytes.size()) return position;
  const std::size_t tail = fixedTail != 0 ? fixedTail : RealtimeRecordTailSize(bytes.subspan(position));
  if (tail == 0) return position;
  if (tailSize != nullptr) *tailSize = tail;
  const std::size_t step = RealtimeRecordHeadSize() + tail;
  if (total != nullptr) *total += step;
  return position + step;
}

}  // namespace marketdata
