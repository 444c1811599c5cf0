#pragma once
// A byte block {data, length} that takes and gives back its memory through the program's host
// allocator pair (foundation::InstallHostAllocator, block kind 0) once the start-up sequence has
// installed it, and through plain allocation before that. The block owns its bytes; it is moved,
// never copied.

#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/HostAllocator.h"

namespace childframe {

class MemBlock {
 public:
  MemBlock() = default;
  ~MemBlock() { Release(); }
  MemBlock(MemBlock&& other) noexcept;
  MemBlock& operator=(MemBlock&& other) noexcept;
  MemBlock(const MemBlock&) = delete;
  MemBlock& operator=(const MemBlock&) = delete;

  // Gives the bytes back; the block is empty afterwards.
  void Release();
  // Data present and length above 0.
  bool IsValid() const { return m_data != nullptr && m_length > 0; }
  // n <= 0 releases; n equal to the length only zero-fills; otherwise the block is made anew with
  // n zero bytes (empty when no memory could be had). False when the block ends up empty.
  bool Resize(std::int32_t n);
  // Appends bytes (nothing for an empty source), keeping the old bytes in front. False when the
  // new length does not fit or no memory could be had; the block is unchanged then.
  bool Append(std::span<const std::byte> bytes);

  std::byte* Data() { return m_data; }
  const std::byte* Data() const { return m_data; }
  std::int32_t Length() const { return m_length; }
  std::span<const std::byte> Bytes() const {
    return {m_data, m_data ? static_cast<std::size_t>(m_length) : 0u};
  }

 private:
  // Allocates n zero bytes with the allocator in force; null when none can be had.
  static std::byte* Take(std::int32_t n, foundation::HostFreeFunction& release);

  std::byte* m_data = nullptr;
  std::int32_t m_length = 0;
  // The host's release of the allocator the bytes came from; null for plain allocation.
  foundation::HostFreeFunction m_release = nullptr;
};

}  // namespace childframe
