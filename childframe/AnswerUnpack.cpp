#include "childframe/AnswerUnpack.h"

#include <zlib.h>

#include "childframe/RequestHeader.h"
#include "platform/ByteReader.h"
#include "platform/CheckedSize.h"

namespace childframe {
namespace {

constexpr std::size_t kCompressedHead = 12;
constexpr std::size_t kCombinedTable = 18;

}  // namespace

UnpackResult UnpackServerPacket(std::span<const std::byte> answer, std::vector<std::byte>& out) {
  out.clear();
  if (PacketTypeOf(answer) != packet_type::kCompressed) return UnpackResult::kPassed;
  if (answer.size() < kCompressedHead + 1) return UnpackResult::kRefused;
  platform::ByteReader reader(answer);
  std::int32_t compressed = 0;
  std::int32_t inflated = 0;
  reader.Seek(4);
  reader.ReadI32LE(compressed);
  reader.ReadI32LE(inflated);
  if (!reader.Ok() || compressed <= 0 || inflated <= 0) return UnpackResult::kRefused;
  std::size_t whole = 0;
  if (!platform::CheckedAdd(static_cast<std::size_t>(compressed), kCompressedHead + 1, whole) ||
      whole != answer.size()) {
    return UnpackResult::kRefused;
  }
  // The stated size is bounded before it drives an allocation.
  if (inflated > kMaxInflatedAnswer ||
      static_cast<std::int64_t>(inflated) > static_cast<std::int64_t>(compressed) * kMaxInflateRatio + 64) {
    return UnpackResult::kRefused;
  }
  std::vector<std::byte> buffer(static_cast<std::size_t>(inflated));
  uLongf produced = static_cast<uLongf>(inflated);
  const int status =
      uncompress(reinterpret_cast<Bytef*>(buffer.data()), &produced,
                 reinterpret_cast<const Bytef*>(answer.data() + kCompressedHead),
                 static_cast<uLong>(compressed));
  if (status != Z_OK || produced != static_cast<uLongf>(inflated)) return UnpackResult::kRefused;
  out = std::move(buffer);
  return UnpackResult::kInflated;
}

bool SplitCombinedAnswer(std::span<const std::byte> answer,
                         std::vector<std::span<const std::byte>>& parts) {
  parts.clear();
  if (PacketTypeOf(answer) != packet_type::kCombined) return false;
  platform::ByteReader reader(answer);
  std::uint16_t count = 0;
  if (!reader.Seek(RequestHeader::kCountOffset) || !reader.ReadU16LE(count)) return false;
  std::size_t tableBytes = 0;
  if (!platform::CheckedRecordBytes(count, 2, reader.Remaining(), tableBytes)) return false;
  std::vector<std::uint16_t> lengths(count);
  for (std::uint16_t& length : lengths) reader.ReadU16LE(length);
  if (!reader.Ok() || reader.Position() != kCombinedTable + tableBytes) return false;
  for (std::uint16_t length : lengths) {
    std::span<const std::byte> part;
    if (!reader.ReadBytes(length, part)) break;
    parts.push_back(part);
  }
  return true;
}

}  // namespace childframe
