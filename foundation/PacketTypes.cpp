#include "foundation/PacketTypes.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/CheckedSize.h"

namespace foundation {

bool RequestHeader::Read(platform::ByteReader& reader) {
  return Read(reader.Rest()) && reader.Skip(kSize);
}

bool RequestHeader::Read(std::span<const std::byte> packet) {
  if (packet.size() < kSize) return false;
  platform::ByteReader reader(packet.first(kSize));
  RequestHeader head;
  std::uint8_t tagByte = 0;
  reader.ReadU16LE(head.type);
  reader.ReadU8(tagByte);
  reader.ReadU8(head.kindByte);
  reader.ReadU32LE(head.key);
  ReadStockCode(reader, head.code);
  reader.ReadI16LE(head.count);
  reader.ReadU16LE(head.reserved);
  if (!reader.Ok()) return false;
  head.tag = static_cast<std::int8_t>(tagByte);
  *this = head;
  return true;
}

bool RequestHeader::Write(platform::ByteWriter& writer) const {
  writer.WriteU16LE(type);
  writer.WriteI8(tag);
  writer.WriteU8(kindByte);
  writer.WriteU32LE(key);
  WriteStockCode(writer, code);
  writer.WriteI16LE(count);
  writer.WriteU16LE(reserved);
  return writer.Ok();
}

std::uint16_t PacketTypeOf(std::span<const std::byte> packet) {
  std::uint16_t type = 0;
  platform::ByteReader reader(packet);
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

std::size_t StatedBodyLength(std::int16_t count) {
  if (count > 0) return static_cast<std::size_t>(count) * 8;
  if (count < 0) return static_cast<std::size_t>(-static_cast<int>(count));
  return 0;
}

void CopyRequestHead(std::span<const std::byte> request, std::span<std::byte> answer) {
  if (answer.size() < kEchoBytes) return;
  std::fill_n(answer.begin(), kEchoBytes, std::byte{0});
  const std::size_t n = std::min(request.size(), kEchoBytes);
  if (n > 0) std::memcpy(answer.data(), request.data(), n);
}

bool BarRequestBody::Read(platform::ByteReader& reader) {
  platform::ByteReader probe(reader.Rest());
  BarRequestBody body;
  probe.ReadI16LE(body.units);
  probe.ReadU16LE(body.skip);
  probe.ReadI32LE(body.carriedOption);
  probe.ReadU16LE(body.wanted);
  probe.ReadI16LE(body.kind);
  ReadStockCode(probe, body.code);
  probe.ReadU32LE(body.carriedTail);
  if (!probe.Ok() || !reader.Skip(kSize)) return false;
  *this = body;
  return true;
}

bool BarRequestBody::Write(platform::ByteWriter& writer) const {
  writer.WriteI16LE(units);
  writer.WriteU16LE(skip);
  writer.WriteI32LE(carriedOption);
  writer.WriteU16LE(wanted);
  writer.WriteI16LE(kind);
  WriteStockCode(writer, code);
  writer.WriteU32LE(carriedTail);
  return writer.Ok();
}

bool SplitCombinedPacket(std::span<const std::byte> packet,
                         std::vector<std::span<const std::byte>>& parts) {
  parts.clear();
  if (PacketTypeOf(packet) != ToWord(PacketType::Combined)) return false;
  platform::ByteReader reader(packet);
  std::uint16_t count = 0;
  if (!reader.Seek(RequestHeader::kCountOffset) || !reader.ReadU16LE(count)) return false;
  std::size_t tableBytes = 0;
  if (!platform::CheckedRecordBytes(count, 2, reader.Remaining(), tableBytes)) return false;
  std::vector<std::uint16_t> lengths(count);
  for (std::uint16_t& length : lengths) reader.ReadU16LE(length);
  if (!reader.Ok()) return false;
  std::vector<std::span<const std::byte>> found;
  found.reserve(count);
  for (std::uint16_t length : lengths) {
    std::span<const std::byte> part;
    if (!reader.ReadBytes(length, part)) return false;
    found.push_back(part);
  }
  parts = std::move(found);
  return true;
}

std::vector<std::byte> JoinCombinedPacket(std::span<const std::span<const std::byte>> parts,
                                          std::uint8_t kindByte) {
  platform::ByteWriter writer;
  writer.WriteU16LE(ToWord(PacketType::Combined));
  writer.WriteU8(0);
  writer.WriteU8(kindByte);
  writer.WriteZeros(12);
  writer.WriteU16LE(static_cast<std::uint16_t>(parts.size()));
  for (const auto& part : parts) writer.WriteU16LE(static_cast<std::uint16_t>(part.size()));
  for (const auto& part : parts) {
    if (!part.empty()) writer.WriteBytes(part);
  }
  return writer.TakeBytes();
}

bool UnwrapCompressedPacket(std::span<const std::byte> packet, std::vector<std::byte>& out) {
  return UnpackServerPacket(packet, out) == UnpackResult::kInflated;
}

std::vector<std::byte> WrapCompressedPacket(std::span<const std::byte> packet) {
  uLongf bound = compressBound(static_cast<uLong>(packet.size()));
  std::vector<std::byte> stream(bound);
  if (compress(reinterpret_cast<Bytef*>(stream.data()), &bound,
               reinterpret_cast<const Bytef*>(packet.data()),
               static_cast<uLong>(packet.size())) != Z_OK) {
    return {};
  }
  platform::ByteWriter writer;
  writer.WriteU16LE(ToWord(PacketType::Compressed));
  writer.WriteZeros(2);
  writer.WriteI32LE(static_cast<std::int32_t>(bound));
  writer.WriteI32LE(static_cast<std::int32_t>(packet.size()));
  writer.WriteBytes(std::span<const std::byte>(stream.data(), bound));
  writer.WriteZeros(1);
  return writer.TakeBytes();
}

}  // namespace foundation
