#pragma once

// The fund-flow feed of the served instruments, as a quote server sends it beside their day bars:
// an answer 0x0B0B of kind 'g' whose block holds one 120-byte record per bar (the bar's date at 0,
// the buy shares of the four order sizes as floats from 24, the sell shares from 80), ascending.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quoteserver {

// The feed for a bar answer of day bars (the count at 16, 32-byte bars from 20 for 0x0400 and
// 0x0402, from 24 for 0x0409, from 32 for 0x040D and 0x0E07, the date first), with the request's
// head; nothing for another answer, minute bars or an answer without bars.
std::optional<std::string> FundFlowFeedFor(std::span<const std::byte> request, std::string_view answer);

}  // namespace quoteserver
