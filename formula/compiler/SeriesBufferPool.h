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

// Value arrays of the standard host allocator that the calling thread released (series records and
// output lines), kept for the next one that asks for as many values: a calculation repeated over
// the same bars then reuses its memory instead of fresh pages from the system. Arrays of any length
// are kept, but only an array of exactly the asked length is handed out, so a holder's count always
// equals its array's. What a thread keeps stays below kThreadKeptBytes (the oldest arrays are freed
// first) and is freed when the thread ends. Arrays of any other allocator are never kept.
class ThreadSeriesCache {
 public:
  static constexpr std::int64_t kThreadKeptBytes = std::int64_t{256} << 20;

  // A kept array of exactly count values, taken out of the cache; null when there is none or the
  // standard allocator is not the installed one. Its numbers are as its last holder left them.
  static FormulaValue* Take(std::int32_t count);
  // Keeps values (an array of the standard host allocator) for the calling thread, their commands
  // released; false when it is not kept, and the caller frees it as before.
  static bool Keep(FormulaValue* values);
  // Frees every array the calling thread keeps.
  static void Clear();
  // The bytes of the arrays the calling thread keeps.
  static std::int64_t KeptBytes();
};

}  // namespace formula
