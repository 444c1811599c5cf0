#pragma once

// The abnormal movements of the served stocks, as a quote server lists them for the movement list
// request (0x0A0C: a 20-byte head, then at 24 the 32-bit mask of the movement kinds wanted) and
// pushes new ones while a connection keeps that list: an answer 0x0A0C with the request's head,
// a 16-bit count at 16 and from 20 one 24-byte record per movement (code, flag bits, seconds after
// midnight, price in thousandths, value as a float). Movements take their kind in turn from the
// kinds the mask lets through, and their stock in turn from the served stocks (indices aside).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/quoteserver/QuoteAnswers.h"

namespace quoteserver {

inline constexpr std::uint16_t kMovementListType = 0x0A0C;
// Movements listed for a request, and pushed at a time.
inline constexpr int kListedMovements = 8;
inline constexpr int kPushedMovements = 2;
// How often a kept list gets new movements.
inline constexpr int kMovementPushMs = 3000;

// The kind mask of a movement list request, also inside a combined packet; none for other packets.
std::optional<std::uint32_t> MovementMaskOf(std::span<const std::byte> request);
// The answer with `count` movements from number `first` on; `head` gives the answer's first 16
// bytes (empty: a pushed answer with a zero head). No records when the mask lets no kind through
// or no stock is served.
std::string MovementAnswer(std::span<const std::byte> head, const std::vector<ServedInstrument>& instruments,
                           std::uint32_t mask, int first, int count);

}  // namespace quoteserver
