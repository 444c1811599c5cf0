#include "formula/compiler/SeriesBufferPool.h"

#include "formula/compiler/HostAllocator.h"

namespace formula {
namespace {

void FreeKept(FormulaValue* values) { StandardHostFree(values, static_cast<std::int32_t>(HostBlockType::kValueArray)); }

// Set when the thread's kept arrays are gone: records released by later thread-exit code are freed
// as before instead of reaching a destroyed cache.
thread_local bool t_keptGone = false;

// The arrays one thread keeps, oldest first; freed with the thread.
struct KeptArrays {
  struct Entry {
    FormulaValue* values = nullptr;
    std::int32_t count = 0;
  };
  std::vector<Entry> entries;
  std::int64_t bytes = 0;

  KeptArrays() = default;
  KeptArrays(const KeptArrays&) = delete;
  KeptArrays& operator=(const KeptArrays&) = delete;
  ~KeptArrays() {
    FreeAll();
    t_keptGone = true;
  }

  void FreeAll() {
    // Freed through the standard pair, whatever is installed now: that is the pair that made them.
    for (const Entry& entry : entries) FreeKept(entry.values);
    entries.clear();
    bytes = 0;
  }
};

KeptArrays& ThreadKept() {
  thread_local KeptArrays kept;
  return kept;
}

std::int64_t BytesOf(std::int32_t count) {
  return std::int64_t{count} * static_cast<std::int64_t>(sizeof(FormulaValue));
}

bool StandardPairInstalled() {
  const HostAllocatorPair& standard = StandardHostAllocator();
  return foundation::SeriesAllocate() == standard.allocate && foundation::SeriesFree() == standard.release;
}

}  // namespace

SeriesBufferPool& SeriesBufferPool::Instance() {
  // Never destroyed: borrowers on other threads may still return buffers while the process ends.
  static SeriesBufferPool* pool = new SeriesBufferPool();
  return *pool;
}

void SeriesBufferPool::Init(std::int32_t number, std::int32_t size) {
  std::lock_guard lock(m_mutex);
  if (m_initialised) return;
  m_initialised = true;
  if (m_maxSize >= size) return;
  m_maxSize = size;
  m_buffers.reserve(m_buffers.size() + static_cast<std::size_t>(std::max(number, 0)));
  for (std::int32_t i = 0; i < number; ++i) {
    auto* buffer = new SeriesBuffer(0u);
    buffer->AllocateFromHost(size, InvalidValue);
    m_buffers.push_back(buffer);
  }
}

SeriesBuffer* SeriesBufferPool::Acquire(std::int32_t size, SeriesBuffer* borrower) {
  std::lock_guard lock(m_mutex);
  for (SeriesBuffer* buffer : m_buffers) {
    if (buffer == nullptr || buffer->poolLink != nullptr) continue;
    // Every buffer has the same size: the first free one decides.
    if (buffer->count < size) return nullptr;
    if (buffer->values == nullptr) continue;
    buffer->poolLink = borrower;
    borrower->poolLink = buffer;
    return buffer;
  }
  return nullptr;
}

void SeriesBufferPool::Return(SeriesBuffer* borrower) {
  std::lock_guard lock(m_mutex);
  if (SeriesBuffer* buffer = borrower->poolLink) buffer->poolLink = nullptr;
  borrower->poolLink = nullptr;
}

std::int32_t SeriesBufferPool::BufferCount() const {
  std::lock_guard lock(m_mutex);
  return static_cast<std::int32_t>(m_buffers.size());
}

std::int32_t SeriesBufferPool::FreeCount() const {
  std::lock_guard lock(m_mutex);
  std::int32_t free = 0;
  for (const SeriesBuffer* buffer : m_buffers) {
    if (buffer != nullptr && buffer->poolLink == nullptr && buffer->values != nullptr) ++free;
  }
  return free;
}

std::int32_t SeriesBufferPool::MaxSize() const {
  std::lock_guard lock(m_mutex);
  return m_maxSize;
}

FormulaValue* ThreadSeriesCache::Take(std::int32_t count) {
  if (count <= 0 || t_keptGone || !StandardPairInstalled()) return nullptr;
  KeptArrays& kept = ThreadKept();
  // The newest first: the array most recently released is the likeliest still in the caches.
  for (auto entry = kept.entries.rbegin(); entry != kept.entries.rend(); ++entry) {
    if (entry->count != count) continue;
    FormulaValue* values = entry->values;
    kept.bytes -= BytesOf(count);
    kept.entries.erase(std::next(entry).base());
    return values;
  }
  return nullptr;
}

bool ThreadSeriesCache::Keep(FormulaValue* values) {
  if (values == nullptr || t_keptGone || !StandardPairInstalled()) return false;
  const std::int32_t count = HostValueCount(values);
  const std::int64_t bytes = BytesOf(count);
  if (count <= 0 || bytes > kThreadKeptBytes) return false;
  // Commands go now, through the pair that is installed now: a kept array may be freed when the
  // thread ends, after the pair that would release its commands is gone.
  ValueCommandTable::ReleaseRange(values, count);
  KeptArrays& kept = ThreadKept();
  std::size_t drop = 0;
  while (kept.bytes + bytes > kThreadKeptBytes && drop < kept.entries.size()) {
    FreeKept(kept.entries[drop].values);
    kept.bytes -= BytesOf(kept.entries[drop].count);
    ++drop;
  }
  kept.entries.erase(kept.entries.begin(), kept.entries.begin() + static_cast<std::ptrdiff_t>(drop));
  kept.entries.push_back({values, count});
  kept.bytes += bytes;
  return true;
}

void ThreadSeriesCache::Clear() {
  if (!t_keptGone) ThreadKept().FreeAll();
}

std::int64_t ThreadSeriesCache::KeptBytes() { return t_keptGone ? 0 : ThreadKept().bytes; }

}  // namespace formula
