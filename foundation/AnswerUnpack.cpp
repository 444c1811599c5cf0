#include "foundation/AnswerUnpack.h"

#include <zlib.h>

#include "platform/ByteReader.h"
#include "platform/CheckedSize.h"

namespace foundation {
namespace {

constexpr std::size_t kCompressedHead = 12;

}  // namespace

UnpackResult UnpackServerPacket(std::span<const std::byte> answer, std::vector<std::byte>& out) {
  out.clear();
  platform::ByteReader reader(answer);
  std::uint16_t type = 0;
  if (!reader.ReadU16LE(type) || type != kCompressedAnswerType) return UnpackResult::kPassed;
  if (answer.size() < kCompressedHead + 1) return UnpackResult::kRefused;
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
      static_cast<std::int64_t>(inflated) >
          static_cast<std::int64_t>(compressed) * kMaxInflateRatio + 64) {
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

}  // namespace foundation
