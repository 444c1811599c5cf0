#pragma once
// The series record of a formula calculation. It is at once the calculation context handed down
// the expression tree (which bars, which data source, which request, one bar or the whole series)
// and the place where a series result is written or lent. Storage comes from the process-wide
// pool of 1800-value buffers first (SeriesBufferPool.h), then from the arrays the calling thread
// released before (ThreadSeriesCache), then from the host allocator; a record returns what it
// holds when it is released or destroyed.

#include <cstdint>
#include <string>

#include "formula/compiler/FormulaValue.h"

namespace formula {

class CZQDataSource;  // the data source; the compiler only passes it along

// Flags of SeriesBuffer::flags.
inline constexpr std::uint32_t SeriesFlagStrict = 0x1;       // the evaluator reports errors
inline constexpr std::uint32_t SeriesFlagSingleBar = 0x4;    // only the bar barIndex, no series
inline constexpr std::uint32_t SeriesFlagDrawing = 0x100;    // the result holds drawing commands
inline constexpr std::uint32_t SeriesFlagBorrowed = 0x10000; // values belong to someone else

// Pool buffers hold this many values; longer series come from the host allocator.
inline constexpr std::int32_t kPoolBufferSize = 1800;
inline constexpr std::int32_t kPoolBufferCount = 300;

struct SeriesBuffer {
  // Every field zero (scalar 0.0), then the flags.
  explicit SeriesBuffer(std::uint32_t flags = 0);
  // A context copy: every field zero, then (when source is given) its first and end bar, data
  // source and request. Values, flags and barIndex are not copied.
  explicit SeriesBuffer(const SeriesBuffer* source);
  ~SeriesBuffer();
  SeriesBuffer(const SeriesBuffer&) = delete;
  SeriesBuffer& operator=(const SeriesBuffer&) = delete;

  // Storage for count values, all set to fill: a free pool buffer when one is large enough, else
  // host storage. Meant for records that hold no values.
  void Allocate(std::int32_t count, double fill);
  // As Allocate, for a caller that writes every value next: the numbers are left as they are
  // (the commands of a reused array are released). fromPool false: host storage only.
  void AllocateForWrite(std::int32_t count, bool fromPool = true);
  // Host storage for count values (count not positive releases): an array of exactly count values
  // that this thread released before, else a new one, every value fill without a command. A
  // record that already holds exactly count values of its own keeps them; fill is applied unless
  // it is InvalidValue.
  void AllocateFromHost(std::int32_t count, double fill);
  // Gives back a lent pool buffer or frees owned values (borrowed ones are only forgotten).
  // Flags are not changed.
  void Release();
  // Releases this record's values and takes other's (owned, lent by the pool or borrowed, as they
  // were there, with their stamp); other is left without values.
  void TakeValuesOf(SeriesBuffer& other);
  // The record's own host array, handed to the caller, who frees it; the record is left without
  // values. Null (nothing changes) for values lent by the pool or borrowed.
  FormulaValue* TakeOwnedValues();

  std::uint32_t TestFlags(std::uint32_t mask) const { return flags & mask; }
  void SetFlags(std::uint32_t mask) { flags |= mask; }
  std::uint32_t ClearFlags(std::uint32_t mask) { return flags &= ~mask; }
  void AssignFlags(std::uint32_t word) { flags = word; }

  // The first n values get fill, when 0 < n < count.
  void FillLeading(std::int32_t n, double fill);
  // Allocate as many values as other holds and copy their numbers (no commands).
  void CopyValuesFrom(const SeriesBuffer* other);
  void AllocateTexts(std::int32_t count, const std::string& text, bool firstOnly);
  // Gives each value (or only the first) a text command of kind 24 holding text.
  void SetTexts(const std::string& text, bool firstOnly);
  void SetTextAt(const std::string& text, std::int32_t index);
  bool HasTextAt(std::int32_t index) const;
  std::string GetTextAt(std::int32_t index) const;
  // The texts of all values' commands, in order, joined without separator.
  std::string JoinTexts() const;

  bool IsPoolLent() const { return poolLink != nullptr; }

  std::int32_t barIndex = 0;
  FormulaValue scalar{0.0};
  std::uint32_t flags = 0;
  FormulaValue* values = nullptr;
  std::int32_t count = 0;
  std::int32_t firstBar = 0;
  std::int32_t endBar = 0;
  CZQDataSource* dataSource = nullptr;
  void* request = nullptr;
  // While a pool buffer is lent: in the borrower, the pool buffer; in the pool buffer, the borrower.
  SeriesBuffer* poolLink = nullptr;
  // Names the values when a loop made them together with values a later statement reads from them
  // (ChainedRecursion.h); 0 when nothing is known of them. Every allocation and release clears it;
  // it travels with the values to the output line and the variable's stored series.
  std::uint64_t stamp = 0;
};

}  // namespace formula
