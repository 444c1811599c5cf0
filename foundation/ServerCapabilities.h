#pragma once
// What the quote server the user signed in to can do: the capability word of its login answer and
// the bar periods it keeps itself. Written by the sign-in handling, read from any thread.

#include <cstddef>
#include <cstdint>
#include <span>

namespace foundation {

// The capability word of the quote server's login answer; 0 until a login sets it.
void SetServerCapabilityWord(std::uint16_t word);
std::uint16_t ServerCapabilityWord();

// Bar periods the server keeps itself (only when the capability word has bit 0x2000): days
// (kind 0x10) with multiplier 0, 1, 7, 30, 90 or 360; minutes (0x30) with 0, 1, 3, 6 or 12; one
// minute (0xC0) with 0 or 1.
bool IsServerPeriod(int periodKind, int multiplier);

// The delay of the Hong Kong connection's quotes, set from its login answer (0x0107): while it is
// not 0 the bid/ask queues are delayed and not shown. 0 until a Hong Kong login sets it.
void SetHKDelaySetting(int value);
int HKDelaySetting();
// The delay that a login answer gives: for a Hong Kong login (0x0107) whose login flags have bit
// 0x80, byte 3 of the answer × 10 (1 when that byte is not positive); 0 for any other answer.
int HKDelayOfLoginAnswer(std::span<const std::byte> answer);

}  // namespace foundation
