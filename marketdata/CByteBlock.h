#pragma once
// CByteBlock: an owned, zero-filled byte buffer of the local store, for answers, file contents and
// work buffers. Its length never exceeds what was allocated, and every allocation is zeroed.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace marketdata {

class CByteBlock {
 public:
  // Frees the held bytes; for length > 0 takes length zero bytes. false (empty block) for a
  // length of 0 or less or beyond kMaxLength.
  bool Allocate(std::int64_t length) {
    m_bytes.clear();
    if (length <= 0 || length > kMaxLength) {
      m_bytes.shrink_to_fit();
      return false;
    }
    m_bytes.assign(static_cast<std::size_t>(length), std::byte{0});
    return true;
  }
  void Free() {
    m_bytes.clear();
    m_bytes.shrink_to_fit();
  }
  // Appends n bytes; false without bytes or for a total beyond kMaxLength.
  bool Append(std::span<const std::byte> bytes) {
    if (bytes.empty() || m_bytes.size() + bytes.size() > static_cast<std::size_t>(kMaxLength)) {
      return false;
    }
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return true;
  }
  bool HoldsData() const { return !m_bytes.empty(); }
  std::byte* Data() { return m_bytes.data(); }
  const std::byte* Data() const { return m_bytes.data(); }
  std::int32_t Length() const { return static_cast<std::int32_t>(m_bytes.size()); }
  std::span<std::byte> Bytes() { return m_bytes; }
  std::span<const std::byte> Bytes() const { return m_bytes; }

  // The length is a 32-bit number in every record that carries it.
  static constexpr std::int64_t kMaxLength = 0x7FFFFFFF;

 private:
  std::vector<std::byte> m_bytes;
};

}  // namespace marketdata
