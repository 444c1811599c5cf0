#include "foundation/HostAllocator.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "platform/CheckedSize.h"

namespace foundation {

namespace {

constexpr std::size_t kBlock256 = 256;

std::mutex g_typesMutex;
HostFormulaTypes g_types;
std::atomic<bool> g_typesReady{false};

std::atomic<HostAllocateFunction> g_seriesAllocate{nullptr};
std::atomic<HostFreeFunction> g_seriesFree{nullptr};

const HostFormulaTypes* FormulaTypes() {
  return g_typesReady.load(std::memory_order_acquire) ? &g_types : nullptr;
}

// Bytes in front of the first value: room for the count, keeping the values aligned.
std::size_t ValueHeader(const HostFormulaTypes& t) {
  return t.valueAlignment > sizeof(std::int32_t) ? t.valueAlignment : sizeof(std::int32_t);
}

void* AllocateValues(std::intptr_t count, const HostFormulaTypes& t) {
  if (count < 1 || count > INT32_MAX) return nullptr;
  const std::size_t header = ValueHeader(t);
  std::size_t bytes = 0;
  if (!platform::CheckedMul(static_cast<std::size_t>(count), t.valueSize, bytes) ||
      !platform::CheckedAdd(bytes, header, bytes)) {
    return nullptr;
  }
  auto* block = static_cast<std::byte*>(
      ::operator new(bytes, std::align_val_t(t.valueAlignment), std::nothrow));
  if (block == nullptr) return nullptr;
  std::byte* first = block + header;
  const auto n = static_cast<std::int32_t>(count);
  std::memcpy(first - sizeof n, &n, sizeof n);
  t.constructValues(first, n);
  return first;
}

void FreeValues(void* firstValue, const HostFormulaTypes& t) {
  auto* first = static_cast<std::byte*>(firstValue);
  const std::int32_t n = HostValueCount(first);
  t.destroyValues(first, n);
  ::operator delete(first - ValueHeader(t), std::align_val_t(t.valueAlignment));
}

}  // namespace

void* HostAllocate(std::intptr_t value, std::int32_t type) {
  switch (type) {
    case kHostBytes:
      if (value < 1) return nullptr;
      return std::calloc(static_cast<std::size_t>(value), 1);
    case kHostBlock256: {
      auto* array = reinterpret_cast<HostPointerArray*>(value);
      if (array == nullptr) return nullptr;
      void* block = std::calloc(kBlock256, 1);
      if (block == nullptr) return nullptr;
      try {
        array->push_back(block);
      } catch (const std::bad_alloc&) {
        std::free(block);
        return nullptr;
      }
      return block;
    }
    case kHostRecordGroup: {
      auto* array = reinterpret_cast<HostPointerArray*>(value);
      if (array == nullptr) return nullptr;
      auto* group = new (std::nothrow) RecordGroup;
      if (group == nullptr) return nullptr;
      try {
        array->push_back(group);
      } catch (const std::bad_alloc&) {
        delete group;
        return nullptr;
      }
      return group;
    }
    case kHostFormulaRecord: {
      const HostFormulaTypes* t = FormulaTypes();
      if (t == nullptr || t->copyRecord == nullptr) return nullptr;
      return t->copyRecord(reinterpret_cast<const void*>(value));
    }
    case kHostValueArray: {
      const HostFormulaTypes* t = FormulaTypes();
      if (t == nullptr) return nullptr;
      return AllocateValues(value, *t);
    }
    case kHostEmptyString:
      return new (std::nothrow) std::string;
    case kHostStringCopy: {
      const auto* source = reinterpret_cast<const std::string*>(value);
      try {
        return source != nullptr ? new std::string(*source) : new std::string;
      } catch (const std::bad_alloc&) {
        return nullptr;
      }
    }
    default:
      return nullptr;
  }
}

void HostFree(void* block, std::int32_t type) {
  if (block == nullptr) return;
  switch (type) {
    case kHostBytes:
    case kHostBlock256:
      std::free(block);
      return;
    case kHostRecordGroup:
      delete static_cast<RecordGroup*>(block);
      return;
    case kHostFormulaRecord: {
      const HostFormulaTypes* t = FormulaTypes();
      if (t != nullptr && t->freeRecord != nullptr) t->freeRecord(block);
      return;
    }
    case kHostValueArray: {
      const HostFormulaTypes* t = FormulaTypes();
      if (t != nullptr) FreeValues(block, *t);
      return;
    }
    case kHostEmptyString:
    case kHostStringCopy:
      delete static_cast<std::string*>(block);
      return;
    default:
      return;
  }
}

std::int32_t HostValueCount(const void* firstValue) {
  if (firstValue == nullptr) return 0;
  std::int32_t n = 0;
  std::memcpy(&n, static_cast<const std::byte*>(firstValue) - sizeof n, sizeof n);
  return n;
}

bool InstallHostFormulaTypes(const HostFormulaTypes& types) {
  if (types.valueSize == 0 || types.valueAlignment == 0 ||
      (types.valueAlignment & (types.valueAlignment - 1)) != 0 ||
      types.valueSize % types.valueAlignment != 0 || types.constructValues == nullptr ||
      types.destroyValues == nullptr) {
    return false;
  }
  std::lock_guard lock(g_typesMutex);
  if (g_typesReady.load(std::memory_order_relaxed)) return false;
  g_types = types;
  g_typesReady.store(true, std::memory_order_release);
  return true;
}

void InstallHostAllocator(const HostAllocatorPair& pair) {
  g_seriesFree.store(pair.release, std::memory_order_release);
  g_seriesAllocate.store(pair.allocate, std::memory_order_release);
}

HostAllocateFunction SeriesAllocate() { return g_seriesAllocate.load(std::memory_order_acquire); }
HostFreeFunction SeriesFree() { return g_seriesFree.load(std::memory_order_acquire); }

}  // namespace foundation
