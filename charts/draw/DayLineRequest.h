#pragma once
// A request for day bars that the local day files answer instead of a server: a request header
// of type 0x0402 whose count is 3 (the 20-byte body in 8-byte units, rounded up), the first 12
// bytes of the caller's day-line request body, then the code of the instrument. 40 bytes.

#include <array>
#include <cstddef>
#include <span>

#include "foundation/PacketTypes.h"
#include "foundation/StockCode.h"

namespace platform {
class ByteWriter;
}  // namespace platform

namespace charts {

struct DayLineRequest {
  static constexpr std::size_t kSize = 40;
  static constexpr std::size_t kBodyCopy = 12;
  static constexpr std::uint16_t kType = 0x0402;

  // Every byte zero, as the record starts.
  DayLineRequest() = default;
  // Type 0x0402, count 3, the body's first 12 bytes (fewer are padded with zeros) and the code.
  DayLineRequest(std::span<const std::byte> body, const foundation::StockCode& code);

  foundation::RequestHeader header;
  std::array<std::byte, kBodyCopy> body{};
  foundation::StockCode code;

  bool Write(platform::ByteWriter& writer) const;
};

}  // namespace charts
