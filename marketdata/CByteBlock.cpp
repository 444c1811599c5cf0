#include "marketdata/CByteBlock.h"

#include <algorithm>
#include <vector>

namespace marketdata {

bool CByteBlock::Append(std::span<const std::byte> bytes) {
  const std::int64_t old = m_buffer.Size();
  const std::int64_t total = old + static_cast<std::int64_t>(bytes.size());
  if (bytes.empty() || total > kMaxLength) return false;
  if (total > m_buffer.Capacity()) {
    // A new block drops the old contents: they are carried over, with room to grow again.
    const std::vector<std::byte> kept(m_buffer.Bytes().begin(), m_buffer.Bytes().end());
    if (m_buffer.Alloc(total, std::min(total, kMaxLength - total)) == 0 && m_buffer.Alloc(total) == 0) {
      // Out of memory: the block keeps what it held.
      if (m_buffer.Alloc(old) != 0) std::copy(kept.begin(), kept.end(), m_buffer.Data());
      return false;
    }
    std::copy(kept.begin(), kept.end(), m_buffer.Data());
  } else {
    m_buffer.Alloc(total);
  }
  std::copy(bytes.begin(), bytes.end(), m_buffer.Data() + old);
  return true;
}

}  // namespace marketdata
