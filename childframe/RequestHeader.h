#pragma once
// The 20-byte head of every request and answer packet, and the packet types that the request road
// itself reads. Little-endian and packed on the wire:
//
//   byte  size  field
//   0     2     type
//   2     1     request tag (signed); the server echoes it
//   3     1     bits 0-1 option bits, bits 2-7 the connection kind that should carry the packet
//   4     4     requester key, echoed in the answer
//   8     8     StockCode the packet is about (zero when none)
//   16    2     number of entries in the body
//   18    2     zero in requests

#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/StockCode.h"

namespace platform {
class ByteWriter;
}  // namespace platform

namespace childframe {

namespace packet_type {
inline constexpr std::uint16_t kMarketInit = 0x0101;
inline constexpr std::uint16_t kLoginQuote = 0x0102;
inline constexpr std::uint16_t kLoginReply = 0x0103;
inline constexpr std::uint16_t kServerText = 0x0104;
inline constexpr std::uint16_t kLoginHongKong = 0x0107;
inline constexpr std::uint16_t kLoginFutures = 0x0108;
inline constexpr std::uint16_t kLoginForex = 0x0109;
inline constexpr std::uint16_t kLoginForeign = 0x010A;
inline constexpr std::uint16_t kServerPrompt = 0x010E;
inline constexpr std::uint16_t kRealTime = 0x0201;
inline constexpr std::uint16_t kReconnect = 0x0206;
inline constexpr std::uint16_t kFileTransfer = 0x0505;
inline constexpr std::uint16_t kCodeList = 0x0A01;
inline constexpr std::uint16_t kIndexPush = 0x0A02;
inline constexpr std::uint16_t kRefreshList = 0x0A0A;
inline constexpr std::uint16_t kLocalStore = 0x0C11;
inline constexpr std::uint16_t kLocalAnswer = 0x0C12;
inline constexpr std::uint16_t kLocalIgnore = 0x0C13;
inline constexpr std::uint16_t kCompressed = 0x8001;
inline constexpr std::uint16_t kCombined = 0x8FFE;
// Answers outside this range take no part in the dispatch.
inline constexpr std::uint16_t kFirstAnswer = 0x0100;
inline constexpr std::uint16_t kLastAnswer = 0x8FFF;
}  // namespace packet_type

struct RequestHeader {
  static constexpr std::size_t kSize = 20;
  static constexpr std::size_t kTagOffset = 2;
  static constexpr std::size_t kKindOffset = 3;
  static constexpr std::size_t kKeyOffset = 4;
  static constexpr std::size_t kCountOffset = 16;

  std::uint16_t type = 0;
  std::int8_t tag = 0;
  std::uint8_t kindByte = 0;
  std::uint32_t key = 0;
  foundation::StockCode code;
  std::uint16_t count = 0;
  std::uint16_t reserved = 0;

  // Reads the first 20 bytes; false (nothing changed) when the packet is shorter.
  bool Read(std::span<const std::byte> packet);
  // Appends the 20 bytes.
  bool Write(platform::ByteWriter& writer) const;

  // The connection kind of bits 2-7 of the kind byte (0: not set).
  int Kind() const { return kindByte >> 2; }
  void SetKind(int kind) {
    kindByte = static_cast<std::uint8_t>((kindByte & 0x03) | ((kind & 0x3F) << 2));
  }
};

// The type at byte 0; 0 for a packet shorter than 2 bytes.
std::uint16_t PacketTypeOf(std::span<const std::byte> packet);
// The tag at byte 2; 0 for a shorter packet.
std::int8_t PacketTagOf(std::span<const std::byte> packet);
// The key at byte 4; 0 for a shorter packet.
std::uint32_t PacketKeyOf(std::span<const std::byte> packet);

}  // namespace childframe
