#include "foundation/AnswerUnpack.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>

#include "platform/ByteReader.h"
#include "platform/CheckedSize.h"

namespace foundation {
namespace {

constexpr std::size_t kCompressedHead = 12;
constexpr std::size_t kMeasureChunk = 32 * 1024;

// Runs the stream through zlib. With `out` the bytes land there (it holds exactly `size`);
// without, they go to a scratch buffer and are dropped. Stops at the first byte past `size`.
// True when the stream ended after exactly `size` bytes.
bool RunInflate(std::span<const std::byte> stream, std::size_t size, std::byte* out) {
  if (stream.size() > UINT_MAX || size > UINT_MAX) return false;
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return false;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<std::byte*>(stream.data()));
  zs.avail_in = static_cast<uInt>(stream.size());
  std::array<std::byte, kMeasureChunk> scratch;
  std::byte past{};
  std::size_t produced = 0;
  bool ended = false;
  for (;;) {
    std::byte* target = &past;  // once `size` bytes are out, any further byte lands here
    std::size_t room = 1;
    if (produced < size) {
      target = out != nullptr ? out + produced : scratch.data();
      room = out != nullptr ? size - produced : std::min(size - produced, scratch.size());
    }
    zs.next_out = reinterpret_cast<Bytef*>(target);
    zs.avail_out = static_cast<uInt>(room);
    const int status = inflate(&zs, Z_NO_FLUSH);
    const std::size_t got = room - zs.avail_out;
    if (produced >= size && got > 0) break;  // a byte past the stated size
    produced += got;
    if (status == Z_STREAM_END) {
      ended = true;
      break;
    }
    // A broken stream, or one whose input ran out before its end (Z_BUF_ERROR).
    if (status != Z_OK) break;
  }
  inflateEnd(&zs);
  return ended && produced == size;
}

}  // namespace

UnpackResult ReadCompressedHead(std::span<const std::byte> answer, std::size_t& statedSize) {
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
  // The stated size is bounded before it drives any work.
  if (inflated > kMaxInflatedAnswer ||
      static_cast<std::int64_t>(inflated) >
          static_cast<std::int64_t>(compressed) * kMaxInflateRatio + 64) {
    return UnpackResult::kRefused;
  }
  statedSize = static_cast<std::size_t>(inflated);
  return UnpackResult::kInflated;
}

std::span<const std::byte> CompressedStream(std::span<const std::byte> answer) {
  if (answer.size() < kCompressedHead + 1) return {};
  return answer.subspan(kCompressedHead, answer.size() - kCompressedHead - 1);
}

bool InflateExactly(std::span<const std::byte> stream, std::size_t size, std::vector<std::byte>& out) {
  out.clear();
  // The size is believed only once the stream has shown it.
  if (!RunInflate(stream, size, nullptr)) return false;
  std::vector<std::byte> buffer(size);
  if (!RunInflate(stream, size, buffer.data())) return false;
  out = std::move(buffer);
  return true;
}

UnpackResult UnpackServerPacket(std::span<const std::byte> answer, std::vector<std::byte>& out) {
  out.clear();
  std::size_t size = 0;
  const UnpackResult head = ReadCompressedHead(answer, size);
  if (head != UnpackResult::kInflated) return head;
  return InflateExactly(CompressedStream(answer), size, out) ? UnpackResult::kInflated : UnpackResult::kRefused;
}

}  // namespace foundation
