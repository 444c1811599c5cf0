#include "formula/compiler/HostAllocator.h"

#include <memory>
#include <new>

namespace formula {
namespace {

void* CopyCommand(const void* source) {
  auto* command = new (std::nothrow) DrawCommand();
  if (command != nullptr && source != nullptr) command->CopyFrom(static_cast<const DrawCommand*>(source));
  return command;
}

void FreeCommand(void* command) { delete static_cast<DrawCommand*>(command); }
void ConstructValues(void* first, std::int32_t count) {
  std::uninitialized_default_construct_n(static_cast<FormulaValue*>(first), count);
}
// The numbers need no destruction: only the commands beside them are released, in one search.
void DestroyValues(void* first, std::int32_t count) {
  ValueCommandTable::ReleaseRange(static_cast<const FormulaValue*>(first), count);
}

// Tells the foundation's allocator how to make drawing commands and values, once per process.
void DescribeEngineTypes() {
  static const bool described = [] {
    foundation::HostFormulaTypes types;
    types.copyRecord = &CopyCommand;
    types.freeRecord = &FreeCommand;
    types.valueSize = sizeof(FormulaValue);
    types.valueAlignment = alignof(FormulaValue);
    types.constructValues = &ConstructValues;
    types.destroyValues = &DestroyValues;
    foundation::InstallHostFormulaTypes(types);
    return true;
  }();
  (void)described;
}

}  // namespace

const HostAllocatorPair& StandardHostAllocator() {
  static const HostAllocatorPair standard{&StandardHostAllocate, &StandardHostFree};
  return standard;
}

bool HostAllocateInstalled() { return foundation::SeriesAllocate() != nullptr; }
bool HostFreeInstalled() { return foundation::SeriesFree() != nullptr; }

void* HostAllocate(std::intptr_t argument, HostBlockType type) {
  const HostAllocateFn allocate = foundation::SeriesAllocate();
  if (allocate == nullptr) return nullptr;
  return allocate(argument, static_cast<std::int32_t>(type));
}

void HostFree(void* block, HostBlockType type) {
  const HostFreeFn release = foundation::SeriesFree();
  if (release == nullptr || block == nullptr) return;
  release(block, static_cast<std::int32_t>(type));
}

DrawCommand* HostNewCommand(const DrawCommand* source) {
  return static_cast<DrawCommand*>(HostAllocate(reinterpret_cast<std::intptr_t>(source), HostBlockType::kDrawCommand));
}

FormulaValue* HostNewValues(std::int32_t count) {
  if (count <= 0 || count > kMaxHostValues) return nullptr;
  return static_cast<FormulaValue*>(HostAllocate(count, HostBlockType::kValueArray));
}

std::string* HostNewString() { return static_cast<std::string*>(HostAllocate(0, HostBlockType::kEmptyString)); }

std::string* HostCopyString(const std::string* source) {
  return static_cast<std::string*>(HostAllocate(reinterpret_cast<std::intptr_t>(source), HostBlockType::kStringCopy));
}

std::int32_t HostValueCount(const FormulaValue* values) { return foundation::HostValueCount(values); }

void* StandardHostAllocate(std::intptr_t argument, std::int32_t type) {
  DescribeEngineTypes();
  // Value arrays are bounded here: a count from a formula never drives a huge allocation.
  if (type == static_cast<std::int32_t>(HostBlockType::kValueArray) && argument > kMaxHostValues) return nullptr;
  return foundation::HostAllocate(argument, type);
}

void StandardHostFree(void* block, std::int32_t type) {
  DescribeEngineTypes();
  foundation::HostFree(block, type);
}

ScopedHostAllocator::ScopedHostAllocator(const HostAllocatorPair* pair)
    : m_previous{foundation::SeriesAllocate(), foundation::SeriesFree()} {
  foundation::InstallHostAllocator(pair != nullptr ? *pair : HostAllocatorPair());
}

ScopedHostAllocator::~ScopedHostAllocator() { foundation::InstallHostAllocator(m_previous); }

}  // namespace formula
