#pragma once
// What the grid tables share about answers beyond the table class.

#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/CStockRecord.h"

namespace grids {

// The answer-processing option word of the process (0 at start); its bit 0x4000 lets real-time
// records correct the previous close of the stock records.
inline constexpr std::uint32_t kAnswerOptionPrevClose = 0x4000;
void SetAnswerOptionWord(std::uint32_t word);
std::uint32_t GetAnswerOptionWord();

// With the option bit set: the stock takes the record's previous close (the i32 at byte 24) when
// it is not 0 and differs. A record shorter than its 32-byte head changes nothing.
void UpdatePrevCloseFromRecord(std::span<const std::byte> record, const foundation::CStockRecord* stock);

// The common record length of a data list (0x0A01) whose records all have one length: (answer
// length - 20) / count when the answer has 2 or more records, that divides evenly and the length
// is longer than a record head; 0 when the records carry their own lengths.
std::size_t DataListRecordLength(std::size_t answerLength, int count);

}  // namespace grids
