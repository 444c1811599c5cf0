#pragma once
// The process-wide pool of series buffers: 300 buffers of 1800 values, made on the first
// allocation and kept until the process ends. Any thread may borrow and return buffers; one lock
// guards the list, and a lent buffer belongs to its borrower alone until it is returned.

#include <cstdint>
#include <mutex>
#include <vector>

#include "formula/compiler/SeriesBuffer.h"

namespace formula {

class SeriesBufferPool {
 public:
  static SeriesBufferPool& Instance();

  // Makes number buffers of size values the first time it is called; never again, even when the
  // host allocator was missing then (those buffers have no values and are never lent).
  void Init(std::int32_t number, std::int32_t size);
  // Lends the first free buffer to borrower when it holds at least size values, linking both
  // ways; null when there is none.
  SeriesBuffer* Acquire(std::int32_t size, SeriesBuffer* borrower);
  // Unlinks the borrower from its pool buffer.
  void Return(SeriesBuffer* borrower);

  std::int32_t BufferCount() const;
  std::int32_t FreeCount() const;
  std::int32_t MaxSize() const;

 private:
  SeriesBufferPool() = default;

  mutable std::mutex m_mutex;
  std::vector<SeriesBuffer*> m_buffers;  // never freed: the pool lives until the process ends
  std::int32_t m_maxSize = 0;
  bool m_initialised = false;
};

}  // namespace formula
