#pragma once
// Typed access to the host allocator pair: the one road by which drawing commands, their texts and
// value arrays are made and freed, so that memory shared with the formula editing side has one
// owner. The pair itself, its one install hook (foundation::InstallHostAllocator) and its standard
// implementation are the foundation's; this layer tells the foundation how to make the engine's
// records and offers the pair that the start-up sequence installs. Until it is installed, nothing
// of these kinds is made.
//
// Block types: 3 a DrawCommand (argument: a command to deep-copy, or 0), 4 an array of n values
// (argument n) with n kept in front of the first element, 5 an empty string, 6 a copy of the
// string the argument points to (empty for 0). Types 0 to 2 serve other callers; freeing ignores
// types above 6.

#include <cstdint>
#include <string>

#include "formula/compiler/FormulaValue.h"
#include "foundation/HostAllocator.h"

namespace formula {

enum class HostBlockType : std::int32_t {
  kDrawCommand = 3,
  kValueArray = 4,
  kEmptyString = 5,
  kStringCopy = 6,
};

using HostAllocateFn = foundation::HostAllocateFunction;
using HostFreeFn = foundation::HostFreeFunction;
using foundation::HostAllocatorPair;

// The foundation's pair, serving the block types above (and the foundation's own); installed with
// foundation::InstallHostAllocator.
const HostAllocatorPair& StandardHostAllocator();

bool HostAllocateInstalled();
bool HostFreeInstalled();

// The largest value array the allocator makes; larger requests give null.
inline constexpr std::int32_t kMaxHostValues = 1 << 24;

// Calls through the installed pair: null (or nothing) when it is not installed.
void* HostAllocate(std::intptr_t argument, HostBlockType type);
void HostFree(void* block, HostBlockType type);

// Typed forms of the calls above.
DrawCommand* HostNewCommand(const DrawCommand* source);
FormulaValue* HostNewValues(std::int32_t count);
std::string* HostNewString();
std::string* HostCopyString(const std::string* source);
// The element count kept in front of a value array made by the host allocator.
std::int32_t HostValueCount(const FormulaValue* values);

// The standard pair's two functions: the foundation's, once it knows the engine's record types.
void* StandardHostAllocate(std::intptr_t argument, std::int32_t type);
void StandardHostFree(void* block, std::int32_t type);

// Installs the standard pair for the lifetime of the object and restores the previous one.
class ScopedHostAllocator {
 public:
  // pair null: none is installed meanwhile.
  explicit ScopedHostAllocator(const HostAllocatorPair* pair = &StandardHostAllocator());
  ~ScopedHostAllocator();
  ScopedHostAllocator(const ScopedHostAllocator&) = delete;
  ScopedHostAllocator& operator=(const ScopedHostAllocator&) = delete;

 private:
  HostAllocatorPair m_previous;
};

}  // namespace formula
