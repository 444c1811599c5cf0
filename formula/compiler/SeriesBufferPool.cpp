#include "formula/compiler/SeriesBufferPool.h"

namespace formula {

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

}  // namespace formula
