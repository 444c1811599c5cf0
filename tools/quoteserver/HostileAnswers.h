#pragma once
// Answers that a server may send within the protocol's limits but that test a terminal's hold on
// its window: compressed answers that each inflate to the largest size a terminal accepts (an
// inflate bomb that is legal), and one combined answer of as many parts as its count field holds.
// Each is a whole packet frame, ready to go to every client.

#include <cstddef>
#include <string>

namespace quoteserver {

// The inflated size of one bomb: the largest answer a terminal inflates.
inline constexpr std::size_t kInflateBombBytes = std::size_t{64} << 20;
// The most parts one combined answer can count.
inline constexpr int kMostCombinedParts = 65535;

// `count` frames, each a compressed answer that inflates to a live-quote answer (0x0A01) of no
// quotes, `inflatedBytes` long in all.
std::string InflateBombFrames(int count, std::size_t inflatedBytes = kInflateBombBytes);
// One frame: a combined answer of `parts` live-quote answers of no quotes.
std::string ManyPartsFrame(int parts = kMostCombinedParts);

}  // namespace quoteserver
