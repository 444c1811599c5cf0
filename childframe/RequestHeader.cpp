#include "childframe/RequestHeader.h"

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace childframe {

bool RequestHeader::Read(std::span<const std::byte> packet) {
  if (packet.size() < kSize) return false;
  platform::ByteReader reader(packet.first(kSize));
  RequestHeader h;
  std::uint8_t tagByte = 0;
  reader.ReadU16LE(h.type);
  reader.ReadU8(tagByte);
  reader.ReadU8(h.kindByte);
  reader.ReadU32LE(h.key);
  foundation::ReadStockCode(reader, h.code);
  reader.ReadU16LE(h.count);
  reader.ReadU16LE(h.reserved);
  if (!reader.Ok()) return false;
  h.tag = static_cast<std::int8_t>(tagByte);
  *this = h;
  return true;
}

bool RequestHeader::Write(platform::ByteWriter& writer) const {
  writer.WriteU16LE(type);
  writer.WriteI8(tag);
  writer.WriteU8(kindByte);
  writer.WriteU32LE(key);
  foundation::WriteStockCode(writer, code);
  writer.WriteU16LE(count);
  writer.WriteU16LE(reserved);
  return writer.Ok();
}

std::uint16_t PacketTypeOf(std::span<const std::byte> packet) {
  platform::ByteReader reader(packet);
  std::uint16_t type = 0;
  reader.ReadU16LE(type);
  return type;
}

std::int8_t PacketTagOf(std::span<const std::byte> packet) {
  if (packet.size() <= RequestHeader::kTagOffset) return 0;
  return static_cast<std::int8_t>(std::to_integer<std::uint8_t>(packet[RequestHeader::kTagOffset]));
}

std::uint32_t PacketKeyOf(std::span<const std::byte> packet) {
  platform::ByteReader reader(packet);
  std::uint32_t key = 0;
  if (!reader.Seek(RequestHeader::kKeyOffset) || !reader.ReadU32LE(key)) return 0;
  return key;
}

}  // namespace childframe
