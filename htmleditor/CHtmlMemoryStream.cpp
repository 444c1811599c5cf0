#include "htmleditor/CHtmlMemoryStream.h"

#include <algorithm>
#include <cstring>

namespace htmleditor {

void CHtmlMemoryStream::SetText(std::string_view text) {
  m_buffer.assign(text.data(), text.size());
  m_position = 0;
}

std::int32_t CHtmlMemoryStream::Read(void* destination, long count, unsigned long* read) {
  if (read != nullptr) *read = 0;
  if (destination == nullptr) return kPointerError;
  // The first byte is cleared only where the caller said there is one.
  if (count >= 1) static_cast<char*>(destination)[0] = 0;
  const std::size_t left = m_buffer.size() - m_position;
  if (left == 0) return kFalse;
  if (count <= 0) {
    m_position = 0;
    return kFalse;
  }
  const std::size_t n = std::min<std::size_t>(left, static_cast<std::size_t>(count));
  std::memcpy(destination, m_buffer.data() + m_position, n);
  m_position += n;
  if (read != nullptr) *read = static_cast<unsigned long>(n);
  return kOk;
}

}  // namespace htmleditor
