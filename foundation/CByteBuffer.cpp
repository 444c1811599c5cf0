#include "foundation/CByteBuffer.h"

#include <new>

namespace foundation {

int CByteBuffer::Alloc(std::int64_t size, std::int64_t reserve) {
  if (size <= 0) {
    Free();
    return 0;
  }
  if (size <= Capacity()) {
    m_size = static_cast<std::int32_t>(size);
    return 1;
  }
  if (reserve < 0) reserve = 0;
  if (size > kMaxCapacity || reserve > kMaxCapacity - size) {
    Free();
    return 0;
  }
  Free();
  try {
    m_block.assign(static_cast<std::size_t>(size + reserve), std::byte{0});
  } catch (const std::bad_alloc&) {
    Free();
    return 0;
  }
  m_size = static_cast<std::int32_t>(size);
  return 1;
}

void CByteBuffer::Free() {
  m_block.clear();
  m_block.shrink_to_fit();
  m_size = 0;
}

void CByteBuffer::FreeSecondBlock() {
  m_second.clear();
  m_second.shrink_to_fit();
}

}  // namespace foundation
