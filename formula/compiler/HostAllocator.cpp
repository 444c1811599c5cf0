#include "formula/compiler/HostAllocator.h"

#include <atomic>
#include <new>

namespace formula {
namespace {

std::atomic<const HostAllocatorPair*> g_pair{nullptr};

// A value array is preceded by this header, which keeps the element count.
struct alignas(FormulaValue) ValueArrayHeader {
  std::int64_t count;
  std::int64_t spare;
};
static_assert(sizeof(ValueArrayHeader) % alignof(FormulaValue) == 0);

FormulaValue* NewValueArray(std::intptr_t count) {
  if (count <= 0 || count > kMaxHostValues) return nullptr;
  const std::size_t bytes = sizeof(ValueArrayHeader) + static_cast<std::size_t>(count) * sizeof(FormulaValue);
  void* block = ::operator new(bytes, std::nothrow);
  if (block == nullptr) return nullptr;
  auto* header = new (block) ValueArrayHeader{count, 0};
  auto* values = reinterpret_cast<FormulaValue*>(header + 1);
  for (std::intptr_t i = 0; i < count; ++i) new (values + i) FormulaValue();
  return values;
}

void DeleteValueArray(FormulaValue* values) {
  auto* header = reinterpret_cast<ValueArrayHeader*>(values) - 1;
  for (std::int64_t i = 0; i < header->count; ++i) values[i].~FormulaValue();
  header->~ValueArrayHeader();
  ::operator delete(header);
}

const HostAllocatorPair kStandardPair{&StandardHostAllocate, &StandardHostFree};

}  // namespace

void InstallHostAllocator(const HostAllocatorPair* pair) { g_pair.store(pair, std::memory_order_release); }

const HostAllocatorPair* StandardHostAllocator() { return &kStandardPair; }

bool HostAllocateInstalled() {
  const HostAllocatorPair* pair = g_pair.load(std::memory_order_acquire);
  return pair != nullptr && pair->allocate != nullptr;
}

bool HostFreeInstalled() {
  const HostAllocatorPair* pair = g_pair.load(std::memory_order_acquire);
  return pair != nullptr && pair->release != nullptr;
}

void* HostAllocate(std::intptr_t argument, HostBlockType type) {
  const HostAllocatorPair* pair = g_pair.load(std::memory_order_acquire);
  if (pair == nullptr || pair->allocate == nullptr) return nullptr;
  return pair->allocate(argument, static_cast<std::int32_t>(type));
}

void HostFree(void* block, HostBlockType type) {
  const HostAllocatorPair* pair = g_pair.load(std::memory_order_acquire);
  if (pair == nullptr || pair->release == nullptr || block == nullptr) return;
  pair->release(block, static_cast<std::int32_t>(type));
}

DrawCommand* HostNewCommand(const DrawCommand* source) {
  return static_cast<DrawCommand*>(HostAllocate(reinterpret_cast<std::intptr_t>(source), HostBlockType::kDrawCommand));
}

FormulaValue* HostNewValues(std::int32_t count) {
  if (count <= 0) return nullptr;
  return static_cast<FormulaValue*>(HostAllocate(count, HostBlockType::kValueArray));
}

std::string* HostNewString() { return static_cast<std::string*>(HostAllocate(0, HostBlockType::kEmptyString)); }

std::string* HostCopyString(const std::string* source) {
  return static_cast<std::string*>(HostAllocate(reinterpret_cast<std::intptr_t>(source), HostBlockType::kStringCopy));
}

std::int32_t HostValueCount(const FormulaValue* values) {
  if (values == nullptr) return 0;
  return static_cast<std::int32_t>((reinterpret_cast<const ValueArrayHeader*>(values) - 1)->count);
}

void* StandardHostAllocate(std::intptr_t argument, std::int32_t type) {
  switch (static_cast<HostBlockType>(type)) {
    case HostBlockType::kDrawCommand: {
      auto* command = new (std::nothrow) DrawCommand();
      if (command != nullptr && argument != 0) command->CopyFrom(reinterpret_cast<const DrawCommand*>(argument));
      return command;
    }
    case HostBlockType::kValueArray:
      return NewValueArray(argument);
    case HostBlockType::kEmptyString:
      return new (std::nothrow) std::string();
    case HostBlockType::kStringCopy: {
      const auto* source = reinterpret_cast<const std::string*>(argument);
      return source != nullptr ? new (std::nothrow) std::string(*source) : new (std::nothrow) std::string();
    }
  }
  return nullptr;
}

void StandardHostFree(void* block, std::int32_t type) {
  if (block == nullptr) return;
  switch (static_cast<HostBlockType>(type)) {
    case HostBlockType::kDrawCommand:
      delete static_cast<DrawCommand*>(block);
      return;
    case HostBlockType::kValueArray:
      DeleteValueArray(static_cast<FormulaValue*>(block));
      return;
    case HostBlockType::kEmptyString:
    case HostBlockType::kStringCopy:
      delete static_cast<std::string*>(block);
      return;
  }
}

ScopedHostAllocator::ScopedHostAllocator(const HostAllocatorPair* pair)
    : m_previous(g_pair.exchange(pair, std::memory_order_acq_rel)) {}

ScopedHostAllocator::~ScopedHostAllocator() { g_pair.store(m_previous, std::memory_order_release); }

}  // namespace formula
