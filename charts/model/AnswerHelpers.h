#pragma once
// Look-ups in server answers, usable without an object. An answer begins with the 20-byte request
// head (type at 0, tag at 2, requester key at 4, StockCode at 8). The record walks read untrusted
// bytes: every count and record size is checked against the bytes present, and a walk stops at
// the first record that does not fit.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "foundation/CStockRecord.h"

namespace charts {

using AnswerBytes = std::span<const std::byte>;

// False for an empty answer; with type 0, whether it is a code-list answer (0x0A01); otherwise
// whether its type is the given one.
bool IsAnswerType(AnswerBytes answer, std::uint16_t type);
// Answers whose records a receiver looks up by its own instrument (0x0A06, 0x0B09).
bool IsPerStockAnswer(AnswerBytes answer);
// Answers that carry no tag (0x0A00 to 0x0AFF).
bool IsUntaggedAnswer(AnswerBytes answer);
// False for an empty answer; an untagged answer always; else whether its tag is the current
// request tag.
bool IsCurrentAnswer(AnswerBytes answer);

// Records from byte 20 of an answer whose 32-bit record count stands at byte 16; each record
// begins with its StockCode and holds a 32-bit count at byte 16 after which that many 8-byte
// entries follow. The byte offset from byte 20 of the first record of the code; -1 when none, or
// when the answer is empty or its records do not fit.
std::int64_t FindInAnswer(AnswerBytes answer, const foundation::StockCode& code);
// The same over records of 36 bytes whose 32-bit count at byte 8 gives the number of 24-byte
// entries in all (a record is 36 + 24 x (count - 1) bytes, at least 36).
std::int64_t FindInLongAnswer(AnswerBytes answer, const foundation::StockCode& code);

// The size of the record at the start of the bytes, as the record itself states it; 0 when it
// cannot be told or does not fit.
using RecordSizer = std::function<std::size_t(AnswerBytes record)>;

// Records from byte 20 (count at byte 16, 32-bit) whose sizes the sizer tells. With `matches`,
// every record of the code is appended and the number of entries is returned; without it, the
// first match goes to `found` and its index is returned. -1 when none matches.
std::int64_t CollectInAnswer(AnswerBytes answer, const foundation::StockCode& code,
                             const RecordSizer& sizer, AnswerBytes* found,
                             std::vector<AnswerBytes>* matches);
// The index of the first record of the code (and the record through `found`); -1 when none.
std::int64_t FindRecordByCode(AnswerBytes answer, const foundation::StockCode& code,
                              const RecordSizer& sizer, AnswerBytes* found);

}  // namespace charts
