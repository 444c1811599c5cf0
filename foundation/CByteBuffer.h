#pragma once
// CByteBuffer: an owned byte block with a used size and a capacity, for whole files read into
// memory and for records handed to other programs, plus a second owned block that goes with it.
// Every block it allocates starts zero-filled; a block that is large enough is reused as it is.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace foundation {

class CByteBuffer {
 public:
  // The largest capacity: sizes travel as 32-bit numbers in every record that carries them.
  static constexpr std::int64_t kMaxCapacity = 0x7FFFFFFF;

  // Makes size bytes usable. A size of 0 or less releases the block and answers 0. Without a
  // block, or when the capacity is below size, the old block goes and a new zero-filled one of
  // size + reserve bytes (a negative reserve counts as 0) takes its place; a block that holds
  // size bytes already is kept with its contents. 0 (and an empty buffer) when size + reserve
  // would pass kMaxCapacity or the memory cannot be had; 1 otherwise.
  int Alloc(std::int64_t size, std::int64_t reserve = 0);
  // Releases the block: size and capacity become 0.
  void Free();

  std::byte* Data() { return m_block.empty() ? nullptr : m_block.data(); }
  const std::byte* Data() const { return m_block.empty() ? nullptr : m_block.data(); }
  std::int32_t Size() const { return m_size; }
  std::int32_t Capacity() const { return static_cast<std::int32_t>(m_block.size()); }
  // The bytes in use.
  std::span<std::byte> Bytes() { return std::span<std::byte>(m_block).first(static_cast<std::size_t>(m_size)); }
  std::span<const std::byte> Bytes() const {
    return std::span<const std::byte>(m_block).first(static_cast<std::size_t>(m_size));
  }

  // The second block: taken over whole, released with the buffer or by FreeSecondBlock.
  void SetSecondBlock(std::vector<std::byte> block) { m_second = std::move(block); }
  std::span<const std::byte> SecondBlock() const { return m_second; }
  std::int32_t SecondCount() const { return static_cast<std::int32_t>(m_second.size()); }
  void FreeSecondBlock();

 private:
  std::vector<std::byte> m_block;  // its length is the capacity
  std::int32_t m_size = 0;
  std::vector<std::byte> m_second;
};

}  // namespace foundation
