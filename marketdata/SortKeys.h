#pragma once
// Sort keys of report columns: one 32-bit key per instrument for a column (FieldId), computed from
// its 144-byte sort item, and the sorting of item positions by those keys. Items without a value
// get the caller's invalid key, chosen so that they come last.
#include <cstddef>
#include <cstdint>
#include <span>

namespace marketdata {

// The sort item: StockCode at 16, the reference value (i32) at 24, the first 112 bytes of the
// instrument's type block from 32.
inline constexpr std::size_t kSortItemBytes = 144;
inline constexpr std::int32_t kInvalidKeyAscending = 0x7FFFFFFF;
inline constexpr std::int32_t kInvalidKeyDescending = static_cast<std::int32_t>(0x80000000u);
// Items that one sort handles (positions are 16-bit).
inline constexpr std::size_t kMaxSortItems = 32767;

// Writes one key per item for the column; false (keys untouched) when the column has no key, or
// keys is shorter than the items. items holds count × 144 bytes.
bool ComputeSortKeys(std::uint16_t fieldId, std::span<const std::byte> items, std::size_t count,
                     std::span<std::int32_t> keys, std::int32_t invalidKey);

// Sort the entries lo to hi (inclusive) of keys in place, moving positions along. Equal keys come
// out in the order that this particular partition scheme gives.
void SortPositionsDescending(int lo, int hi, std::span<std::int16_t> positions, std::span<std::int32_t> keys);
void SortPositionsAscending(int lo, int hi, std::span<std::int16_t> positions, std::span<std::int32_t> keys);

}  // namespace marketdata
