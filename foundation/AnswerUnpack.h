#pragma once
// Inflating a compressed server answer (0x8001). The answer is untrusted: every length is checked
// against the bytes present, and the stated inflated size is bounded before anything is allocated.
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

// Inflates a compressed answer into `out` (left empty unless kInflated). The answer's bytes are
// the whole answer as received (its total length).
UnpackResult UnpackServerPacket(std::span<const std::byte> answer, std::vector<std::byte>& out);

}  // namespace foundation
