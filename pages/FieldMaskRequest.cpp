#include "pages/FieldMaskRequest.h"

#include <array>
#include <cstring>
#include <limits>

#include "foundation/CStockRecord.h"
#include "foundation/PacketTypes.h"
#include "foundation/StockCode.h"
#include "platform/ByteWriter.h"

namespace pages {

std::vector<std::byte> BuildFieldMaskRequest(std::span<const foundation::CStockRecord* const> stocks,
                                             std::int32_t listKind) {
  // The count is the header's signed count of 8-byte entries.
  if (stocks.empty() || stocks.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) return {};
  foundation::RequestHeader header;
  header.type = kFieldMaskRequestType;
  header.SetKind(1);  // quotes
  header.key = static_cast<std::uint32_t>(listKind);
  // The two field masks stand where other requests carry their instrument.
  std::array<std::byte, foundation::StockCode::kSize> masks{};
  platform::ByteWriter maskWriter(masks);
  maskWriter.WriteU32LE(kFieldMaskFirst);
  maskWriter.WriteU32LE(listKind == 7 ? kFieldMaskSecondWide : kFieldMaskSecond);
  header.code = foundation::StockCode::FromBytes(masks);
  header.count = static_cast<std::int16_t>(stocks.size());
  header.reserved = static_cast<std::uint16_t>(listKind & 0xFFFF);
  platform::ByteWriter writer;
  header.Write(writer);
  for (const foundation::CStockRecord* stock : stocks) {
    foundation::WriteStockCode(writer, stock != nullptr ? stock->Code() : foundation::StockCode());
  }
  return writer.TakeBytes();
}

}  // namespace pages
