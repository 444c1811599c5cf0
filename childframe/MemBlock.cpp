#include "childframe/MemBlock.h"

#include <cstring>
#include <new>
#include <utility>

namespace childframe {

MemBlock::MemBlock(MemBlock&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_length(std::exchange(other.m_length, 0)),
      m_release(std::exchange(other.m_release, nullptr)) {}

MemBlock& MemBlock::operator=(MemBlock&& other) noexcept {
  if (this != &other) {
    Release();
    m_data = std::exchange(other.m_data, nullptr);
    m_length = std::exchange(other.m_length, 0);
    m_release = std::exchange(other.m_release, nullptr);
  }
  return *this;
}

std::byte* MemBlock::Take(std::int32_t n, foundation::HostFreeFunction& release) {
  // Both halves are read once: a block must go back to the allocator it came from.
  const foundation::HostAllocateFunction allocate = foundation::SeriesAllocate();
  const foundation::HostFreeFunction hostRelease = foundation::SeriesFree();
  if (allocate != nullptr && hostRelease != nullptr) {
    release = hostRelease;
    return static_cast<std::byte*>(allocate(n, foundation::kHostBytes));
  }
  release = nullptr;
  return new (std::nothrow) std::byte[static_cast<std::size_t>(n)]();
}

void MemBlock::Release() {
  if (m_data != nullptr) {
    if (m_release != nullptr) {
      m_release(m_data, foundation::kHostBytes);
    } else {
      delete[] m_data;
    }
  }
  m_data = nullptr;
  m_length = 0;
  m_release = nullptr;
}

bool MemBlock::Resize(std::int32_t n) {
  if (n <= 0) {
    Release();
    return false;
  }
  if (m_data != nullptr && n == m_length) {
    std::memset(m_data, 0, static_cast<std::size_t>(n));
    return true;
  }
  Release();
  foundation::HostFreeFunction release = nullptr;
  std::byte* data = Take(n, release);
  if (data == nullptr) return false;
  m_data = data;
  m_length = n;
  m_release = release;
  return true;
}

bool MemBlock::Append(std::span<const std::byte> bytes) {
  if (bytes.empty() || bytes.data() == nullptr) return true;
  if (!IsValid()) {
    if (bytes.size() > 0x7FFFFFFF || !Resize(static_cast<std::int32_t>(bytes.size()))) return false;
    std::memcpy(m_data, bytes.data(), bytes.size());
    return true;
  }
  const std::size_t total = static_cast<std::size_t>(m_length) + bytes.size();
  if (total > 0x7FFFFFFF) return false;
  foundation::HostFreeFunction release = nullptr;
  std::byte* data = Take(static_cast<std::int32_t>(total), release);
  if (data == nullptr) return false;
  std::memcpy(data, m_data, static_cast<std::size_t>(m_length));
  std::memcpy(data + m_length, bytes.data(), bytes.size());
  Release();
  m_data = data;
  m_length = static_cast<std::int32_t>(total);
  m_release = release;
  return true;
}

}  // namespace childframe
