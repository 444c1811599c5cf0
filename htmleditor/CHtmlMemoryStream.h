#pragma once
// A read-only stream over a copy of a text (the source a document is loaded from). Reading answers
// the platform's result codes: 0 when bytes were read, 1 when nothing was left (or after a read of
// no bytes, which also rewinds the stream), the pointer error for a missing destination.

#include <cstdint>
#include <string>
#include <string_view>

namespace htmleditor {

class CHtmlMemoryStream {
 public:
  static constexpr std::int32_t kOk = 0;
  static constexpr std::int32_t kFalse = 1;
  static constexpr std::int32_t kPointerError = static_cast<std::int32_t>(0x80004003u);

  // The text without its terminating zero becomes the buffer; the position is 0.
  void SetText(std::string_view text);
  // Copies up to `count` bytes from the position into `destination` (which holds at least `count`
  // bytes) and advances; `read` (when given) receives the number copied.
  std::int32_t Read(void* destination, long count, unsigned long* read);

 private:
  std::string m_buffer;
  std::size_t m_position = 0;
};

}  // namespace htmleditor
