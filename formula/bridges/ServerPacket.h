#pragma once
// The unpacking of compressed server answers (type 0x8001) as the receivers of answer events use
// it: the event's answer is replaced by the inflated one. The inflating itself, with its bounds on
// every stated length, is foundation's.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace formula {

// A received answer: its bytes and lengths.
struct AnswerEvent {
  std::vector<std::byte> answer;
  std::int32_t totalLength = 0;
  std::int32_t receivedLength = 0;
};

// The shortest compressed answer: a 12-byte head and one trailing byte.
inline constexpr std::int32_t kMinCompressedAnswer = 13;

// Sets *flag to 0 (when given). A packet that is not a compressed answer comes back unchanged.
// A compressed one is inflated when the event's total length is the packet's (compressed size +
// 13), the stated sizes are positive and the inflated size is within foundation's bounds: the
// event then holds the inflated answer (both lengths its size), *flag becomes 1, and the event's
// bytes are returned. Any other packet gives an empty span and leaves the event as it was.
std::span<const std::byte> UnpackServerPacket(std::span<const std::byte> packet, AnswerEvent* event,
                                              std::int32_t* flag);

}  // namespace formula
