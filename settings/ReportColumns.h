#pragma once
// The numbers behind report columns: which real-time items a set of columns needs, and the value
// of one column for one stock. A column whose divisor is zero has no value: it gives 0.0, never an
// infinity.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "foundation/CStockRecord.h"

namespace platform {
class ByteReader;
}

namespace settings {

// The now-data part of a real-time record (106 bytes in packets): prices in price units.
struct QuoteNowData {
  static constexpr std::size_t kSize = 106;
  struct Level {
    std::int32_t price = 0;
    std::uint32_t volume = 0;
  };
  std::int32_t open = 0;
  std::int32_t high = 0;
  std::int32_t low = 0;
  std::int32_t newPrice = 0;
  std::uint32_t totalVolume = 0;
  float amount = 0.0f;
  std::array<Level, 5> buy{};
  std::array<Level, 5> sell{};
  std::uint16_t handSize = 0;  // at byte 104

  bool Read(platform::ByteReader& reader);
};

// The extra quote record: current, outer (buyer-initiated) and inner volume at bytes 4, 8 and 12.
struct QuoteExtraData {
  static constexpr std::size_t kSize = 16;
  std::uint32_t reserved = 0;
  std::uint32_t currentVolume = 0;
  std::uint32_t outerVolume = 0;
  std::uint32_t innerVolume = 0;

  bool Read(platform::ByteReader& reader);
};

// ORs into two request masks the real-time items the columns need (the list may end early at a
// 0). Both masks start at 0. True when either mask is not 0.
bool GetFieldRequestMasks(std::uint32_t& maskA, std::uint32_t& maskB, std::span<const int> fieldIds);
bool GetFieldRequestMasks(std::uint32_t& maskA, std::uint32_t& maskB, std::initializer_list<int> fieldIds);

// The value of one column for one stock; 0.0 without a record, and without now data, extra data
// or a price unit for the quote columns. `decimals` is not used.
double ComputeColumnValue(const QuoteNowData* now, const QuoteExtraData* extra, const foundation::CStockRecord* record,
                          int unit, int decimals, int fieldId);

}  // namespace settings
