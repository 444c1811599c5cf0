#pragma once
// Splitting a combined answer (0x8FFE) into its parts. The answer is untrusted: the part table and
// every part are checked against the bytes present.
//
// Combined answer:    the 20-byte head with the part count (u16) at 16, one u16 length per part
//                     from 18, then the parts back to back from 18 + 2 x count.

#include <cstddef>
#include <span>
#include <vector>

namespace childframe {

// The parts of a combined answer, in order. A table that does not fit gives no part; a part that
// runs past the end ends the list (the parts before it are kept). False when the answer is not a
// combined answer or its table does not fit.
bool SplitCombinedAnswer(std::span<const std::byte> answer,
                         std::vector<std::span<const std::byte>>& parts);

}  // namespace childframe
