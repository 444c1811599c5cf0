#pragma once
// The host allocator pair: one allocate and one release callback, by block type, through which the
// program and the formula library make and free the memory they hand to each other, so that a
// block made on one side can be released on the other. Safe on any thread.
//
//   type  HostAllocate(value, type) makes                          HostFree releases
//   0     `value` zero bytes (null when value < 1)                  the block
//   1     a zeroed 256-byte block, appended to the HostPointerArray  the block
//         that value points to (null when none)
//   2     a RecordGroup, appended to the HostPointerArray that      the group with its array
//         value points to (null when none)
//   3     a formula record copied from the one value points to      the record
//   4     `value` formula values, each constructed, with the count  destroys each value, then
//         as a 32-bit number just before the first (null when < 1)  the block
//   5     an empty std::string                                      the string
//   6     a std::string copy of the std::string value points to     the string
//         (empty when value is null)
//   other null                                                      nothing
//
// Types 3 and 4 hold types of the formula runtime, which describes them with InstallHostFormulaTypes
// at start-up; until then both give null.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace foundation {

using HostPointerArray = std::vector<void*>;

// Records grouped under a key.
struct RecordGroup {
  std::uint32_t key = 0;
  HostPointerArray items;
  std::uint32_t value = 0;
};

enum HostBlockType : std::int32_t {
  kHostBytes = 0,
  kHostBlock256 = 1,
  kHostRecordGroup = 2,
  kHostFormulaRecord = 3,
  kHostValueArray = 4,
  kHostEmptyString = 5,
  kHostStringCopy = 6,
};

void* HostAllocate(std::intptr_t value, std::int32_t type);
void HostFree(void* block, std::int32_t type);

// The element count stored before the first value of a type-4 array (0 for null).
std::int32_t HostValueCount(const void* firstValue);

// What the formula runtime tells the allocator about its record and value types. The formula
// engine's standard allocator (formula::StandardHostAllocator) installs them the first time it is
// asked for; like the allocator pair they stay plain functions, called on every series allocation.
struct HostFormulaTypes {
  // Type 3: a new record, zeroed and then a deep copy of source when source is not null; and
  // its release. Either may be null to leave type 3 unsupported.
  void* (*copyRecord)(const void* source) = nullptr;
  void (*freeRecord)(void* record) = nullptr;
  // Type 4: the size and alignment of one value, and the construction and destruction in place
  // of count values from first (whole arrays at once, so the runtime's loops stay inline).
  std::size_t valueSize = 0;
  std::size_t valueAlignment = 0;
  void (*constructValues)(void* first, std::int32_t count) = nullptr;
  void (*destroyValues)(void* first, std::int32_t count) = nullptr;
};

// Installs the formula types once; returns false (and changes nothing) when they are already
// installed or the description is incomplete for type 4 (size, alignment and both functions).
bool InstallHostFormulaTypes(const HostFormulaTypes& types);

// The process-wide allocator pair: the one hook through which the formula records, the page
// frame's byte blocks and the outside libraries allocate, so that a block goes back to the
// allocator it came from. The start-up sequence installs the formula engine's pair
// (formula::StandardHostAllocator) with InstallHostAllocator; until then both halves are null and
// callers make nothing through it (byte blocks fall back to plain allocation). The pair stays two
// plain functions, not std::function: it is handed on to outside libraries through their C
// interface.
using HostAllocateFunction = void* (*)(std::intptr_t value, std::int32_t type);
using HostFreeFunction = void (*)(void* block, std::int32_t type);
struct HostAllocatorPair {
  HostAllocateFunction allocate = nullptr;
  HostFreeFunction release = nullptr;
};
// Installs the pair (an empty pair removes it). A pair without its release half makes blocks that
// are only forgotten, never freed, through it. Safe on any thread.
void InstallHostAllocator(const HostAllocatorPair& pair);
// The installed pair's halves (null when none is installed).
HostAllocateFunction SeriesAllocate();
HostFreeFunction SeriesFree();

}  // namespace foundation
