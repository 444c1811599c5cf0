#pragma once
// In-place sorting and searching of arrays of fixed-size records (bar records, finance records,
// report rows, index entries) by a typed key at a fixed byte offset in every record. Keys are read
// with byte copies, so records may sit at any alignment.

#include <cstdint>

namespace foundation {

// Key types of CompareRecordKeys.
inline constexpr std::int16_t kKeyI32 = -1;
inline constexpr std::int16_t kKeyU32 = -2;
inline constexpr std::int16_t kKeyI32Alt = -3;
inline constexpr std::int16_t kKeyU32Alt = -4;
inline constexpr std::int16_t kKeyI16 = -5;
inline constexpr std::int16_t kKeyU16 = -6;
inline constexpr std::int16_t kKeyF32 = -7;
inline constexpr std::int16_t kKeyF64 = -8;
// A positive key type n is a text of n bytes; 0 and types below -8 have no key (all equal).

// One array of records and the range to work on. The caller owns the memory: records
// first..last must lie inside the block, and the key (its width by type) inside each record.
struct RecordArrayDesc {
  void* base = nullptr;          // record 0
  std::int16_t recordSize = 0;   // bytes, must be positive
  std::int16_t keyOffset = 0;    // the key's byte position inside a record
  std::int16_t keyType = 0;
  std::int32_t first = 0;        // first index of the range
  std::int32_t last = -1;        // last index of the range, inclusive
};

// Bytes that a key of the type takes (0 for no key).
int RecordKeyWidth(std::int16_t keyType);

// Negative, 0 or positive as key a is below, equal to or above key b. Numbers compare by value
// (a floating-point pair with a NaN gives -1). Texts compare as unsigned bytes over n bytes, or
// up to the first zero byte of a (then of b) when it is not the first byte: "AB\0" equals "ABC".
int CompareRecordKeys(const void* a, const void* b, std::int16_t keyType);

// Sort records first..last in ascending / descending key order (an explicit range stack and a
// final insertion pass; records with equal keys end in no particular order). Nothing happens for
// a null descriptor, a record size of 0 or less, a key outside the record, a negative first index
// or a range of fewer than two records.
void QuickSortRecords(const RecordArrayDesc* desc);
void QuickSortRecordsDesc(const RecordArrayDesc* desc);
// Ascending, by a quicksort that recurses into the smaller part only.
void QuickSortRecordsRecursive(const RecordArrayDesc* desc);

// The index of a record in first..last whose key equals key, or -1. The array is in ascending
// order when ascending is true, else in descending order. A null descriptor or key, an invalid
// layout or a last index below the first gives -1 without comparing.
std::int32_t BinarySearchRecords(const RecordArrayDesc* desc, const void* key, bool ascending);

}  // namespace foundation
