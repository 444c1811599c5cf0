#pragma once
// The request tag: one process-wide signed 8-bit value, 0 at start, that every requester writes
// into byte 2 of its requests and that servers echo. Answers whose tag is not the current one
// answer superseded requests. It wraps round after 127 to -128. User-interface thread only.

#include <cstdint>

namespace childframe {

// Adds the step and returns the new tag: 1 starts a new refresh, 0 reads the tag.
std::int8_t AdvanceRequestTag(std::int8_t step);
// The tag that a requester handed `given` uses: a new one for -1, else the given one.
std::int8_t TakeRequestTag(std::int8_t given);

}  // namespace childframe
