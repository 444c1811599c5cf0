#pragma once
// CByteBlock: an owned, zero-filled byte buffer of the local store, for answers, file contents and
// work buffers. Its length never exceeds what was allocated, and every allocation is zeroed. It
// keeps its bytes in the program's byte buffer and starts each allocation afresh.
#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/CByteBuffer.h"

namespace marketdata {

class CByteBlock {
 public:
  // Frees the held bytes; for length > 0 takes length zero bytes. false (empty block) for a
  // length of 0 or less or beyond kMaxLength.
  bool Allocate(std::int64_t length) {
    m_buffer.Free();
    return m_buffer.Alloc(length) != 0;
  }
  void Free() { m_buffer.Free(); }
  // Appends n bytes; false without bytes or for a total beyond kMaxLength.
  bool Append(std::span<const std::byte> bytes);
  bool HoldsData() const { return m_buffer.Size() > 0; }
  std::byte* Data() { return m_buffer.Data(); }
  const std::byte* Data() const { return m_buffer.Data(); }
  std::int32_t Length() const { return m_buffer.Size(); }
  std::span<std::byte> Bytes() { return m_buffer.Bytes(); }
  std::span<const std::byte> Bytes() const { return m_buffer.Bytes(); }

  // The length is a 32-bit number in every record that carries it.
  static constexpr std::int64_t kMaxLength = foundation::CByteBuffer::kMaxCapacity;

 private:
  foundation::CByteBuffer m_buffer;
};

}  // namespace marketdata
