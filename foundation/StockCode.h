#pragma once
// StockCode: the 8-byte key of every instrument, the same bytes in memory, packets and files:
// a little-endian u16 market type followed by 6 code characters (ASCII, blank-padded, not
// terminated). Two codes are equal when all 8 bytes are equal; a zero code names no instrument.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/MarketType.h"

namespace platform {
class ByteReader;
class ByteWriter;
}  // namespace platform

namespace foundation {

class CStockRecord;

struct StockCode {
  static constexpr std::size_t kSize = 8;
  static constexpr std::size_t kCodeLength = 6;

  MarketType marketType = 0;
  std::array<char, kCodeLength> code{};

  // The zero code: no instrument.
  constexpr StockCode() = default;
  // A code of the given market; text longer than 6 characters is cut, shorter text blank-padded.
  StockCode(MarketType type, std::string_view text);

  // True for the zero code (all 8 bytes zero).
  bool IsNull() const;

  // The code characters up to the first zero byte (at most 6; padding blanks kept).
  std::string GetCodeText() const;

  // The 6 code characters with a terminating zero in a per-thread buffer that the next call
  // overwrites: use the result at once.
  const char* CodeToStaticText() const;

  // The 8 bytes as they stand in packets and files.
  std::array<std::byte, kSize> ToBytes() const;
  static StockCode FromBytes(std::span<const std::byte, kSize> bytes);

  // Equality and ordering follow the 8 bytes of the packet form, compared as unsigned bytes.
  friend bool operator==(const StockCode& a, const StockCode& b) {
    return a.marketType == b.marketType && a.code == b.code;
  }
  friend std::strong_ordering operator<=>(const StockCode& a, const StockCode& b);
};

static_assert(sizeof(StockCode) == StockCode::kSize);

// Reads the 8 packet bytes; on a short input returns false and leaves code unchanged.
bool ReadStockCode(platform::ByteReader& reader, StockCode& code);
// Appends the 8 packet bytes.
bool WriteStockCode(platform::ByteWriter& writer, const StockCode& code);

// True when the code's market sub-type equals the given one.
bool IsSubType(const StockCode& code, int subType);

// False when either code is missing; otherwise true when market type and code text are equal.
bool IsSameStockCode(const StockCode* a, const StockCode* b);

// The record's code into destination, or the zero code when there is no record.
void CopyStockCode(StockCode& destination, const CStockRecord* record);

// Byte comparison of a code with a record's code: 0 when equal, and 0 when there is no record.
int CompareWithRecordCode(const StockCode& code, const CStockRecord* record);

// False for a missing code; otherwise IsStockSubType9 of its market type.
bool IsStockCodeSubType9(const StockCode* code);

}  // namespace foundation

template <>
struct std::hash<foundation::StockCode> {
  std::size_t operator()(const foundation::StockCode& code) const noexcept;
};
