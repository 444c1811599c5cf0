#pragma once
// The request packets of the technical-analysis cut (the K-line request 0x0E07 of 44 bytes, the
// code-list requests 0x0A10 and the reference-data request 0x1401) and the reading of the bar and
// live answers that come back. Every answer is read within the bytes received: a count that runs
// past them refuses the answer whole.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "childframe/CodeListRequest.h"
#include "foundation/PacketTypes.h"
#include "foundation/StockCode.h"
#include "marketdata/DayRecord.h"

namespace charts {

inline constexpr std::uint16_t kKLineRequestType = 0x0E07;
inline constexpr std::uint16_t kCodeListRequestType = 0x0A10;
inline constexpr std::uint16_t kReferenceDataType = 0x1401;
inline constexpr std::size_t kKLineRequestBytes = 44;
// Bytes of one bar in a bar answer.
inline constexpr std::size_t kAnswerBarBytes = 32;

// Base data kinds of the period block.
inline constexpr std::uint16_t kBaseDay = 16;
inline constexpr std::uint16_t kBaseFiveMinutes = 48;
inline constexpr std::uint16_t kBaseOneMinute = 192;

// Adjustment flags of the K-line request.
inline constexpr std::uint16_t kKLineFlagBase = 0x80;
inline constexpr std::uint16_t kKLineFlagForward = 0x40;
inline constexpr std::uint16_t kKLineFlagBackward = 0x20;

// The period block of a K-line request and of a series: the period multiple, the start (bars
// already held), the bar count, the base kind and the code.
using PeriodBlock = foundation::BarRequestBody;

// The count rules of a page's own K-line request: a start below 1 becomes 0 and the count the
// bars the main pane lacks (when it has one); from start 0 at least 300 bars, never below 80 when
// under 30, never above 32000; the code goes into the block.
void PrepareMainBlock(PeriodBlock& block, const foundation::StockCode& code, std::optional<int> missingBars);

// The 44-byte K-line request: head (type, tag, key, code, count 3, adjustment flags), the block
// with the requested code in place of the block's own, four zero bytes.
childframe::RequestBuffer BuildKLineRequest(std::int8_t tag, std::uint32_t key, const foundation::StockCode& code,
                                            const PeriodBlock& block, std::uint16_t flags);

// The own-code list request (0x0A10) of connection kind 1: with a code (futures on minute periods)
// one code, else count 0 and no code.
childframe::RequestBuffer BuildOwnCodeListRequest(std::int8_t tag, const foundation::StockCode* code);

// The list request of the instruments the indicators refer to; codes distinct by code text, the
// first kept.
childframe::RequestBuffer BuildReferencedListRequest(std::int8_t tag, std::span<const foundation::StockCode> codes);
std::vector<foundation::StockCode> DistinctByCodeText(std::span<const foundation::StockCode> codes);

// One instrument an indicator refers to, with its parameter word.
struct ReferencedEntry {
  foundation::StockCode code;
  std::uint32_t parameter = 0;
};

// The reference-data request (0x1401, 36 + 12 n bytes).
childframe::RequestBuffer BuildReferenceDataRequest(std::int8_t tag, const foundation::StockCode& page,
                                                    std::span<const ReferencedEntry> entries);

// A bar answer (0x0400, 0x0402, 0x0409, 0x040D, 0x0E07) read whole.
struct KLineAnswer {
  std::uint16_t type = 0;
  std::uint32_t key = 0;
  foundation::StockCode code;
  std::int32_t time = 0;                  // 0x040D, 0x0E07: seconds since 1970, 0 none
  std::optional<std::int32_t> start;      // 0x0409, 0x040D, 0x0E07
  std::vector<marketdata::DayRecord> bars;  // each with the server flag when asked
};
bool IsKLineAnswerType(std::uint16_t type);
// Nothing for another type, a negative count or records that run past the answer.
std::optional<KLineAnswer> ReadKLineAnswer(std::span<const std::byte> answer, std::uint32_t originFlag);

// A 20-byte quote record of a 0x0A10 answer.
struct ListQuoteRecord {
  std::uint16_t first = 0;
  std::uint16_t second = 0;
  std::int32_t time = 0;
  std::int32_t values[3] = {0, 0, 0};
};
// The records of a 0x0A10 answer (20 bytes each from byte 20); nothing when they run past it.
std::optional<std::vector<ListQuoteRecord>> ReadListQuotes(std::span<const std::byte> answer);

// The times (byte 4) of the 124-byte tick records of a 0x0A11 answer; nothing when they run past it.
std::optional<std::vector<std::int32_t>> ReadTickTimes(std::span<const std::byte> answer);
// The tick records of a 0x0A11 answer (its count of 124-byte records from byte 20); nothing when
// they run past it.
inline constexpr std::size_t kTickAnswerRecordBytes = 124;
std::optional<std::span<const std::byte>> TickRecordBytes(std::span<const std::byte> answer);

// The i32 at an offset of an answer; nothing when the answer is shorter.
std::optional<std::int32_t> ReadAnswerI32(std::span<const std::byte> answer, std::size_t offset);

}  // namespace charts
