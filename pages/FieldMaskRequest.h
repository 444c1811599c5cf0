#pragma once
// The field-mask quote request 0x0A0F of the trading panel: selected quote fields of the
// instruments of one of its lists, one packet per list.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace foundation {
class CStockRecord;
}  // namespace foundation

namespace pages {

inline constexpr std::uint16_t kFieldMaskRequestType = 0x0A0F;
inline constexpr std::uint32_t kFieldMaskFirst = 0x000183F8;
inline constexpr std::uint32_t kFieldMaskSecond = 0x00000001;
// The second mask of list kind 7 (bits 6 to 25 added).
inline constexpr std::uint32_t kFieldMaskSecondWide = 0x03FFFFC1;
inline constexpr std::size_t kFieldMaskHeaderBytes = 20;

// The packet for the instruments in list order (a null entry leaves its 8 bytes zero); empty for
// an empty list or one longer than the header can count (32767).
std::vector<std::byte> BuildFieldMaskRequest(std::span<const foundation::CStockRecord* const> stocks,
                                             std::int32_t listKind);

}  // namespace pages
