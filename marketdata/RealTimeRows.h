#pragma once
// The real-time row of an instrument as answers carry it: its StockCode (8 bytes), the 24-byte
// common block, then the type block, whose length depends on the market class of the code.
#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/StockCode.h"

namespace marketdata {

// The StockCode and the common block.
inline constexpr std::size_t kRealTimeCommonBytes = 32;
// The longest type block (stocks).
inline constexpr std::size_t kMaxRealTimeTypeBytes = 112;

// base + the type block's length for the code's market class: stocks 112, stock-class indices
// (sub-type 0 or 14) 80, Hong Kong 108, futures and foreign markets 96, foreign exchange 24; 0
// for any other class.
std::size_t GetRealTimeTypeSize(const foundation::StockCode& code, std::size_t base = 0);

// The size of the common part of a row.
constexpr std::size_t GetRealTimeCommonSize() { return kRealTimeCommonBytes; }

// The length of the row at the start of bytes (its code read from them), or 0 when the bytes are
// too short to hold its code or the whole row, or its market class has no type block.
std::size_t RealTimeRowLength(std::span<const std::byte> bytes);

// The rows of a real-time answer from `start`, at most `count` of them: each row's bytes (its code
// first) go to `visit`, which returns false to stop. A row's length is that of its own code's class,
// else that of `fallback`'s; the walk ends at a row without a type block or cut short.
template <typename Visit>
void ForEachRealTimeRow(std::span<const std::byte> answer, std::size_t start, std::size_t count,
                        const foundation::StockCode& fallback, Visit&& visit) {
  std::size_t at = start;
  for (std::size_t row = 0; row < count && at < answer.size(); ++row) {
    const std::span<const std::byte> rest = answer.subspan(at);
    std::size_t length = RealTimeRowLength(rest);
    if (length == 0) length = GetRealTimeTypeSize(fallback, kRealTimeCommonBytes);
    if (length <= kRealTimeCommonBytes || length > rest.size()) return;
    if (!visit(rest.first(length))) return;
    at += length;
  }
}

// Stepping over the records of a real-time answer (types 0x0201 and 0x0A03).
constexpr std::size_t RealtimeRecordHeadSize() { return kRealTimeCommonBytes; }
// base + the tail (type block) size for the market class of the code at the start of `record`; 0
// (not base) for an unknown class or when the record is too short to hold its code.
std::size_t RealtimeRecordTailSize(std::span<const std::byte> record, std::size_t base = 0);
// The position of the record after the one at `position` in `bytes`: position + 32 + the tail size
// (the fixed one when not 0, else the record's own), with the tail size stored in `tailSize` and
// the step added to `total` when they are given. The position unchanged when no record can be
// read there or its class has no tail; the caller checks the next position against the bytes.
std::size_t NextRealtimeRecord(std::span<const std::byte> bytes, std::size_t position, std::size_t* tailSize = nullptr,
                               std::size_t* total = nullptr, std::size_t fixedTail = 0);

}  // namespace marketdata
