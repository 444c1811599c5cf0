#include "pages/FieldMaskRequest.h"

#include <limits>

#include "foundation/CStockRecord.h"
#include "foundation/StockCode.h"
#include "platform/ByteWriter.h"

namespace pages {

std::vector<std::byte> BuildFieldMaskRequest(std::span<const foundation::CStockRecord* const> stocks,
                                             std::int32_t listKind) {
  if (stocks.empty() || stocks.size() > std::numeric_limits<std::uint16_t>::max()) return {};
  platform::ByteWriter writer;
  writer.WriteU16LE(kFieldMaskRequestType);
  writer.WriteU8(0);
  writer.WriteU8(1u << 2);  // connection kind 1 (quotes) in bits 2-7
  writer.WriteI32LE(listKind);
  writer.WriteU32LE(kFieldMaskFirst);
  writer.WriteU32LE(listKind == 7 ? kFieldMaskSecondWide : kFieldMaskSecond);
  writer.WriteU16LE(static_cast<std::uint16_t>(stocks.size()));
  writer.WriteU16LE(static_cast<std::uint16_t>(listKind & 0xFFFF));
  for (const foundation::CStockRecord* stock : stocks) {
    foundation::WriteStockCode(writer, stock != nullptr ? stock->Code() : foundation::StockCode());
  }
  return writer.TakeBytes();
}

}  // namespace pages
