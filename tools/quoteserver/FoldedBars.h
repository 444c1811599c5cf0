#pragma once

// Bars of a period the store keeps no file of (180 minutes, weeks, several days, …), as a quote
// server answers a bar request: the base bars of the served store folded into the period.

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace quoteserver {

// The answer (type 0x0402: the count at 16, then 32-byte bars) to a bar request whose multiple is
// above 1: the newest `wanted` bars of the period after the `skip` newest. Nothing for another
// request, a multiple of 1 or a store without the base bars.
std::optional<std::string> AnswerFoldedBars(std::span<const std::byte> request);

}  // namespace quoteserver
