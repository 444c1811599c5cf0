#pragma once
// The item list of the information connection, as the information server sends it for an
// instrument (intraday items 0x0103, after-close items 0x0102), and its reading into the caller's
// record target:
//   0-1 type, 2 request tag, 3 connection kind, 4-7 key, 8-15 the instrument's StockCode,
//   16-17 item count (signed 16-bit), 18-19 zero, then the items, 256 bytes each: date yyyymmdd at
//   3, time HHMMSS at 7, title (64, GBK) at 11.

#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/OutDataLibrary.h"

namespace nesper {

inline constexpr std::size_t kListHeadBytes = 20;
inline constexpr std::size_t kListItemBytes = 256;
inline constexpr std::size_t kListCountAt = 16;
inline constexpr std::uint16_t kIntradayListType = 0x0103;
inline constexpr std::uint16_t kAfterCloseListType = 0x0102;

// The items the list holds within its bytes: its count, but never more than the bytes carry; 0 for
// a list shorter than its head or with a count below 1.
std::size_t ListItemCount(std::span<const std::byte> list);

// Appends each item of the list to the target through its allocator; the number appended (it stops
// at the first block the allocator refuses). Nothing without an allocator.
std::int32_t AppendListItems(std::span<const std::byte> list, foundation::InfoRecordTarget& target);

}  // namespace nesper
