#pragma once
// Unpacking of the two answer wrappers: the compressed answer (0x8001) and the combined answer
// (0x8FFE). Both read untrusted bytes: every length is checked against the bytes present and the
// inflated size is bounded before anything is allocated.
//
// Compressed answer:  0 u16 type, 2 two bytes not read, 4 i32 compressed length C,
//                     8 i32 uncompressed length U, 12 the zlib stream (C bytes), one last byte:
//                     the answer is C + 13 bytes long.
// Combined answer:    the 20-byte head with the part count (u16) at 16, one u16 length per part
//                     from 18, then the parts back to back from 18 + 2 x count.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace childframe {

// The largest answer that inflating may produce.
inline constexpr std::int32_t kMaxInflatedAnswer = 64 * 1024 * 1024;
// zlib never compresses better than about 1032 to 1; a stated size beyond that is a lie.
inline constexpr std::int64_t kMaxInflateRatio = 1032;

enum class UnpackResult {
  kPassed,    // not a compressed answer: use the bytes as they are
  kInflated,  // `out` holds the inflated answer
  kRefused,   // a compressed answer whose sizes or stream are wrong: drop it
};

// Inflates a compressed answer into `out` (left empty unless kInflated).
UnpackResult UnpackServerPacket(std::span<const std::byte> answer, std::vector<std::byte>& out);

// The parts of a combined answer, in order. A table that does not fit gives no part; a part that
// runs past the end ends the list (the parts before it are kept). False when the answer is not a
// combined answer or its table does not fit.
bool SplitCombinedAnswer(std::span<const std::byte> answer,
                         std::vector<std::span<const std::byte>>& parts);

}  // namespace childframe
