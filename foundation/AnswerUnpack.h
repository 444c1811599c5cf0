#pragma once
// Inflating a compressed server answer (0x8001). The answer is untrusted: every length is checked
// against the bytes present, and the stated inflated size is bounded before anything is allocated.
// The stream is inflated in two passes: the first keeps nothing and stops at the first byte past
// the stated size, so a size that lies costs no allocation of it; only a stream that gives
// exactly the stated size is inflated again into the answer's buffer.
//
// Compressed answer:  0 u16 type 0x8001, 2 two bytes not read, 4 i32 compressed length C,
//                     8 i32 uncompressed length U, 12 the zlib stream (C bytes), one last byte:
//                     the answer is C + 13 bytes long.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace foundation {

inline constexpr std::uint16_t kCompressedAnswerType = 0x8001;
// The largest answer that inflating may produce.
inline constexpr std::int32_t kMaxInflatedAnswer = 64 * 1024 * 1024;
// zlib never compresses better than about 1032 to 1; a stated size beyond that is a lie.
inline constexpr std::int64_t kMaxInflateRatio = 1032;

enum class UnpackResult {
  kPassed,    // not a compressed answer: use the bytes as they are
  kInflated,  // `out` holds the inflated answer
  kRefused,   // a compressed answer whose sizes or stream are wrong: drop it
};

// Reads the head of a compressed answer: kPassed when the answer is not compressed, kRefused when
// its sizes disagree with its bytes or the bounds, and kInflated when they agree; `statedSize`
// then holds the uncompressed length it states (not yet believed). Nothing is inflated.
UnpackResult ReadCompressedHead(std::span<const std::byte> answer, std::size_t& statedSize);

// The zlib stream of a compressed answer whose head ReadCompressedHead accepted.
std::span<const std::byte> CompressedStream(std::span<const std::byte> answer);

// Inflates a zlib stream that must give exactly `size` bytes into `out` (emptied first). False,
// with `out` empty, when the stream is broken, ends early, or gives a byte past `size`.
bool InflateExactly(std::span<const std::byte> stream, std::size_t size, std::vector<std::byte>& out);

// Inflates a compressed answer into `out` (left empty unless kInflated). The answer's bytes are
// the whole answer as received (its total length).
UnpackResult UnpackServerPacket(std::span<const std::byte> answer, std::vector<std::byte>& out);

}  // namespace foundation
