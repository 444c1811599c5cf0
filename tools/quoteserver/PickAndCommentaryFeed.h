#pragma once
// The stock picks and the real-time commentary of the test quote server: a stock-pick request
// (0x0506) is answered from a served pick list, and commentary packets (0x0A08) are pushed to
// signed-in clients every few seconds when the server is asked to.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quoteserver {

inline constexpr std::uint16_t kStockPickType = 0x0506;
inline constexpr std::uint16_t kCommentaryPushType = 0x0A08;
inline constexpr std::uint16_t kServedCommentaryColumn = 1;

// The answer of a stock-pick request: its first 16 bytes echoed, the pick lines
// ("type,exchange,code[,remark]" in GBK, CR LF separated) from byte 280. None for a request
// that is not a stock pick or is cut short.
std::optional<std::string> AnswerStockPick(std::span<const std::byte> request);

// The n-th pushed commentary packet: two items of the served column, the first with a longer
// version (the more flag, no text), the second with its text.
std::string CommentaryPush(int sequence);

}  // namespace quoteserver
