#include "foundation/PacketTypes.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace foundation {

bool RequestHead::Read(platform::ByteReader& reader) {
  platform::ByteReader probe(reader.Rest());
  RequestHead head;
  probe.ReadU16LE(head.type);
  probe.ReadU8(head.tag);
  probe.ReadU8(head.kindByte);
  probe.ReadU32LE(head.key);
  ReadStockCode(probe, head.code);
  probe.ReadI16LE(head.count);
  probe.ReadU16LE(head.reserved);
  if (!probe.Ok() || !reader.Skip(kRequestHeadBytes)) return false;
  *this = head;
  return true;
}

bool RequestHead::Write(platform::ByteWriter& writer) const {
  writer.WriteU16LE(type);
  writer.WriteU8(tag);
  writer.WriteU8(kindByte);
  writer.WriteU32LE(key);
  WriteStockCode(writer, code);
  writer.WriteI16LE(count);
  writer.WriteU16LE(reserved);
  return writer.Ok();
}

std::uint16_t PeekPacketType(std::span<const std::byte> packet) {
  std::uint16_t type = 0;
  platform::ByteReader reader(packet);
  reader.ReadU16LE(type);
  return type;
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
  probe.ReadI32LE(body.value4);
  probe.ReadU16LE(body.wanted);
  probe.ReadI16LE(body.kind);
  ReadStockCode(probe, body.code);
  probe.ReadU32LE(body.value20);
  if (!probe.Ok() || !reader.Skip(kSize)) return false;
  *this = body;
  return true;
}

bool BarRequestBody::Write(platform::ByteWriter& writer) const {
  writer.WriteI16LE(units);
  writer.WriteU16LE(skip);
  writer.WriteI32LE(value4);
  writer.WriteU16LE(wanted);
  writer.WriteI16LE(kind);
  WriteStockCode(writer, code);
  writer.WriteU32LE(value20);
  return writer.Ok();
}

bool SplitCombinedPacket(std::span<const std::byte> packet,
                         std::vector<std::span<const std::byte>>& parts) {
  parts.clear();
  platform::ByteReader reader(packet);
  std::int16_t count = 0;
  if (!reader.Seek(16) || !reader.ReadI16LE(count) || count < 0) return false;
  std::vector<std::size_t> lengths;
  lengths.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::int16_t length = 0;
    if (!reader.ReadI16LE(length) || length < 0) return false;
    lengths.push_back(static_cast<std::size_t>(length));
  }
  std::vector<std::span<const std::byte>> found;
  for (std::size_t length : lengths) {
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
  writer.WriteI16LE(static_cast<std::int16_t>(parts.size()));
  for (const auto& part : parts) writer.WriteI16LE(static_cast<std::int16_t>(part.size()));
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
